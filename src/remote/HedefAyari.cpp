/*
 * Turns a stored address into a ready destination object, or into a Hata that says what to write
 * instead. hedefOlustur trims the address, refuses empty ones and control characters, then goes by
 * the text before the first colon: dosya goes to klasor, which works on the raw text, while sftp
 * and s3 share one QUrl parse and its checks before each fills its own settings. Explicit settings
 * win over what the address carries. The order of the checks matters, as later steps rely on what
 * earlier ones ruled out.
 */
#include "remote/HedefAyari.h"

#include "platform/DenetimKarakteri.h"
#include "platform/Hata.h"
#include "remote/KlasorHedefi.h"
#include "remote/S3Hedefi.h"
#include "remote/SftpHedefi.h"

#include <QUrl>

namespace {

const QString Bicimler = QStringLiteral("Bir SSH sunucusu için sftp://sunucu[:port]/klasör, S3 uyumlu bir depolama "
                                        "için s3://sunucu[:port]/kova[/önek], takılı bir disk ya da ağ paylaşımı için "
                                        "dosya:/klasör yazın.");

[[noreturn]] void gecersiz(const QString &adres, const QString &neden)
{
    // neden is the rest of the sentence begun here and brings its own full stop. The three values
    // go into one arg call so that a "%2F" inside the address is not taken for the marker %2.
    throw Hata(QStringLiteral("Hedefin adresi (%1) %2 %3").arg(denetimsiz(adres), neden, Bicimler));
}

// What another kind of address was meant for, and what to write instead.
QString baskaTur(const QString &sema)
{
    if (sema == u"ftp" || sema == u"ftps")
        return QStringLiteral("bir FTP adresi: FTP sunucusu bulut sunucusu olarak Ayarlar penceresinde ayarlanır, ek "
                              "hedef olamaz.");
    if (sema == u"http" || sema == u"https")
        return QStringLiteral("bir web adresi: S3 uyumlu bir depolama için adresi https:// yerine s3:// ile yazın.");
    if (sema == u"file")
        return QStringLiteral(
            "file: ile başlıyor: takılı bir klasör için dosya: yazın (örneğin dosya:/mnt/nas/yedek).");
    if (sema == u"scp" || sema == u"ssh")
        return QStringLiteral("SSH sunucusu için sftp:// ile yazılmalı.");
    return QStringLiteral("bilinen bir hedef türü değil.");
}

std::unique_ptr<Hedef> klasor(const QString &adres, LongCall &uzunIslem, Ilerleme &ilerleme)
{
    // Taken as typed, without percent decoding: "%20" in a folder's name stays those three
    // characters, unlike in the sftp and s3 paths.
    QString yol = adres.mid(adres.indexOf(u':') + 1);
    // "dosya:///mnt/x" as a URL writes it; a host between the slashes is not this computer.
    if (yol.startsWith(QStringLiteral("//"))) {
        if (!yol.startsWith(QStringLiteral("///")))
            gecersiz(adres,
                     QStringLiteral("bir klasörü göstermiyor: dosya: adresinde sunucu adı olamaz, ağ paylaşımını "
                                    "önce bu bilgisayara bağlayın."));
        // "///mnt/x" loses two slashes and becomes "/mnt/x".
        yol = yol.mid(2);
    }
    if (!yol.startsWith(u'/'))
        gecersiz(adres, QStringLiteral("tam bir klasör yolu içermiyor (dosya:/ ile başlamalı)."));
    return std::make_unique<KlasorHedefi>(yol, uzunIslem, ilerleme);
}

} // namespace

