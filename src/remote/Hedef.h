#pragma once
// A place that holds copies of the day's archives beside the cloud FTP: an SFTP server, S3-compatible
// object storage or a mounted folder. Each copy lies flat in the destination's folder or prefix
// under the archive's own name. Every call blocks as a long call (the window stays alive) and
// raises when it fails: BaglantiHatasi when the peer (server, disk or share) fails or cannot be
// reached, Hata otherwise (a local file, a setting, a name), each naming the destination by ad().
#include <QList>
#include <QString>

struct UzakNesne {
    QString ad;
    qint64 boy = 0;

    bool operator==(const UzakNesne &o) const { return ad == o.ad && boy == o.boy; }
};

class Hedef {
public:
    virtual ~Hedef() = default;

    // How messages name it: "SFTP sunucusu (yedek.ornek.example:22, /srv/yedek)",
    // "S3 (s3.ornek.example, kova/önek)", "klasör (/mnt/nas/yedek)".
    virtual QString ad() const = 0;
    // Stores the whole local file under uzakAd, replacing a copy of that name. A half copy never
    // takes that name where the kind allows it: the bytes go to a hidden temporary name first (or,
    // on S3, in one atomic PUT). Then the stored size is read back and must be the local file's.
    virtual void gonder(const QString &yerelYol, const QString &uzakAd) = 0;
    // The plain files directly in the folder or prefix, with their sizes; what is no plain name
    // (holding '/', '\\', a control character, or ".", "..", or starting with '.') is left out, so
    // a temporary copy or someone else's hidden file is never listed, fetched or deleted.
    virtual QList<UzakNesne> listele() = 0;
    // Writes the whole stored copy to the open file fd (the caller's, at its start); raises also
    // when fewer bytes came than the destination holds.
    virtual void al(const QString &uzakAd, int fd) = 0;
    // Removes the copy; a copy that is already gone is no failure.
    virtual void sil(const QString &uzakAd) = 0;

    // Whether the name may stand for a copy (see listele()).
    static bool duzAdMi(const QString &ad);
    // Where gonder() puts the bytes before they take their name: hidden, and the same for every try
    // of one name, so a transfer cut short leaves one stale file that the next try overwrites.
    static QString geciciAd(const QString &uzakAd);

protected:
    // Raises Hata, naming the destination, when uzakAd is no plain name.
    void adDenetle(const QString &uzakAd) const;
    // ad() as the start of a sentence.
    QString basHarfiBuyukAd() const;
};
