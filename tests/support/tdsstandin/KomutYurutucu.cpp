#include "KomutYurutucu.h"

#include "BaslikListesi.h"
#include "Denetim.h"
#include "Dogrulama.h"
#include "DosyaListesi.h"
#include "GeriYukleme.h"
#include "IleriSarma.h"
#include "SqlHatasi.h"
#include "TdsBaglanti.h"
#include "TokenYazici.h"
#include "VeritabaniAyari.h"
#include "Yedekleme.h"

#include <QTime>

KomutYurutucu::KomutYurutucu(const Ayarlar &ayarlar, Veritabanlari &veritabanlari, TdsBaglanti &baglanti,
                             TokenYazici &yazici, int spid)
    : ayarlar_(ayarlar)
    , veritabanlari_(veritabanlari)
    , baglanti_(baglanti)
    , yazici_(yazici)
    , katalog_(ayarlar, veritabanlari)
    , spid_(spid)
{
}

void KomutYurutucu::hataYaz(const SqlHatasi &h)
{
    yazici_.mesaj(h.numara, h.durum, h.sinif, h.metin);
}

void KomutYurutucu::bitir(quint16 durum, quint16 komutKodu, quint64 satir, bool yordamIcinde)
{
    if (yordamIcinde)
        yazici_.doneInProc(durum | Done::Devam, komutKodu, satir);
    else
        yazici_.done(durum, komutKodu, satir);
}

KomutYurutucu::Sonuc KomutYurutucu::calistir(const QString &sql, const Parametreler &p, bool yordamIcinde)
{
    Sonuc sonuc;
    yordamIcinde_ = yordamIcinde;
    QList<Sozcukler> komutlar;
    try {
        komutlar = SqlSozcukleri::komutlaraBol(SqlSozcukleri::ayir(sql));
    } catch (const SqlHatasi &h) {
        // A batch that does not parse runs no statement at all.
        hataYaz(h);
        bitir(Done::Hata, Komut::Yok, 0, yordamIcinde);
        sonuc.hata = true;
        return sonuc;
    }
    if (komutlar.isEmpty())
        bitir(Done::Son, Komut::Yok, 0, yordamIcinde);
    for (qsizetype i = 0; i < komutlar.size(); ++i) {
        quint16 komutKodu = Komut::Yok;
        quint64 satir = 0;
        const Durum d = komut(komutlar[i], p, komutKodu, satir);
        if (d == Durum::Iptal) {
            sonuc.iptal = true;
            return sonuc;
        }
        sonuc.hata = sonuc.hata || d == Durum::Hata;
        quint16 durum = i + 1 < komutlar.size() ? Done::Devam : Done::Son;
        if (d == Durum::Hata)
            durum |= Done::Hata;
        if (komutKodu == Komut::Select && d == Durum::Tamam && !sayimYok_)
            durum |= Done::Sayili;
        bitir(durum, komutKodu, satir, yordamIcinde);
    }
    return sonuc;
}

KomutYurutucu::Durum KomutYurutucu::komut(const Sozcukler &k, const Parametreler &p, quint16 &komutKodu,
                                          quint64 &satir)
{
    try {
        const Sozcuk &ilk = k.first();
        if (Yedekleme::yedekKomutu(k))
            return yedekDurumu(Yedekleme(ayarlar_, veritabanlari_, baglanti_, yazici_, kullanici_).calistir(k, p));
        if (ilk.kelime("RESTORE"))
            return restore(k, p, komutKodu, satir);
        if (Denetim::denetimKomutu(k))
            return Denetim(ayarlar_, veritabanlari_, yazici_, veritabani_).calistir(k, p) ? Durum::Tamam : Durum::Hata;
        if (ilk.kelime("DROP") && k.size() > 1 && k[1].kelime("DATABASE"))
            return dropDatabase(k);
        if (VeritabaniAyari::ayarKomutu(k))
            return VeritabaniAyari(ayarlar_, veritabanlari_, yazici_, veritabani_).calistir(k, p) ? Durum::Tamam
                                                                                                  : Durum::Hata;
        if (ilk.kelime("SELECT")) {
            komutKodu = Komut::Select;
            return select(k, p, satir);
        }
        if (ilk.kelime("SET"))
            return set(k);
        if (ilk.kelime("USE"))
            return use(k);
        if (ilk.kelime("WAITFOR"))
            return waitfor(k);
        throw SqlHatasi::desteklenmiyor(SqlSozcukleri::yaz(k));
    } catch (const SqlHatasi &h) {
        hataYaz(h);
        return Durum::Hata;
    }
}

KomutYurutucu::Durum KomutYurutucu::yedekDurumu(YedekKomutu::Sonuc s)
{
    switch (s) {
    case YedekKomutu::Sonuc::Tamam:
        return Durum::Tamam;
    case YedekKomutu::Sonuc::Basarisiz:
        return Durum::Hata;
    case YedekKomutu::Sonuc::Iptal:
        break;
    }
    return Durum::Iptal;
}

KomutYurutucu::Durum KomutYurutucu::set(const Sozcukler &k)
{
    // Session options change nothing the stand-in answers, except NOCOUNT.
    if (k.size() >= 3 && k[1].kelime("NOCOUNT"))
        sayimYok_ = k[2].kelime("ON");
    return Durum::Tamam;
}

