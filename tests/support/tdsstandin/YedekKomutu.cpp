#include "YedekKomutu.h"

#include "Saat.h"
#include "SqlHatasi.h"
#include "TdsBaglanti.h"
#include "TokenYazici.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

QString YedekKomutu::isletimHatasi(int hata)
{
    switch (hata) {
    case ENOENT:
        return QStringLiteral("2(The system cannot find the file specified.)");
    case ENOTDIR:
        return QStringLiteral("3(The system cannot find the path specified.)");
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return QStringLiteral("5(Access is denied.)");
    default:
        return QStringLiteral("%1(%2)").arg(hata).arg(QString::fromLocal8Bit(std::strerror(hata)));
    }
}

YedekKomutu::YedekKomutu(const Ayarlar &ayarlar, Veritabanlari &veritabanlari, TdsBaglanti &baglanti,
                         TokenYazici &yazici, const QString &islem)
    : ayarlar_(ayarlar), veritabanlari_(veritabanlari), baglanti_(baglanti), yazici_(yazici), islem_(islem)
{
}

QDateTime YedekKomutu::simdi() const
{
    return Saat::simdi(ayarlar_.saatDosyasi);
}

SqlHatasi YedekKomutu::geriYukleniyor(const QString &veritabani)
{
    return {927, 2, 14, QStringLiteral("Database '%1' cannot be opened. It is in the middle of a restore.").arg(veritabani)};
}

bool YedekKomutu::gecikmeyiBekle()
{
    return ayarlar_.yedekGecikmesiMs <= 0
           || baglanti_.bekle(ayarlar_.yedekGecikmesiMs) == TdsBaglanti::Bekleme::SureDoldu;
}

QString YedekKomutu::metinDegeri(const Sozcuk &s, const Parametreler &p, bool tanimlayiciOlabilir)
{
    if (s.tur == Sozcuk::Degisken) {
        const std::optional<QVariant> v = parametreBul(p, s.deger);
        if (!v)
            throw SqlHatasi{137, 2, 15, QStringLiteral("Must declare the scalar variable \"%1\".").arg(s.deger)};
        return v->toString();
    }
    if (s.tur == Sozcuk::Metin || (tanimlayiciOlabilir && s.tanimlayici()))
        return s.deger;
    throw SqlHatasi::sozdizimi(s.deger);
}

qint64 YedekKomutu::sayiDegeri(const Sozcuk &s, const Parametreler &p)
{
    QString metin;
    if (s.tur == Sozcuk::Sayi)
        metin = s.deger;
    else if (s.tur == Sozcuk::Degisken)
        metin = metinDegeri(s, p, false);
    bool sayi = false;
    const qint64 n = metin.toLongLong(&sayi);
    if (!sayi)
        throw SqlHatasi::sozdizimi(s.yazim());
    return n;
}

YedekKomutu::Sonuc YedekKomutu::basarisiz(int numara, int durum, const QString &metin)
{
    yazici_.mesaj(numara, durum, 16, metin);
    return sonlandi();
}

YedekKomutu::Sonuc YedekKomutu::sonlandi()
{
    yazici_.mesaj(3013, 1, 16, QStringLiteral("%1 is terminating abnormally.").arg(islem_));
    return Sonuc::Basarisiz;
}

YedekKomutu::Sonuc YedekKomutu::acilamadi(int durum, const QString &yol, int hata)
{
    // Windows tells a missing file from a missing folder; here both are ENOENT.
    if (hata == ENOENT && !QFileInfo(yol).absoluteDir().exists())
        hata = ENOTDIR;
    return basarisiz(3201, durum, QStringLiteral("Cannot open backup device '%1'. Operating system error %2.")
                                      .arg(yol, isletimHatasi(hata)));
}

YedekKomutu::Sonuc YedekKomutu::dosyaSonu(const QString &yol)
{
    return basarisiz(3203, 1, QStringLiteral("Read on \"%1\" failed: 38(Reached the end of the file.)").arg(yol));
}

YedekKomutu::Sonuc YedekKomutu::kumeYok(qint64 kume, const QString &yol)
{
    return basarisiz(4038, 1, QStringLiteral("Cannot find file ID %1 on device '%2'.").arg(kume).arg(yol));
}

YedekKomutu::Sonuc YedekKomutu::medyaBicimsiz(const QString &yol)
{
    return basarisiz(3241, 0,
                     QStringLiteral("The media family on device '%1' is incorrectly formed. SQL Server cannot "
                                    "process this media family.")
                         .arg(yol));
}
