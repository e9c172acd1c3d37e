#include "remote/SftpHedefi.h"

#include "platform/Cumle.h"
#include "platform/DenetimKarakteri.h"
#include "platform/GizliSil.h"
#include "platform/Hata.h"
#include "platform/LongCall.h"
#include "platform/SistemHatasi.h"
#include "remote/HedefAktarimi.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QtEndian>

namespace {

// Called by libcurl only when no fingerprint is set, which a connection of ours never lacks: should
// it ever be, no key passes.
int hicbirAnahtar(void *, int, const char *, size_t)
{
    return CURLKHMATCH_MISMATCH;
}

// The key a server showed, seen and not trusted: the connection ends before any login.
int anahtariKaydet(void *veri, int, const char *anahtar, size_t boy)
{
    auto *parmakIzi = static_cast<QByteArray *>(veri);
    // The fingerprint ssh-keygen prints is the SHA256 of the key's wire form, which libssh2 gives.
    *parmakIzi = QCryptographicHash::hash(QByteArrayView(anahtar, qsizetype(boy)), QCryptographicHash::Sha256)
                     .toBase64(QByteArray::OmitTrailingEquals);
    return CURLKHMATCH_MISMATCH;
}

// Each part of a path percent-encoded, "/" between them kept.
QByteArray kodla(const QString &yol)
{
    QByteArrayList parcalar;
    for (const QString &p : yol.split(u'/'))
        parcalar << QUrl::toPercentEncoding(p);
    return parcalar.join('/');
}

// A path as libcurl's SFTP quote commands read one: in double quotes, '"' and '\' escaped.
QByteArray tirnakla(const QString &yol)
{
    QByteArray b = yol.toUtf8();
    b.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + b + '"';
}

// Whether the private key is an RSA one: Debian 12's libssh2 (1.10) signs with such a key only as
// ssh-rsa (SHA-1), which OpenSSH 8.8 and later refuse. Read from the key's public half, which even
// a key with a passphrase keeps in the clear (OpenSSH's format), or from the ".pub" beside it.
bool rsaAnahtarMi(const QString &yol)
{
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray metin = f.read(256 * 1024);
    if (metin.contains("-----BEGIN RSA PRIVATE KEY-----"))
        return true;
    const QByteArray bas("-----BEGIN OPENSSH PRIVATE KEY-----"), son("-----END OPENSSH PRIVATE KEY-----");
    const qsizetype i = metin.indexOf(bas), j = metin.indexOf(son);
    if (i >= 0 && j > i) {
        const QByteArray ikili = QByteArray::fromBase64(metin.mid(i + bas.size(), j - i - bas.size()));
        // "openssh-key-v1\0", the cipher, the KDF and its options, the key count, then the first
        // public key, which begins with its type.
        const QByteArray sihir("openssh-key-v1\0", 15);
        qsizetype p = sihir.size();
        auto dize = [&](QByteArray *deger) {
            if (p + 4 > ikili.size())
                return false;
            const quint32 n = qFromBigEndian<quint32>(ikili.constData() + p);
            p += 4;
            if (n > quint32(ikili.size() - p))
                return false;
            if (deger)
                *deger = ikili.mid(p, qsizetype(n));
            p += qsizetype(n);
            return true;
        };
        QByteArray acik;
        if (ikili.startsWith(sihir) && dize(nullptr) && dize(nullptr) && dize(nullptr) && (p += 4) <= ikili.size()
            && dize(&acik) && acik.size() >= 4) {
            const quint32 n = qFromBigEndian<quint32>(acik.constData());
            return acik.mid(4, qsizetype(n)) == "ssh-rsa";
        }
    }
    QFile pub(yol + QStringLiteral(".pub"));
    return pub.open(QIODevice::ReadOnly) && pub.read(8) == "ssh-rsa ";
}

// libcurl's own words of a fingerprint mismatch name the server's key: "Remote <base64> is not equal to".
QString gelenParmakIzi(const QString &ayrinti)
{
    static const QRegularExpression bicim(QStringLiteral("Remote ([A-Za-z0-9+/]{43})=* is not equal"));
    const QRegularExpressionMatch m = bicim.match(ayrinti);
    return m.hasMatch() ? QStringLiteral("SHA256:") + m.captured(1) : QString();
}

// One line of a long listing as OpenSSH's server and most others write it, ls -l's:
// "-rw-r--r--    1 kim      grup       100001 Jan  4 05:18 Yedek 1.zip". The name is all after the
// date and one space, blanks included; only regular files ('-') are taken.
const QRegularExpression &uzunSatir()
{
    static const QRegularExpression bicim(
        QStringLiteral("^-\\S*\\s+\\d+\\s+\\S+\\s+\\S+\\s+(\\d+)\\s+\\S+\\s+\\d+\\s+[\\d:]+ (.+)$"));
    return bicim;
}

} // namespace

