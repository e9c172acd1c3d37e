#include "remote/KesifSayfasi.h"

#include "platform/Hata.h"

#include <QRegularExpression>
#include <QUrl>

namespace {
// A host name is all the page may hold; anything longer is not one.
constexpr qsizetype EnBuyukGovde = 4096;
// What the settings row can hold, in the characters of a host name or an IPv4 address.
constexpr qsizetype EnUzunAd = 50;

size_t govdeYaz(char *veri, size_t boy, size_t adet, void *hedef)
{
    auto *govde = static_cast<QByteArray *>(hedef);
    const size_t n = boy * adet;
    if (govde->size() + qsizetype(n) > EnBuyukGovde)
        return 0; // ends the transfer with a write error: no host name is that long
    govde->append(veri, qsizetype(n));
    return n;
}

// Codes 0 to 32 off both ends.
QString kirp(const QByteArray &govde)
{
    qsizetype bas = 0, son = govde.size();
    while (bas < son && uchar(govde[bas]) <= 32)
        ++bas;
    while (son > bas && uchar(govde[son - 1]) <= 32)
        --son;
    return QString::fromUtf8(govde.mid(bas, son - bas));
}

// The name goes into the FTP address and the settings row: nothing in it may change either.
bool hostAdiMi(const QString &ad)
{
    static const QRegularExpression bicim(QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    return ad.size() <= EnUzunAd && bicim.match(ad).hasMatch();
}
} // namespace

bool KesifSayfasi::gerekli(const QString &gosterilenSunucu)
{
    if (gosterilenSunucu.isEmpty())
        return true;
    const QChar ilk = gosterilenSunucu.front();
    return ilk == u' ' || (ilk >= u'0' && ilk <= u'9');
}

QString KesifSayfasi::getir(const QString &adres, const QString &caDosyasi, const ZamanAsimi &zaman, LongCall &uzunIslem,
                           QString *neden)
{
    QString yok;
    QString &sebep = neden ? *neden : yok;
    try {
        CurlHandle kolu(uzunIslem);
        kolu.sifirla(zaman);
        QByteArray govde;
        CurlList basliklar;
        basliklar.ekle("Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
        kolu.ayarla(CURLOPT_URL, adres.toUtf8().constData());
        kolu.ayarla(CURLOPT_PROTOCOLS_STR, "https");
        kolu.ayarla(CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
        kolu.ayarla(CURLOPT_HTTPHEADER, basliklar.liste());
        kolu.ayarla(CURLOPT_USERAGENT, "MSXM 5");
        kolu.ayarla(CURLOPT_FOLLOWLOCATION, 0L);
        // The whole fetch, not only a silent stretch of it: the page is a few bytes.
        kolu.ayarla(CURLOPT_TIMEOUT, zaman.durgunluk);
        kolu.ayarla(CURLOPT_WRITEFUNCTION, &govdeYaz);
        kolu.ayarla(CURLOPT_WRITEDATA, &govde);
        kolu.tlsAyarla(caDosyasi);
        const CURLcode kod = kolu.calistir();
        if (kod != CURLE_OK) {
            const QUrl url(adres);
            sebep = kolu.hataMetni(kod, QStringLiteral("sayfanın sunucusu (%1)").arg(url.host()));
            return {};
        }
        long durum = 0;
        curl_easy_getinfo(kolu.tut(), CURLINFO_RESPONSE_CODE, &durum);
        if (durum != 200) {
            sebep = QStringLiteral("sayfa %1 yanıtını verdi").arg(durum);
            return {};
        }
        const QString ad = kirp(govde);
        if (!hostAdiMi(ad)) {
            sebep = QStringLiteral("sayfada bir sunucu adı yok");
            return {};
        }
        return ad;
    } catch (const Hata &h) {
        sebep = h.mesaj();
        return {};
    } catch (...) {
        // Whatever went wrong, the page gave no name; the caller says so.
        sebep = QStringLiteral("sayfa okunamadı");
        return {};
    }
}
