/*
 * Sends files to an S3-style server, fetches them back, lists them and deletes them, each step
 * being signed HTTPS requests made over one libcurl handle. The constructor normalises and checks
 * the settings once, so the request code builds addresses from them without checking them again. A
 * request then runs in a fixed order: hazirla resets the handle and sets the common options, the
 * operation adds its own, calistir performs it, and yanit reads the status before the next request
 * resets the handle. Failures before a status go to baglantiHatasi and unwanted statuses to
 * durumHatasi; both end in an exception. Sizes are compared after each upload and download, so a
 * short transfer is not taken for a whole one.
 */
#include "remote/S3Hedefi.h"

#include "platform/Cumle.h"
#include "platform/DenetimKarakteri.h"
#include "platform/GizliSil.h"
#include "platform/Hata.h"
#include "platform/LongCall.h"
#include "platform/SistemHatasi.h"
#include "remote/HedefAktarimi.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

// S3's escaping of a path part or a query value: every byte but A-Z a-z 0-9 - _ . ~, which is what
// QUrl::toPercentEncoding leaves alone. Debian 12's libcurl (7.88) signs the path and the query as
// they are sent, without making them canonical, so they go out in S3's canonical form already.
QByteArray kodla(const QString &metin)
{
    // A "/" is encoded too: "a b/c" becomes "a%20b%2Fc". That is right for a query value, but a
    // path has to be split at its slashes first, as adres() does.
    return QUrl::toPercentEncoding(metin);
}

// What an S3 error document says: <Error><Code>…</Code><Message>…</Message></Error>.
struct S3Hatasi {
    QString kod;
    QString ileti;
};

// Both fields stay empty when the body is not an Error document, for example an HTML page from a
// proxy or the missing body of a HEAD answer. durumHatasi then has only the HTTP status to go by.
S3Hatasi hataBelgesi(const QByteArray &govde)
{
    S3Hatasi h;
    QXmlStreamReader x(govde);
    if (!x.readNextStartElement() || x.name() != u"Error")
        return h;
    while (x.readNextStartElement()) {
        // Each branch has to consume its element to the end. An element left open would make the
        // next readNextStartElement step into its children instead of on to its sibling.
        if (x.name() == u"Code")
            h.kod = x.readElementText();
        else if (x.name() == u"Message")
            h.ileti = x.readElementText();
        else
            x.skipCurrentElement();
    }
    return h;
}

// One page of ListObjectsV2's answer.
struct ListeSayfasi {
    // Tells a listing with no keys from a body that is no listing: it turns true only when the
    // root element matched and the XML was read without an error.
    bool okundu = false;
    QList<std::pair<QString, qint64>> anahtarlar;
    // When true, more keys follow and sonraki holds the token that asks for them.
    bool kesik = false;
    QString sonraki;
};

// Reads the direct children of ListBucketResult and skips those it does not use, such as the
// CommonPrefixes that stand for deeper "folders".
ListeSayfasi sayfaCoz(const QByteArray &govde)
{
    ListeSayfasi s;
    QXmlStreamReader x(govde);
    if (!x.readNextStartElement() || x.name() != u"ListBucketResult")
        return s;
    while (x.readNextStartElement()) {
        if (x.name() == u"Contents") {
            QString anahtar;
            // Stays -1 when the entry has no Size; listele leaves such an entry out.
            qint64 boy = -1;
            while (x.readNextStartElement()) {
                if (x.name() == u"Key")
                    anahtar = x.readElementText();
                else if (x.name() == u"Size")
                    boy = x.readElementText().toLongLong();
                else
                    x.skipCurrentElement();
            }
            s.anahtarlar.append({anahtar, boy});
        } else if (x.name() == u"IsTruncated") {
            s.kesik = x.readElementText() == u"true";
        } else if (x.name() == u"NextContinuationToken") {
            s.sonraki = x.readElementText();
        } else {
            x.skipCurrentElement();
        }
    }
    // A body cut off in the middle ends the loop just as the closing tag does, and only the
    // reader's error state tells the two apart. Without this check half a page would pass for a
    // whole one.
    s.okundu = !x.hasError();
    return s;
}

