#include "Yedekleme.h"

#include "SqlHatasi.h"
#include "TdsBaglanti.h"
#include "TokenYazici.h"
#include "YedekIcerigi.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {
constexpr qint64 LogSayfasi = YedekIcerigi::GunlukSayfasi;

bool tumuYazildi(int fd, const QByteArray &b, qint64 konum)
{
    return ::pwrite(fd, b.constData(), size_t(b.size()), off_t(konum)) == b.size();
}
}  // namespace

Yedekleme::Yedekleme(const Ayarlar &ayarlar, Veritabanlari &veritabanlari, TdsBaglanti &baglanti, TokenYazici &yazici,
                     const QString &kullanici)
    : YedekKomutu(ayarlar, veritabanlari, baglanti, yazici, QStringLiteral("BACKUP DATABASE")), kullanici_(kullanici)
{
}

bool Yedekleme::yedekKomutu(const Sozcukler &komut)
{
    return !komut.isEmpty() && komut.first().kelime("BACKUP");
}

Yedekleme::Istek Yedekleme::coz(const Sozcukler &k, const Parametreler &p)
{
    const auto sozdizimi = [&](qsizetype i) {
        return SqlHatasi::sozdizimi(i < k.size() ? k[i].yazim() : k.last().yazim());
    };
    if (k.size() < 2 || !(k[1].kelime("DATABASE") || k[1].kelime("LOG")))
        throw sozdizimi(1);
    if (k.size() < 7)
        throw sozdizimi(k.size());
    Istek istek;
    istek.gunluk = k[1].kelime("LOG");
    istek.veritabani = metinDegeri(k[2], p, true);
    if (!k[3].kelime("TO"))
        throw sozdizimi(3);
    if (!k[4].kelime("DISK"))
        throw sozdizimi(4);
    if (!k[5].isaret("="))
        throw sozdizimi(5);
    istek.yol = metinDegeri(k[6], p, false);
    if (k.size() == 7)
        return istek;
    if (!k[7].kelime("WITH") || k.size() == 8)
        throw sozdizimi(7);
    // Option by option, each up to the next comma; those that change nothing here (CHECKSUM,
    // COMPRESSION, STATS, SKIP, NOREWIND ...) are taken and ignored.
    for (qsizetype i = 8; i < k.size(); ++i) {
        qsizetype son = i;
        while (son < k.size() && !k[son].isaret(","))
            ++son;
        const Sozcuk &ad = k[i];
        const auto deger = [&] {
            if (son - i != 3 || !k[i + 1].isaret("="))
                throw sozdizimi(std::min(i + 1, son));
            return metinDegeri(k[i + 2], p, false);
        };
        if (ad.kelime("INIT") || ad.kelime("FORMAT"))
            istek.ustuneYaz = true;
        else if (ad.kelime("DIFFERENTIAL"))
            istek.fark = true;
        else if (ad.kelime("COPY_ONLY"))
            istek.kopya = true;
        else if (ad.kelime("NORECOVERY"))
            istek.kuyruk = true;
        else if (ad.kelime("NAME"))
            istek.ad = deger();
        else if (ad.kelime("DESCRIPTION"))
            istek.aciklama = deger();
        i = son;
    }
    if (istek.gunluk && istek.fark)
        istek.yersiz << QStringLiteral("differential");
    if (!istek.gunluk && istek.kuyruk)
        istek.yersiz << QStringLiteral("norecovery");
    // COPY_ONLY has no effect with DIFFERENTIAL: the backup is an ordinary differential.
    if (istek.fark)
        istek.kopya = false;
    return istek;
}

Yedekleme::Sonuc Yedekleme::calistir(const Sozcukler &komut, const Parametreler &parametreler)
{
    Istek istek = coz(komut, parametreler);
    islemAdi(istek.gunluk ? QStringLiteral("BACKUP LOG") : QStringLiteral("BACKUP DATABASE"));
    const QDateTime baslangic = simdi();
    if (!gecikmeyiBekle())
        return Sonuc::Iptal;

    const std::optional<VeritabaniKaydi> vt = veritabanlari_.bul(istek.veritabani);
    if (vt && ayarlar_.yedekteKopar(vt->ad)) {
        baglanti_.kopar();
        return Sonuc::Iptal;
    }
    if (!vt)
        return basarisiz(911, 11, QStringLiteral("Database '%1' does not exist. Make sure that the name is entered correctly.")
                                      .arg(istek.veritabani));
    istek.veritabani = vt->ad;  // as the server spells it
    if (vt->ad == QLatin1String("tempdb"))
        return basarisiz(3147, 1, QStringLiteral("Backup and restore operations are not allowed on database tempdb."));
    if (!istek.yersiz.isEmpty())
        return basarisiz(3032, 2,
                         QStringLiteral("One or more of the options (%1) are not supported for this statement. Review "
                                        "the documentation for supported options.")
                             .arg(istek.yersiz.join(QStringLiteral(", "))));
    if (vt->durum == u"RESTORING") {
        const SqlHatasi h = geriYukleniyor(vt->ad);
        return basarisiz(h.numara, h.durum, h.metin);
    }
    if (vt->ad == QLatin1String("master") && istek.gunluk)
        return basarisiz(4212, 1, QStringLiteral("Cannot back up the log of the master database. Use BACKUP DATABASE "
                                                 "instead."));
    if (vt->ad == QLatin1String("master") && istek.fark)
        return basarisiz(3024, 1, QStringLiteral("You can only perform a full backup of the master database. Use "
                                                 "BACKUP DATABASE to back up the entire master database."));
    if (ayarlar_.yedegiBasarisiz(vt->ad)) {
        // Fails midway, after progress was reported, as when the disk fills up.
        islenenSayfalar(istek, YedekIcerigi::sayfaSayisi(ayarlar_.yedekBoyutu) / 2, 1);
        return diskDolu(istek.yol);
    }
    return yaz(istek, baslangic);
}

