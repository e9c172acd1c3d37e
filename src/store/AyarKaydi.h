#pragma once
// The settings record Ayar as the program reads it: one typed accessor per field of the settings
// row, each field name checked against the schema's own field list, so that a misspelt name fails
// at its first read instead of reading an empty text for ever.
#include <QString>

class Dataset;

class AyarKaydi {
public:
    explicit AyarKaydi(const Dataset &qAyar) : qAyar_(qAyar) {}

    QString YedekSaat() const;    // the weekday backup time, as stored
    QString HaftaSonu() const;    // the weekend backup time, as stored
    QString YedekYol() const;     // the backup folder, with its separator
    QString SQLSunucu() const;
    QString SQLKullanici() const;
    QString SQLParola() const;    // clear
    QString FtpSunucu() const;
    int FtpPort() const;
    QString FtpKullanici() const;
    QString FtpParola() const;    // clear
    QString EPosta() const;       // the log mail's addresses
    bool SistemKapat() const;     // the power-off after the day's run

private:
    QString metin(const QString &alan) const;
    const Dataset &qAyar_;
};
