#include "YedekKumesi.h"

#include "YedekIcerigi.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>

qint64 YedekKumesi::kumeSayisi(const QString &yol, qint64 kumeBoyutu)
{
    const qint64 boyut = QFileInfo(yol).size();
    return kumeBoyutu > 0 ? (boyut + kumeBoyutu - 1) / kumeBoyutu : 0;
}

YedekKumesi::Okuma YedekKumesi::oku(const QString &yol, qint64 kume, qint64 kumeBoyutu, bool tamami)
{
    Okuma o;
    if (QFileInfo(yol).isDir()) {
        o.durum = Okuma::Acilamadi;
        o.hata = EISDIR;
        return o;
    }
    const int fd = ::open(QFile::encodeName(yol).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        o.durum = Okuma::Acilamadi;
        o.hata = errno;
        return o;
    }
    QFile dosya;
    dosya.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);

    const qint64 boyut = dosya.size();
    if (boyut == 0 || kumeBoyutu <= 0) {
        o.durum = Okuma::Bos;
        return o;
    }
    // A set cut short still counts as there; reading it runs into the end of the file.
    const qint64 kumeler = (boyut + kumeBoyutu - 1) / kumeBoyutu;
    if (kume < 1 || kume > kumeler) {
        o.durum = Okuma::KumeYok;
        return o;
    }
    const qint64 ilkBoyut = std::min(YedekIcerigi::SayfaBoyutu, kumeBoyutu);
    if ((tamami ? kume * kumeBoyutu : (kume - 1) * kumeBoyutu + ilkBoyut) > boyut) {
        o.durum = Okuma::Kisa;
        return o;
    }
    if (!dosya.seek((kume - 1) * kumeBoyutu)) {
        o.durum = Okuma::Kisa;
        return o;
    }
    const QByteArray ilk = dosya.read(ilkBoyut);
    const std::optional<QString> veritabani = YedekIcerigi::veritabani(ilk);
    const QByteArray bolge = ilk.mid(KumeBasligi::Baslangic, KumeBasligi::Son - KumeBasligi::Baslangic);
    const std::optional<KumeBasligi> baslik = KumeBasligi::oku(bolge);
    if (!veritabani || !baslik) {
        o.durum = Okuma::Bicimsiz;
        return o;
    }
    o.veritabani = *veritabani;
    o.baslik = *baslik;
    o.baslik.veritabani = *veritabani;
    if (!tamami)
        return o;
    // The header as it was written, so that a changed byte after it shows as damage too.
    const QByteArray baslikBaytlari = bolge.left(KumeBasligi::boyut(bolge));
    for (qint64 no = 0; no < YedekIcerigi::sayfaSayisi(kumeBoyutu); ++no) {
        const QByteArray beklenen = YedekIcerigi::sayfa(o.veritabani, no, kumeBoyutu, baslikBaytlari);
        if ((no == 0 ? ilk : dosya.read(beklenen.size())) != beklenen) {
            o.durum = Okuma::Hasarli;
            o.hasarliSayfa = no;
            return o;
        }
    }
    return o;
}

QList<YedekKumesi::Dosya> YedekKumesi::dosyalar(const QString &veritabani, qint64 kumeBoyutu, const Ayarlar &ayarlar,
                                                const Veritabanlari &veritabanlari)
{
    QString veri = ayarlar.veriKlasoru + veritabani + QStringLiteral(".mdf");
    QString gunluk = ayarlar.gunlukKlasoru + veritabani + QStringLiteral("_log.ldf");
    if (const std::optional<VeritabaniKaydi> v = veritabanlari.bul(veritabani)) {
        veri = v->veriDosyasi;
        gunluk = v->gunlukDosyasi;
    }
    return {{veritabani, veri, false, YedekIcerigi::sayfaSayisi(kumeBoyutu)},
            {veritabani + QStringLiteral("_log"), gunluk, true, YedekIcerigi::GunlukSayfasi}};
}