std::variant<KumeBasligi, SqlHatasi> Yedekleme::planla(const Istek &istek, const QDateTime &baslangic)
{
    const QDateTime an = simdi();
    // Unless another connection dropped the database since it was looked up, the plan replaces this.
    std::variant<KumeBasligi, SqlHatasi> sonuc = SqlHatasi{
        911, 11, 16,
        QStringLiteral("Database '%1' does not exist. Make sure that the name is entered correctly.").arg(istek.veritabani)};
    const KumeBasligi::Tur tur = istek.gunluk ? KumeBasligi::Gunluk : istek.fark ? KumeBasligi::Fark : KumeBasligi::Tam;
    veritabanlari_.degistir(istek.veritabani, [&](VeritabaniKaydi &v) {
        if (v.yedekte) {
            sonuc = SqlHatasi{3023, 2, 16,
                              QStringLiteral("Backup, file manipulation operations (such as ALTER DATABASE ADD FILE) "
                                             "and encryption changes on a database must be serialized. Reissue the "
                                             "statement after the current backup or file manipulation operation is "
                                             "completed.")};
            return;
        }
        sonuc = v.zincir.yedekPlani(v.ad, tur, istek.kopya, v.kurtarmaModeli, an);
        if (auto *b = std::get_if<KumeBasligi>(&sonuc)) {
            v.yedekte = true;
            b->olusturma = v.olusturma;
        }
    });
    if (auto *b = std::get_if<KumeBasligi>(&sonuc)) {
        b->baslangic = baslangic;
        b->kuyruk = istek.kuyruk;
        b->ad = istek.ad;
        b->aciklama = istek.aciklama;
        b->kullanici = kullanici_;
    }
    return sonuc;
}

void Yedekleme::birak(const QString &veritabani)
{
    veritabanlari_.degistir(veritabani, [](VeritabaniKaydi &v) { v.yedekte = false; });
}

void Yedekleme::kaydet(const Istek &istek, const KumeBasligi &baslik, int kume)
{
    veritabanlari_.degistir(istek.veritabani, [&](VeritabaniKaydi &v) {
        v.yedekte = false;
        v.zincir.yedeklendi(baslik, v.kurtarmaModeli);
        if (baslik.kuyruk) {
            // The tail of the log is backed up and the database waits for a restore.
            v.durum = QStringLiteral("RESTORING");
            v.zincir.kuyrukAlindi(baslik);
        }
    });
    veritabanlari_.gecmis().ekle(baslik, istek.yol, kume, ayarlar_.yedekBoyutu);
}

// What the file holds once this backup is in it, for readers that check an archive against it.
void Yedekleme::defteriYaz(const QString &yol, const QString &veritabani)
{
    if (ayarlar_.yedekDefteri.isEmpty())
        return;
    QFile dosya(yol);
    QCryptographicHash ozet(QCryptographicHash::Sha256);
    if (!dosya.open(QIODevice::ReadOnly) || !ozet.addData(&dosya))
        return;
    const QJsonObject kayit{{QStringLiteral("yol"), yol},
                            {QStringLiteral("veritabani"), veritabani},
                            {QStringLiteral("boyut"), double(dosya.size())},
                            {QStringLiteral("sha256"), QString::fromLatin1(ozet.result().toHex())}};
    static std::mutex kilit;
    const std::lock_guard<std::mutex> k(kilit);
    QFile defter(ayarlar_.yedekDefteri);
    if (defter.open(QIODevice::WriteOnly | QIODevice::Append))
        defter.write(QJsonDocument(kayit).toJson(QJsonDocument::Compact) + '\n');
}

Yedekleme::Sonuc Yedekleme::diskDolu(const QString &yol)
{
    return basarisiz(3202, 1,
                     QStringLiteral("Write on \"%1\" failed: 112(There is not enough space on the disk.)").arg(yol));
}

