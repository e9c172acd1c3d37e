#include "Dogrulama.h"

#include "TokenYazici.h"
#include "YedekKumesi.h"

Dogrulama::Dogrulama(const Ayarlar &ayarlar, Veritabanlari &veritabanlari, TdsBaglanti &baglanti, TokenYazici &yazici)
    : YedekKomutu(ayarlar, veritabanlari, baglanti, yazici, QStringLiteral("VERIFY DATABASE"))
{
}

bool Dogrulama::dogrulamaKomutu(const Sozcukler &komut)
{
    return !komut.isEmpty() && komut.first().kelime("RESTORE")
        && GeriYuklemeIstegi::tur(komut) == QLatin1String("VERIFYONLY");
}

Dogrulama::Sonuc Dogrulama::calistir(const Sozcukler &komut, const Parametreler &parametreler)
{
    const GeriYuklemeIstegi istek = GeriYuklemeIstegi::coz(komut, parametreler);
    if (!gecikmeyiBekle())
        return Sonuc::Iptal;
    return dogrula(istek);
}

Dogrulama::Sonuc Dogrulama::dogrula(const GeriYuklemeIstegi &istek)
{
    using YedekKumesi::Okuma;
    const Okuma o = YedekKumesi::oku(istek.yol, istek.kume, ayarlar_.yedekBoyutu, true);
    switch (o.durum) {
    case Okuma::Acilamadi:
        return acilamadi(2, istek.yol, o.hata);
    case Okuma::Bos:
    case Okuma::Kisa:
        return dosyaSonu(istek.yol);
    case Okuma::KumeYok:
        return kumeYok(istek.kume, istek.yol);
    case Okuma::Bicimsiz:
    case Okuma::Hasarli:
        return basarisiz(3189, 1, QStringLiteral("Damage to the backup set was detected."));
    case Okuma::Saglam:
        break;
    }
    yazici_.mesaj(3262, 1, 0, QStringLiteral("The backup set on file %1 is valid.").arg(istek.kume));
    return Sonuc::Tamam;
}
