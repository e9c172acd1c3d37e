#pragma once
// Settings of the installation rather than the customer: the service's own endpoints and accounts,
// the ODBC driver, the trusted certificates and the mail port. Kept in "ZuzorAzuvirKurulum.ini"
// in the working folder, written by the setup tool; secrets are stored protected.
#include <QDate>
#include <QString>
#include <QStringList>

// The cloud FTP connection's encryption: plain FTP; explicit TLS when the server offers it;
// explicit TLS required, the certificate verified. Written "yok", "varsa", "zorunlu".
enum class FtpTlsKipi { Yok, Varsa, Zorunlu };

struct InstallSettings {
    static constexpr auto DosyaAdi = "ZuzorAzuvirKurulum.ini";
    static constexpr auto Bolum = "Kurulum";

    QString BulutSayfa;       // HTTPS address of the cloud-server discovery page
    QString FtpKullaniciOnek; // put before the stored FTP user name
    QString FtpParolaOnek;    // put before the stored FTP password (secret: read it with acik())
    QString PostaSunucu;      // SMTP relay host
    QString PostaKullanici;   // SMTP login and sender address
    QString PostaParola;      // SMTP password (secret: read it with acik())
    int PostaPort = 587;
    QString OdbcSurucu = QStringLiteral("FreeTDS");
    QString GuvenilirCA;      // CA file for TLS peers; empty: the system's
    FtpTlsKipi FtpTls = FtpTlsKipi::Yok;
    // A command run instead of the power-off at the end of a day's run (hibernation, say, or a
    // harmless one in a demonstration); empty: the power-off.
    QString KapatKomutu;
    // "1" (the default): an error that ends a run the scheduler started is mailed at once to the
    // log address; "0": it is not.
    bool HataPostasi = true;
    // Days the run folders are kept after a completed day's run: older ones are removed. 0 (the
    // default): everything is kept.
    int SaklamaGunu = 0;
    // The password the archives are encrypted with (WinZip AES, 256-bit; secret: read it with
    // acik()); empty (the default): plain zip archives.
    QString ArsivParolasi;
    // "1": after each backup statement the server is asked to read the backup back (RESTORE
    // VERIFYONLY) before it is packed; "0" (the default): it is not.
    bool Dogrula = false;
    // The folder SQL Server writes each backup file into before it is packed; empty (the default):
    // the working folder. The service keeps its working folder closed to SQL Server's account and
    // names a folder of the group they share here.
    QString YedekDosyasiKlasoru;
    // The days of the restore drill: Turkish weekday names separated by commas ("Pazar",
    // "Çarşamba,Pazar") or "hergun"; empty (the default): no drill.
    QString DenemeGunleri;
    // Whether the restore drill runs on that day.
    bool denemeGunu(const QDate &gun) const;
    // Where the backup files go: YedekDosyasiKlasoru, else the working folder (absolute).
    QString yedekDosyasiKlasoru() const;

    // Reads the file in the folder (the working directory by default); missing keys keep defaults.
    // Secrets stay in their stored, protected form until acik() opens one. A value that cannot be
    // read (a hand-edited file) keeps its key's default and is listed in okunamayanlar; raises only
    // when the file itself cannot be read or trusted.
    static InstallSettings load(const QString &folder = QStringLiteral("."));
    // Writes every key; a secret set in the clear is protected first, an empty one stays empty. A
    // key that could not be read is written back as the file had it: saving other keys mends
    // nothing of it, and loses nothing.
    void save(const QString &folder) const;

    // A value load() could not read: its key, why, and the text as the file holds it.
    struct OkunamayanAyar {
        QString anahtar;
        QString neden;
        QString ham;
    };
    QList<OkunamayanAyar> okunamayanlar;
    // The keys whose fault costs only their own feature (the drill's days, retention, verification,
    // the alert switch, the discovery page): the backups go on without it.
    static bool secimlik(const QString &key);
    // What stops the backups until it is mended: the unreadable keys that are not optional, in one
    // message saying where to mend them; empty when there are none.
    QString durduranHata() const;
    // One message for each unreadable optional key: what it costs and where to mend it.
    QStringList secimlikHatalar() const;
    // What the file in the folder holds, with the keys named taken from this one: the setup tool and
    // the program's window change only what they were given, and every other key keeps what an
    // earlier installation set (a secret there stays in its stored form). Raises as set() does.
    InstallSettings appliedTo(const QString &folder, const QStringList &keys) const;
    // A secret's clear value, opened only when it is needed, so that one secret written under
    // another user's key stops only what uses it. Raises naming the setting and how to enter it anew.
    QString acik(const QString &key) const;

    static QStringList keys();
    static bool isSecret(const QString &key);
    // The setting as messages name it: by its Gelişmiş Ayarlar label where that window shows it
    // ("Gelişmiş Ayarlar › Port"), else by the key alone, which only the setup tool sets.
    static QString adi(const QString &key);
    // Sets one key by name from its text, parsed once into its type; raises on an unknown key or a
    // value the key cannot take. get() gives the text back as the file holds it.
    void set(const QString &key, const QString &value);
    QString get(const QString &key) const;
};
