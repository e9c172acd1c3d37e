#pragma once
// A destination in a mounted folder: a NAS share, a USB disk. The folder must be there already; the
// program never makes it, and refuses an empty mount point (a disk or share listed in fstab that is
// not mounted now), whose folder would otherwise be written on the system's own disk. Copies are
// written owner-only (0600) under a hidden temporary name, synced, then renamed.
#include "remote/Hedef.h"

class Ilerleme;
class LongCall;

class KlasorHedefi : public Hedef {
public:
    // klasor: an absolute path. fstab and baglamalar are the files that tell what should be and
    // what is mounted (the system's, unless a test gives its own).
    KlasorHedefi(const QString &klasor, LongCall &uzunIslem, Ilerleme &ilerleme,
                 const QString &fstab = QStringLiteral("/etc/fstab"),
                 const QString &baglamalar = QStringLiteral("/proc/self/mounts"));

    QString ad() const override;
    void gonder(const QString &yerelYol, const QString &uzakAd) override;
    QList<UzakNesne> listele() override;
    void al(const QString &uzakAd, int fd) override;
    void sil(const QString &uzakAd) override;

    // The folder itself or the nearest of its parents that fstab lists as a mount point and that is
    // not mounted now; empty when there is none (or either file cannot be read).
    QString bagliOlmayanNokta() const;

private:
    // Raises BaglantiHatasi when the disk or share is not mounted or the folder is not there, Hata
    // when the path is no folder.
    void hazirMi(const QString &ne) const;
    QString yol(const QString &uzakAd) const;
    // The message of a failed system call on the folder: the disk or share failing (an I/O error, a
    // share gone) raises BaglantiHatasi, anything else Hata.
    [[noreturn]] void sistemHatasi(const QString &ne, const QString &neYapilirken, int kod) const;

    QString klasor_;
    LongCall &uzunIslem_;
    Ilerleme &ilerleme_;
    QString fstab_;
    QString baglamalar_;
};