// A guard against a server that pages without end: ten million keys under one prefix.
constexpr int EnCokSayfa = 10000;

} // namespace

// The region's default and the prefix's clean form are set first, because the checks below and the
// name in their messages use them. Each check raises Hata before any request is made; no
// connection is opened here.
S3Hedefi::S3Hedefi(Ayar ayar, LongCall &uzunIslem, Ilerleme &ilerleme)
    : ayar_(std::move(ayar)), uzunIslem_(uzunIslem), ilerleme_(ilerleme)
{
    if (ayar_.bolge.isEmpty())
        ayar_.bolge = QStringLiteral("us-east-1");
    // Dropping the empty parts removes slashes at the ends and doubled ones inside:
    // "/yedek//gunluk/" becomes "yedek/gunluk". A prefix of slashes alone becomes empty, which
    // means the top of the bucket.
    QStringList parcalar = ayar_.onek.split(u'/', Qt::SkipEmptyParts);
    ayar_.onek = parcalar.join(u'/');
    // The name is built from settings that have not been checked yet, so it passes through
    // denetimsiz before it goes into a message.
    const QString konum = denetimsiz(ad());
    if (!CurlHandle::hostAdiGecerli(ayar_.host))
        throw Hata(QStringLiteral("%1: sunucunun adı geçersiz. Hedefin adresine yalnızca sunucunun adını ya da IPv4 "
                                  "adresini yazın (örneğin s3://s3.ornek.example/kova/onek).")
                       .arg(konum));
    if (ayar_.port <= 0 || ayar_.port > 65535)
        throw Hata(QStringLiteral("%1: port 1 ile 65535 arasında olmalı. Hedefin adresindeki portu düzeltin (HTTPS'nin "
                                  "portu 443'tür).")
                       .arg(konum));
    // An empty bucket name fails this pattern as well; the message then says it is empty rather
    // than invalid.
    static const QRegularExpression kovaBicimi(QStringLiteral("^[A-Za-z0-9._-]{1,255}$"));
    if (!kovaBicimi.match(ayar_.kova).hasMatch())
        throw Hata(QStringLiteral("%1: kova adı %2. Adrese kovanın adını sunucu adından sonra yazın (örneğin "
                                  "s3://s3.ornek.example/yedekler); bir kova adı harf, rakam, nokta ve tireden oluşur.")
                       .arg(konum, ayar_.kova.isEmpty() ? QStringLiteral("boş") : QStringLiteral("geçersiz")));
    // Whole parts are compared, so "a/../b" is refused while "a..b" is allowed. CURLOPT_PATH_AS_IS
    // would send a dot part to the server as it stands, where it could be read as a step in the
    // path instead of as part of a key.
    if (denetimKarakteriVar(ayar_.onek) || parcalar.contains(QStringLiteral("."))
        || parcalar.contains(QStringLiteral("..")))
        throw Hata(QStringLiteral("%1: önekte \".\", \"..\" ya da denetim karakteri olamaz. Hedefin adresindeki öneki "
                                  "düzeltin.")
                       .arg(konum));
    static const QRegularExpression bolgeBicimi(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!bolgeBicimi.match(ayar_.bolge).hasMatch())
        throw Hata(QStringLiteral("%1: bölge (%2) geçersiz. Depolama sağlayıcınızın verdiği bölge adını yazın (örneğin "
                                  "us-east-1 ya da eu-central-1).")
                       .arg(konum, denetimsiz(ayar_.bolge)));
    // A slash separates the fields of the Signature Version 4 credential
    // (key/date/region/service/aws4_request), so a key holding one would make that header
    // ambiguous.
    static const QRegularExpression anahtarBicimi(QStringLiteral("^[^\\s/:\\x00-\\x1f\\x7f]+$"));
    if (!anahtarBicimi.match(ayar_.erisimAnahtari).hasMatch())
        throw Hata(QStringLiteral("%1: erişim anahtarı %2. Hedefin kullanıcı adı alanına depolama sağlayıcınızın "
                                  "verdiği erişim anahtarını (access key ID) yazın.")
                       .arg(konum,
                            ayar_.erisimAnahtari.isEmpty() ? QStringLiteral("boş")
                                                           : QStringLiteral("geçersiz karakterler içeriyor")));
    // Only emptiness can be seen here. A wrong secret shows up with the first request, as
    // SignatureDoesNotMatch in durumHatasi.
    if (ayar_.gizliAnahtar.isEmpty())
        throw Hata(QStringLiteral("%1: gizli anahtar boş. Hedefin parola alanına depolama sağlayıcınızın verdiği gizli "
                                  "anahtarı (secret access key) yazın.")
                       .arg(konum));
}

