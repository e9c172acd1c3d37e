#include "GeriYukleme.h"

#include "IleriSarma.h"
#include "TdsBaglanti.h"
#include "TokenYazici.h"
#include "YedekIcerigi.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
bool ayniAd(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString yerlesemez(const QString &mantiksal, const QString &yol)
{
    return QStringLiteral("File '%1' cannot be restored to '%2'. Use WITH MOVE to identify a valid location for the "
                          "file.")
        .arg(mantiksal, yol);
}

const QString planlamaSorunu = QStringLiteral(
    "Problems were identified while planning for the RESTORE statement. Previous messages provide details.");
}  // namespace

GeriYukleme::GeriYukleme(const Ayarlar &ayarlar, Veritabanlari &veritabanlari, TdsBaglanti &baglanti,
                         TokenYazici &yazici, const QString &oturumVeritabani, bool yordamIcinde)
    : YedekKomutu(ayarlar, veritabanlari, baglanti, yazici, QStringLiteral("RESTORE DATABASE"))
    , oturumVeritabani_(oturumVeritabani)
    , yordamIcinde_(yordamIcinde)
{
}

bool GeriYukleme::geriYuklemeKomutu(const Sozcukler &komut)
{
    return !komut.isEmpty() && komut.first().kelime("RESTORE")
        && GeriYuklemeIstegi::tur(komut) == QLatin1String("DATABASE");
}

