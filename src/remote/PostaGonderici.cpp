/*
 * Mails the run log, an error report or a trial message over SMTP with libcurl. The three public
 * senders differ in subject, body and the beginning of their error text, and meet in postala. It
 * checks recipients, relay and account in that order, builds message and envelope once, and hands
 * them to gonder, which makes a single connection. The first attempt logs in; a second without
 * login follows only when gonder returns false. Settings are fetched again for each mail, so a
 * change takes effect without a new object.
 */
#include "remote/PostaGonderici.h"

#include "platform/DenetimKarakteri.h"
#include "platform/Hata.h"
#include "platform/Saat.h"
#include "remote/PostaMesaji.h"
#include "store/InstallSettings.h"
#include "store/Store.h"

#include <QRegularExpression>
#include <QSysInfo>

namespace {
const QString GunlukHatasi = QStringLiteral("Log e-postası gönderilemedi: ");
const QString UyariHatasi = QStringLiteral("Hata e-postası gönderilemedi: ");

// Position of libcurl's reading in the message. It holds a reference, not a copy, so the message
// must outlive the transfer.
struct Okuyucu {
    const QByteArray &veri;
    qsizetype konum = 0;
};

// Read callback for libcurl: hands over what fits the buffer and moves on. With a buffer of 65536
// bytes, a message of 100000 goes out as 65536, then 34464, then 0, which tells libcurl that the
// message is complete.
size_t mesajOku(char *tampon, size_t boy, size_t adet, void *kaynak)
{
    auto *o = static_cast<Okuyucu *>(kaynak);
    const qsizetype n = std::min(qsizetype(boy * adet), o->veri.size() - o->konum);
    memcpy(tampon, o->veri.constData() + o->konum, size_t(n));
    o->konum += n;
    return size_t(n);
}


// The name given in EHLO: this machine's, when it is a plain host name.
QString ehloAdi()
{
    const QString ad = QSysInfo::machineHostName();
    // The result becomes the path of the smtp URL, from which libcurl takes its EHLO name, so a
    // name unfit for that is replaced.
    return CurlHandle::hostAdiGecerli(ad) ? ad : QStringLiteral("localhost");
}

// The relay listed mechanisms in its EHLO reply, and LOGIN is not among them.
bool loginSunulmuyor(const QList<QByteArray> &yanitlar)
{
    for (const QByteArray &satir : yanitlar) {
        // Cuts off the code and its separator. "250-AUTH LOGIN PLAIN" becomes "AUTH LOGIN PLAIN"
        // and gives false; "250-AUTH PLAIN" gives true. Some servers write "AUTH=" instead.
        // Without such a line the answer is false, and the login failure is reported as it is.
        const QByteArray s = satir.mid(4).toUpper();
        if (satir.startsWith("250") && (s.startsWith("AUTH ") || s.startsWith("AUTH=")))
            return !s.mid(5).split(' ').contains("LOGIN");
    }
    return false;
}

// The relay as failures name it.
QString sunucuAdi(const InstallSettings &kurulum)
{
    return QStringLiteral("posta sunucusu (%1:%2)").arg(kurulum.PostaSunucu).arg(kurulum.PostaPort);
}

// Where a mail failure of this kind is mended: the relay and its account are in Gelişmiş Ayarlar,
// the addresses in Ayarlar.
QString postaIpucu(CURLcode kod)
{
    switch (kod) {
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Gelişmiş Ayarlar › Posta sunucusu alanındaki adı ve bilgisayarın İnternet bağlantısını "
                              "denetleyin.");
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("Bilgisayarın İnternet bağlantısını ve Gelişmiş Ayarlar'daki Posta sunucusu ile Port "
                              "alanlarını denetleyin.");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("Gelişmiş Ayarlar'daki Gönderen / kullanıcı ve Posta parolası alanlarını denetleyin.");
    // Follows from CURLUSESSL_ALL in gonder, when the relay offers no STARTTLS.
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("Program postayı yalnızca şifreli bağlantıyla (STARTTLS) gönderir: posta sağlayıcınızdan "
                              "bunu isteyin ya da Gelişmiş Ayarlar › Posta sunucusu alanına şifreli bağlantı sunan bir "
                              "sunucu girin.");
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("Gelişmiş Ayarlar › Posta sunucusu alanına sunucunun adını sertifikadaki gibi yazın.");
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("Teknisyeninizden kurulumdaki güvenilir sertifika dosyasını düzeltmesini isteyin.");
    // A code without a case of its own gets advice that names both settings pages.
    default:
        return QStringLiteral("Ayarlar › Log E-Posta adresini ve Gelişmiş Ayarlar'daki posta ayarlarını denetleyin.");
    }
}