S3Hedefi::~S3Hedefi()
{
    gizliSil(ayar_.gizliAnahtar);
}

// The port is shown only when it is not 443: "S3 (s3.ornek.example, yedekler/gunluk)", but "S3
// (s3.ornek.example:9000, yedekler)" for port 9000 and no prefix.
QString S3Hedefi::ad() const
{
    const QString sunucu = ayar_.port == 443 ? ayar_.host : QStringLiteral("%1:%2").arg(ayar_.host).arg(ayar_.port);
    return QStringLiteral("S3 (%1, %2)")
        .arg(sunucu, ayar_.onek.isEmpty() ? ayar_.kova : ayar_.kova + u'/' + ayar_.onek);
}

// The full, unencoded key: prefix "gunluk" and name "a.bin" give "gunluk/a.bin". With no prefix
// the name is the key, without a leading slash, which S3 would count as part of the key.
QString S3Hedefi::anahtar(const QString &uzakAd) const
{
    return ayar_.onek.isEmpty() ? uzakAd : ayar_.onek + u'/' + uzakAd;
}

// sorgu is appended as it is, so the caller must have encoded its values and put its parameters in
// order already.
QByteArray S3Hedefi::kovaAdresi(const QByteArray &sorgu) const
{
    QByteArray a = QStringLiteral("https://%1:%2/").arg(ayar_.host).arg(ayar_.port).toUtf8() + kodla(ayar_.kova);
    if (!sorgu.isEmpty())
        a += '?' + sorgu;
    return a;
}

QByteArray S3Hedefi::adres(const QString &uzakAd) const
{
    QByteArray a = kovaAdresi({});
    // Splitting before encoding keeps the slashes as separators. Prefix "a b" and name "x+y.bin"
    // in bucket "kova" end the address with "/kova/a%20b/x%2By.bin".
    for (const QString &parca : anahtar(uzakAd).split(u'/'))
        a += '/' + kodla(parca);
    return a;
}

// The caller owns basliklar and must keep it alive until calistir returns, because libcurl keeps
// the pointer to a header list and does not copy it. Options particular to one request are set
// after this call, as the reset at its start would undo them.
void S3Hedefi::hazirla(const QByteArray &adres, CurlList &basliklar)
{
    // Made at the first request and again after birak; otherwise the same handle serves request
    // after request.
    if (!kolu_)
        kolu_ = std::make_unique<CurlHandle>(uzunIslem_);
    kolu_->sifirla(zaman_);
    // With only https allowed, libcurl refuses any other scheme instead of sending a signed
    // request in the clear.
    kolu_->ayarla(CURLOPT_PROTOCOLS_STR, "https");
    kolu_->ayarla(CURLOPT_URL, adres.constData());
    // The path is signed as sent: libcurl must not tidy it.
    kolu_->ayarla(CURLOPT_PATH_AS_IS, 1L);
    kolu_->tlsAyarla(ayar_.caDosyasi);
    // The region and the service are spelled out because a host name such as s3.ornek.example does
    // not reveal them. For eu-central-1 the value is "aws:amz:eu-central-1:s3".
    kolu_->ayarla(CURLOPT_AWS_SIGV4, QStringLiteral("aws:amz:%1:s3").arg(ayar_.bolge).toUtf8().constData());
    kolu_->ayarla(CURLOPT_USERNAME, ayar_.erisimAnahtari.toUtf8().constData());
    kolu_->gizliAyarla(CURLOPT_PASSWORD, ayar_.gizliAnahtar);
    // S3 wants the body's hash in a header, which Debian 12's libcurl does not add; given here, it
    // is signed with the rest.
    basliklar.ekle("x-amz-content-sha256: UNSIGNED-PAYLOAD");
    // The list is handed over only after the header was added: an empty curl_slist is a null
    // pointer, and setting that would send no extra header.
    kolu_->ayarla(CURLOPT_HTTPHEADER, basliklar.liste());
}

