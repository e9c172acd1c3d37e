#include "YedekKomutu.h"

#include "SqlHatasi.h"
#include "TdsBaglanti.h"
#include "TokenYazici.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace {

QString isletimHatasi(int hata)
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

}  // namespace

YedekKomutu::YedekKomutu(const Ayarlar &ayarlar, TdsBaglanti &baglanti, TokenYazici &yazici, const QString &islem)
    : ayarlar_(ayarlar), baglanti_(baglanti), yazici_(yazici), islem_(islem)
{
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

YedekKomutu::Sonuc YedekKomutu::basarisiz(int numara, int durum, const QString &metin)
{
    yazici_.mesaj(numara, durum, 16, metin);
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
