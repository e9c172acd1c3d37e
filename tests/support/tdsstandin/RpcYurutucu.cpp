#include "RpcYurutucu.h"

#include "SqlHatasi.h"
#include "TokenYazici.h"

RpcYurutucu::RpcYurutucu(KomutYurutucu &komutlar, TokenYazici &yazici) : komutlar_(komutlar), yazici_(yazici) {}

namespace {
QString metin(const RpcIstegi &istek, qsizetype i)
{
    return i < istek.parametreler.size() ? istek.parametreler[i].deger.toString() : QString();
}

SqlHatasi eksikParametre(const QString &yordam, const QString &parametre)
{
    return {201, 4, 16, QStringLiteral("Procedure or function '%1' expects parameter '%2', which was not supplied.")
                            .arg(yordam, parametre)};
}
}

bool RpcYurutucu::calistir(const RpcIstegi &istek)
{
    const QString ad = istek.ad.toLower();
    KomutYurutucu::Sonuc sonuc;
    qint32 tutamac = -1;
    if (ad == QLatin1String("sp_executesql"))
        sonuc = executeSql(istek);
    else if (ad == QLatin1String("sp_prepexec") || ad == QLatin1String("sp_prepare"))
        sonuc = prepExec(istek, ad == QLatin1String("sp_prepexec"), tutamac);
    else if (ad == QLatin1String("sp_execute"))
        sonuc = execute(istek);
    else if (ad == QLatin1String("sp_unprepare"))
        sonuc = unprepare(istek);
    else
        sonuc = hata({2812, 62, 16, QStringLiteral("Could not find stored procedure '%1'.").arg(istek.ad)});
    if (sonuc.iptal)
        return false;
    yazici_.donusDurumu(sonuc.hata ? -6 : 0);
    if (tutamac >= 0)
        yazici_.donusDegeriInt(0, istek.parametreler.value(0).ad, tutamac);
    yazici_.doneProc(sonuc.hata ? Done::Hata : Done::Son);
    return true;
}

KomutYurutucu::Sonuc RpcYurutucu::hata(const SqlHatasi &h)
{
    yazici_.mesaj(h.numara, h.durum, h.sinif, h.metin);
    KomutYurutucu::Sonuc sonuc;
    sonuc.hata = true;
    return sonuc;
}

Parametreler RpcYurutucu::degerler(const RpcIstegi &istek, qsizetype ilk, const QString &bildirim)
{
    QStringList adlar;
    int derinlik = 0;
    bool bekleniyor = true;
    try {
        for (const Sozcuk &s : SqlSozcukleri::ayir(bildirim)) {
            if (s.isaret("("))
                ++derinlik;
            else if (s.isaret(")"))
                --derinlik;
            else if (derinlik == 0 && s.isaret(","))
                bekleniyor = true;
            else if (bekleniyor && s.tur == Sozcuk::Degisken) {
                adlar.append(s.deger);
                bekleniyor = false;
            }
        }
    } catch (const SqlHatasi &) {
        // A declaration that does not parse leaves the values with the names they came with.
    }
    Parametreler p;
    for (qsizetype i = ilk; i < istek.parametreler.size(); ++i) {
        Parametre x = istek.parametreler[i];
        if (x.ad.isEmpty())
            x.ad = adlar.value(i - ilk);
        p.append(x);
    }
    return p;
}

KomutYurutucu::Sonuc RpcYurutucu::executeSql(const RpcIstegi &istek)
{
    if (istek.parametreler.isEmpty())
        return hata(eksikParametre(istek.ad, QStringLiteral("@statement")));
    const QString bildirim = metin(istek, 1);
    return komutlar_.calistir(metin(istek, 0), degerler(istek, 2, bildirim), true);
}

KomutYurutucu::Sonuc RpcYurutucu::prepExec(const RpcIstegi &istek, bool calistirilsin, qint32 &tutamac)
{
    if (istek.parametreler.size() < 3)
        return hata(eksikParametre(istek.ad, QStringLiteral("@stmt")));
    const Hazir hazir{metin(istek, 2), metin(istek, 1)};
    tutamac = ++sonTutamac_;
    hazirlar_.insert(tutamac, hazir);
    if (!calistirilsin)
        return {};
    return komutlar_.calistir(hazir.sql, degerler(istek, 3, hazir.bildirim), true);
}

KomutYurutucu::Sonuc RpcYurutucu::execute(const RpcIstegi &istek)
{
    const qint32 tutamac = qint32(istek.parametreler.value(0).deger.toLongLong());
    const auto bulunan = hazirlar_.constFind(tutamac);
    if (bulunan == hazirlar_.cend())
        return hata({8179, 4, 16, QStringLiteral("Could not find prepared statement with handle %1.").arg(tutamac)});
    return komutlar_.calistir(bulunan->sql, degerler(istek, 1, bulunan->bildirim), true);
}

KomutYurutucu::Sonuc RpcYurutucu::unprepare(const RpcIstegi &istek)
{
    hazirlar_.remove(qint32(istek.parametreler.value(0).deger.toLongLong()));
    return {};
}
