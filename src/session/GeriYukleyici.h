#pragma once
// Getting a database back from one of its archives (the "Geri Yükle" window), and the restore drill
// that proves a day's cloud copies: fetch the archive from the cloud when it is not here, extract
// its backup file where SQL Server reads it, RESTORE with the files moved to the server's default
// folders, and remove what was extracted or fetched.
#include "backup/BaglantiMetni.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class BulutBaglantisi;
class Gosterge;
class Hata;
class Ilerleme;
class LongCall;
class OdbcBaglanti;
class RunLog;
class Store;
struct InstallSettings;

// One row of the restore window: an archive, local, in the cloud or both.
struct GeriYuklenecekArsiv {
    QDate gun;
    QString veritabani;   // the job's database, else what the archive's name says
    QString ad;           // the archive's file name
    qint64 boyut = 0;     // bytes
    QString yerelYol;     // empty when there is no local copy
    bool bulutta = false; // the cloud folder lists it

    // "Yerel", "Bulut" or "Yerel, Bulut".
    QString yerMetni() const;
};

class GeriYukleyici {
public:
    struct Parcalar {
        Store &store;
        RunLog &Memo1;
        Gosterge &gosterge;
        BulutBaglantisi &IdFTP1;
        std::function<SqlGiris()> sqlGirisi;
        std::function<const InstallSettings &()> kurulum;
        LongCall &uzunIslem;
        Ilerleme &ilerleme;
    };

    // The name the drill restores a database under; a database of that name the drill did not make
    // itself (there before it, or made by someone else meanwhile) is never dropped.
    static constexpr auto DenemeEki = "_ZuzorDeneme";
    // Time-out of a restore, a consistency check: a large database takes long, a dead server not forever.
    static constexpr int GeriYuklemeSaniye = 4 * 3600;

    explicit GeriYukleyici(Parcalar parcalar);

    // Every archive of the backup folder's day folders and, with bulutDahil, of the cloud folder's
    // listing (connecting for it when not connected); newest day first, then by database. A cloud
    // that cannot be listed leaves its rows out and says why in bulutHatasi(). A day folder or an
    // archive that is not the program's own (platform/Sahiplik) is left out, as one planted by
    // another account would be restored as a backup: yabancilar() says how many and why.
    QList<GeriYuklenecekArsiv> arsivler(bool bulutDahil);
    const QString &bulutHatasi() const { return bulutHatasi_; }
    const QString &yabancilar() const { return yabancilar_; }
    // Whether the server has a database of that name. Raises when the server cannot be asked.
    bool veritabaniVar(const QString &ad);
    // The original name, or, when a database of that name exists, the name and "_" and the day.
    static QString varsayilanHedef(const GeriYuklenecekArsiv &arsiv, bool ozgunAdVar);

    struct Sonuc {
        qint64 boy = 0;      // bytes of the backup file restored
        double saniye = 0;   // how long it all took
        // "812 MB, 95 s"; below ten, with one decimal ("0,1 MB, 0,4 s").
        QString ozet() const;
    };
    // Restores the archive as the database `hedef`. An existing database of that name is replaced
    // only with ustuneYaz; otherwise the restore is refused before anything is fetched. Raises with
    // the failed step and the server's words, after removing what that step left: a database only
    // when the failed RESTORE itself left it half made (birakmaNedeni), else the message says it
    // was left as it is and why.
    Sonuc geriYukle(const GeriYuklenecekArsiv &arsiv, const QString &hedef, bool ustuneYaz);
    // Whether a restore or a drill is under way: the scheduler starts no run meanwhile.
    bool calisiyor() const { return calisiyor_; }

    // The drill of one job's day archive: the cloud copy fetched and compared with the local one,
    // restored as "<database>_ZuzorDeneme", checked (DBCC CHECKDB), dropped. A local archive that
    // is not the program's own is refused. Raises as geriYukle.
    Sonuc dene(const QString &sqldb, const QString &yerelArsiv, const QString &gunKlasoru);

    // What a failed RESTORE into a name the server did not have left under that name, as the
    // server tells it.
    struct YarimKalan {
        QList<int> hatalar;  // the RESTORE's own error numbers
        QString durum;       // sys.databases.state_desc
        QDateTime olusturma; // its create_date
        QDateTime baslangic; // the server's own clock just before the RESTORE was sent
    };
    // Empty when it is that restore's own half-made database, which goes; otherwise why it is
    // somebody else's and stays, in a few Turkish words. Ours only when the RESTORE's error is not
    // one that says the name was taken or in use, the database is still restoring or waits for its
    // recovery, and it was made at or after the moment the restore began.
    static QString birakmaNedeni(const YarimKalan &y);

    // "<step>: <what happened>" for the steps below, so that a message says where it stopped.
    static QString adimHatasi(const QString &adim, const QString &neden);

private:
    struct Calisma;
    Sonuc geriYuklemeAdimlari(const GeriYuklenecekArsiv &arsiv, const QString &hedef, bool ustuneYaz);
    // A line in the run log, saved at once: a restore happens outside the day's run.
    void gunlugeYaz(const QString &satir);
    void baglan(OdbcBaglanti &baglanti);
    QString buluttanAl(Calisma &c, const QString &uzakAd, const QString &gunKlasoru);
    QString cikar(Calisma &c, const QString &arsiv, const QString &hedef);
    // RESTORE ... WITH REPLACE when ustuneYaz. With yeni (the server had no database of that name),
    // a failed RESTORE's leftover is looked at and dropped only when it is its own.
    void yukle(OdbcBaglanti &baglanti, const QString &bak, const QString &hedef, bool ustuneYaz, bool yeni);
    // The database a failed RESTORE left under the name: dropped when it is the restore's own half
    // made one; otherwise, or when the drop fails, the sentence that says so (empty when dropped or
    // when there is none).
    QString yarimKalaniSil(OdbcBaglanti &baglanti, const QString &hedef, const QDateTime &baslangic, const Hata &hata);
    QDateTime sunucuSaati(OdbcBaglanti &baglanti);
    // A local archive (and its folder) that is not the program's own: raises, naming the step.
    static void yerelArsiviDenetle(const QString &arsiv);
    QList<QStringList> sorgu(OdbcBaglanti &baglanti, const QString &adim, const QString &sql,
                             const QStringList &parametreler = {});
    void komut(OdbcBaglanti &baglanti, const QString &adim, const QString &sql, bool yuzdeli = false);
    bool varMi(OdbcBaglanti &baglanti, const QString &ad);
    QList<GeriYuklenecekArsiv> yerelArsivler();
    void bulutArsivleriniEkle(QList<GeriYuklenecekArsiv> &liste);
    QString veritabaniAdi(const QString &arsivAdi, const QString &girdiAdi, const QDate &gun);
    void artiklariSil();

    Parcalar p_;
    bool calisiyor_ = false;
    QString bulutHatasi_;
    QString yabancilar_;
};
