#include "store/ParolaKoruma.h"

#include "platform/GizliSil.h"
#include "platform/Hata.h"
#include "platform/SistemHatasi.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int AnahtarBoyu = 32;
constexpr int NonceBoyu = 12;
constexpr int EtiketBoyu = 16;
const QByteArray Baglam = QByteArrayLiteral("ZuzorAzuvir parola");

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherCtx yeniCtx()
{
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx)
        throw Hata(QStringLiteral("Parola koruması başlatılamadı (bellek yetersiz). Başka programları kapatıp yeniden "
                                  "deneyin."));
    return ctx;
}

QByteArray rastgele(int boy)
{
    QByteArray b(boy, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(b.data()), boy) != 1)
        throw Hata(QStringLiteral("Parola koruması için rastgele sayı üretilemedi: sistemin rastgele sayı kaynağı "
                                  "yanıt vermedi. Bilgisayarı yeniden başlatıp yeniden deneyin."));
    return b;
}

QByteArray anahtarOku(const QString &yol)
{
    const int fd = ::open(QFile::encodeName(yol).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throw Hata(QStringLiteral("Parola anahtarı okunamadı: %1 (%2). Dosyanın bu kullanıcının olduğunu denetleyin.")
                       .arg(yol, SistemHatasi::neden(errno)));
    struct stat bilgi {};
    QByteArray a(AnahtarBoyu + 1, Qt::Uninitialized);
    const bool durum = ::fstat(fd, &bilgi) == 0;
    const ssize_t n = durum ? ::read(fd, a.data(), a.size()) : -1;
    ::close(fd);
    // Whoever can read the key can read every stored password.
    if (durum && (bilgi.st_mode & 077) != 0)
        throw Hata(QStringLiteral("Parola anahtarını başka kullanıcılar da okuyabiliyor: %1. Yalnız sahibi okuyabilsin "
                                  "(chmod 600 %1), sonra yeniden deneyin.")
                       .arg(yol));
    if (!durum || n != AnahtarBoyu)
        throw Hata(QStringLiteral("Parola anahtarı bozuk: %1. Dosyayı silerseniz program yeni bir anahtar yapar; o zaman "
                                  "saklı bütün parolaları (Ayarlar'daki iki Şifre, Gelişmiş Ayarlar'daki Posta "
                                  "parolası ve Arşiv parolası) yeniden girmeniz gerekir.")
                       .arg(yol));
    a.truncate(AnahtarBoyu);
    return a;
}

// Written beside and linked into place, so two processes starting at once agree on one key.
void anahtarOlustur(const QString &yol)
{
    const QString klasor = QFileInfo(yol).absolutePath();
    if (!QDir().mkpath(klasor) || ::chmod(QFile::encodeName(klasor).constData(), 0700) != 0)
        throw Hata(QStringLiteral("Parola anahtarının klasörü hazırlanamadı: %1 (%2). Ev klasörünüze yazılabildiğini "
                                  "ve diskte yer olduğunu denetleyin.")
                       .arg(klasor, SistemHatasi::neden(errno)));
    const QByteArray gecici = QFile::encodeName(
        yol + QStringLiteral(".%1.%2.tmp").arg(::getpid()).arg(QString::fromLatin1(rastgele(8).toHex())));
    const int fd = ::open(gecici.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int kod = errno;
        throw Hata(QStringLiteral("Parola anahtarı yazılamadı: %1 (%2). Ev klasörünüze yazılabildiğini ve diskte yer "
                                  "olduğunu denetleyin.")
                       .arg(yol, SistemHatasi::neden(kod)));
    }
    QByteArray anahtar = rastgele(AnahtarBoyu);
    int kod = 0;
    errno = 0;
    if (::write(fd, anahtar.constData(), AnahtarBoyu) != AnahtarBoyu || ::fsync(fd) != 0)
        kod = errno != 0 ? errno : ENOSPC; // a short write is a full disk
    gizliSil(anahtar);
    ::close(fd);
    if (kod == 0 && ::link(gecici.constData(), QFile::encodeName(yol).constData()) != 0 && errno != EEXIST)
        kod = errno;
    ::unlink(gecici.constData());
    if (kod != 0)
        throw Hata(QStringLiteral("Parola anahtarı yazılamadı: %1 (%2). Ev klasörünüze yazılabildiğini ve diskte yer "
                                  "olduğunu denetleyin.")
                       .arg(yol, SistemHatasi::neden(kod)));
}

QByteArray anahtar()
{
    const QString yol = ParolaKoruma::anahtarYolu();
    if (!QFile::exists(yol))
        anahtarOlustur(yol);
    return anahtarOku(yol);
}

QByteArray sifrele(const QByteArray &acik, const QByteArray &key, const QByteArray &nonce)
{
    auto ctx = yeniCtx();
    QByteArray cikti(acik.size(), Qt::Uninitialized);
    QByteArray etiket(EtiketBoyu, Qt::Uninitialized);
    int n = 0, son = 0;
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *iv = reinterpret_cast<const unsigned char *>(nonce.constData());
    bool tamam = EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, NonceBoyu, nullptr) == 1
        && EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, k, iv) == 1
        && EVP_EncryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char *>(Baglam.constData()), int(Baglam.size())) == 1
        && EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(cikti.data()), &n,
                             reinterpret_cast<const unsigned char *>(acik.constData()), int(acik.size())) == 1
        && EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(cikti.data()) + n, &son) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, EtiketBoyu, etiket.data()) == 1;
    if (!tamam)
        throw Hata(QStringLiteral("Parola korunamadı: şifreleme kitaplığı (OpenSSL) çalışmadı. Paketleri yeniden kurun "
                                  "(sudo apt install --reinstall libssl3 zuzorazuvir)."));
    return nonce + cikti.left(n + son) + etiket;
}

