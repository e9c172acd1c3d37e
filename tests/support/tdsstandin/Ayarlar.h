#pragma once
// What one run of the stand-in holds and how it misbehaves, from its command line.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct Veritabani {
    QString ad;
    QString dosya;  // primary data file, as sysdatabases.filename shows it
};

struct Ayarlar {
    QString portDosyasi;
    QString gunlukDosyasi;
    QString kullanici = QStringLiteral("sa");
    QString parola;
    QList<Veritabani> veritabanlari;
    qint64 yedekBoyutu = 64 * 1024;
    int yedekGecikmesiMs = 0;
    bool girisleriReddet = false;
    bool sessiz = false;  // accept connections, never answer
    QStringList basarisizYedekler;
    QStringList kopanYedekler;  // the connection is dropped, unanswered, during their backup
    QStringList kisaYedekler;   // their backup writes half its set and reports success
    int yedekIsletimHatasi = 0; // every backup is refused (3201) with this Windows error: 5 or 3
    QStringList reddedilenYedekler; // their backup is refused (3201, access denied)
    QStringList baglantiliYedekler; // their backup file is moved aside and a link put in its place
    QString yedekDefteri;       // one JSON line per backup file written: path, size, SHA-256
    bool stdinKapanincaCik = false;
    // SERVERPROPERTY('InstanceDefaultDataPath') and ('InstanceDefaultLogPath'), each ending in '/':
    // where databases without a configured file keep theirs, and where a set's files go by default.
    QString veriKlasoru;
    QString gunlukKlasoru;
    int geriYuklemeGecikmesiMs = 0;  // per progress step of RESTORE DATABASE, once when it reports none
    QStringList bozukVeritabanlari;  // DBCC CHECKDB finds these, and their copies named "<name>_...", corrupt
    QStringList yarimGeriYuklemeler; // RESTORE DATABASE into these makes them, then fails halfway through the copy
    QStringList kurtarilamayanlar;   // RESTORE DATABASE into these copies all, then fails in recovery (RECOVERY_PENDING)
    // Databases another connection creates in the middle of a client's restore: just as a RESTORE
    // DATABASE into that name arrives (it then finds the database there), or once it has planned
    // its files (it then fails with 1801).
    QStringList oncedenOlusanlar;
    QStringList sirasindaOlusanlar;
    // sys.databases.recovery_model_desc the databases start with, by name in lower case
    // (FULL, BULK_LOGGED or SIMPLE); unnamed ones as SQL Server has them (model FULL).
    QMap<QString, QString> kurtarmaModelleri;
    // The server's clock (Saat): a file holding the moment as ISO 8601 text; empty: real time.
    QString saatDosyasi;

    // Throws std::invalid_argument with a usage text on a bad command line.
    static Ayarlar komutSatirindan(const QStringList &argumanlar);

    bool yedegiBasarisiz(const QString &ad) const;
    bool yedekteKopar(const QString &ad) const;
    bool yedegiKisa(const QString &ad) const;
    bool yedegiReddet(const QString &ad) const;
    bool yedegeBaglanti(const QString &ad) const;
    bool denetimdeBozuk(const QString &ad) const;
    bool geriYuklemeYarimKalir(const QString &ad) const;
    bool kurtarmadaKalir(const QString &ad) const;
    bool geriYuklemedenOnceOlusur(const QString &ad) const;
    bool geriYuklemeSirasindaOlusur(const QString &ad) const;
    QString kurtarmaModeli(const QString &ad, const QString &varsayilan) const;
};
