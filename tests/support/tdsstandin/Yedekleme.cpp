#include "Yedekleme.h"

#include "SqlHatasi.h"
#include "TdsBaglanti.h"
#include "TokenYazici.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>

namespace {

constexpr qint64 SayfaBoyutu = 8192;
constexpr qint64 LogSayfasi = 2;

// Pages of recognisable, half-compressible content: a text header, noise, then zeros, as
// database pages often look.
QByteArray sayfa(const QString &veritabani, qint64 no)
{
    QByteArray p(SayfaBoyutu, '\0');
    const QByteArray baslik = QStringLiteral("tdsstandin backup of %1, page %2\n").arg(veritabani).arg(no).toUtf8();
    std::memcpy(p.data(), baslik.constData(), std::min<qsizetype>(baslik.size(), 256));
    quint32 x = quint32(no * 2654435761u) ^ quint32(qHash(veritabani)) ^ 0x9E3779B9u;
    for (qsizetype i = 256; i < SayfaBoyutu / 2; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        p[i] = char(x);
    }
    return p;
}

QString isletimHatasi(int hata)
{
    switch (hata) {
    case ENOENT:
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

QString metinDegeri(const Sozcuk &s, const Parametreler &p, bool tanimlayiciOlabilir)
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

}  // namespace

Yedekleme::Yedekleme(const Ayarlar &ayarlar, TdsBaglanti &baglanti, TokenYazici &yazici)
    : ayarlar_(ayarlar), baglanti_(baglanti), yazici_(yazici)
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
    if (ayarlar_.yedekGecikmesiMs > 0 && baglanti_.bekle(ayarlar_.yedekGecikmesiMs) != TdsBaglanti::Bekleme::SureDoldu)
        return Sonuc::Iptal;

    const std::optional<Veritabani> vt = ayarlar_.bul(istek.veritabani);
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
        islenenSayfalar(vt->ad, (ayarlar_.yedekBoyutu + SayfaBoyutu - 1) / SayfaBoyutu / 2, 1);
        return basarisiz(3202, 1, QStringLiteral("Write on \"%1\" failed: 112(There is not enough space on the disk.)")
                                      .arg(istek.yol));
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

Yedekleme::Sonuc Yedekleme::basarisiz(int numara, int durum, const QString &metin)
{
    yazici_.mesaj(numara, durum, 16, metin);
    yazici_.mesaj(3013, 1, 16, QStringLiteral("BACKUP DATABASE is terminating abnormally."));
    return Sonuc::Basarisiz;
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
        return basarisiz(3201, 1, QStringLiteral("Cannot open backup device '%1'. Operating system error %2.")
                                      .arg(istek.yol, isletimHatasi(ayarlar_.yedekIsletimHatasi == 5 ? EACCES : ENOENT)));
    const int fd = ::open(QFile::encodeName(istek.yol).constData(),
                          O_WRONLY | O_CREAT | O_CLOEXEC | (istek.ustuneYaz ? O_TRUNC : O_APPEND), 0666);
    if (fd < 0)
        return basarisiz(3201, 1, QStringLiteral("Cannot open backup device '%1'. Operating system error %2.")
                                      .arg(istek.yol, isletimHatasi(errno)));
    QFile dosya;
    dosya.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);

    const qint64 sayfaSayisi = (ayarlar_.yedekBoyutu + SayfaBoyutu - 1) / SayfaBoyutu;
    for (qint64 no = 0; no < sayfaSayisi; ++no) {
        const qint64 uzunluk = std::min(SayfaBoyutu, ayarlar_.yedekBoyutu - no * SayfaBoyutu);
        if (dosya.write(sayfa(istek.veritabani, no).left(uzunluk)) != uzunluk)
            return basarisiz(3202, 1, QStringLiteral("Write on \"%1\" failed: 112(There is not enough space on the disk.)")
                                          .arg(istek.yol));
    }
    if (!dosya.flush())
        return basarisiz(3202, 1, QStringLiteral("Write on \"%1\" failed: 112(There is not enough space on the disk.)")
                                      .arg(istek.yol));
    dosya.close();
    defteriYaz(istek.yol);

    islenenSayfalar(istek.veritabani, sayfaSayisi, kume);
    const double saniye = std::max<qint64>(sure.elapsed(), 1) / 1000.0;
    const double mbSaniye = double((sayfaSayisi + LogSayfasi) * SayfaBoyutu) / 1048576.0 / saniye;
    yazici_.mesaj(3014, 1, 0, QStringLiteral("BACKUP DATABASE successfully processed %1 pages in %2 seconds (%3 MB/sec).")
                                  .arg(sayfaSayisi + LogSayfasi)
                                  .arg(saniye, 0, 'f', 3)
                                  .arg(mbSaniye, 0, 'f', 3));
    return Sonuc::Tamam;
}