QStringList satirlar(const QString &metin)
{
    // A final CRLF leaves an empty last piece, which is dropped: "a\r\nb\r\n" gives two lines.
    // Only one is dropped, so a blank line at the end of the log survives, and an empty text gives
    // no lines.
    QStringList s = metin.split(QStringLiteral("\r\n"));
    if (!s.isEmpty() && s.last().isEmpty())
        s.removeLast();
    return s;
}
} // namespace

PostaGonderici::PostaGonderici(Store &store, Kurulum kurulum, const Saat &saat, LongCall &uzunIslem)
    : store_(store), kurulum_(std::move(kurulum)), saat_(saat), uzunIslem_(uzunIslem)
{
}

void PostaGonderici::Gonder(const QString &gunlukMetni, bool eksik)
{
    // eksik changes only the subject; body and error text stay the same.
    postala(eksik ? QStringLiteral(" Zuzorazuvir HATA") : QStringLiteral(" Zuzorazuvir Yedeklendi"), satirlar(gunlukMetni),
            GunlukHatasi);
}

void PostaGonderici::hataGonder(const QString &hataMesaji, const QString &gunlukMetni)
{
    // The error first, as a reader of the subject line expects, then the log it interrupted.
    static const QRegularExpression satirSonu(QStringLiteral("\r?\n"));
    // The message may break its lines with LF or CRLF, hence the pattern; the log goes through
    // satirlar, which splits at CRLF only. The empty string between them becomes a blank line.
    QStringList govde;
    // A server's words inside the message reach the reader's mail program as text only.
    for (const QString &satir : hataMesaji.split(satirSonu))
        govde << denetimsiz(satir);
    govde << QString() << satirlar(gunlukMetni);
    postala(QStringLiteral(" Zuzorazuvir HATA"), govde, UyariHatasi);
}

void PostaGonderici::denemeGonder()
{
    // The addresses are read here as well as in postala, because postala returns silently when
    // there are none, and a trial must not look successful then.
    QList<Adres> adresler;
    try {
        adresler = adresListesi(store_.ayar().EPosta());
    } catch (const Hata &h) {
        throw Hata(QStringLiteral("Deneme e-postası gönderilemedi: ") + h.mesaj()
                   + QStringLiteral(" Ayarlar penceresinin Log E-Posta alanını düzeltin; birden çok adresi virgülle "
                                    "ayırın."));
    }
    if (adresler.isEmpty())
        throw Hata(QStringLiteral("Deneme e-postası gönderilemedi: Log E-Posta adresi girilmemiş. Log E-Posta alanına "
                                  "postanın gideceği adresi girip denemeyi yineleyin."));
    postala(QStringLiteral(" Zuzorazuvir Deneme"),
            {QStringLiteral("Bu bir deneme e-postasıdır."),
             QStringLiteral(
                 "ZuzorAzuvir her günün çalışma günlüğünü (log) ve hata e-postalarını bu adrese gönderecek.")},
            QStringLiteral("Deneme e-postası gönderilemedi: "));
}

