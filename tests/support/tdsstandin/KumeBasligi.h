#pragma once
// What a backup set says about itself, as RESTORE HEADERONLY shows it and RESTORE LOG and a
// differential's restore check: its type, the log sequence numbers it spans, its dates and the
// database's recovery model. It travels inside the set, as key=value lines of text in the first
// page after the line that names the database, closed by a checksum, so that a set copied
// anywhere (zipped, sent, fetched) reads back the same; damage to it reads as a set that is not
// well formed.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

struct KumeBasligi {
    // RESTORE HEADERONLY's BackupType
    enum Tur { Tam = 1, Gunluk = 2, Fark = 5 };

    Tur tur = Tam;
    bool kopya = false; // COPY_ONLY
    // sys.databases' spelling: FULL, BULK_LOGGED, SIMPLE
    QString kurtarmaModeli = QStringLiteral("FULL");
    QString veritabani; // not written: the set's first line names it
    qint64 ilkLsn = 0;
    qint64 sonLsn = 0; // the next LSN after the set
    qint64 checkpointLsn = 0;
    qint64 tamYedekLsn = 0;             // DatabaseBackupLSN; 0: there was none
    std::optional<qint64> farkTabanLsn; // a differential's base: its full's CheckpointLSN
    QUuid farkTabanKimligi;             // and that full's BackupSetGUID
    QDateTime baslangic;
    QDateTime bitis;
    QDateTime olusturma;       // the database's create_date when backed up
    bool zincirBaslar = false; // BeginsLogChain
    bool kuyruk = false;       // BACKUP LOG WITH NORECOVERY: the tail, leaving the database RESTORING
    QString ad;                // WITH NAME
    QString aciklama;          // WITH DESCRIPTION
    QString kullanici;         // the login that took it
    QUuid kimlik;              // BackupSetGUID

    // Where in the set's first page the header goes, and where it must end.
    static constexpr qsizetype Baslangic = 256;
    static constexpr qsizetype Son = 2048;

    // The header's bytes, at most Son - Baslangic of them (the free texts are cut to fit).
    QByteArray yaz() const;
    // From the bytes of the header's place; nothing when they hold no header or its checksum fails.
    static std::optional<KumeBasligi> oku(const QByteArray &bolge);
    // How many of those bytes the header takes, through its checksum line; 0 when none is there.
    static qsizetype boyut(const QByteArray &bolge);

    // HEADERONLY's BackupTypeDescription, and backupset.type: D, I, L.
    QString turAdi() const;
    QString turHarfi() const;
    // HEADERONLY and backupset spell BULK_LOGGED as BULK-LOGGED.
    QString gecmisModeli() const;
};
