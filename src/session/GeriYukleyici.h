#pragma once
// Getting a database back from one of its archives (the "Geri Yükle" window), and the restore drill
// that proves a day's cloud copies: fetch the archive from the cloud when it is not here, extract
// its backup file where SQL Server reads it, RESTORE with the files moved to the server's default
// folders, and remove what was extracted or fetched.
#include "backup/BaglantiMetni.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class BulutBaglantisi;
class Gosterge;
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

    // The name the drill restores a database under; a database of that name that was there before
    // the drill is never dropped.
    static constexpr auto DenemeEki = "_ZuzorDeneme";
    // Time-out of a restore, a consistency check: a large database takes long, a dead server not forever.
    static constexpr int GeriYuklemeSaniye = 4 * 3600;

    explicit GeriYukleyici(Parcalar parcalar);

    // Every archive of the backup folder's day folders and, with bulutDahil, of the cloud folder's
    // listing (connecting for it when not connected); newest day first, then by database. A cloud
    // that cannot be listed leaves its rows out and says why in bulutHatasi().
    QList<GeriYuklenecekArsiv> arsivler(bool bulutDahil);
    const QString &bulutHatasi() const { return bulutHatasi_; }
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
    // the failed step and the server's words, after removing what that step left.
    Sonuc geriYukle(const GeriYuklenecekArsiv &arsiv, const QString &hedef, bool ustuneYaz);
    // Whether a restore or a drill is under way: the scheduler starts no run meanwhile.
    bool calisiyor() const { return calisiyor_; }

    // The drill of one job's day archive: the cloud copy fetched and compared with the local one,
    // restored as "<database>_ZuzorDeneme", checked (DBCC CHECKDB), dropped. Raises as geriYukle.
    Sonuc dene(const QString &sqldb, const QString &yerelArsiv, const QString &gunKlasoru);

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
    void yukle(OdbcBaglanti &baglanti, const QString &bak, const QString &hedef, bool ustuneYaz);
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
};