bool sifreCoz(const QByteArray &paket, const QByteArray &key, QByteArray &acik)
{
    if (paket.size() < NonceBoyu + EtiketBoyu)
        return false;
    const QByteArray nonce = paket.left(NonceBoyu);
    const QByteArray govde = paket.mid(NonceBoyu, paket.size() - NonceBoyu - EtiketBoyu);
    QByteArray etiket = paket.right(EtiketBoyu);
    auto ctx = yeniCtx();
    acik = QByteArray(govde.size(), Qt::Uninitialized);
    int n = 0, son = 0;
    const bool tamam = EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, NonceBoyu, nullptr) == 1
        && EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                              reinterpret_cast<const unsigned char *>(nonce.constData())) == 1
        && EVP_DecryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char *>(Baglam.constData()), int(Baglam.size())) == 1
        && EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(acik.data()), &n,
                             reinterpret_cast<const unsigned char *>(govde.constData()), int(govde.size())) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, EtiketBoyu, etiket.data()) == 1
        && EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(acik.data()) + n, &son) == 1;
    if (tamam)
        acik.truncate(n + son);
    return tamam;
}
} // namespace

QString ParolaKoruma::anahtarYolu()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/ZuzorAzuvir/anahtar");
}

bool ParolaKoruma::korunmusMu(const QString &saklanan)
{
    return saklanan.startsWith(QLatin1String(Onek));
}

// The key and the clear bytes made here are wiped once used; the clear text is the caller's.
QString ParolaKoruma::koru(const QString &acik)
{
    QByteArray bayt = acik.toUtf8();
    QByteArray key = anahtar();
    const auto sil = qScopeGuard([&] {
        gizliSil(bayt);
        gizliSil(key);
    });
    const QByteArray paket = sifrele(bayt, key, rastgele(NonceBoyu));
    return QLatin1String(Onek) + QString::fromLatin1(paket.toBase64());
}

QString ParolaKoruma::coz(const QString &saklanan)
{
    if (!korunmusMu(saklanan))
        return saklanan;
    const auto cozum = QByteArray::fromBase64Encoding(saklanan.mid(int(qstrlen(Onek))).toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    QByteArray acik;
    QByteArray key = anahtar();
    const auto sil = qScopeGuard([&] {
        gizliSil(acik);
        gizliSil(key);
    });
    if (!cozum || !sifreCoz(*cozum, key, acik))
        throw ParolaAcilamadi(QStringLiteral("parola başka bir kullanıcının ya da başka bir bilgisayarın parola "
                                             "anahtarıyla saklanmış (çalışma klasörü oradan kopyalanmış olabilir) ya "
                                             "da bozulmuş; bu kullanıcının bu bilgisayardaki anahtarı: %1")
                                  .arg(anahtarYolu()));
    return QString::fromUtf8(acik);
}
