#include "remote/BulutIstemcisi.h"

#include "platform/Cumle.h"
#include "platform/DenetimKarakteri.h"
#include "platform/Gosterge.h"
#include "platform/Hata.h"
#include "platform/Ilerleme.h"
#include "platform/LongCall.h"
#include "platform/Saat.h"
#include "platform/SistemHatasi.h"
#include "remote/KesifSayfasi.h"
#include "store/InstallSettings.h"
#include "store/Store.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
// A listing larger than this is no folder of backups; it is not kept in memory.
constexpr qsizetype EnBuyukListe = 64 * 1024 * 1024;

size_t listeYaz(char *veri, size_t boy, size_t adet, void *hedef)
{
    auto *liste = static_cast<QByteArray *>(hedef);
    const size_t n = boy * adet;
    if (liste->size() + qsizetype(n) > EnBuyukListe)
        return 0;
    liste->append(veri, qsizetype(n));
    return n;
}

// The file an upload reads, and where it tells how far it has come.
struct Okunan {
    QFile &dosya;
    Ilerleme &ilerleme;
};

size_t dosyaOku(char *tampon, size_t boy, size_t adet, void *kaynak)
{
    auto *o = static_cast<Okunan *>(kaynak);
    const qint64 n = o->dosya.read(tampon, qint64(boy * adet));
    // What has been handed to the connection, for the window's "120 / 340 MB".
    o->ilerleme.bayt(o->dosya.pos(), o->dosya.size());
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

// Where a download writes, and how far it has come against the size the server gave.
struct Yazilan {
    int fd;
    qint64 toplam;
    qint64 yazilan = 0;
    int hata = 0; // errno of a failed write
    Ilerleme &ilerleme;
};

size_t dosyayaYaz(char *veri, size_t boy, size_t adet, void *hedef)
{
    auto *y = static_cast<Yazilan *>(hedef);
    const size_t n = boy * adet;
    size_t yazildi = 0;
    while (yazildi < n) {
        const ssize_t r = ::write(y->fd, veri + yazildi, n - yazildi);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            y->hata = r < 0 ? errno : EIO;
            return 0; // libcurl ends the transfer with a write error
        }
        yazildi += size_t(r);
    }
    y->yazilan += qint64(n);
    y->ilerleme.bayt(y->yazilan, y->toplam);
    return n;
}

// Failures after which libcurl has closed the control connection, or should.
bool baglantiGitti(CURLcode kod)
{
    switch (kod) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_LOGIN_DENIED:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_USE_SSL_FAILED:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_ABORTED_BY_CALLBACK:
        return true;
    default:
        return false;
    }
}

// The cloud server as failures name it.
QString sunucuAdi(const QString &host, int port)
{
    return QStringLiteral("bulut sunucusu (%1:%2)").arg(host).arg(port);
}

// Where the cloud's server, user and password are typed, as a hint names them.
struct BulutAlanlari {
    QString adi;    // "Ayarlar › Bulut Sunucu alanındaki adı"
    QString adina;  // "Ayarlar › Bulut Sunucu alanına"
    QString hesabi; // "Ayarlar penceresindeki bulut Kullanıcı ve Şifre alanlarını"
};
const BulutAlanlari AyarlarPenceresi{QStringLiteral("Ayarlar › Bulut Sunucu alanındaki adı"),
                                     QStringLiteral("Ayarlar › Bulut Sunucu alanına"),
                                     QStringLiteral("Ayarlar penceresindeki bulut Kullanıcı ve Şifre alanlarını")};
const BulutAlanlari SihirbazSayfasi{QStringLiteral("bu sayfadaki Sunucu alanındaki adı"),
                                    QStringLiteral("bu sayfadaki Sunucu alanına"),
                                    QStringLiteral("bu sayfadaki Kullanıcı ve Şifre alanlarını")};

// A field's name at the head of a sentence.
QString basta(const QString &metin)
{
    return QLocale(QLocale::Turkish).toUpper(metin.left(1)) + metin.mid(1);
}

