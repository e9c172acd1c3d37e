#pragma once
// Starts the SQL Server stand-in (tests/support/tdsstandin) for one test and stops it again.
// The stand-in listens on 127.0.0.1 on a port of its own choosing; clients reach it through
// ODBC + FreeTDS with baglantiDizesi(), or with `tsql -H 127.0.0.1 -p port()` and TDSVER=7.4.
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

struct TdsVeritabani {
    QString ad;
    QString dosya;  // what sysdatabases.filename shows
};

struct TdsSecenekler {
    QString kullanici = QStringLiteral("sa");
    QString parola = QStringLiteral("Parola.1");
    QList<TdsVeritabani> veritabanlari;  // master, tempdb, model and msdb are always there
    qint64 yedekBoyutu = 64 * 1024;      // bytes each BACKUP DATABASE adds to its file
    int yedekGecikmesiMs = 0;            // before a backup or a RESTORE VERIFYONLY is answered; a client cancel ends it
    QStringList basarisizYedekler;       // these fail after their progress messages (3202, 3013)
    QStringList kopanYedekler;           // these drop the connection, unanswered
    QStringList kisaYedekler;            // these write half their set, whole pages, and report success
    int yedekIsletimHatasi = 0;          // every backup refused (3201) with this Windows error, 5 or 3
    QStringList reddedilenYedekler;      // these refused (3201, access denied)
    QStringList baglantiliYedekler;      // these leave a symbolic link in place of their file
    bool girisleriReddet = false;        // every login gets 18456
    bool cevapVerme = false;             // connections are accepted and never answered
    // SERVERPROPERTY('InstanceDefaultDataPath') and ('InstanceDefaultLogPath'), created if missing;
    // empty: the server's own folder "data" (for both). See veriKlasoru() for the one in use.
    QString veriKlasoru;
    QString gunlukKlasoru;
    int geriYuklemeGecikmesiMs = 0;      // RESTORE DATABASE waits this long per progress step (once without STATS)
    QStringList bozukVeritabanlari;      // DBCC CHECKDB finds these, and databases named "<name>_...", corrupt
    QStringList yarimGeriYuklemeler;     // RESTORE DATABASE into these makes them, then fails halfway (3203, 3013): RESTORING
    QStringList kurtarilamayanlar;       // RESTORE DATABASE into these copies all, then fails in recovery (3313, 3013): RECOVERY_PENDING
    // Made by "another connection" in the middle of a restore into that name: as the RESTORE
    // arrives (it finds the database there: 3154 or 3159, 3013), or after it planned (1801, 3013).
    QStringList oncedenOlusanlar;
    QStringList sirasindaOlusanlar;
    // Each database's recovery model at start (FULL, BULK_LOGGED or SIMPLE), by name; the rest as
    // SQL Server has them: master, tempdb and msdb SIMPLE, every other one as model, FULL. Any
    // client may change one with ALTER DATABASE [name] SET RECOVERY ...
    QMap<QString, QString> kurtarmaModelleri;
    // The server's clock: a file holding the moment as ISO 8601 text (saatiAyarla writes it), read
    // again whenever the server needs the time (GETDATE(), SYSDATETIME(), create_date, every
    // backup's dates, STOPAT). Empty: real time.
    QString saatDosyasi;
};

class TdsSunucu {
public:
    explicit TdsSunucu(const TdsSecenekler &secenekler = {});
    ~TdsSunucu();
    TdsSunucu(const TdsSunucu &) = delete;
    TdsSunucu &operator=(const TdsSunucu &) = delete;

    // Whether the server is up; if not, hata() says why. Check it first: QVERIFY2(s.calisiyor(), ...).
    bool calisiyor() const { return port_ != 0; }
    QString hata() const { return hata_; }
    quint16 port() const { return port_; }
    const QString &kullanici() const { return secenekler_.kullanici; }
    const QString &parola() const { return secenekler_.parola; }
    // The folders SERVERPROPERTY reports, each ending in '/'.
    QString veriKlasoru() const;
    QString gunlukKlasoru() const;
    // "127.0.0.1,<port>": the server as a SQLSunucu setting names it.
    QString sunucu() const;
    QString baglantiDizesi() const;
    QString baglantiDizesi(const QString &kullanici, const QString &parola) const;

    // "FreeTDS" when unixODBC knows the driver by that name (the tdsodbc package registers it in
    // odbcinst.ini unless told not to), else the driver library's path, which works everywhere.
    static QString odbcSurucusu();
    // A connection-string value, in braces when it holds a character the syntax reserves, as the
    // installed FreeTDS reads it (see the .cpp).
    static QString dizeDegeri(const QString &deger);

    // What the server received so far, one JSON object per request: kind "login", "batch" (sql),
    // "rpc" (proc, params, and sql for sp_executesql), "attention".
    QList<QJsonObject> istekler() const;
    // The SQL texts of the batches and sp_executesql calls, in arrival order.
    QStringList komutlar() const;
    // Every backup file the server wrote, one JSON object per backup in order: "yol" (the path as
    // the statement named it), "veritabani", "boyut" and "sha256" of the whole file once written.
    QList<QJsonObject> yedekDefteri() const;
    // The SHA-256 (hex) of the file at that path as the last backup to it left it; empty when none.
    // Two backups of one database differ (their headers), so an archive is checked against this.
    QString yedekOzeti(const QString &yol) const;

    // Moves the server's clock to that moment (TdsSecenekler::saatDosyasi must be set); false
    // when the file could not be written.
    bool saatiAyarla(const QDateTime &an) const;

    void durdur();

private:
    static QString programYolu();
    bool portuBekle();

    TdsSecenekler secenekler_;
    QTemporaryDir klasor_;
    QProcess surec_;
    quint16 port_ = 0;
    QString hata_;
};