void PostaGonderici::postala(const QString &konuEki, const QStringList &govde, const QString &hataBasi)
{
    QList<Adres> alicilar;
    try {
        alicilar = adresListesi(store_.ayar().EPosta());
    } catch (const Hata &h) {
        throw Hata(hataBasi + h.mesaj()
                   + QStringLiteral(" Ayarlar penceresinin Log E-Posta alanını düzeltin; birden çok adresi virgülle "
                                    "ayırın."));
    }
    // No address means no mail is wanted. This comes before the relay checks, so an installation
    // without mail settings raises nothing.
    if (alicilar.isEmpty())
        return;
    // What a new installation lacks is said as missing, the relay before its account: the account
    // is of no use without the relay that takes it.
    const InstallSettings &kurulum = kurulum_();
    if (kurulum.PostaSunucu.trimmed().isEmpty())
        throw Hata(hataBasi
                   + QStringLiteral("posta sunucusu girilmemiş. Gelişmiş Ayarlar › Posta sunucusu alanına postayı "
                                    "gönderecek sunucunun adını (örneğin smtp.ornek.example), Gönderen / "
                                    "kullanıcı ve Posta parolası alanlarına da o sunucudaki hesabı girin."));
    // The name is put into the URL in gonder, so it must be a plain host name by then.
    if (!CurlHandle::hostAdiGecerli(kurulum.PostaSunucu))
        throw Hata(hataBasi
                   + QStringLiteral("posta sunucusunun adı geçersiz: '%1'. Gelişmiş Ayarlar › Posta sunucusu "
                                    "alanına yalnızca sunucunun adını girin (örneğin smtp.ornek.example).")
                         .arg(kurulum.PostaSunucu));
    if (kurulum.PostaKullanici.trimmed().isEmpty())
        throw Hata(hataBasi
                   + QStringLiteral("posta hesabı girilmemiş. Gelişmiş Ayarlar › Gönderen / kullanıcı alanına "
                                    "postayı gönderen hesabın adresini (örneğin yedek@ornek.example), Posta "
                                    "parolası alanına da parolasını girin."));
    const QList<Adres> hesap = adresListesi(kurulum.PostaKullanici);
    if (hesap.size() != 1)
        throw Hata(hataBasi
                   + QStringLiteral("posta hesabı tek bir adres değil: '%1'. Gelişmiş Ayarlar › Gönderen / "
                                    "kullanıcı alanına postayı gönderen tek hesabın adresini girin.")
                         .arg(kurulum.PostaKullanici));
    const QString hesapAdresi = hesap.first().eposta;

    PostaMesaji m;
    m.gonderen = {hesapAdresi, hesapAdresi};
    m.yanitAdresi = hesapAdresi;
    m.alicilar = alicilar;
    // konuEki brings its own leading blank. With an empty user that blank begins the subject,
    // which olustur then writes as an encoded word to keep it.
    m.konu = store_.ayar().FtpKullanici() + konuEki;
    m.satirlar = govde;
    m.tarih = saat_.simdi();
    // Built once, so both attempts carry the same bytes, with the same date and Message-ID.
    const QByteArray mesaj = m.olustur();

    // The relay delivers by this envelope, not by the To header, so it holds bare addresses in
    // angle brackets without names.
    QList<QByteArray> zarfAlicilari;
    for (const Adres &a : alicilar)
        zarfAlicilari << '<' + a.eposta.toUtf8() + '>';
    const QByteArray gonderen = '<' + hesapAdresi.toUtf8() + '>';
    // The second result needs no check: without login, gonder either returns true or throws.
    if (!gonder(mesaj, gonderen, zarfAlicilari, true, hataBasi))
        gonder(mesaj, gonderen, zarfAlicilari, false, hataBasi);
}

bool PostaGonderici::gonder(const QByteArray &mesaj, const QByteArray &gonderen, const QList<QByteArray> &alicilar,
                            bool kimlikle, const QString &hataBasi)
{
    const InstallSettings &kurulum = kurulum_();
    // A new handle for each attempt, so the login options of the first cannot carry over to the
    // second.
    CurlHandle kolu(uzunIslem_);
    kolu.sifirla(zaman_);
    const QString adres = QStringLiteral("smtp://%1:%2/%3").arg(kurulum.PostaSunucu).arg(kurulum.PostaPort).arg(ehloAdi());
    kolu.ayarla(CURLOPT_URL, adres.toUtf8().constData());
    kolu.ayarla(CURLOPT_PROTOCOLS_STR, "smtp");
    // STARTTLS or nothing: a relay that does not offer it gets no password and no mail.
    kolu.ayarla(CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    kolu.tlsAyarla(kurulum.GuvenilirCA);
    if (kimlikle) {
        kolu.ayarla(CURLOPT_USERNAME, kurulum.PostaKullanici.toUtf8().constData());
        kolu.gizliAyarla(CURLOPT_PASSWORD, kurulum.acik(QStringLiteral("PostaParola")));
        // Ties libcurl to LOGIN even if the relay lists other mechanisms. A relay without LOGIN
        // therefore ends in CURLE_LOGIN_DENIED, which is sorted out below.
        kolu.ayarla(CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }
    // libcurl keeps only the pointer to this list, as it does for okuyucu, so both must live until
    // calistir returns.
    CurlList zarf;
    for (const QByteArray &a : alicilar)
        zarf.ekle(a);
    kolu.ayarla(CURLOPT_MAIL_FROM, gonderen.constData());
    kolu.ayarla(CURLOPT_MAIL_RCPT, zarf.liste());
    Okuyucu okuyucu{mesaj};
    kolu.ayarla(CURLOPT_READFUNCTION, &mesajOku);
    kolu.ayarla(CURLOPT_READDATA, &okuyucu);
    // Makes libcurl send a mail from the read callback; without it, the recipients would only be
    // queried.
    kolu.ayarla(CURLOPT_UPLOAD, 1L);
    const CURLcode kod = kolu.calistir();
    if (kod == CURLE_OK)
        return true;
    // A wrong password gives the same code, so the relay's replies decide. If LOGIN was offered,
    // the failure is raised and the mail is not tried again without login.
    if (kimlikle && kod == CURLE_LOGIN_DENIED && loginSunulmuyor(kolu.yanitlar()))
        return false;
    throw BaglantiHatasi(hataBasi + kolu.hataMetni(kod, sunucuAdi(kurulum), postaIpucu(kod)));
}