// Where a cloud failure of this kind is mended, or empty when no setting explains it.
QString bulutIpucu(CURLcode kod, const BulutAlanlari &a)
{
    switch (kod) {
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("%1 ve bilgisayarın İnternet bağlantısını denetleyin.").arg(basta(a.adi));
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral(
                   "Bilgisayarın İnternet bağlantısını ve %1 denetleyin; sunucu kapalıysa bulut sağlayıcınıza "
                   "sorun.")
            .arg(a.adi);
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("%1 denetleyin.").arg(basta(a.hesabi));
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral(
            "Bulut sağlayıcınızdan şifreli bağlantıyı (FTPS, AUTH TLS) açmasını isteyin ya da Gelişmiş "
            "Ayarlar › Bulut şifrelemesi'nde başka bir seçim yapın.");
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("Sunucunun adını %1 sertifikadaki gibi yazın ya da teknisyeninizden sunucunun sertifika "
                              "yetkilisini tanıtmasını isteyin.")
            .arg(a.adina);
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("Teknisyeninizden kurulumdaki güvenilir sertifika dosyasını düzeltmesini isteyin.");
    case CURLE_REMOTE_ACCESS_DENIED:
        return QStringLiteral("Bulut sağlayıcınıza hesabın klasörüne yazma izni olup olmadığını sorun.");
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return QStringLiteral("Dosya buluttan silinmiş ya da taşınmış olabilir; bulut klasörünü Ayarlar › Bağlan ile "
                              "yeniden listeleyin.");
    default:
        return {};
    }
}
} // namespace

BulutIstemcisi::BulutIstemcisi(Store &store, Kurulum kurulum, Gosterge &gosterge, const Saat &saat,
                               LongCall &uzunIslem, Ilerleme &ilerleme, QObject *parent)
    : BulutBaglantisi(parent)
    , store_(store)
    , kurulum_(std::move(kurulum))
    , gosterge_(gosterge)
    , saat_(saat)
    , uzunIslem_(uzunIslem)
    , ilerleme_(ilerleme)
{
}

BulutIstemcisi::~BulutIstemcisi() = default;

void BulutIstemcisi::Yenile()
{
    // The fields are masked again whatever happens below.
    const auto maskele = qScopeGuard([this] { emit maskelensin(); });
    Dataset &qAyar = store_.qAyar();
    if (!KesifSayfasi::gerekli(store_.ayar().FtpSunucu()))
        return;
    qAyar.edit();
    emit yenileniyor(true);
    const auto bitince = qScopeGuard([this] { emit yenileniyor(false); });
    const InstallSettings &kurulum = kurulum_();
    QString neden;
    const QString sunucu = KesifSayfasi::getir(kurulum.BulutSayfa, kurulum.GuvenilirCA, zaman_, uzunIslem_, &neden);
    if (sunucu.isEmpty()) {
        // A page that failed tonight must not cost the server that worked yesterday: the row keeps
        // the server it had (an empty one stays empty).
        qAyar.post();
        kesifBasarisiz(store_.ayar().FtpSunucu().trimmed(), neden);
        return;
    }
    qAyar.setValue(QStringLiteral("FtpSunucu"), sunucu);
    qAyar.post();
}

void BulutIstemcisi::kesifBasarisiz(const QString &kalan, const QString &neden)
{
    const QString sayfa = kurulum_().BulutSayfa;
    if (kalan.isEmpty())
        return; // the connect that follows says that the server is empty and the page gave none
    const QString mesaj = QStringLiteral("Keşif sayfası okunamadı; kayıtlı bulut sunucusu kullanılıyor: %1. Bu sürerse "
                                         "teknisyeninizden keşif sayfasının adresini denetlemesini isteyin. Sayfa: %2; "
                                         "neden: %3")
                              .arg(kalan, sayfa, neden);
    notlar_ << QStringLiteral(" BULUT: ") + mesaj;
    gosterge_.baglantiHatasiGoster(mesaj);
}

