#include "store/AyarKaydi.h"

#include "store/Dataset.h"
#include "store/Donusum.h"
#include "store/Schema.h"

QString AyarKaydi::metin(const QString &alan) const
{
    Ayar().column(alan); // raises for a field the table does not have
    return qAyar_.text(alan);
}

QString AyarKaydi::YedekSaat() const
{
    return metin(QStringLiteral("YedekSaat"));
}

QString AyarKaydi::HaftaSonu() const
{
    return metin(QStringLiteral("HaftaSonu"));
}

QString AyarKaydi::YedekYol() const
{
    return metin(QStringLiteral("YedekYol"));
}

QString AyarKaydi::SQLSunucu() const
{
    return metin(QStringLiteral("SQLSunucu"));
}

QString AyarKaydi::SQLKullanici() const
{
    return metin(QStringLiteral("SQLKullanici"));
}

QString AyarKaydi::SQLParola() const
{
    return metin(QStringLiteral("SQLParola"));
}

QString AyarKaydi::FtpSunucu() const
{
    return metin(QStringLiteral("FtpSunucu"));
}

int AyarKaydi::FtpPort() const
{
    Ayar().column(QStringLiteral("FtpPort"));
    return qAyar_.value(QStringLiteral("FtpPort")).toInt();
}

QString AyarKaydi::FtpKullanici() const
{
    return metin(QStringLiteral("FtpKullanici"));
}

QString AyarKaydi::FtpParola() const
{
    return metin(QStringLiteral("FtpParola"));
}

QString AyarKaydi::EPosta() const
{
    return metin(QStringLiteral("EPosta"));
}

bool AyarKaydi::SistemKapat() const
{
    return dogruMu(metin(QStringLiteral("SistemKapat")));
}