CURLcode S3Hedefi::calistir()
{
    return kolu_->calistir();
}

// Drops the handle, so the next hazirla starts with a new one. Whatever is still needed from it,
// such as the error detail, has to be read before this call.
void S3Hedefi::birak()
{
    if (kolu_)
        uzunIslem_.run([this] { kolu_.reset(); });
}

// Reads the status from the handle's last transfer, so it must come after calistir and before
// another hazirla. The status is 0 when the server sent none.
S3Hedefi::Yanit S3Hedefi::yanit(QByteArray govde) const
{
    Yanit y;
    curl_easy_getinfo(kolu_->tut(), CURLINFO_RESPONSE_CODE, &y.durum);
    y.govde = std::move(govde);
    return y;
}

// Causes that erisimNedeni recognises are worded there; the switch adds the TLS ones and a general
// text for the rest. The handle is dropped before the exception leaves, so a retry starts with a
// new one.
void S3Hedefi::baglantiHatasi(CURLcode kod, const QString &ne)
{
    QString neden, yapin;
    if (!HedefAktarimi::erisimNedeni(kod, &neden, &yapin)) {
        switch (kod) {
        case CURLE_PEER_FAILED_VERIFICATION:
            neden = QStringLiteral("sunucunun sertifikası doğrulanamadı: bağlanılan sunucunun gerçekten %1 olduğu "
                                   "kanıtlanamadı.")
                        .arg(ayar_.host);
            yapin = QStringLiteral(
                "Adresteki sunucu adını sertifikadaki gibi yazın; sunucu kendi sertifika yetkilisini "
                "kullanıyorsa teknisyeninizden o yetkiliyi kurulumun güvenilir sertifika dosyasına "
                "eklemesini isteyin.");
            break;
        case CURLE_SSL_CONNECT_ERROR:
            neden = QStringLiteral("sunucuyla şifreli bağlantı (TLS) kurulamadı.");
            yapin = QStringLiteral("Adresteki portun sunucunun HTTPS portu olduğunu denetleyin.");
            break;
        // The trouble is a file on this computer, not the connection, so this case raises Hata
        // itself instead of falling through to the BaglantiHatasi below.
        case CURLE_SSL_CACERT_BADFILE: {
            const QString metin = QStringLiteral(
                                      "%1: %2: kurulumun güvenilir sertifika dosyası (%3) okunamadı. "
                                      "Teknisyeninizden dosyanın yerini ve izinlerini denetlemesini isteyin.")
                                      .arg(basHarfiBuyukAd(), ne, ayar_.caDosyasi);
            birak();
            throw Hata(metin);
        }
        default:
            neden = QStringLiteral("sunucuyla iletişim kurulamadı.");
            yapin = QStringLiteral("Yeniden deneyin; sürerse depolama sağlayıcınıza aşağıdaki ayrıntıyla başvurun.");
            break;
        }
    }
    // The text is finished before birak, because ayrinti reads the detail from the handle.
    const QString metin = QStringLiteral("%1: %2: %3 %4 Teknik ayrıntı: %5")
                              .arg(basHarfiBuyukAd(), ne, neden, yapin, cumle(denetimsiz(kolu_->ayrinti(kod))));
    birak();
    throw BaglantiHatasi(metin);
}