BulutIstemcisi::Hedef BulutIstemcisi::hedefOku()
{
    const InstallSettings &kurulum = kurulum_();
    Hedef h;
    const AyarKaydi ayar = store_.ayar();
    h.host = ayar.FtpSunucu();
    h.port = ayar.FtpPort();
    // A new installation's row has no port, and no window sets one: FTP's own port then.
    if (h.port <= 0 || h.port > 65535)
        h.port = 21;
    const QString kullanici = ayar.FtpKullanici();
    h.kullanici = kurulum.FtpKullaniciOnek + kullanici;
    h.parola = kurulum.acik(QStringLiteral("FtpParolaOnek")) + ayar.FtpParola();
    h.klasor = QStringLiteral("/web/") + kullanici;
    h.tls = kurulum.FtpTls;
    h.caDosyasi = kurulum.GuvenilirCA;
    // Each of these reaches the server inside a command line of its own: a line break would end
    // that command and send the rest as another.
    const QString ftpParola = ayar.FtpParola();
    const std::pair<const QString *, const char *> alanlar[] = {{&h.host, "Ayarlar penceresinin Bulut Sunucu"},
                                                                {&kullanici, "Ayarlar penceresinin bulut Kullanıcı"},
                                                                {&ftpParola, "Ayarlar penceresinin bulut Şifre"},
                                                                {&h.parola, "kurulumdaki bulut parolası önekinin"}};
    for (const auto &[deger, alan] : alanlar)
        if (denetimKarakteriVar(*deger))
            throw Hata(QStringLiteral("%1 değerinde satır sonu gibi bir denetim karakteri var; FTP sunucusuna böyle bir "
                                      "değer gönderilmez, çünkü sunucu onu ayrı bir komut sayar. Değeri yeniden yazıp "
                                      "kaydedin.")
                           .arg(QString::fromUtf8(alan)));
    return h;
}

void BulutIstemcisi::BulutBaglan()
{
    notlar_.clear();
    Yenile();
    // A connection still open is closed first: the settings may have changed since it was made.
    kapat();
    hedef_ = hedefOku();
    sonBaglantiHatasi_.clear();
    try {
        baglan();
    } catch (const BaglantiHatasi &h) {
        sonBaglantiHatasi_ = h.mesaj();
        gosterge_.baglantiHatasiGoster(h.mesaj());
        return;
    }
    klasoreGir();
}