std::unique_ptr<Hedef> hedefOlustur(const HedefAyari &ayar, const QString &caDosyasi, LongCall &uzunIslem,
                                    Ilerleme &ilerleme, const ZamanAsimi &zaman)
{
    const QString adres = ayar.adres.trimmed();
    if (adres.isEmpty())
        throw Hata(QStringLiteral("Hedefin adresi boş. ") + Bicimler);
    if (denetimKarakteriVar(adres))
        gecersiz(adres,
                 QStringLiteral("satır sonu gibi bir denetim karakteri içeriyor (çoğunlukla bir yerden "
                                "yapıştırılırken gelir); adresi silip yeniden yazın."));
    const qsizetype ikiNokta = adres.indexOf(u':');
    const QString sema = ikiNokta > 0 ? adres.left(ikiNokta).toLower() : QString();
    if (sema == u"dosya")
        return klasor(adres, uzunIslem, ilerleme);
    if (sema != u"sftp" && sema != u"s3")
        gecersiz(adres,
                 sema.isEmpty() ? QStringLiteral("bir tür (sftp://, s3:// ya da dosya:) ile başlamıyor.")
                                : baskaTur(sema));

    // Tolerant: a blank or a Turkish letter typed as it is stands for itself.
    const QUrl url(adres);
    if (!url.isValid() || url.host().isEmpty() || !adres.mid(ikiNokta).startsWith(QStringLiteral("://")))
        gecersiz(adres, QStringLiteral("okunamadı: sunucu adı ya da port eksik veya yanlış yazılmış."));
    // Not through gecersiz, which would repeat the address with the password in it; RemovePassword
    // drops it from the message.
    if (!url.password().isEmpty())
        throw Hata(
            QStringLiteral("Hedefin adresinde (%1) bir parola var; adres ayarlarda ve iletilerde açıkça görünür. "
                           "Parolayı adresten çıkarıp hedefin parola alanına yazın.")
                .arg(url.toDisplayString(QUrl::RemovePassword)));
    if (url.hasQuery() || url.hasFragment())
        gecersiz(adres, QStringLiteral("\"?\" ya da \"#\" ile başlayan bir ek içeriyor; bunları silin."));
    // The login in the settings wins; the address's own is used only when that is empty.
    const QString kullanici = ayar.kullanici.isEmpty() ? url.userName(QUrl::FullyDecoded) : ayar.kullanici;
    const QString yol = url.path(QUrl::FullyDecoded);

    if (sema == u"sftp") {
        if (yol.isEmpty())
            gecersiz(adres,
                     QStringLiteral("sunucudaki klasörü içermiyor (sunucunun en üst klasörü için sonuna / "
                                    "yazın)."));
        SftpHedefi::Ayar a;
        a.host = url.host(QUrl::FullyDecoded);
        a.port = url.port(22);
        a.klasor = yol;
        a.kullanici = kullanici;
        a.parola = ayar.parola;
        a.anahtarDosyasi = ayar.anahtar;
        a.parmakIzi = ayar.parmakIzi;
        auto hedef = std::make_unique<SftpHedefi>(std::move(a), uzunIslem, ilerleme);
        hedef->setZamanAsimi(zaman);
        return hedef;
    }
    // Empty parts are dropped, so "/kova/a//b/" gives the bucket "kova" and the prefix "a/b", with
    // no slash at either end. A path of slashes alone leaves no part and is refused before
    // takeFirst, which needs one.
    QStringList parcalar = yol.split(u'/', Qt::SkipEmptyParts);
    if (parcalar.isEmpty())
        gecersiz(adres, QStringLiteral("kovanın adını içermiyor (s3://sunucu/kova)."));
    S3Hedefi::Ayar a;
    a.host = url.host(QUrl::FullyDecoded);
    a.port = url.port(443);
    a.kova = parcalar.takeFirst();
    a.onek = parcalar.join(u'/');
    a.erisimAnahtari = kullanici;
    a.gizliAnahtar = ayar.parola;
    // A blank region leaves the default that S3Hedefi::Ayar starts with.
    if (!ayar.bolge.trimmed().isEmpty())
        a.bolge = ayar.bolge.trimmed();
    a.caDosyasi = caDosyasi;
    auto hedef = std::make_unique<S3Hedefi>(std::move(a), uzunIslem, ilerleme);
    hedef->setZamanAsimi(zaman);
    return hedef;
}