// The order of the branches matters: the specific error codes come before the tests on the bare
// status. A 403 with SignatureDoesNotMatch points to the secret key, while a 403 without a code
// gets the general refusal; a 404 with NoSuchBucket names the bucket, not the object.
void S3Hedefi::durumHatasi(const Yanit &y, const QString &ne, const QString &nesne)
{
    const S3Hatasi h = hataBelgesi(y.govde);
    const QString &kod = h.kod;
    QString neden, yapin;
    if (kod == u"SignatureDoesNotMatch") {
        neden = QStringLiteral("sunucu isteğin imzasını kabul etmedi: gizli anahtar yanlış.");
        yapin = QStringLiteral("Hedefin parola alanındaki gizli anahtarı depolama sağlayıcınızın verdiğiyle "
                               "karşılaştırın.");
    } else if (kod == u"InvalidAccessKeyId") {
        neden = QStringLiteral("sunucu erişim anahtarını (%1) tanımıyor.").arg(ayar_.erisimAnahtari);
        yapin = QStringLiteral("Hedefin kullanıcı adı alanındaki erişim anahtarını denetleyin.");
    } else if (kod == u"AuthorizationHeaderMalformed" || kod == u"InvalidRegion"
               || kod == u"IllegalLocationConstraintException") {
        neden = QStringLiteral("sunucu bölgeyi (%1) kabul etmedi.").arg(ayar_.bolge);
        yapin = QStringLiteral("Hedefin bölgesini sunucunun beklediği bölgeyle değiştirin (sunucunun iletisinde "
                               "yazar).");
    } else if (kod == u"NoSuchBucket") {
        neden = QStringLiteral("sunucuda %1 adında bir kova yok.").arg(ayar_.kova);
        yapin = QStringLiteral("Adresteki kova adını denetleyin; program kovayı kendisi açmaz.");
    } else if (kod == u"RequestTimeTooSkewed") {
        neden = QStringLiteral("bu bilgisayarın saati sunucununkinden çok farklı.");
        yapin = QStringLiteral("Bilgisayarın saatini düzeltin (örneğin: sudo timedatectl set-ntp true), sonra yeniden "
                               "deneyin.");
    } else if (kod == u"EntityTooLarge" || kod == u"QuotaExceeded" || y.durum == 507) {
        // 507 is tested in this branch because the later one for 500 and above would call it an
        // internal server error and advise waiting.
        neden = QStringLiteral("sunucu nesneyi saklayamadı: yer ya da kota yetmedi, ya da nesne sunucunun kabul ettiği "
                               "boydan büyük.");
        yapin = QStringLiteral("Depolama sağlayıcınızdan yer isteyin ya da en büyük nesne boyunu sorun.");
    } else if (kod == u"AccessDenied" || y.durum == 401 || y.durum == 403) {
        neden = QStringLiteral("sunucu erişimi reddetti.");
        yapin = QStringLiteral("Hedefin erişim anahtarını ve gizli anahtarını, anahtarın bu kovada okuma, yazma ve "
                               "silme izni olduğunu depolama sağlayıcınızda denetleyin.");
    } else if (kod == u"NoSuchKey" || y.durum == 404) {
        // Uploads and listings pass no object name, since neither asks for an object that should
        // already exist.
        neden = nesne.isEmpty() ? QStringLiteral("sunucu istenen yeri bulamadı.")
                                : QStringLiteral("%1 kovada yok.").arg(nesne);
        yapin = QStringLiteral("Adresteki kova adını ve öneki denetleyin.");
    } else if (y.durum >= 500) {
        neden = QStringLiteral("sunucu bir iç hata bildirdi (HTTP %1).").arg(y.durum);
        yapin = QStringLiteral("Bir süre sonra yeniden deneyin; sürerse depolama sağlayıcınıza haber verin.");
    } else {
        neden = QStringLiteral("sunucu isteği reddetti (HTTP %1).").arg(y.durum);
        yapin = QStringLiteral("Sunucunun iletisini depolama sağlayıcınıza gösterin.");
    }
    QString metin = QStringLiteral("%1: %2: %3 %4").arg(basHarfiBuyukAd(), ne, neden, yapin);
    // The code and the message are the server's own text, so both pass through denetimsiz before
    // they are shown. Without a code this part is left out.
    if (!kod.isEmpty())
        metin += QStringLiteral(" Sunucunun iletisi: %1%2")
                     .arg(denetimsiz(kod),
                          h.ileti.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(denetimsiz(h.ileti)));
    throw BaglantiHatasi(cumle(metin));
}