SftpHedefi::SftpHedefi(Ayar ayar, LongCall &uzunIslem, Ilerleme &ilerleme)
    : ayar_(std::move(ayar)), uzunIslem_(uzunIslem), ilerleme_(ilerleme)
{
    if (!CurlHandle::hostAdiGecerli(ayar_.host))
        throw Hata(QStringLiteral("%1: sunucunun adı geçersiz. Hedefin adresine yalnızca sunucunun adını ya da IPv4 "
                                  "adresini yazın (örneğin sftp://yedek.ornek.example/srv/yedek).")
                       .arg(denetimsiz(ad())));
    if (ayar_.port <= 0 || ayar_.port > 65535)
        throw Hata(QStringLiteral("%1: port 1 ile 65535 arasında olmalı. Hedefin adresindeki portu düzeltin (SSH'nin "
                                  "portu çoğunlukla 22'dir).")
                       .arg(denetimsiz(ad())));
    QString klasor = ayar_.klasor;
    while (klasor.size() > 1 && klasor.endsWith(u'/'))
        klasor.chop(1);
    const QStringList parcalar = klasor.split(u'/');
    if (!klasor.startsWith(u'/') || klasor.startsWith(QStringLiteral("/~")) || denetimKarakteriVar(klasor)
        || parcalar.contains(QStringLiteral(".")) || parcalar.contains(QStringLiteral(".."))
        || klasor.contains(QStringLiteral("//")))
        throw Hata(QStringLiteral("%1: sunucudaki klasör tam yoluyla yazılmalı (örneğin /srv/yedek; \"~\", \".\" ve "
                                  "\"..\" olmadan). Hedefin adresindeki klasörü düzeltin.")
                       .arg(denetimsiz(ad())));
    ayar_.klasor = klasor;
    if (ayar_.kullanici.isEmpty() || denetimKarakteriVar(ayar_.kullanici))
        throw Hata(QStringLiteral("%1: kullanıcı adı %2. Hedefin kullanıcı adını yazın (ya da adrese "
                                  "sftp://kullanici@sunucu/klasor biçiminde ekleyin).")
                       .arg(ad(),
                            ayar_.kullanici.isEmpty()
                                ? QStringLiteral("boş")
                                : QStringLiteral("satır sonu gibi bir denetim karakteri içeriyor")));
    if (ayar_.anahtarDosyasi.isEmpty() && ayar_.parola.isEmpty())
        throw Hata(QStringLiteral("%1: ne parola ne de anahtar dosyası verilmiş. Hedefin parolasını ya da özel anahtar "
                                  "dosyasını ayarlayın.")
                       .arg(ad()));
    if (!ayar_.anahtarDosyasi.isEmpty() && !QFileInfo(ayar_.anahtarDosyasi).isReadable())
        throw Hata(QStringLiteral("%1: özel anahtar dosyası %2 okunamıyor. Dosyanın yolunu ve bu programı çalıştıran "
                                  "kullanıcının onu okuma iznini denetleyin.")
                       .arg(ad(), ayar_.anahtarDosyasi));
    if (ayar_.parmakIzi.trimmed().isEmpty())
        throw Hata(QStringLiteral("%1: sunucunun anahtarının parmak izi kayıtlı değil, bu yüzden bağlantı kurulmadı: "
                                  "parmak izi olmadan araya giren bir sunucu ayırt edilemez. Kurulum sihirbazında "
                                  "hedefi deneyip gösterilen parmak izini sunucunun yöneticisinden aldığınızla "
                                  "karşılaştırın ve kaydedin.")
                       .arg(ad()));
    const QString duzgun = parmakIziDuzelt(ayar_.parmakIzi);
    if (duzgun.isEmpty())
        throw Hata(QStringLiteral("%1: kayıtlı parmak izi (%2) bir SHA256 parmak izi değil. Parmak izini sunucuda "
                                  "\"ssh-keygen -l -E sha256 -f <sunucunun anahtar dosyası>\" komutunun yazdığı "
                                  "biçimde (SHA256: ile başlayan) kaydedin.")
                       .arg(ad(), denetimsiz(ayar_.parmakIzi.trimmed())));
    ayar_.parmakIzi = duzgun;
    pin_ = duzgun.mid(7).toLatin1();
    rsaAnahtar_ = !ayar_.anahtarDosyasi.isEmpty() && rsaAnahtarMi(ayar_.anahtarDosyasi);
}