KomutYurutucu::Durum KomutYurutucu::use(const Sozcukler &k)
{
    if (k.size() != 2 || !k[1].tanimlayici())
        throw SqlHatasi::sozdizimi(k.value(1, k[0]).yazim());
    const std::optional<VeritabaniKaydi> vt = veritabanlari_.bul(k[1].deger);
    if (!vt)
        throw SqlHatasi{911, 1, 16, QStringLiteral("Database '%1' does not exist. Make sure that the name is entered "
                                                   "correctly.").arg(k[1].deger)};
    if (vt->durum == u"RESTORING")
        throw YedekKomutu::geriYukleniyor(vt->ad);
    yazici_.ortamDegisti(1, vt->ad, veritabani_);
    yazici_.mesaj(5701, 1, 0, QStringLiteral("Changed database context to '%1'.").arg(vt->ad));
    veritabani_ = vt->ad;
    return Durum::Tamam;
}

KomutYurutucu::Durum KomutYurutucu::waitfor(const Sozcukler &k)
{
    if (k.size() != 3 || !k[1].kelime("DELAY") || k[2].tur != Sozcuk::Metin)
        throw SqlHatasi::desteklenmiyor(SqlSozcukleri::yaz(k));
    QTime t = QTime::fromString(k[2].deger, QStringLiteral("hh:mm:ss.zzz"));
    if (!t.isValid())
        t = QTime::fromString(k[2].deger, QStringLiteral("hh:mm:ss"));
    if (!t.isValid())
        throw SqlHatasi{148, 1, 15, QStringLiteral("Incorrect time syntax in time string '%1' used with WAITFOR.")
                                        .arg(k[2].deger)};
    return baglanti_.bekle(t.msecsSinceStartOfDay()) == TdsBaglanti::Bekleme::SureDoldu ? Durum::Tamam
                                                                                          : Durum::Iptal;
}

KomutYurutucu::Durum KomutYurutucu::select(const Sozcukler &k, const Parametreler &p, quint64 &satir)
{
    const SonucKumesi sonuc = katalog_.sorgula(k, p, {spid_, veritabani_});
    yazici_.sutunlar(sonuc.sutunlar);
    for (const QVariantList &s : sonuc.satirlar)
        yazici_.satir(sonuc.sutunlar, s);
    satir = quint64(sonuc.satirlar.size());
    return Durum::Tamam;
}

KomutYurutucu::Durum KomutYurutucu::restore(const Sozcukler &k, const Parametreler &p, quint16 &komutKodu,
                                            quint64 &satir)
{
    if (Dogrulama::dogrulamaKomutu(k))
        return yedekDurumu(Dogrulama(ayarlar_, veritabanlari_, baglanti_, yazici_).calistir(k, p));
    if (GeriYukleme::geriYuklemeKomutu(k))
        return yedekDurumu(GeriYukleme(ayarlar_, veritabanlari_, baglanti_, yazici_, veritabani_, yordamIcinde_).calistir(k, p));
    if (IleriSarma::gunlukKomutu(k))
        return yedekDurumu(IleriSarma(ayarlar_, veritabanlari_, baglanti_, yazici_, veritabani_, true).calistir(k, p));
    if (DosyaListesi::dosyaListesiKomutu(k)) {
        const Durum d = yedekDurumu(DosyaListesi(ayarlar_, veritabanlari_, baglanti_, yazici_).calistir(k, p, satir));
        if (d == Durum::Tamam)
            komutKodu = Komut::Select;  // its rows are counted as a query's
        return d;
    }
    if (BaslikListesi::baslikKomutu(k)) {
        const Durum d = yedekDurumu(BaslikListesi(ayarlar_, veritabanlari_, baglanti_, yazici_).calistir(k, p, satir));
        if (d == Durum::Tamam)
            komutKodu = Komut::Select;
        return d;
    }
    for (const char *tur : {"LABELONLY", "REWINDONLY"})
        if (k.size() >= 2 && k[1].kelime(tur))
            throw SqlHatasi::desteklenmiyor(SqlSozcukleri::yaz(k));
    throw SqlHatasi::sozdizimi(k.value(1, k[0]).yazim());
}

KomutYurutucu::Durum KomutYurutucu::dropDatabase(const Sozcukler &k)
{
    // DROP DATABASE [IF EXISTS] name [, name ...]: each name on its own, as SQL Server drops them.
    qsizetype i = 2;
    const bool varsa = k.size() > 3 && k[2].kelime("IF") && k[3].kelime("EXISTS");
    if (varsa)
        i = 4;
    QStringList adlar;
    for (; i < k.size(); i += 2) {
        if (!k[i].tanimlayici())
            throw SqlHatasi::sozdizimi(k[i].yazim());
        adlar.append(k[i].deger);
        if (i + 1 < k.size() && !k[i + 1].isaret(","))
            throw SqlHatasi::sozdizimi(k[i + 1].yazim());
    }
    if (adlar.isEmpty())
        throw SqlHatasi::sozdizimi(k.last().yazim());
    Durum d = Durum::Tamam;
    for (const QString &ad : adlar) {
        const std::optional<VeritabaniKaydi> vt = veritabanlari_.bul(ad);
        if (!vt) {
            if (!varsa) {
                yazici_.mesaj(3701, 1, 11,
                              QStringLiteral("Cannot drop the database '%1', because it does not exist or "
                                             "you do not have permission.")
                                  .arg(ad));
                d = Durum::Hata;
            }
        } else if (Veritabanlari::sistemVeritabani(vt->ad)) {
            yazici_.mesaj(3708, 1, 16,
                          QStringLiteral("Cannot drop the database '%1' because it is a system database.").arg(vt->ad));
            d = Durum::Hata;
        } else if (vt->ad.compare(veritabani_, Qt::CaseInsensitive) == 0) {
            yazici_.mesaj(3702, 4, 16,
                          QStringLiteral("Cannot drop database \"%1\" because it is currently in use.").arg(vt->ad));
            d = Durum::Hata;
        } else {
            veritabanlari_.kaldir(vt->ad);
        }
    }
    return d;
}
