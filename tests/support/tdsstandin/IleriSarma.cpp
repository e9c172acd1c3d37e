/*
 * Carries a RESTORING database forward by one differential or log backup, or just brings it
 * online. calistir checks the request, reads the set and passes it to uygula, or goes to kurtar
 * when no device is named. Both change the record inside Veritabanlari::degistir, where the
 * database's GunlukZinciri judges whether the set fits. Errors are carried out of that callback in
 * a local and reported after it, and success ends in basarili.
 */
#include "IleriSarma.h"

#include "SqlHatasi.h"
#include "TokenYazici.h"
#include "YedekIcerigi.h"

#include <QElapsedTimer>

namespace {
bool ayniAd(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

SqlHatasi hazirDegil()
{
    return {3117, 1, 16,
            QStringLiteral("The log or differential backup cannot be restored because no files are ready to "
                           "rollforward.")};
}

SqlHatasi yok(const QString &ad)
{
    return {3118, 1, 16,
            QStringLiteral("The database \"%1\" does not exist. RESTORE can only create a database when restoring "
                           "either a full backup or a file backup of the primary file.")
                .arg(ad)};
}

// A restore sequence that stopped halfway (its full failed in the middle of the copy).
SqlHatasi kesik(const QString &ad)
{
    return {4319, 1, 16,
            QStringLiteral("A previous restore operation was interrupted and did not complete processing on file "
                           "'%1'. Either restore the backup set that was interrupted or restart the restore "
                           "sequence.")
                .arg(ad)};
}
} // namespace

IleriSarma::IleriSarma(const Ayarlar &ayarlar, Veritabanlari &veritabanlari, TdsBaglanti &baglanti, TokenYazici &yazici,
                       const QString &oturumVeritabani, bool gunluk)
    : YedekKomutu(ayarlar, veritabanlari, baglanti, yazici,
                  gunluk ? QStringLiteral("RESTORE LOG") : QStringLiteral("RESTORE DATABASE"))
    , oturumVeritabani_(oturumVeritabani)
    , gunluk_(gunluk)
{
}

bool IleriSarma::gunlukKomutu(const Sozcukler &komut)
{
    // The emptiness test has to come before first(); tur() returns upper case, so the comparison
    // with LOG holds however the client wrote it.
    return !komut.isEmpty() && komut.first().kelime("RESTORE") && GeriYuklemeIstegi::tur(komut) == QLatin1String("LOG");
}

IleriSarma::Sonuc IleriSarma::calistir(const Sozcukler &komut, const Parametreler &parametreler)
{
    // Parsing is finished before anything else happens, so a statement with a syntax error leaves
    // the database as it was.
    return calistir(GeriYuklemeIstegi::coz(komut, parametreler));
}

IleriSarma::Sonuc IleriSarma::calistir(const GeriYuklemeIstegi &istek)
{
    QElapsedTimer sure;
    sure.start();
    // Thrown like a parse error, while the refusals below are answered through basarisiz and
    // returned as a Sonuc.
    if (istek.bekleme)
        throw SqlHatasi{50000, 1, 16, QStringLiteral("tdsstandin cannot answer this statement: RESTORE WITH STANDBY")};
    if (ayniAd(istek.veritabani, QStringLiteral("tempdb")))
        return basarisiz(3147, 1, QStringLiteral("Backup and restore operations are not allowed on database tempdb."));
    if (ayniAd(istek.veritabani, oturumVeritabani_))
        return basarisiz(3102, 1,
                         QStringLiteral("RESTORE cannot process database '%1' because it is in use by this session. "
                                        "It is recommended that the master database be used when performing this "
                                        "operation.")
                             .arg(istek.veritabani));
    // RESTORE ... WITH RECOVERY without FROM has no set to read, so the steps for the device are
    // skipped.
    if (istek.yol.isEmpty())
        return kurtar(istek, sure.elapsed());

    using YedekKumesi::Okuma;
    // This first read, with false as its last argument, settles whether the device and the set can
    // be used and what kind of set it is. The second read, with true, is the one whose damaged
    // page is reported.
    const Okuma baslik = YedekKumesi::oku(istek.yol, istek.kume, ayarlar_.yedekBoyutu, false);
    switch (baslik.durum) {
    case Okuma::Acilamadi:
        return acilamadi(2, istek.yol, baslik.hata);
    case Okuma::Bos:
    case Okuma::Kisa:
        return dosyaSonu(istek.yol);
    case Okuma::KumeYok:
        return kumeYok(istek.kume, istek.yol);
    case Okuma::Bicimsiz:
    case Okuma::Hasarli:
        return medyaBicimsiz(istek.yol);
    case Okuma::Saglam:
        break;
    }
    // The set's kind is read before the database is looked at.
    if (gunluk_ != (baslik.baslik.tur == KumeBasligi::Gunluk))
        return basarisiz(3135, 2,
                         QStringLiteral("The backup set in file '%1' was created by %2 and cannot be used for this "
                                        "restore operation.")
                             .arg(istek.yol,
                                  gunluk_ ? QStringLiteral("BACKUP DATABASE") : QStringLiteral("BACKUP LOG")));
    // bul returns a copy of the record, good for refusing early before the whole set is read.
    // uygula tests the state again on the record itself, which may have changed during the read.
    const std::optional<VeritabaniKaydi> vt = veritabanlari_.bul(istek.veritabani);
    if (!vt) {
        const SqlHatasi h = yok(istek.veritabani);
        return basarisiz(h.numara, h.durum, h.metin);
    }
    if (vt->durum != u"RESTORING") {
        const SqlHatasi h = hazirDegil();
        return basarisiz(h.numara, h.durum, h.metin);
    }
    // Damage inside the set is reported with its page (3183); any other failure at this point
    // counts as an unexpected end of the file.
    const Okuma tamami = YedekKumesi::oku(istek.yol, istek.kume, ayarlar_.yedekBoyutu, true);
    if (tamami.durum == Okuma::Hasarli)
        return basarisiz(3183, 1,
                         QStringLiteral("RESTORE detected an error on page (1:%1) in database \"%2\" as read from "
                                        "the backup set.")
                             .arg(tamami.hasarliSayfa)
                             .arg(istek.veritabani));
    if (tamami.durum != Okuma::Saglam)
        return dosyaSonu(istek.yol);
    return uygula(istek, tamami, sure.elapsed());
}

IleriSarma::Sonuc IleriSarma::uygula(const GeriYuklemeIstegi &istek, const YedekKumesi::Okuma &kume, qint64 sure)
{
    // Times this step alone; sure brings the time spent so far, and the two are added for the
    // closing message.
    QElapsedTimer saat;
    saat.start();
    const KumeBasligi &b = kume.baslik;
    std::optional<SqlHatasi> hata;
    GunlukZinciri::Varis varis = GunlukZinciri::Varis::Sonu;
    veritabanlari_.degistir(istek.veritabani, [&](VeritabaniKaydi &v) {
        if (v.durum != u"RESTORING") {
            hata = hazirDegil();
            return;
        }
        // Has to come before farkUygula and gunlukUygula, which read the point reached without
        // testing that there is one.
        if (!v.zincir.ileriSarilabilir()) {
            hata = kesik(v.ad);
            return;
        }
        if (b.tur == KumeBasligi::Fark) {
            hata = v.zincir.farkUygula(b);
        } else {
            auto sonuc = v.zincir.gunlukUygula(b, istek.durak);
            if (const auto *h = std::get_if<SqlHatasi>(&sonuc))
                hata = *h;
            else
                varis = std::get<GunlukZinciri::Varis>(sonuc);
        }
        // A refused set leaves the database RESTORING at the point it had reached, since the
        // chain's functions return their errors before they change anything. The client can go on
        // with the right set.
        if (hata)
            return;
        // Taken over before kurtarildi, which decides by the model whether a log chain goes on: a
        // set taken under SIMPLE leaves none.
        v.kurtarmaModeli = b.kurtarmaModeli;
        // A STOPAT after the end of this log cannot tell whether the next one holds earlier work.
        if (istek.kurtar && varis != GunlukZinciri::Varis::DurakSonrada) {
            // State and chain change together: kurtarildi clears the point reached, so an online
            // database has nothing left to roll forward.
            v.durum = QStringLiteral("ONLINE");
            v.zincir.kurtarildi(v.kurtarmaModeli);
        }
    });
    if (hata)
        return basarisiz(hata->numara, hata->durum, hata->metin);

    // A differential counts the configured backup size as data pages plus a fixed number of log
    // pages; a log backup counts 0 data pages and the whole size as log. The sum goes into the
    // closing message.
    const qint64 veri = b.tur == KumeBasligi::Fark ? YedekIcerigi::sayfaSayisi(ayarlar_.yedekBoyutu) : 0;
    const qint64 gunluk = b.tur == KumeBasligi::Fark ? YedekIcerigi::GunlukSayfasi
                                                     : YedekIcerigi::sayfaSayisi(ayarlar_.yedekBoyutu);
    yazici_.mesaj(4035, 1, 0,
                  QStringLiteral("Processed %1 pages for database '%2', file '%3' on file %4.")
                      .arg(veri)
                      .arg(istek.veritabani, kume.veritabani)
                      .arg(istek.kume));
    yazici_.mesaj(4035, 1, 0,
                  QStringLiteral("Processed %1 pages for database '%2', file '%3_log' on file %4.")
                      .arg(gunluk)
                      .arg(istek.veritabani, kume.veritabani)
                      .arg(istek.kume));
    if (varis == GunlukZinciri::Varis::DurakSonrada)
        yazici_.mesaj(4322, 1, 10,
                      QStringLiteral("This backup set contains records that were logged before the designated point "
                                     "in time. The database is being left in the restoring state so that more roll "
                                     "forward can be performed."));
    basarili(veri + gunluk, sure + saat.elapsed());
    return Sonuc::Tamam;
}

IleriSarma::Sonuc IleriSarma::kurtar(const GeriYuklemeIstegi &istek, qint64 sure)
{
    std::optional<SqlHatasi> hata;
    // degistir returns false when there is no such database; the callback's own errors travel in
    // hata.
    const bool var = veritabanlari_.degistir(istek.veritabani, [&](VeritabaniKaydi &v) {
        if (v.durum != u"RESTORING") {
            hata = SqlHatasi{3153, 1, 16, QStringLiteral("The database is already fully recovered.")};
            return;
        }
        if (!v.zincir.ileriSarilabilir()) {
            hata = kesik(v.ad);
            return;
        }
        // WITH NORECOVERY and no device asks for nothing.
        if (istek.kurtar) {
            v.durum = QStringLiteral("ONLINE");
            v.zincir.kurtarildi(v.kurtarmaModeli);
        }
    });
    if (!var)
        hata = yok(istek.veritabani);
    if (hata)
        return basarisiz(hata->numara, hata->durum, hata->metin);
    basarili(0, sure);
    return Sonuc::Tamam;
}

void IleriSarma::basarili(qint64 sayfa, qint64 milisaniye)
{
    // A restore quicker than one millisecond counts as one, which prints 0.001 seconds and keeps
    // the division below from dividing by zero.
    const double saniye = std::max<qint64>(milisaniye, 1) / 1000.0;
    const double mbSaniye = double(sayfa * YedekIcerigi::SayfaBoyutu) / 1048576.0 / saniye;
    yazici_.mesaj(3014, 1, 0,
                  QStringLiteral("%1 successfully processed %2 pages in %3 seconds (%4 MB/sec).")
                      .arg(gunluk_ ? QStringLiteral("RESTORE LOG") : QStringLiteral("RESTORE DATABASE"))
                      .arg(sayfa)
                      .arg(saniye, 0, 'f', 3)
                      .arg(mbSaniye, 0, 'f', 3));
}
