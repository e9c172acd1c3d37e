#include "Yedekleme.h"

#include "SqlHatasi.h"
#include "TdsBaglanti.h"
#include "TokenYazici.h"
#include "YedekIcerigi.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {
constexpr qint64 LogSayfasi = YedekIcerigi::GunlukSayfasi;
}

Yedekleme::Yedekleme(const Ayarlar &ayarlar, Veritabanlari &veritabanlari, TdsBaglanti &baglanti, TokenYazici &yazici)
    : YedekKomutu(ayarlar, veritabanlari, baglanti, yazici, QStringLiteral("BACKUP DATABASE"))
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
    if (k.size() < 2 || !k[1].kelime("DATABASE")) {
        if (k.size() >= 2 && k[1].kelime("LOG"))
            throw SqlHatasi::desteklenmiyor(SqlSozcukleri::yaz(k));
        throw sozdizimi(1);
    }
    if (k.size() < 7)
        throw sozdizimi(k.size());
    Istek istek;
    istek.veritabani = metinDegeri(k[2], p, true);
    if (!k[3].kelime("TO"))
        throw sozdizimi(3);
    if (!k[4].kelime("DISK"))
        throw sozdizimi(4);
    if (!k[5].isaret("="))
        throw sozdizimi(5);
    istek.yol = metinDegeri(k[6], p, false);
    if (k.size() > 7) {
        if (!k[7].kelime("WITH") || k.size() == 8)
            throw sozdizimi(7);
        for (qsizetype i = 8; i < k.size(); ++i)
            istek.ustuneYaz = istek.ustuneYaz || k[i].kelime("INIT") || k[i].kelime("FORMAT");
    }
    return istek;
}

Yedekleme::Sonuc Yedekleme::calistir(const Sozcukler &komut, const Parametreler &parametreler)
{
    const Istek istek = coz(komut, parametreler);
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
    if (vt->ad == QLatin1String("tempdb"))
        return basarisiz(3147, 1, QStringLiteral("Backup and restore operations are not allowed on database tempdb."));
    if (ayarlar_.yedegiBasarisiz(vt->ad)) {
        // Fails midway, after progress was reported, as when the disk fills up.
        islenenSayfalar(vt->ad, YedekIcerigi::sayfaSayisi(ayarlar_.yedekBoyutu) / 2, 1);
        return diskDolu(istek.yol);
    }
    return yaz({vt->ad, istek.yol, istek.ustuneYaz});
}

// What the file holds once this backup is in it, for readers that check an archive against it.
void Yedekleme::defteriYaz(const QString &yol)
{
    if (ayarlar_.yedekDefteri.isEmpty())
        return;
    QFile dosya(yol);
    QCryptographicHash ozet(QCryptographicHash::Sha256);
    if (!dosya.open(QIODevice::ReadOnly) || !ozet.addData(&dosya))
        return;
    const QJsonObject kayit{{QStringLiteral("yol"), yol},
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

void Yedekleme::islenenSayfalar(const QString &veritabani, qint64 sayfa, int kume)
{
    yazici_.mesaj(4035, 1, 0, QStringLiteral("Processed %1 pages for database '%2', file '%2' on file %3.")
                                  .arg(sayfa).arg(veritabani).arg(kume));
    yazici_.mesaj(4035, 1, 0, QStringLiteral("Processed %1 pages for database '%2', file '%2_log' on file %3.")
                                  .arg(LogSayfasi).arg(veritabani).arg(kume));
}

Yedekleme::Sonuc Yedekleme::yaz(const Istek &istek)
{
    QElapsedTimer sure;
    sure.start();
    const qint64 onceki = istek.ustuneYaz ? 0 : QFileInfo(istek.yol).size();
    // Each set is as long as the configured size, so the sets already there can be counted.
    const int kume = ayarlar_.yedekBoyutu > 0 ? int(onceki / ayarlar_.yedekBoyutu) + 1 : 1;
    if (ayarlar_.yedekIsletimHatasi != 0)
        return acilamadi(1, istek.yol, ayarlar_.yedekIsletimHatasi == 5 ? EACCES : ENOTDIR);
    if (ayarlar_.yedegiReddet(istek.veritabani))
        return acilamadi(1, istek.yol, EACCES);
    const int fd = ::open(QFile::encodeName(istek.yol).constData(),
                          O_WRONLY | O_CREAT | O_CLOEXEC | (istek.ustuneYaz ? O_TRUNC : O_APPEND), 0666);
    if (fd < 0)
        return acilamadi(1, istek.yol, errno);
    QFile dosya;
    dosya.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);

    const qint64 sayfaSayisi = YedekIcerigi::sayfaSayisi(ayarlar_.yedekBoyutu);
    // A short backup keeps only the first half, in whole pages, as a disk that lost the tail.
    const qint64 yazilacak = ayarlar_.yedegiKisa(istek.veritabani)
                                 ? ayarlar_.yedekBoyutu / 2 / YedekIcerigi::SayfaBoyutu
                                 : sayfaSayisi;
    for (qint64 no = 0; no < yazilacak; ++no) {
        const QByteArray sayfa = YedekIcerigi::sayfa(istek.veritabani, no, ayarlar_.yedekBoyutu);
        if (dosya.write(sayfa) != sayfa.size())
            return diskDolu(istek.yol);
    }
    if (!dosya.flush())
        return diskDolu(istek.yol);
    dosya.close();
    defteriYaz(istek.yol);
    if (ayarlar_.yedegeBaglanti(istek.veritabani)) {
        const QByteArray yol = QFile::encodeName(istek.yol);
        const QByteArray yan = yol + ".gercek";
        if (::rename(yol.constData(), yan.constData()) != 0 || ::symlink(yan.constData(), yol.constData()) != 0)
            return acilamadi(1, istek.yol, errno);
    }

    islenenSayfalar(istek.veritabani, sayfaSayisi, kume);
    const double saniye = std::max<qint64>(sure.elapsed(), 1) / 1000.0;
    const double mbSaniye = double((sayfaSayisi + LogSayfasi) * YedekIcerigi::SayfaBoyutu) / 1048576.0 / saniye;
    yazici_.mesaj(3014, 1, 0, QStringLiteral("BACKUP DATABASE successfully processed %1 pages in %2 seconds (%3 MB/sec).")
                                  .arg(sayfaSayisi + LogSayfasi)
                                  .arg(saniye, 0, 'f', 3)
                                  .arg(mbSaniye, 0, 'f', 3));
    return Sonuc::Tamam;
}
