#include "remote/CurlHandle.h"

#include "platform/GizliSil.h"
#include "platform/Hata.h"
#include "platform/LongCall.h"

#include <QRegularExpression>
#include <QUrl>

#include <cctype>

#include <mutex>

namespace {
void kutuphaneyiHazirla()
{
    // Global initialisation has to precede the first handle and happen once per process, even when
    // several threads create handles together.
    static std::once_flag bayrak;
    std::call_once(bayrak, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The failure in Turkish words, about the server it happened with ("Bulut sunucusu (…:21)").
QString turkce(CURLcode kod, const QString &s)
{
    switch (kod) {
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("%1 geçerli bir adres değil.").arg(s);
    case CURLE_UNSUPPORTED_PROTOCOL:
        return QStringLiteral("%1 için verilen adresin protokolü desteklenmiyor.").arg(s);
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("%1 bulunamadı: bu ad çözülemedi.").arg(s);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("%1 bağlantıyı kabul etmedi.").arg(s);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("%1 zamanında yanıt vermedi.").arg(s);
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("%1 kullanıcı adını ya da parolayı kabul etmedi.").arg(s);
    case CURLE_REMOTE_ACCESS_DENIED:
        return QStringLiteral("%1 erişimi reddetti.").arg(s);
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("%1 şifreli bağlantı (TLS) sunmuyor.").arg(s);
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("%1 kimliğini kanıtlayamadı: sertifikası doğrulanamadı.").arg(s);
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("%1 ile şifreli bağlantı kurulamadı.").arg(s);
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("%1 ile bağlanırken kurulumdaki güvenilir sertifika dosyası okunamadı.").arg(s);
    case CURLE_UPLOAD_FAILED:
        return QStringLiteral("%1 dosyayı kabul etmedi.").arg(s);
    case CURLE_READ_ERROR:
        return QStringLiteral("%1 ile aktarımda yerel dosya okunamadı.").arg(s);
    case CURLE_WRITE_ERROR:
        return QStringLiteral("%1 ile aktarımda gelen veri yazılamadı.").arg(s);
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return QStringLiteral("%1 ile bağlantı koptu.").arg(s);
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
        return QStringLiteral("%1 beklenmeyen bir yanıt verdi.").arg(s);
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_ACCEPT_FAILED:
        return QStringLiteral("%1 ile veri bağlantısı kurulamadı.").arg(s);
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return QStringLiteral("%1 istenen dosyanın ya da klasörün olmadığını bildirdi.").arg(s);
    case CURLE_QUOTE_ERROR:
        return QStringLiteral("%1 komutu reddetti.").arg(s);
    case CURLE_SEND_FAIL_REWIND:
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("%1 ile aktarım yarıda kesildi.").arg(s);
    case CURLE_HTTP_RETURNED_ERROR:
        return QStringLiteral("%1 isteği reddetti.").arg(s);
    default:
        return QStringLiteral("%1 ile iletişim kurulamadı.").arg(s);
    }
}

// A refusal is three digits starting with 4 or 5: "550 No such file" passes, "226 Done" and "5x0"
// do not. The size test comes first, so the indexing stays in range for short lines.
bool retMi(const QByteArray &satir)
{
    return satir.size() >= 3 && (satir[0] == '4' || satir[0] == '5') && std::isdigit(uchar(satir[1]))
        && std::isdigit(uchar(satir[2]));
}
} // namespace

CurlHandle::CurlHandle(LongCall &uzunIslem) : uzunIslem_(uzunIslem)
{
    kutuphaneyiHazirla();
    kolu_ = curl_easy_init();
    if (!kolu_)
        throw Hata(QStringLiteral("İnternet kitaplığı (libcurl) başlatılamadı. Yeniden kurun: sudo apt install "
                                  "--reinstall libcurl4"));
}

CurlHandle::~CurlHandle()
{
    // Closing the handle closes its connections; an FTP or SMTP one says QUIT first.
    curl_easy_cleanup(kolu_);
}

void CurlHandle::denetle(CURLcode kod) const
{
    if (kod != CURLE_OK)
        throw Hata(QStringLiteral("İnternet kitaplığı (libcurl) istenen ayarı kabul etmedi; bilgisayardaki sürümü bu "
                                  "programla uyumlu olmayabilir. Yeniden kurun: sudo apt install --reinstall libcurl4. "
                                  "Teknik ayrıntı: ")
                   + QString::fromUtf8(curl_easy_strerror(kod)));
}

// libcurl takes any return value other than the byte count it passed as a write error and aborts
// the transfer, so the full count goes back even when an old line is dropped.
size_t CurlHandle::yanitYaz(char *veri, size_t boy, size_t adet, void *kendisi)
{
    auto *k = static_cast<CurlHandle *>(kendisi);
    const qsizetype n = qsizetype(boy * adet);
    // Enough to tell the last refusal; a server that talks without end is not kept in memory.
    if (k->yanitlar_.size() >= 200)
        k->yanitlar_.removeFirst();
    k->yanitlar_ << QByteArray(veri, n).trimmed();
    return boy * adet;
}

size_t CurlHandle::at(char *, size_t boy, size_t adet, void *)
{
    return boy * adet;
}

void CurlHandle::sifirla(const ZamanAsimi &zaman)
{
    curl_easy_reset(kolu_);
    yanitlar_.clear();
    // libcurl fills this buffer only when something fails, so old text would otherwise be shown as
    // the detail of a later failure.
    hataTamponu_[0] = 0;
    ayarla(CURLOPT_NOSIGNAL, 1L);
    ayarla(CURLOPT_ERRORBUFFER, hataTamponu_);
    ayarla(CURLOPT_CONNECTTIMEOUT, zaman.baglanti);
    ayarla(CURLOPT_SERVER_RESPONSE_TIMEOUT, zaman.durgunluk);
    // Together with the next option this ends a transfer that averages under 1 byte per second for
    // durgunluk seconds; the result is CURLE_OPERATION_TIMEDOUT.
    ayarla(CURLOPT_LOW_SPEED_LIMIT, 1L);
    ayarla(CURLOPT_LOW_SPEED_TIME, zaman.durgunluk);
    ayarla(CURLOPT_HEADERFUNCTION, &CurlHandle::yanitYaz);
    // A transfer that wants the body sets its own; by default nothing goes to standard output.
    ayarla(CURLOPT_WRITEFUNCTION, &CurlHandle::at);
    ayarla(CURLOPT_HEADERDATA, this);
}

void CurlHandle::gizliAyarla(CURLoption secenek, const QString &deger)
{
    QByteArray bayt = deger.toUtf8();
    const CURLcode kod = curl_easy_setopt(kolu_, secenek, bayt.constData());
    gizliSil(bayt);
    denetle(kod);
}

void CurlHandle::tlsAyarla(const QString &caDosyasi, bool dogrula)
{
    // This value sets the lowest version accepted, so TLS 1.3 can still be negotiated.
    ayarla(CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    ayarla(CURLOPT_SSL_VERIFYPEER, dogrula ? 1L : 0L);
    ayarla(CURLOPT_SSL_VERIFYHOST, dogrula ? 2L : 0L);
    if (!caDosyasi.isEmpty())
        ayarla(CURLOPT_CAINFO, caDosyasi.toLocal8Bit().constData());
}

CURLcode CurlHandle::calistir()
{
    CURLcode sonuc = CURLE_OK;
    // The lambda writes to a local by reference, so run must not return before the transfer has
    // ended.
    uzunIslem_.run([&] { sonuc = curl_easy_perform(kolu_); });
    return sonuc;
}

QString CurlHandle::sonRet() const
{
    // Only the last reply: a refusal the transfer went past (an unknown FEAT) is not its failure.
    if (yanitlar_.isEmpty() || !retMi(yanitlar_.last()))
        return {};
    return QString::fromUtf8(yanitlar_.last());
}

QString CurlHandle::ayrinti(CURLcode kod) const
{
    const QString tampon = QString::fromUtf8(hataTamponu_).trimmed();
    return tampon.isEmpty() ? QString::fromUtf8(curl_easy_strerror(kod)) : tampon;
}

QString CurlHandle::sozleri(CURLcode kod) const
{
    // A refused mail command ("RCPT failed: 550") ends the session with QUIT, so its refusal is not
    // the last reply; it is the reason all the same.
    static const QRegularExpression reddedilen(QStringLiteral("failed: ([45][0-9][0-9])\\b"));
    if (const QRegularExpressionMatch m = reddedilen.match(ayrinti(kod)); m.hasMatch()) {
        const QByteArray koduyla = m.captured(1).toLatin1();
        for (auto s = yanitlar_.crbegin(); s != yanitlar_.crend(); ++s)
            if (s->startsWith(koduyla))
                return QStringLiteral("Sunucunun iletisi: ") + QString::fromUtf8(*s);
    }
    const QString ret = sonRet();
    if (!ret.isEmpty())
        return QStringLiteral("Sunucunun iletisi: ") + ret;
    // libcurl's own words are English: they follow as the detail.
    return QStringLiteral("Teknik ayrıntı: ") + ayrinti(kod);
}

QString CurlHandle::hataMetni(CURLcode kod, const QString &sunucu, const QString &ipucu) const
{
    static const QRegularExpression reddedilen(QStringLiteral("failed: [45][0-9][0-9]\\b"));
    QString s = sunucu;
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    QString metin = reddedilen.match(ayrinti(kod)).hasMatch() ? QStringLiteral("%1 isteği reddetti.").arg(s)
                                                              : turkce(kod, s);
    if (!ipucu.isEmpty())
        metin += u' ' + ipucu;
    return metin + u' ' + sozleri(kod);
}

QString CurlHandle::kacir(const QString &metin)
{
    // The slash is escaped too: "/web/a b" becomes "%2Fweb%2Fa%20b". Pass a single name or path,
    // never a whole address, whose separators would be lost.
    return QString::fromLatin1(QUrl::toPercentEncoding(metin));
}

bool CurlHandle::hostAdiGecerli(const QString &host)
{
    // An empty host fails because at least one character is required, and an IPv6 address fails on
    // its colons.
    static const QRegularExpression bicim(QStringLiteral("^[A-Za-z0-9._-]+$"));
    return bicim.match(host).hasMatch();
}

void CurlList::ekle(const QByteArray &oge)
{
    curl_slist *yeni = curl_slist_append(liste_, oge.constData());
    if (!yeni)
        throw Hata(QStringLiteral("Bellek yetersiz: işlem yarıda kaldı. Başka programları kapatıp yeniden deneyin."));
    liste_ = yeni;
}