void Yedekleme::islenenSayfalar(const Istek &istek, qint64 sayfa, int kume)
{
    if (!istek.gunluk)
        yazici_.mesaj(4035, 1, 0, QStringLiteral("Processed %1 pages for database '%2', file '%2' on file %3.")
                                      .arg(sayfa).arg(istek.veritabani).arg(kume));
    yazici_.mesaj(4035, 1, 0, QStringLiteral("Processed %1 pages for database '%2', file '%2_log' on file %3.")
                                  .arg(istek.gunluk ? sayfa : LogSayfasi).arg(istek.veritabani).arg(kume));
}

Yedekleme::Sonuc Yedekleme::yaz(const Istek &istek, const QDateTime &baslangic)
{
    QElapsedTimer sure;
    sure.start();
    // The log chain's checks come before the device is touched.
    std::variant<KumeBasligi, SqlHatasi> plan = planla(istek, baslangic);
    if (const auto *h = std::get_if<SqlHatasi>(&plan))
        return basarisiz(h->numara, h->durum, h->metin);
    KumeBasligi baslik = std::get<KumeBasligi>(plan);
    bool kaydedildi = false;
    const auto serbest = qScopeGuard([&] {
        if (!kaydedildi)
            birak(istek.veritabani);
    });

    const qint64 onceki = istek.ustuneYaz ? 0 : QFileInfo(istek.yol).size();
    // Each set is as long as the configured size, so the sets already there can be counted.
    const int kume = int(onceki / ayarlar_.yedekBoyutu) + 1;
    if (ayarlar_.yedekIsletimHatasi != 0)
        return acilamadi(1, istek.yol, ayarlar_.yedekIsletimHatasi == 5 ? EACCES : ENOTDIR);
    if (ayarlar_.yedegiReddet(istek.veritabani))
        return acilamadi(1, istek.yol, EACCES);
    const int fd = ::open(QFile::encodeName(istek.yol).constData(),
                          O_WRONLY | O_CREAT | O_CLOEXEC | (istek.ustuneYaz ? O_TRUNC : 0), 0666);
    if (fd < 0)
        return acilamadi(1, istek.yol, errno);
    const auto kapat = qScopeGuard([fd] { ::close(fd); });
    const qint64 bas = ::lseek(fd, 0, SEEK_END);

    const qint64 sayfaSayisi = YedekIcerigi::sayfaSayisi(ayarlar_.yedekBoyutu);
    // A short backup keeps only the first half, in whole pages, as a disk that lost the tail.
    const qint64 yazilacak = ayarlar_.yedegiKisa(istek.veritabani)
                                 ? ayarlar_.yedekBoyutu / 2 / YedekIcerigi::SayfaBoyutu
                                 : sayfaSayisi;
    // The first page, which carries the header with the finish date, goes last.
    for (qint64 no = 1; no < yazilacak; ++no) {
        const QByteArray sayfa = YedekIcerigi::sayfa(istek.veritabani, no, ayarlar_.yedekBoyutu);
        if (!tumuYazildi(fd, sayfa, bas + no * YedekIcerigi::SayfaBoyutu))
            return diskDolu(istek.yol);
    }
    baslik.bitis = simdi();
    if (yazilacak > 0
        && !tumuYazildi(fd, YedekIcerigi::sayfa(istek.veritabani, 0, ayarlar_.yedekBoyutu, baslik.yaz()), bas))
        return diskDolu(istek.yol);
    defteriYaz(istek.yol, istek.veritabani);
    if (ayarlar_.yedegeBaglanti(istek.veritabani)) {
        const QByteArray yol = QFile::encodeName(istek.yol);
        const QByteArray yan = yol + ".gercek";
        if (::rename(yol.constData(), yan.constData()) != 0 || ::symlink(yan.constData(), yol.constData()) != 0)
            return acilamadi(1, istek.yol, errno);
    }
    kaydet(istek, baslik, kume);
    kaydedildi = true;

    islenenSayfalar(istek, sayfaSayisi, kume);
    const qint64 toplam = istek.gunluk ? sayfaSayisi : sayfaSayisi + LogSayfasi;
    const double saniye = std::max<qint64>(sure.elapsed(), 1) / 1000.0;
    const double mbSaniye = double(toplam * YedekIcerigi::SayfaBoyutu) / 1048576.0 / saniye;
    const QString islem = istek.gunluk ? QStringLiteral("BACKUP LOG")
                          : istek.fark ? QStringLiteral("BACKUP DATABASE WITH DIFFERENTIAL")
                                       : QStringLiteral("BACKUP DATABASE");
    yazici_.mesaj(3014, 1, 0, QStringLiteral("%1 successfully processed %2 pages in %3 seconds (%4 MB/sec).")
                                  .arg(islem)
                                  .arg(toplam)
                                  .arg(saniye, 0, 'f', 3)
                                  .arg(mbSaniye, 0, 'f', 3));
    return Sonuc::Tamam;
}