GeriYukleme::Sonuc GeriYukleme::calistir(const Sozcukler &komut, const Parametreler &parametreler)
{
    QElapsedTimer sure;
    sure.start();
    const GeriYuklemeIstegi istek = GeriYuklemeIstegi::coz(komut, parametreler);
    const auto ileriSar = [&] {
        return IleriSarma(ayarlar_, veritabanlari_, baglanti_, yazici_, oturumVeritabani_, false).calistir(istek);
    };
    if (istek.yol.isEmpty() || istek.bekleme)
        return ileriSar();
    if (ayniAd(istek.veritabani, QStringLiteral("tempdb")))
        return basarisiz(3147, 1, QStringLiteral("Backup and restore operations are not allowed on database tempdb."));
    if (ayniAd(istek.veritabani, oturumVeritabani_))
        return basarisiz(3102, 1,
                         QStringLiteral("RESTORE cannot process database '%1' because it is in use by this session. "
                                        "It is recommended that the master database be used when performing this "
                                        "operation.")
                             .arg(istek.veritabani));

    // Another connection's CREATE DATABASE, run while the client fetched the backup it now restores.
    if (ayarlar_.geriYuklemedenOnceOlusur(istek.veritabani))
        veritabanlari_.olustur(istek.veritabani, ayarlar_);

    using YedekKumesi::Okuma;
    const qint64 kumeBoyutu = ayarlar_.yedekBoyutu;
    const Okuma baslik = YedekKumesi::oku(istek.yol, istek.kume, kumeBoyutu, false);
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
    if (baslik.baslik.tur == KumeBasligi::Fark)
        return ileriSar();
    if (baslik.baslik.tur == KumeBasligi::Gunluk)
        return basarisiz(3135, 2,
                         QStringLiteral("The backup set in file '%1' was created by BACKUP LOG and cannot be used for "
                                        "this restore operation.")
                             .arg(istek.yol));
    QList<Hedef> hedefler;
    if (const Sonuc s = planla(istek, baslik.veritabani, hedefler); s != Sonuc::Tamam)
        return s;
    // The same, between the plan and the moment the restore makes its database: the name is taken.
    if (ayarlar_.geriYuklemeSirasindaOlusur(istek.veritabani) && veritabanlari_.olustur(istek.veritabani, ayarlar_)
        && !istek.degistir)
        return basarisiz(1801, 3,
                         QStringLiteral("Database '%1' already exists. Choose a different database name.")
                             .arg(istek.veritabani));

    // The copy: as far as the set reads back as BACKUP wrote it, with progress on the way.
    const Okuma tamami = YedekKumesi::oku(istek.yol, istek.kume, kumeBoyutu, true);
    const qint64 sayfalar = YedekIcerigi::sayfaSayisi(kumeBoyutu);
    qint64 okunan = sayfalar;
    if (tamami.durum == Okuma::Hasarli)
        okunan = tamami.hasarliSayfa;
    else if (tamami.durum != Okuma::Saglam)
        okunan = std::max<qint64>(0,
                                  (QFileInfo(istek.yol).size() - (istek.kume - 1) * kumeBoyutu)
                                      / YedekIcerigi::SayfaBoyutu);
    // A restore set to stop halfway has made the database and its files before the copy fails, as
    // SQL Server makes them first: the database stays behind, restoring.
    const bool yarim = ayarlar_.geriYuklemeYarimKalir(istek.veritabani);
    if (yarim) {
        if (const Sonuc s = yaz(istek.veritabani, baslik.veritabani, hedefler, QStringLiteral("RESTORING"), nullptr);
            s != Sonuc::Tamam)
            return s;
        okunan = std::min(okunan, sayfalar / 2);
    }
    int bildirilen = 0;
    if (istek.yuzdeAdimi == 0 && ayarlar_.geriYuklemeGecikmesiMs > 0
        && baglanti_.bekle(ayarlar_.geriYuklemeGecikmesiMs) != TdsBaglanti::Bekleme::SureDoldu)
        return Sonuc::Iptal;
    if (!ilerle(istek.yuzdeAdimi, bildirilen, int(std::min(okunan, sayfalar) * 100 / std::max<qint64>(sayfalar, 1))))
        return Sonuc::Iptal;
    if (tamami.durum == Okuma::Hasarli)
        return basarisiz(3183, 1,
                         QStringLiteral("RESTORE detected an error on page (1:%1) in database \"%2\" as read "
                                        "from the backup set.")
                             .arg(tamami.hasarliSayfa)
                             .arg(istek.veritabani));
    if (yarim)
        return basarisiz(3203, 1,
                         QStringLiteral("Read on \"%1\" failed: 23(Data error (cyclic redundancy check).)").arg(istek.yol));
    if (tamami.durum != Okuma::Saglam)
        return dosyaSonu(istek.yol);

    // Copied whole, and its recovery fails: SQL Server leaves such a database RECOVERY_PENDING.
    const bool kurtarilamaz = ayarlar_.kurtarmadaKalir(istek.veritabani);
    const QString durum = kurtarilamaz ? QStringLiteral("RECOVERY_PENDING")
                          : istek.kurtar ? QStringLiteral("ONLINE")
                                         : QStringLiteral("RESTORING");
    if (const Sonuc s = yaz(istek.veritabani, baslik.veritabani, hedefler, durum,
                            kurtarilamaz ? nullptr : &baslik.baslik);
        s != Sonuc::Tamam)
        return s;
    if (kurtarilamaz)
        return basarisiz(3313, 2,
                         QStringLiteral("During redoing of a logged operation in database '%1', an error occurred at "
                                        "log record ID (41:208:1). Typically, the specific failure is previously "
                                        "logged as an error in the operating system error log. Restore the database "
                                        "from a full backup, or repair the database.")
                             .arg(istek.veritabani));
    qint64 toplam = 0;
    for (const Hedef &h : hedefler) {
        yazici_.mesaj(4035, 1, 0,
                      QStringLiteral("Processed %1 pages for database '%2', file '%3' on file %4.")
                          .arg(h.dosya.sayfa)
                          .arg(istek.veritabani, h.dosya.mantiksal)
                          .arg(istek.kume));
        toplam += h.dosya.sayfa;
    }
    const double saniye = std::max<qint64>(sure.elapsed(), 1) / 1000.0;
    const double mbSaniye = double(toplam * YedekIcerigi::SayfaBoyutu) / 1048576.0 / saniye;
    yazici_.mesaj(3014, 1, 0,
                  QStringLiteral("RESTORE DATABASE successfully processed %1 pages in %2 seconds (%3 MB/sec).")
                      .arg(toplam)
                      .arg(saniye, 0, 'f', 3)
                      .arg(mbSaniye, 0, 'f', 3));
    return Sonuc::Tamam;
}