void BulutIstemcisi::hazirla()
{
    if (!kolu_)
        kolu_ = std::make_unique<CurlHandle>(uzunIslem_);
    kolu_->sifirla(zaman_);
    kolu_->ayarla(CURLOPT_PROTOCOLS_STR, "ftp");
    kolu_->ayarla(CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
    kolu_->ayarla(CURLOPT_USERNAME, hedef_.kullanici.toUtf8().constData());
    kolu_->gizliAyarla(CURLOPT_PASSWORD, hedef_.parola);
    // Plain PASV: the mode every FTP server behind a firewall knows.
    kolu_->ayarla(CURLOPT_FTP_USE_EPSV, 0L);
    kolu_->ayarla(CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    if (hedef_.tls != FtpTlsKipi::Yok) {
        kolu_->ayarla(CURLOPT_USE_SSL, long(hedef_.tls == FtpTlsKipi::Zorunlu ? CURLUSESSL_ALL : CURLUSESSL_TRY));
        kolu_->ayarla(CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
        // Taken when offered, the encryption keeps the passwords from the wire; only a required one
        // also proves the server's identity, since an offered one must not break a working server.
        kolu_->tlsAyarla(hedef_.caDosyasi, hedef_.tls == FtpTlsKipi::Zorunlu);
    }
}

QByteArray BulutIstemcisi::adres(const QString &uzakAd) const
{
    // "%2F" makes the folder absolute; each part is escaped, so no name can change the address.
    QString yol = QStringLiteral("/%2F");
    const QStringList parcalar = hedef_.klasor.mid(1).split(u'/');
    for (const QString &p : parcalar)
        yol += CurlHandle::kacir(p) + u'/';
    if (!uzakAd.isEmpty())
        yol += CurlHandle::kacir(uzakAd);
    return QStringLiteral("ftp://%1:%2%3").arg(hedef_.host).arg(hedef_.port).arg(yol).toUtf8();
}

CURLcode BulutIstemcisi::calistir()
{
    return kolu_->calistir();
}

void BulutIstemcisi::baglan()
{
    if (hedef_.host.isEmpty()) {
        const QString sayfa = kurulum_().BulutSayfa;
        throw BaglantiHatasi(
            sayfa.isEmpty() ? QStringLiteral("Bulut sunucusunun adı boş. Ayarlar penceresinde Bulut Sunucu alanını "
                                             "doldurun.")
                            : QStringLiteral("Bulut sunucusunun adı boş; keşif sayfasından da alınamadı: %1. "
                                             "Sayfanın adresini tarayıcıda denetleyin ya da sunucunun adını Ayarlar "
                                             "penceresinin Bulut Sunucu alanına elle yazın.")
                                  .arg(sayfa));
    }
    if (!CurlHandle::hostAdiGecerli(hedef_.host))
        throw BaglantiHatasi(QStringLiteral("Bulut sunucusunun adı geçersiz: '%1'. Ayarlar penceresinin Bulut Sunucu "
                                            "alanına yalnızca sunucunun adını yazın (örneğin bulut.ornek.example; "
                                            "ftp:// ve boşluk olmadan).")
                                 .arg(hedef_.host));
    hazirla();
    kolu_->ayarla(CURLOPT_URL, QStringLiteral("ftp://%1:%2/").arg(hedef_.host).arg(hedef_.port).toUtf8().constData());
    kolu_->ayarla(CURLOPT_NOBODY, 1L);
    // The server's features tell whether it lists in MLSD; "*" lets a server without FEAT pass.
    CurlList komutlar;
    komutlar.ekle("*FEAT");
    kolu_->ayarla(CURLOPT_QUOTE, komutlar.liste());
    const CURLcode kod = calistir();
    if (kod != CURLE_OK) {
        curl_off_t baglanma = 0;
        curl_easy_getinfo(kolu_->tut(), CURLINFO_CONNECT_TIME_T, &baglanma);
        const QString metin = kolu_->hataMetni(kod, sunucuAdi(hedef_.host, hedef_.port),
                                               bulutIpucu(kod, AyarlarPenceresi));
        kolu_.reset();
        // The socket was open before the login failed: the window saw it open, then closed.
        if (baglanma > 0) {
            emit baglandi(hedef_.host);
            gosterge_.bulutDurumuGoster(hedef_.host);
            emit kesildi();
            gosterge_.bulutDurumuGoster(QStringLiteral("Sonlandı"));
        }
        throw BaglantiHatasi(metin);
    }
    mlsd_ = false;
    bool tls = false;
    for (const QByteArray &satir : kolu_->yanitlar()) {
        if (satir.startsWith("MLST"))
            mlsd_ = true;
        if (satir.startsWith("234")) // AUTH TLS taken
            tls = true;
    }
    // "varsa" logs in without TLS when the server offers none: the password went in clear, and
    // only the log can tell someone.
    if (hedef_.tls == FtpTlsKipi::Varsa && !tls)
        notlar_ << QStringLiteral(" BULUT: Bulut sunucusu (%1) şifreli bağlantı (TLS) sunmadı; bulut kullanıcı adı ve "
                                  "parolası şifrelenmeden gönderildi (Gelişmiş Ayarlar › Bulut şifrelemesi: “Sunucu "
                                  "destekliyorsa şifreli”). Bulut sağlayıcınızdan şifreli bağlantıyı açmasını isteyin; "
                                  "açınca Bulut şifrelemesi'ni “Her zaman şifreli” yapın.")
                       .arg(hedef_.host);
    acik_ = true;
    emit baglandi(hedef_.host);
    gosterge_.bulutDurumuGoster(hedef_.host);
}

void BulutIstemcisi::klasoreGir()
{
    hazirla();
    kolu_->ayarla(CURLOPT_URL, adres().constData());
    kolu_->ayarla(CURLOPT_NOBODY, 1L);
    const CURLcode kod = calistir();
    if (kod != CURLE_OK)
        hataVer(kod, QStringLiteral("Bulut klasörüne (%1) geçilemedi").arg(hedef_.klasor),
                QStringLiteral("Bulut sağlayıcınızdan hesabın klasörünü açmasını isteyin."));
}

void BulutIstemcisi::hataVer(CURLcode kod, const QString &ne, const QString &sonra)
{
    const QString ipucu = bulutIpucu(kod, AyarlarPenceresi);
    const QString metin = ne + QStringLiteral(": ")
        + kolu_->hataMetni(kod, sunucuAdi(hedef_.host, hedef_.port), ipucu.isEmpty() ? sonra : ipucu);
    if (baglantiGitti(kod))
        birak();
    throw BaglantiHatasi(metin);
}

void BulutIstemcisi::birak()
{
    // Closing the handle closes its connection; an FTP one says QUIT first, which a silent server
    // could make wait, so it is a long call too.
    if (kolu_)
        uzunIslem_.run([this] { kolu_.reset(); });
    if (!acik_)
        return;
    acik_ = false;
    emit kesildi();
    gosterge_.bulutDurumuGoster(QStringLiteral("Sonlandı"));
}

void BulutIstemcisi::kapat()
{
    birak();
}

void BulutIstemcisi::dosyaGonder(const QString &yerelYol, const QString &uzakAd)
{
    const QString ne = QStringLiteral("%1 buluta gönderilemedi").arg(uzakAd);
    if (!acik_)
        throw BaglantiHatasi(QStringLiteral("%1 buluta gönderilemedi: bulut sunucusuyla bağlantı yok. Bağlantı dönünce "
                                            "Yedekle'ye basın.")
                                 .arg(uzakAd));
    // Opened here, not by QFile, for the system's reason: Qt's text is English without its translations.
    const int fd = ::open(QFile::encodeName(yerelYol).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw Hata(ne + QStringLiteral(": %1 açılamadı (%2).").arg(yerelYol, SistemHatasi::neden(errno)));
    QFile dosya;
    // libcurl asks for large pieces: straight from the file, without a second buffer.
    if (!dosya.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw Hata(ne + QStringLiteral(": %1 açılamadı (%2).").arg(yerelYol, SistemHatasi::neden(EIO)));
    }
    const qint64 boy = dosya.size();
    hazirla();
    kolu_->ayarla(CURLOPT_URL, adres(uzakAd).constData());
    kolu_->ayarla(CURLOPT_UPLOAD, 1L);
    Okunan okunan{dosya, ilerleme_};
    kolu_->ayarla(CURLOPT_READFUNCTION, &dosyaOku);
    kolu_->ayarla(CURLOPT_READDATA, &okunan);
    kolu_->ayarla(CURLOPT_INFILESIZE_LARGE, curl_off_t(boy));
    const CURLcode kod = calistir();
    // The server took the bytes and could not store them (vsftpd's "451 Failure writing to local
    // file.", 452, 552): its disk or the account's quota, not the line; the connection stays.
    const QString ret = kod != CURLE_OK ? kolu_->sonRet() : QString();
    if (ret.startsWith(u"451") || ret.startsWith(u"452") || ret.startsWith(u"552"))
        throw BaglantiHatasi(QStringLiteral("%1 buluta gönderilemedi: bulut sunucusu dosyayı kendi diskine yazamadı; "
                                            "sunucunun diski ya da bulut hesabının kotası dolmuş olabilir. Bulut "
                                            "sağlayıcınızdan yer açmasını isteyin (ya da buluttaki eski arşivleri "
                                            "silin), sonra Yedekle'ye basın: gönderilmeyenler gönderilir. Sunucunun "
                                            "iletisi: %2")
                                 .arg(uzakAd, cumle(denetimsiz(ret))));
    if (kod != CURLE_OK)
        hataVer(kod, ne, QStringLiteral("Bağlantı düzelince Yedekle'ye basın: gönderilmeyenler gönderilir."));
    // A transfer the server cut short can still end with its "done": only the size tells.
    const qint64 uzak = uzakBoy(uzakAd);
    if (uzak != boy)
        throw BaglantiHatasi(QStringLiteral("%1 buluta eksik gönderildi: sunucudaki dosya %2 bayt, yerel dosya %3 bayt. "
                                            "Sunucu dosyanın yalnız bir kısmını sakladı; çoğunlukla bulut hesabının "
                                            "kotası ya da sunucunun diski dolmuştur. Bulut sağlayıcınızdan yer "
                                            "açmasını isteyin, sonra Yedekle'ye basın: dosya baştan gönderilir.")
                                 .arg(uzakAd, QLocale(QLocale::Turkish).toString(uzak),
                                      QLocale(QLocale::Turkish).toString(boy)));
}

void BulutIstemcisi::dosyaAl(const QString &uzakAd, int fd)
{
    const QString ne = QStringLiteral("%1 buluttan alınamadı").arg(uzakAd);
    if (!acik_)
        throw BaglantiHatasi(QStringLiteral("%1 buluttan alınamadı: bulut sunucusuyla bağlantı yok. Bağlantıyı Ayarlar › "
                                            "Bağlan ile deneyip yeniden deneyin.")
                                 .arg(uzakAd));
    const qint64 boy = uzakBoy(uzakAd);
    hazirla();
    kolu_->ayarla(CURLOPT_URL, adres(uzakAd).constData());
    Yazilan yazilan{fd, boy, 0, 0, ilerleme_};
    kolu_->ayarla(CURLOPT_WRITEFUNCTION, &dosyayaYaz);
    kolu_->ayarla(CURLOPT_WRITEDATA, &yazilan);
    const CURLcode kod = calistir();
    if (yazilan.hata != 0)
        SistemHatasi::ver(ne + QStringLiteral(": yerel dosyaya yazılamadı (%1).").arg(SistemHatasi::neden(yazilan.hata)),
                          yazilan.hata);
    if (kod != CURLE_OK)
        hataVer(kod, ne, QStringLiteral("Bağlantı düzelince yeniden deneyin."));
    // A transfer the server cut short can still end with its "done": only the size tells.
    if (yazilan.yazilan != boy)
        throw BaglantiHatasi(QStringLiteral("%1 buluttan eksik alındı: sunucudaki dosya %2 bayt, gelen %3 bayt. "
                                            "Yeniden deneyin; sürerse bulut sağlayıcınıza başvurun.")
                                 .arg(uzakAd, QLocale(QLocale::Turkish).toString(boy),
                                      QLocale(QLocale::Turkish).toString(yazilan.yazilan)));
}

qint64 BulutIstemcisi::uzakBoy(const QString &uzakAd)
{
    const QString ne = QStringLiteral("%1 dosyasının buluttaki boyu okunamadı").arg(uzakAd);
    hazirla();
    kolu_->ayarla(CURLOPT_URL, adres(uzakAd).constData());
    // SIZE, after TYPE I, as the byte count of the stored file.
    kolu_->ayarla(CURLOPT_NOBODY, 1L);
    const CURLcode kod = calistir();
    if (kod != CURLE_OK)
        hataVer(kod, ne, QStringLiteral("Bağlantı düzelince yeniden deneyin."));
    curl_off_t boy = -1;
    curl_easy_getinfo(kolu_->tut(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &boy);
    if (boy >= 0)
        return boy;
    // A server without SIZE still tells the size in its listing.
    for (const UzakGirdi &g : listele())
        if (g.ad == uzakAd && !g.klasor)
            return g.boy;
    throw BaglantiHatasi(QStringLiteral("%1 dosyasının buluttaki boyu okunamadı: sunucu boyu bildirmedi. Bulut "
                                        "sağlayıcınıza sorun.")
                             .arg(uzakAd));
}

QList<UzakGirdi> BulutIstemcisi::listele()
{
    if (!acik_)
        throw BaglantiHatasi(
            sonBaglantiHatasi_.isEmpty()
                ? QStringLiteral("Bulut klasörü listelenemedi: bulut sunucusuyla bağlantı yok. Ayarlar penceresinde "
                                 "Bağlan'a basın.")
                : QStringLiteral("Bulut klasörü listelenemedi, çünkü bulut sunucusuna bağlanılamadı; sorunu "
                                 "giderip Ayarlar penceresinde Bağlan'a yeniden basın. Nedeni: %1")
                      .arg(sonBaglantiHatasi_));
    hazirla();
    QByteArray cevap;
    kolu_->ayarla(CURLOPT_URL, adres().constData());
    kolu_->ayarla(CURLOPT_CUSTOMREQUEST, mlsd_ ? "MLSD" : "LIST");
    kolu_->ayarla(CURLOPT_WRITEFUNCTION, &listeYaz);
    kolu_->ayarla(CURLOPT_WRITEDATA, &cevap);
    const CURLcode kod = calistir();
    if (kod != CURLE_OK)
        hataVer(kod, QStringLiteral("Bulut klasörü listelenemedi"),
                QStringLiteral("Ayarlar penceresinde Bağlan'a yeniden basın."));
    // MLSD takes no mask, and servers read one given to LIST each their own way: the mask is
    // applied here, to the parsed rows.
    QList<UzakGirdi> girdiler = FtpListesi::coz(cevap, mlsd_, saat_.simdi().date());
    girdiler.removeIf([](const UzakGirdi &g) { return !FtpListesi::maskeyeUyar(g.ad); });
    return girdiler;
}

BulutDenemesi BulutIstemcisi::dene(const QString &sunucu, const QString &kullanici, const QString &parola, FtpTlsKipi tls)
{
    const InstallSettings &kurulum = kurulum_();
    BulutDenemesi d;
    d.sunucu = sunucu.trimmed();
    // The server the night would use: the discovery page's when the typed one asks for it (Yenile).
    if (KesifSayfasi::gerekli(sunucu) && !kurulum.BulutSayfa.isEmpty()) {
        QString neden;
        const QString bulunan = KesifSayfasi::getir(kurulum.BulutSayfa, kurulum.GuvenilirCA, zaman_, uzunIslem_, &neden);
        if (!bulunan.isEmpty()) {
            d.sunucu = bulunan;
        } else if (d.sunucu.isEmpty()) {
            d.mesaj = QStringLiteral(
                          "Bulut sunucusunun adı keşif sayfasından alınamadı. İnternet bağlantısını denetleyin "
                          "ya da sunucunun adını elle yazın. Sayfa: %1; neden: %2")
                          .arg(kurulum.BulutSayfa, neden);
            return d;
        }
    }
    if (d.sunucu.isEmpty()) {
        d.mesaj = QStringLiteral("Bulut sunucusunun adını yazın (örneğin bulut.ornek.example).");
        return d;
    }
    const QString onek = kurulum.acik(QStringLiteral("FtpParolaOnek"));
    if (denetimKarakteriVar(d.sunucu) || denetimKarakteriVar(kullanici) || denetimKarakteriVar(parola)
        || denetimKarakteriVar(onek)) {
        d.mesaj = QStringLiteral("Bulut sunucusunda, kullanıcı adında ya da şifrede satır sonu gibi bir denetim karakteri "
                                 "var (çoğunlukla bir yerden yapıştırılırken gelir). Alanı silip yeniden yazın.");
        return d;
    }
    if (!CurlHandle::hostAdiGecerli(d.sunucu)) {
        d.mesaj = QStringLiteral("Bulut sunucusunun adı geçersiz: '%1'. Yalnızca sunucunun adını yazın (örneğin "
                                 "bulut.ornek.example; ftp:// ve boşluk olmadan).")
                      .arg(d.sunucu);
        return d;
    }
    Hedef h;
    h.host = d.sunucu;
    h.port = store_.ayar().FtpPort();
    if (h.port <= 0 || h.port > 65535)
        h.port = 21;
    h.kullanici = kurulum.FtpKullaniciOnek + kullanici;
    h.parola = onek + parola;
    h.klasor = QStringLiteral("/web/") + kullanici;
    h.tls = tls;
    h.caDosyasi = kurulum.GuvenilirCA;

    ilerleme_.basla(QStringLiteral("Bağlanılıyor: bulut"), Ilerleme::Tur::Sure);
    const auto bitince = qScopeGuard([this] { ilerleme_.bitir(); });
    auto kol = std::make_unique<CurlHandle>(uzunIslem_);
    denemeKoluHazirla(*kol, h);
    // The login and the folder in one go: a folder the first upload could not enter fails here.
    QString yol = QStringLiteral("/%2F");
    for (const QString &p : h.klasor.mid(1).split(u'/'))
        yol += CurlHandle::kacir(p) + u'/';
    kol->ayarla(CURLOPT_URL, QStringLiteral("ftp://%1:%2%3").arg(h.host).arg(h.port).arg(yol).toUtf8().constData());
    kol->ayarla(CURLOPT_NOBODY, 1L);
    const CURLcode kod = kol->calistir();
    d = denemeSonucu(*kol, kod, h);
    // Its QUIT may wait on a silent server, as the connection's own does.
    uzunIslem_.run([&kol] { kol.reset(); });
    return d;
}

void BulutIstemcisi::denemeKoluHazirla(CurlHandle &kol, const Hedef &h) const
{
    kol.sifirla(zaman_);
    kol.ayarla(CURLOPT_PROTOCOLS_STR, "ftp");
    kol.ayarla(CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
    kol.ayarla(CURLOPT_USERNAME, h.kullanici.toUtf8().constData());
    kol.gizliAyarla(CURLOPT_PASSWORD, h.parola);
    kol.ayarla(CURLOPT_FTP_USE_EPSV, 0L);
    kol.ayarla(CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    if (h.tls != FtpTlsKipi::Yok) {
        kol.ayarla(CURLOPT_USE_SSL, long(h.tls == FtpTlsKipi::Zorunlu ? CURLUSESSL_ALL : CURLUSESSL_TRY));
        kol.ayarla(CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
        kol.tlsAyarla(h.caDosyasi, h.tls == FtpTlsKipi::Zorunlu);
    }
}

BulutDenemesi BulutIstemcisi::denemeSonucu(CurlHandle &kol, CURLcode kod, const Hedef &h)
{
    BulutDenemesi d;
    d.sunucu = h.host;
    using S = BulutDenemesi::Sonuc;
    switch (kod) {
    case CURLE_OK: {
        d.sonuc = S::Baglandi;
        for (const QByteArray &satir : kol.yanitlar())
            if (satir.startsWith("234")) // AUTH TLS taken
                d.sifreli = true;
        d.mesaj = d.sifreli
            ? QStringLiteral("Bağlantı başarılı; bağlantı şifreli (TLS).")
            : QStringLiteral("Bağlantı başarılı, ama şifresiz: bulut kullanıcı adı ve parolası "
                             "İnternet'te şifrelenmeden gider. Bulut sağlayıcınızdan şifreli bağlantıyı "
                             "isteyin.");
        break;
    }
    case CURLE_USE_SSL_FAILED:
        d.sonuc = S::TlsYok;
        d.mesaj = QStringLiteral(
                      "Bulut sunucusu (%1) şifreli bağlantı (TLS) sunmuyor: bu sunucuyla bulut kullanıcı adı ve "
                      "parolası her gece İnternet'te şifrelenmeden gider. Bulut sağlayıcınıza şifreli bağlantıyı "
                      "(FTPS, AUTH TLS) açıp açamayacağını sorun.")
                      .arg(h.host);
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
        d.sonuc = S::SertifikaGuvenilmez;
        d.mesaj = QStringLiteral(
                      "Bulut sunucusu (%1) şifreli bağlantı sunuyor, ama sertifikası doğrulanamadı: bağlanılan "
                      "sunucunun gerçekten %1 olduğu kanıtlanamadı. Sunucunun adını sertifikadaki gibi yazın ya da "
                      "teknisyeninizden sunucunun sertifika yetkilisini tanıtmasını isteyin. Teknik ayrıntı: %2")
                      .arg(h.host, kol.ayrinti(kod));
        break;
    case CURLE_REMOTE_ACCESS_DENIED:
        d.mesaj = QStringLiteral(
                      "Bulut sunucusu (%1) kullanıcı adını ve parolayı kabul etti, ama hesabın klasörüne (%2) "
                      "geçilemedi. Bulut sağlayıcınızdan klasörü açmasını isteyin. %3")
                      .arg(h.host, h.klasor, kol.sozleri(kod));
        break;
    default: {
        const QString ipucu = bulutIpucu(kod, SihirbazSayfasi);
        d.mesaj = kol.hataMetni(kod, sunucuAdi(h.host, h.port),
                                ipucu.isEmpty() ? QStringLiteral("Bu sayfadaki Sunucu, Kullanıcı ve Şifre alanlarını "
                                                                 "denetleyip Bağlan'a yeniden basın.")
                                                : ipucu);
        break;
    }
    }
    return d;
}