SftpHedefi::~SftpHedefi()
{
    gizliSil(ayar_.parola);
}

QString SftpHedefi::ad() const
{
    return QStringLiteral("SFTP sunucusu (%1:%2, %3)").arg(ayar_.host).arg(ayar_.port).arg(ayar_.klasor);
}

QString SftpHedefi::parmakIziDuzelt(const QString &metin)
{
    static const QRegularExpression bicim(QStringLiteral("(?:^|\\s)SHA256:([A-Za-z0-9+/]{43})=?(?:$|\\s)"));
    const QRegularExpressionMatch m = bicim.match(metin.trimmed());
    if (!m.hasMatch())
        return {};
    return QStringLiteral("SHA256:") + m.captured(1);
}

QString SftpHedefi::parmakIziniOgren(const QString &host, int port, LongCall &uzunIslem, const ZamanAsimi &zaman)
{
    const QString sunucu = QStringLiteral("%1:%2").arg(host).arg(port);
    if (!CurlHandle::hostAdiGecerli(host) || port <= 0 || port > 65535)
        throw Hata(
            QStringLiteral("SFTP sunucusunun adı ya da portu geçersiz: '%1'. Yalnızca sunucunun adını ya da IPv4 "
                           "adresini ve 1 ile 65535 arasında bir port yazın.")
                .arg(denetimsiz(sunucu)));
    CurlHandle kol(uzunIslem);
    kol.sifirla(zaman);
    kol.ayarla(CURLOPT_PROTOCOLS_STR, "sftp");
    kol.ayarla(CURLOPT_URL, QStringLiteral("sftp://%1/").arg(sunucu).toUtf8().constData());
    QByteArray parmakIzi;
    kol.ayarla(CURLOPT_SSH_HOSTKEYFUNCTION, &anahtariKaydet);
    kol.ayarla(CURLOPT_SSH_HOSTKEYDATA, static_cast<void *>(&parmakIzi));
    kol.ayarla(CURLOPT_SSH_AUTH_TYPES, long(CURLSSH_AUTH_PASSWORD));
    kol.ayarla(CURLOPT_NOBODY, 1L);
    const CURLcode kod = kol.calistir();
    if (!parmakIzi.isEmpty())
        return QStringLiteral("SHA256:") + QString::fromLatin1(parmakIzi);
    QString neden, yapin;
    if (!HedefAktarimi::erisimNedeni(kod, &neden, &yapin)) {
        neden = QStringLiteral("sunucu bir SSH anahtarı göstermedi.");
        yapin = QStringLiteral("Adresin bir SSH (SFTP) sunucusunu gösterdiğini ve portu denetleyin.");
    }
    throw BaglantiHatasi(QStringLiteral("SFTP sunucusunun (%1) parmak izi öğrenilemedi: %2 %3 Teknik ayrıntı: %4")
                             .arg(sunucu, neden, yapin, cumle(denetimsiz(kol.ayrinti(kod)))));
}