GeriYukleme::Sonuc GeriYukleme::planla(const GeriYuklemeIstegi &istek, const QString &kaynak, QList<Hedef> &hedefler)
{
    const QString &hedefAdi = istek.veritabani;
    const std::optional<VeritabaniKaydi> var = veritabanlari_.bul(hedefAdi);
    // A database waiting in a restore sequence, or one in the simple recovery model, has no tail
    // of the log to lose; neither has a restore told where to stop.
    const bool kuyrukYok =
        var && (var->durum == u"RESTORING" || var->kurtarmaModeli == u"SIMPLE" || istek.durak.has_value());
    const bool ayniAile = var && (ayniAd(var->ad, kaynak) || ayniAd(var->aile, kaynak));
    if (var && !istek.degistir && !(kuyrukYok && ayniAile)) {
        // Over the same database, SQL Server (full recovery, as model has it) asks for the log's tail first.
        if (ayniAile)
            return basarisiz(3159, 1,
                             QStringLiteral("The tail of the log for the database \"%1\" has not been backed up. "
                                            "Use BACKUP LOG WITH NORECOVERY to backup the log if it contains work "
                                            "you do not want to lose. Use the WITH REPLACE or WITH STOPAT clause of "
                                            "the RESTORE statement to just overwrite the contents of the log.")
                                 .arg(var->ad));
        return basarisiz(3154, 4,
                         QStringLiteral("The backup set holds a backup of a database other than the existing "
                                        "'%1' database.")
                             .arg(hedefAdi));
    }

    const QList<YedekKumesi::Dosya> dosyalar = YedekKumesi::dosyalar(kaynak, ayarlar_.yedekBoyutu, ayarlar_,
                                                                     veritabanlari_);
    for (const GeriYuklemeIstegi::Tasima &t : istek.tasimalar) {
        if (std::none_of(dosyalar.cbegin(), dosyalar.cend(),
                         [&](const YedekKumesi::Dosya &d) { return ayniAd(d.mantiksal, t.mantiksal); }))
            return basarisiz(3234, 2,
                             QStringLiteral("Logical file '%1' is not part of database '%2'. Use RESTORE "
                                            "FILELISTONLY to list the logical file names.")
                                 .arg(t.mantiksal, hedefAdi));
    }
    for (const YedekKumesi::Dosya &d : dosyalar) {
        Hedef h{d, d.fiziksel};
        for (const GeriYuklemeIstegi::Tasima &t : istek.tasimalar)
            if (ayniAd(t.mantiksal, d.mantiksal))
                h.yol = t.fiziksel;
        hedefler.append(h);
    }

    bool sorun = false;
    const auto yerlesemedi = [&](const Hedef &h, int durum) {
        yazici_.mesaj(3156, durum, 16, yerlesemez(h.dosya.mantiksal, h.yol));
        sorun = true;
    };
    if (hedefler.size() == 2 && QDir::cleanPath(hedefler[0].yol) == QDir::cleanPath(hedefler[1].yol)) {
        yazici_.mesaj(3176, 1, 16,
                      QStringLiteral("File '%1' is claimed by '%2'(2) and '%3'(1). The WITH MOVE clause "
                                     "can be used to relocate one or more files.")
                          .arg(hedefler[1].yol, hedefler[1].dosya.mantiksal, hedefler[0].dosya.mantiksal));
        sorun = true;
    } else {
        for (const Hedef &h : hedefler) {
            const QFileInfo yer(h.yol);
            if (const std::optional<QString> sahibi = veritabanlari_.dosyaSahibi(h.yol, hedefAdi)) {
                yazici_.mesaj(1834, 1, 16,
                              QStringLiteral("The file '%1' cannot be overwritten.  It is being used by "
                                             "database '%2'.")
                                  .arg(h.yol, *sahibi));
                yerlesemedi(h, 4);
            } else if (!yer.isAbsolute() || !yer.absoluteDir().exists()) {
                yazici_.mesaj(5133, 1, 16,
                              QStringLiteral("Directory lookup for the file \"%1\" failed with the "
                                             "operating system error %2.")
                                  .arg(h.yol, isletimHatasi(ENOENT)));
                yerlesemedi(h, 3);
            } else if (yer.exists() && !istek.degistir
                       && !(var && (QDir::cleanPath(var->veriDosyasi) == QDir::cleanPath(h.yol)
                                    || QDir::cleanPath(var->gunlukDosyasi) == QDir::cleanPath(h.yol)))) {
                // Files no database holds are overwritten only WITH REPLACE.
                yazici_.mesaj(3142, 1, 16,
                              QStringLiteral("File \"%1\" cannot be restored over the existing \"%2\". Reissue the "
                                             "RESTORE statement using WITH REPLACE to overwrite pre-existing files, "
                                             "or WITH MOVE to identify an alternate location.")
                                  .arg(h.dosya.mantiksal, h.yol));
                sorun = true;
            }
        }
    }
    if (!sorun)
        return Sonuc::Tamam;
    yazici_.mesaj(3119, 1, 16, planlamaSorunu);
    return sonlandi();
}