// Asks for the stored size with a HEAD request. It uses the shared handle again, so a caller must
// already have taken what it needs from its own request.
qint64 S3Hedefi::uzakBoy(const QString &uzakAd, const QString &ne)
{
    CurlList basliklar;
    hazirla(adres(uzakAd), basliklar);
    kolu_->ayarla(CURLOPT_NOBODY, 1L);
    const CURLcode kod = calistir();
    if (kod != CURLE_OK)
        baglantiHatasi(kod, ne);
    // A HEAD answer has no body, so durumHatasi can choose its message only by the status.
    const Yanit y = yanit({});
    if (y.durum != 200)
        durumHatasi(y, ne, anahtar(uzakAd));
    curl_off_t boy = -1;
    curl_easy_getinfo(kolu_->tut(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &boy);
    // libcurl gives -1 when the answer had no Content-Length. Zero is a valid size, that of an
    // empty object.
    if (boy < 0)
        throw BaglantiHatasi(QStringLiteral("%1: %2: sunucu nesnenin (%3) boyunu bildirmedi, bu yüzden nesnenin tam "
                                            "saklandığı doğrulanamadı. Depolama sağlayıcınıza başvurun.")
                                 .arg(basHarfiBuyukAd(), ne, anahtar(uzakAd)));
    return boy;
}

void S3Hedefi::gonder(const QString &yerelYol, const QString &uzakAd)
{
    adDenetle(uzakAd);
    const QString ne = QStringLiteral("%1 gönderilemedi").arg(uzakAd);
    QFile dosya;
    HedefAktarimi::yerelAc(dosya, yerelYol, basHarfiBuyukAd() + QStringLiteral(": ") + ne);
    // Taken once, before the transfer: the same number is announced to the server and later
    // compared with what it stored.
    const qint64 boy = dosya.size();
    CurlList basliklar;
    hazirla(adres(uzakAd), basliklar);
    kolu_->ayarla(CURLOPT_UPLOAD, 1L); // PUT
    // The handle holds bare pointers to this object and to govde below, so both must live until
    // calistir returns.
    HedefAktarimi::Okunan okunan{dosya, ilerleme_};
    kolu_->ayarla(CURLOPT_READFUNCTION, &HedefAktarimi::oku);
    kolu_->ayarla(CURLOPT_READDATA, &okunan);
    // Gives the PUT its Content-Length. Without a known size libcurl would send the body in
    // chunks, which S3 does not accept for a plain PUT.
    kolu_->ayarla(CURLOPT_INFILESIZE_LARGE, curl_off_t(boy));
    QByteArray govde;
    kolu_->ayarla(CURLOPT_WRITEFUNCTION, &HedefAktarimi::biriktir);
    kolu_->ayarla(CURLOPT_WRITEDATA, &govde);
    const CURLcode kod = calistir();
    // These codes come from the callback that reads the file, so the message blames the local disk
    // and not the server. The request was broken off halfway, and its handle is dropped with it.
    if (kod == CURLE_READ_ERROR || kod == CURLE_ABORTED_BY_CALLBACK) {
        birak();
        throw Hata(QStringLiteral("%1: %2: yerel dosya %3 okunamadı. Diski denetleyip yeniden deneyin.")
                       .arg(basHarfiBuyukAd(), ne, yerelYol));
    }
    if (kod != CURLE_OK)
        baglantiHatasi(kod, ne);
    const Yanit y = yanit(govde);
    if (y.durum != 200)
        durumHatasi(y, ne);
    // A 200 alone is not taken as proof: the size is asked for anew and must match. With 1000
    // bytes sent and 600 stored, the object is deleted and the upload fails.
    const qint64 uzak = uzakBoy(uzakAd, ne);
    if (uzak == boy)
        return;
    // A short object under the archive's name would pass for a copy: it goes again.
    try {
        // The deletion makes its own request on the shared handle; both sizes are already in local
        // variables, so the message below does not depend on it.
        sil(uzakAd);
    } catch (const Hata &) {
        // The size's message below says what matters; the object is then left as it is.
    }
    throw BaglantiHatasi(QStringLiteral("%1: %2: sunucu nesneyi eksik sakladı (sunucuda %3 bayt, yerel dosya %4 bayt); "
                                        "eksik nesne silindi. Yeniden deneyin; sürerse depolama sağlayıcınıza "
                                        "başvurun.")
                             .arg(basHarfiBuyukAd(), ne, HedefAktarimi::bayt(uzak), HedefAktarimi::bayt(boy)));
}

// Returns a list only after a page that says nothing follows. A missing page, an unreadable one or
// a repeated token raises an exception, so a partial list is not mistaken for the whole.
QList<UzakNesne> S3Hedefi::listele()
{
    const QString ne = QStringLiteral("nesneler listelenemedi");
    // The trailing slash keeps neighbours out: "gunluk/" does not match "gunluk2/a.bin".
    const QString onek = ayar_.onek.isEmpty() ? QString() : ayar_.onek + u'/';
    QList<UzakNesne> nesneler;
    QSet<QString> gorulen;
    QString devam;
    // The guard counts pages, not keys: with a page size of 2 it stops after 20,000 keys. Running
    // out of pages leads to the same error as a missing continuation.
    for (int sayfa = 0; sayfa < EnCokSayfa; ++sayfa) {
        // The parameters in S3's canonical order, by name; "/" as the delimiter leaves the keys of
        // deeper "folders" out.
        QByteArray sorgu;
        // The token is opaque and may hold "+", "/" or "=", which would change the query or its
        // signature if sent bare. The first page has none.
        if (!devam.isEmpty())
            sorgu += "continuation-token=" + kodla(devam) + '&';
        sorgu += "delimiter=%2F&list-type=2&max-keys=" + QByteArray::number(sayfaBoyu_);
        if (!onek.isEmpty())
            sorgu += "&prefix=" + kodla(onek);
        CurlList basliklar;
        hazirla(kovaAdresi(sorgu), basliklar);
        QByteArray govde;
        kolu_->ayarla(CURLOPT_WRITEFUNCTION, &HedefAktarimi::biriktir);
        kolu_->ayarla(CURLOPT_WRITEDATA, &govde);
        const CURLcode kod = calistir();
        if (kod != CURLE_OK)
            baglantiHatasi(kod, ne);
        const Yanit y = yanit(govde);
        if (y.durum != 200)
            durumHatasi(y, ne);
        const ListeSayfasi s = sayfaCoz(y.govde);
        // A server that is not S3 may answer 200 with an ordinary web page. Without this check
        // that would look like an empty destination.
        if (!s.okundu)
            throw BaglantiHatasi(
                QStringLiteral("%1: %2: sunucunun listesi okunamadı (bir S3 listesi değil). Adresin bir "
                               "S3 sunucusunu gösterdiğini denetleyin; sürerse depolama sağlayıcınıza "
                               "başvurun.")
                    .arg(basHarfiBuyukAd(), ne));
        for (const auto &[anahtar, boy] : s.anahtarlar) {
            // The server's answer is not assumed to keep to the prefix asked for; the cut below is
            // right only for keys that start with it.
            if (!anahtar.startsWith(onek) || boy < 0)
                continue;
            const QString ad = anahtar.mid(onek.size());
            // A name that turns up on two pages is kept once, with the size seen first.
            if (duzAdMi(ad) && !gorulen.contains(ad)) {
                gorulen.insert(ad);
                nesneler.append({ad, boy});
            }
        }
        if (!s.kesik)
            return nesneler;
        // Without a new token the next request would fetch the same page again, so the loop ends
        // in the error below instead of turning until the guard.
        if (s.sonraki.isEmpty() || s.sonraki == devam)
            break;
        devam = s.sonraki;
    }
    throw BaglantiHatasi(QStringLiteral("%1: %2: sunucu listenin devamını vermedi. Yeniden deneyin; sürerse depolama "
                                        "sağlayıcınıza başvurun.")
                             .arg(basHarfiBuyukAd(), ne));
}

// Writes the object to the caller's descriptor, which is not closed here. When this raises an
// exception, part of the object may already have been written there.
void S3Hedefi::al(const QString &uzakAd, int fd)
{
    adDenetle(uzakAd);
    const QString ne = QStringLiteral("%1 alınamadı").arg(uzakAd);
    CurlList basliklar;
    hazirla(adres(uzakAd), basliklar);
    // Must follow hazirla, which makes the handle if there is none. The 0 starts the count of
    // bytes written that is compared at the end.
    HedefAktarimi::Yazilan yazilan{fd, 0, ilerleme_, kolu_->tut()};
    kolu_->ayarla(CURLOPT_WRITEFUNCTION, &HedefAktarimi::yaz);
    kolu_->ayarla(CURLOPT_WRITEDATA, &yazilan);
    const CURLcode kod = calistir();
    // Tested before kod, because a callback that cannot write makes libcurl fail as well, and that
    // would be reported as a connection error instead of, say, a full disk.
    if (yazilan.hata != 0) {
        birak();
        SistemHatasi::ver(QStringLiteral("%1: %2: yerel dosyaya yazılamadı (%3).")
                              .arg(basHarfiBuyukAd(), ne, SistemHatasi::neden(yazilan.hata)),
                          yazilan.hata);
    }
    if (kod != CURLE_OK)
        baglantiHatasi(kod, ne);
    const Yanit y = yanit(yazilan.hataGovdesi);
    if (y.durum != 200)
        durumHatasi(y, ne, anahtar(uzakAd));
    curl_off_t boy = -1;
    curl_easy_getinfo(kolu_->tut(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &boy);
    // An answer sent in chunks carries no length, so the size is asked for with a HEAD. By then
    // the status has been read and the count is in yazilan, so reusing the handle loses nothing.
    const qint64 beklenen = boy >= 0 ? qint64(boy) : uzakBoy(uzakAd, ne);
    if (yazilan.yazilan != beklenen)
        throw BaglantiHatasi(
            QStringLiteral("%1: %2: eksik geldi (sunucuda %3 bayt, gelen %4 bayt). Yeniden deneyin; "
                           "sürerse depolama sağlayıcınıza başvurun.")
                .arg(basHarfiBuyukAd(), ne, HedefAktarimi::bayt(beklenen), HedefAktarimi::bayt(yazilan.yazilan)));
}

// Deleting a name that does not exist counts as success, so a deletion can be repeated after an
// unclear failure.
void S3Hedefi::sil(const QString &uzakAd)
{
    adDenetle(uzakAd);
    const QString ne = QStringLiteral("%1 silinemedi").arg(uzakAd);
    CurlList basliklar;
    hazirla(adres(uzakAd), basliklar);
    // Replaces only the method's name; the transfer still runs like a GET, so an error document in
    // the answer is collected in govde.
    kolu_->ayarla(CURLOPT_CUSTOMREQUEST, "DELETE");
    QByteArray govde;
    kolu_->ayarla(CURLOPT_WRITEFUNCTION, &HedefAktarimi::biriktir);
    kolu_->ayarla(CURLOPT_WRITEDATA, &govde);
    const CURLcode kod = calistir();
    if (kod != CURLE_OK)
        baglantiHatasi(kod, ne);
    const Yanit y = yanit(govde);
    // S3 answers 204 for a key that was not there too; some servers say 404.
    if (y.durum == 204 || y.durum == 200 || (y.durum == 404 && hataBelgesi(y.govde).kod != u"NoSuchBucket"))
        return;
    // A 404 with NoSuchBucket arrives here too: it means a wrong bucket setting, and passing it
    // off as an object already gone would hide that.
    durumHatasi(y, ne, anahtar(uzakAd));
}
