#pragma once
// The alert of a failed unattended run: when a run the scheduler started ends with an error, the
// error box waits for someone who may not come for days, so the error goes out at once by mail
// to the log address as well (installation setting HataPostasi, on by default). One alert per
// distinct message per day, remembered in the state file, so neither a fault that returns on
// every run nor a program restarted again and again floods the mailbox.
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class GunlukPostasi;
class RunLog;
class Saat;
struct InstallSettings;

class HataUyarisi {
public:
    struct Parcalar {
        GunlukPostasi &posta;
        RunLog &Memo1;
        const Saat &saat;
        std::function<const InstallSettings &()> kurulum;
    };

    explicit HataUyarisi(Parcalar parcalar);

    // Mails the alert unless this message went out today already (or, with `tur`, any alert of that
    // kind: one a day, whatever it says). Never raises: a failure to mail (or to read the settings)
    // becomes a line of the run log.
    void bildir(const QString &hataMesaji, const QString &tur = {});
    // The last connection failure shown in the status bar, for an alert about the day it stopped.
    void baglantiHatasi(const QString &mesaj) { sonBaglantiHatasi_ = mesaj; }
    const QString &sonBaglantiHatasi() const { return sonBaglantiHatasi_; }

private:
    void gonderilemedi(const QString &neden);
    QStringList bugunGidenler(const QDate &gun) const;
    void gitti(const QDate &gun, const QString &ozet) const;

    Parcalar p_;
    QString sonBaglantiHatasi_;
};