QString SftpHedefi::yol(const QString &uzakAd) const
{
    if (uzakAd.isEmpty())
        return ayar_.klasor;
    return ayar_.klasor == QStringLiteral("/") ? u'/' + uzakAd : ayar_.klasor + u'/' + uzakAd;
}

QByteArray SftpHedefi::adres(const QString &uzakAd) const
{
    return QStringLiteral("sftp://%1:%2").arg(ayar_.host).arg(ayar_.port).toUtf8() + kodla(yol(uzakAd));
}

QByteArray SftpHedefi::klasorAdresi() const
{
    // The ending "/" makes libcurl list the folder instead of fetching a file.
    const QByteArray a = adres({});
    return a.endsWith('/') ? a : a + '/';
}

void SftpHedefi::hazirla()
{
    if (!kolu_)
        kolu_ = std::make_unique<CurlHandle>(uzunIslem_);
    kolu_->sifirla(zaman_);
    kolu_->ayarla(CURLOPT_PROTOCOLS_STR, "sftp");
    kolu_->ayarla(CURLOPT_SSH_HOST_PUBLIC_KEY_SHA256, pin_.constData());
    kolu_->ayarla(CURLOPT_SSH_HOSTKEYFUNCTION, &hicbirAnahtar);
    kolu_->ayarla(CURLOPT_USERNAME, ayar_.kullanici.toUtf8().constData());
    if (!ayar_.anahtarDosyasi.isEmpty()) {
        kolu_->ayarla(CURLOPT_SSH_AUTH_TYPES, long(CURLSSH_AUTH_PUBLICKEY));
        kolu_->ayarla(CURLOPT_SSH_PRIVATE_KEYFILE, QFile::encodeName(ayar_.anahtarDosyasi).constData());
        // Empty: libssh2 takes the public half from the private key, never a file of ~/.ssh.
        kolu_->ayarla(CURLOPT_SSH_PUBLIC_KEYFILE, "");
        if (!ayar_.parola.isEmpty())
            kolu_->gizliAyarla(CURLOPT_KEYPASSWD, ayar_.parola);
    } else {
        // Keyboard-interactive too: servers that check passwords through PAM often offer only that.
        kolu_->ayarla(CURLOPT_SSH_AUTH_TYPES, long(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
        kolu_->gizliAyarla(CURLOPT_PASSWORD, ayar_.parola);
    }
    kolu_->ayarla(CURLOPT_NEW_FILE_PERMS, 0600L);
}

CURLcode SftpHedefi::calistir()
{
    return kolu_->calistir();
}

void SftpHedefi::birak()
{
    // Closing says goodbye to the server, which a silent one could make wait.
    if (kolu_)
        uzunIslem_.run([this] { kolu_.reset(); });
}

QString SftpHedefi::parmakIziUyusmuyor(const QString &ayrinti) const
{
    const QString gelen = gelenParmakIzi(ayrinti);
    const QString gonderilmeyen = ayar_.anahtarDosyasi.isEmpty() ? QStringLiteral("kullanıcı adı ve parola")
                                                                 : QStringLiteral("kullanıcı adı ve anahtar");
    return QStringLiteral(
               "SFTP sunucusunun anahtarı kayıtlı parmak iziyle uyuşmuyor (%1:%2, %3; kayıtlı parmak izi %4%5); "
               "bağlantı kurulmadı, %6 gönderilmedi. Sunucu yeniden kurulduysa yeni parmak izini sunucunun "
               "yöneticisine doğrulatıp hedefin parmak izi ayarına kaydedin; kurulmadıysa biri araya "
               "giriyor olabilir: yöneticinize haber verin.")
        .arg(ayar_.host)
        .arg(ayar_.port)
        .arg(ayar_.klasor, ayar_.parmakIzi,
             gelen.isEmpty() ? QString() : QStringLiteral(", sunucunun gösterdiği %1").arg(gelen), gonderilmeyen);
}

void SftpHedefi::hataVer(CURLcode kod, const QString &ne, const QString &ayrinti)
{
    if (kod == CURLE_PEER_FAILED_VERIFICATION) {
        const QString metin = parmakIziUyusmuyor(ayrinti.isEmpty() ? kolu_->ayrinti(kod) : ayrinti);
        birak();
        throw BaglantiHatasi(metin);
    }
    QString neden, yapin;
    if (!HedefAktarimi::erisimNedeni(kod, &neden, &yapin)) {
        switch (kod) {
        case CURLE_LOGIN_DENIED:
            if (ayar_.anahtarDosyasi.isEmpty()) {
                neden = QStringLiteral("sunucu kullanıcı adını (%1) ya da parolayı kabul etmedi.").arg(ayar_.kullanici);
                yapin = QStringLiteral("Hedefin kullanıcı adını ve parolasını denetleyin.");
            } else if (rsaAnahtar_) {
                neden = QStringLiteral("sunucu anahtarı kabul etmedi (kullanıcı %1). Anahtar bir RSA anahtarı: bu "
                                       "bilgisayarın SSH kitaplığı (libssh2 1.10) RSA anahtarıyla yalnız eski ssh-rsa "
                                       "(SHA-1) imzasını atabiliyor, OpenSSH 8.8 ve sonrası bunu reddeder.")
                            .arg(ayar_.kullanici);
                yapin = QStringLiteral("Bir ed25519 anahtarı üretin (ssh-keygen -t ed25519), açık yarısını sunucuda bu "
                                       "kullanıcıya tanıtın ve hedefin anahtar dosyası olarak onu verin.");
            } else {
                neden = QStringLiteral("sunucu anahtarı kabul etmedi (kullanıcı %1).").arg(ayar_.kullanici);
                yapin = QStringLiteral(
                    "Anahtarın açık yarısının sunucuda bu kullanıcıya tanıtıldığını (authorized_keys) "
                    "ve anahtarın parolasını denetleyin.");
            }
            break;
        case CURLE_REMOTE_FILE_NOT_FOUND:
            neden = QStringLiteral("sunucuda istenen dosya ya da klasör (%1) yok.").arg(ayar_.klasor);
            yapin = QStringLiteral("Adresteki klasörün sunucuda var olduğunu denetleyin; program klasörü kendisi "
                                   "açmaz.");
            break;
        case CURLE_REMOTE_ACCESS_DENIED:
            neden = QStringLiteral("sunucu erişim izni vermedi.");
            yapin = QStringLiteral("Kullanıcının (%1) klasörde okuma ve yazma izni olduğunu denetleyin.")
                        .arg(ayar_.kullanici);
            break;
        case CURLE_REMOTE_DISK_FULL:
            neden = QStringLiteral("sunucunun diski ya da hesabın kotası dolu.");
            yapin = QStringLiteral("Sunucuda yer açın ya da sağlayıcınızdan isteyin, sonra yeniden deneyin.");
            break;
        case CURLE_QUOTE_ERROR:
            neden = QStringLiteral("sunucu dosya işlemini (yeniden adlandırma ya da silme) reddetti.");
            yapin = QStringLiteral("Kullanıcının (%1) klasördeki dosyaları değiştirme izni olduğunu denetleyin.")
                        .arg(ayar_.kullanici);
            break;
        case CURLE_UPLOAD_FAILED:
            neden = QStringLiteral("sunucu dosyayı kabul etmedi.");
            yapin = QStringLiteral("Sunucunun diskinde yer ve kullanıcının yazma izni olduğunu denetleyin.");
            break;
        default:
            neden = QStringLiteral("sunucuyla iletişim kurulamadı.");
            yapin = QStringLiteral("Yeniden deneyin; sürerse sunucunun yöneticisine aşağıdaki ayrıntıyla başvurun.");
            break;
        }
    }
    const QString metin = QStringLiteral("%1: %2: %3 %4 Teknik ayrıntı: %5")
                              .arg(basHarfiBuyukAd(), ne, neden, yapin,
                                   cumle(denetimsiz(ayrinti.isEmpty() ? kolu_->ayrinti(kod) : ayrinti)));
    birak();
    throw BaglantiHatasi(metin);
}

qint64 SftpHedefi::uzakBoy(const QString &uzakAd, const QString &ne, bool yoksaEksiBir)
{
    hazirla();
    kolu_->ayarla(CURLOPT_URL, adres(uzakAd).constData());
    // No body: libcurl opens the file and reads its size with a stat, and transfers nothing.
    kolu_->ayarla(CURLOPT_NOBODY, 1L);
    const CURLcode kod = calistir();
    if (kod == CURLE_REMOTE_FILE_NOT_FOUND && yoksaEksiBir)
        return -1;
    if (kod != CURLE_OK)
        hataVer(kod, ne);
    curl_off_t boy = -1;
    curl_easy_getinfo(kolu_->tut(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &boy);
    if (boy > 0)
        return boy;
    // libcurl reports a stat's size of 0 as unknown: the listing tells the two apart.
    for (const Girdi &g : uzunListe(ne))
        if (g.ad == uzakAd)
            return g.boy;
    throw BaglantiHatasi(QStringLiteral("%1: %2: sunucu dosyanın (%3) boyunu bildirmedi, bu yüzden dosyanın tam "
                                        "saklandığı doğrulanamadı. Yeniden deneyin; sürerse sunucunun yöneticisine "
                                        "başvurun.")
                             .arg(basHarfiBuyukAd(), ne, uzakAd));
}

QList<SftpHedefi::Girdi> SftpHedefi::uzunListe(const QString &ne)
{
    hazirla();
    QByteArray cevap;
    kolu_->ayarla(CURLOPT_URL, klasorAdresi().constData());
    kolu_->ayarla(CURLOPT_WRITEFUNCTION, &HedefAktarimi::biriktir);
    kolu_->ayarla(CURLOPT_WRITEDATA, &cevap);
    const CURLcode kod = calistir();
    if (kod != CURLE_OK)
        hataVer(kod, ne);
    QList<Girdi> girdiler;
    QSet<QString> gorulen; // Debian 12's libcurl gives every entry twice
    for (QByteArray satir : cevap.split('\n')) {
        if (satir.endsWith('\r'))
            satir.chop(1);
        const QRegularExpressionMatch m = uzunSatir().match(QString::fromUtf8(satir));
        if (!m.hasMatch())
            continue;
        const QString ad = m.captured(2);
        // A name that is no UTF-8 could not be named back in an address.
        if (ad.toUtf8() != satir.right(ad.toUtf8().size()) || gorulen.contains(ad))
            continue;
        gorulen.insert(ad);
        girdiler.append({ad, m.captured(1).toLongLong()});
    }
    return girdiler;
}

CURLcode SftpHedefi::komutlar(const QList<QByteArray> &satirlar)
{
    hazirla();
    CurlList liste;
    for (const QByteArray &s : satirlar)
        liste.ekle(s);
    // The folder with no body: the commands run, nothing is listed.
    kolu_->ayarla(CURLOPT_URL, klasorAdresi().constData());
    kolu_->ayarla(CURLOPT_NOBODY, 1L);
    kolu_->ayarla(CURLOPT_QUOTE, liste.liste());
    return calistir();
}

void SftpHedefi::gonder(const QString &yerelYol, const QString &uzakAd)
{
    adDenetle(uzakAd);
    const QString ne = QStringLiteral("%1 gönderilemedi").arg(uzakAd);
    QFile dosya;
    HedefAktarimi::yerelAc(dosya, yerelYol, basHarfiBuyukAd() + QStringLiteral(": ") + ne);
    const qint64 boy = dosya.size();
    const QString gecici = geciciAd(uzakAd);
    hazirla();
    kolu_->ayarla(CURLOPT_URL, adres(gecici).constData());
    kolu_->ayarla(CURLOPT_UPLOAD, 1L);
    HedefAktarimi::Okunan okunan{dosya, ilerleme_};
    kolu_->ayarla(CURLOPT_READFUNCTION, &HedefAktarimi::oku);
    kolu_->ayarla(CURLOPT_READDATA, &okunan);
    kolu_->ayarla(CURLOPT_INFILESIZE_LARGE, curl_off_t(boy));
    const CURLcode kod = calistir();
    if (kod == CURLE_READ_ERROR || kod == CURLE_ABORTED_BY_CALLBACK) {
        birak();
        throw Hata(QStringLiteral("%1: %2: yerel dosya %3 okunamadı. Diski denetleyip yeniden deneyin.")
                       .arg(basHarfiBuyukAd(), ne, yerelYol));
    }
    if (kod != CURLE_OK)
        hataVer(kod, ne);
    // Whole before it takes the name: a short copy never replaces a good one.
    const qint64 uzak = uzakBoy(gecici, ne);
    if (uzak != boy) {
        komutlar({"*rm " + tirnakla(yol(gecici))});
        throw BaglantiHatasi(QStringLiteral("%1: %2: sunucuya eksik gitti (sunucuda %3 bayt, yerel dosya %4 bayt); "
                                            "dosya yerine konmadı. Sunucunun diskinde ya da hesabın kotasında yer "
                                            "olduğunu denetleyip yeniden deneyin.")
                                 .arg(basHarfiBuyukAd(), ne, HedefAktarimi::bayt(uzak), HedefAktarimi::bayt(boy)));
    }
    // OpenSSH's rename (SFTP version 3) replaces no file, so the old copy goes first; a connection
    // lost in between leaves the whole new copy under its temporary name for the next try.
    const CURLcode adlandirma = komutlar(
        {"*rm " + tirnakla(yol(uzakAd)), "rename " + tirnakla(yol(gecici)) + ' ' + tirnakla(yol(uzakAd))});
    if (adlandirma != CURLE_OK)
        hataVer(adlandirma, ne);
}

QList<UzakNesne> SftpHedefi::listele()
{
    QList<UzakNesne> nesneler;
    for (const Girdi &g : uzunListe(QStringLiteral("klasör listelenemedi")))
        if (duzAdMi(g.ad))
            nesneler.append({g.ad, g.boy});
    return nesneler;
}

void SftpHedefi::al(const QString &uzakAd, int fd)
{
    adDenetle(uzakAd);
    const QString ne = QStringLiteral("%1 alınamadı").arg(uzakAd);
    const qint64 boy = uzakBoy(uzakAd, ne);
    hazirla();
    kolu_->ayarla(CURLOPT_URL, adres(uzakAd).constData());
    HedefAktarimi::Yazilan yazilan{fd, boy, ilerleme_};
    kolu_->ayarla(CURLOPT_WRITEFUNCTION, &HedefAktarimi::yaz);
    kolu_->ayarla(CURLOPT_WRITEDATA, &yazilan);
    const CURLcode kod = calistir();
    if (yazilan.hata != 0) {
        birak();
        SistemHatasi::ver(QStringLiteral("%1: %2: yerel dosyaya yazılamadı (%3).")
                              .arg(basHarfiBuyukAd(), ne, SistemHatasi::neden(yazilan.hata)),
                          yazilan.hata);
    }
    if (kod != CURLE_OK)
        hataVer(kod, ne);
    if (yazilan.yazilan != boy)
        throw BaglantiHatasi(
            QStringLiteral("%1: %2: eksik geldi (sunucuda %3 bayt, gelen %4 bayt). Yeniden deneyin; "
                           "sürerse sunucunun yöneticisine başvurun.")
                .arg(basHarfiBuyukAd(), ne, HedefAktarimi::bayt(boy), HedefAktarimi::bayt(yazilan.yazilan)));
}

void SftpHedefi::sil(const QString &uzakAd)
{
    adDenetle(uzakAd);
    const QString ne = QStringLiteral("%1 silinemedi").arg(uzakAd);
    const CURLcode kod = komutlar({"rm " + tirnakla(yol(uzakAd))});
    if (kod == CURLE_OK)
        return;
    const QString ayrinti = kolu_->ayrinti(kod);
    // A copy already gone is what was asked for.
    if (kod == CURLE_QUOTE_ERROR && uzakBoy(uzakAd, ne, true) < 0)
        return;
    hataVer(kod, ne, ayrinti);
}
