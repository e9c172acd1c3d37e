#pragma once
// Settings of the installation rather than the customer: the service's own endpoints and accounts,
// the ODBC driver, the trusted certificates and the mail port. Kept in "ZuzorAzuvirKurulum.ini"
// in the working folder, written by the setup tool; secrets are stored protected.
#include <QString>
#include <QStringList>

struct InstallSettings {
    static constexpr auto DosyaAdi = "ZuzorAzuvirKurulum.ini";
    static constexpr auto Bolum = "Kurulum";

    QString BulutSayfa;       // HTTPS address of the cloud-server discovery page
    QString FtpKullaniciOnek; // put before the stored FTP user name
    QString FtpParolaOnek;    // put before the stored FTP password (secret)
    QString PostaSunucu;      // SMTP relay host
    QString PostaKullanici;   // SMTP login and sender address
    QString PostaParola;      // SMTP password (secret)
    int PostaPort = 587;
    QString OdbcSurucu = QStringLiteral("FreeTDS");
    QString GuvenilirCA;      // CA file for TLS peers; empty: the system's

    // Reads the file in the folder (the working directory by default); missing keys keep defaults.
    static InstallSettings load(const QString &folder = QStringLiteral("."));
    // Writes every key (secrets protected).
    void save(const QString &folder) const;

    static QStringList keys();
    static bool isSecret(const QString &key);
    // Sets one key by name from text; raises on an unknown key or a non-numeric port.
    void set(const QString &key, const QString &value);
    QString get(const QString &key) const;
};