bool GeriYukleme::ilerle(int yuzdeAdimi, int &bildirilen, int yuzde)
{
    while (yuzdeAdimi > 0 && bildirilen < yuzde) {
        const int sonraki = std::min(100, (bildirilen / yuzdeAdimi + 1) * yuzdeAdimi);
        if (sonraki > yuzde)
            break;
        if (ayarlar_.geriYuklemeGecikmesiMs > 0
            && baglanti_.bekle(ayarlar_.geriYuklemeGecikmesiMs) != TdsBaglanti::Bekleme::SureDoldu)
            return false;
        // Each step is a result of its own, as SQL Server sends it: a client library that returns
        // only at a DONE (FreeTDS's ODBC driver) sees the message as it comes, not at the end.
        yazici_.mesaj(3211, 1, 10, QStringLiteral("%1 percent processed.").arg(sonraki));
        if (yordamIcinde_)
            yazici_.doneInProc(Done::Devam);
        else
            yazici_.done(Done::Devam);
        baglanti_.gonder(yazici_.al(), false);
        bildirilen = sonraki;
    }
    return true;
}

GeriYukleme::Sonuc GeriYukleme::yaz(const QString &veritabani, const QString &kaynak, const QList<Hedef> &hedefler,
                                    const QString &durum, const KumeBasligi *baslik)
{
    for (const Hedef &h : hedefler) {
        const QByteArray icerik = QStringLiteral(
                                      "tdsstandin %1 file '%2' of database '%3', restored from a backup of '%4'\n")
                                      .arg(h.dosya.gunluk ? QStringLiteral("log") : QStringLiteral("data"),
                                           h.dosya.mantiksal, veritabani, kaynak)
                                      .toUtf8();
        const int fd = ::open(QFile::encodeName(h.yol).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        const bool yazildi = fd >= 0 && ::write(fd, icerik.constData(), size_t(icerik.size())) == icerik.size();
        const int hata = errno;
        if (fd >= 0)
            ::close(fd);
        if (!yazildi) {
            yazici_.mesaj(3634, 1, 16,
                          QStringLiteral("The operating system returned the error '%1' while attempting "
                                         "'RestoreContainer::ValidateTargetForCreation' on '%2'.")
                              .arg(isletimHatasi(hata), h.yol));
            yazici_.mesaj(3156, 8, 16, yerlesemez(h.dosya.mantiksal, h.yol));
            yazici_.mesaj(3119, 1, 16, planlamaSorunu);
            return sonlandi();
        }
    }
    veritabanlari_.geriYuklendi(veritabani, hedefler.value(0).yol, hedefler.value(1).yol, durum,
                                [&](VeritabaniKaydi &v) {
                                    v.aile = kaynak;
                                    if (!baslik)
                                        return;
                                    // The database keeps the recovery model it was backed up in.
                                    v.kurtarmaModeli = baslik->kurtarmaModeli;
                                    v.zincir.tamGeriYuklendi(*baslik);
                                    if (durum == u"ONLINE")
                                        v.zincir.kurtarildi(v.kurtarmaModeli);
                                });
    return Sonuc::Tamam;
}
