#include "backup/AesZipEncryptor.h"

#include "platform/Hata.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstring>

namespace {
constexpr int AnahtarBoyu = 32;            // AES-256
constexpr int Yineleme = 1000;             // PBKDF2 rounds the format fixes
constexpr std::size_t BlokBoyu = 16;
constexpr std::size_t AkisBloklari = 4096; // keystream made 64 KiB at a time

[[noreturn]] void opensslHatasi(const char *ne)
{
    char metin[256] = "";
    ERR_error_string_n(ERR_get_error(), metin, sizeof metin);
    throw Hata(QStringLiteral("Arşiv şifrelenemedi (%1: %2)").arg(QLatin1String(ne), QString::fromLatin1(metin)));
}

void sayiYaz(unsigned char *p, std::uint64_t deger, int boy)
{
    for (int i = 0; i < boy; ++i)
        p[i] = static_cast<unsigned char>(deger >> (8 * i));
}
} // namespace

struct AesZipEncryptor::Durum {
    unsigned char tuz[TuzBoyu] = {};
    unsigned char parolaDenetimi[2] = {};
    EVP_CIPHER_CTX *aes = nullptr;
    EVP_MAC *mac = nullptr;
    EVP_MAC_CTX *hmac = nullptr;
    // The format's counter: a 128-bit little-endian number, 1 for the first block.
    std::uint64_t sayacAlt = 0;
    std::uint64_t sayacUst = 0;
    std::vector<unsigned char> sayaclar;
    std::vector<unsigned char> akis; // keystream not used yet from akisKonum on
    std::size_t akisKonum = 0;
    std::vector<char> cikti;

    ~Durum()
    {
        EVP_MAC_CTX_free(hmac);
        EVP_MAC_free(mac);
        EVP_CIPHER_CTX_free(aes);
    }
};

AesZipEncryptor::AesZipEncryptor(const QByteArray &parola) : d_(std::make_unique<Durum>())
{
    if (RAND_bytes(d_->tuz, TuzBoyu) != 1)
        opensslHatasi("RAND_bytes");
    // Key for AES, key for the HMAC, then the password check.
    unsigned char anahtarlar[2 * AnahtarBoyu + 2];
    if (PKCS5_PBKDF2_HMAC(parola.constData(), int(parola.size()), d_->tuz, TuzBoyu, Yineleme, EVP_sha1(),
                          int(sizeof anahtarlar), anahtarlar)
        != 1)
        opensslHatasi("PBKDF2");
    std::memcpy(d_->parolaDenetimi, anahtarlar + 2 * AnahtarBoyu, 2);

    d_->aes = EVP_CIPHER_CTX_new();
    if (!d_->aes || EVP_EncryptInit_ex(d_->aes, EVP_aes_256_ecb(), nullptr, anahtarlar, nullptr) != 1
        || EVP_CIPHER_CTX_set_padding(d_->aes, 0) != 1)
        opensslHatasi("AES");
    char sha1[] = "SHA1";
    const OSSL_PARAM parametreler[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, sha1, 0),
                                       OSSL_PARAM_construct_end()};
    d_->mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    d_->hmac = d_->mac ? EVP_MAC_CTX_new(d_->mac) : nullptr;
    if (!d_->hmac || EVP_MAC_init(d_->hmac, anahtarlar + AnahtarBoyu, AnahtarBoyu, parametreler) != 1)
        opensslHatasi("HMAC");
    OPENSSL_cleanse(anahtarlar, sizeof anahtarlar);
    d_->sayaclar.resize(AkisBloklari * BlokBoyu);
    d_->akis.resize(AkisBloklari * BlokBoyu);
    d_->akisKonum = d_->akis.size();
}

AesZipEncryptor::~AesZipEncryptor() = default;

QByteArray AesZipEncryptor::baslik() const
{
    return QByteArray(reinterpret_cast<const char *>(d_->tuz), TuzBoyu)
        + QByteArray(reinterpret_cast<const char *>(d_->parolaDenetimi), 2);
}

// The next blocks of keystream: the counter's next values, each encrypted on its own (AES in ECB
// over the counters is the format's counter mode, whose counter OpenSSL's CTR would count the other
// way round).
void AesZipEncryptor::anahtarAkisi()
{
    unsigned char *p = d_->sayaclar.data();
    for (std::size_t i = 0; i < AkisBloklari; ++i, p += BlokBoyu) {
        if (++d_->sayacAlt == 0)
            ++d_->sayacUst;
        sayiYaz(p, d_->sayacAlt, 8);
        sayiYaz(p + 8, d_->sayacUst, 8);
    }
    int n = 0;
    if (EVP_EncryptUpdate(d_->aes, d_->akis.data(), &n, d_->sayaclar.data(), int(d_->sayaclar.size())) != 1
        || std::size_t(n) != d_->akis.size())
        opensslHatasi("AES");
    d_->akisKonum = 0;
}

const char *AesZipEncryptor::sifrele(const char *veri, std::size_t boy)
{
    if (d_->cikti.size() < boy)
        d_->cikti.resize(boy);
    char *hedef = d_->cikti.data();
    std::size_t yapilan = 0;
    while (yapilan < boy) {
        if (d_->akisKonum == d_->akis.size())
            anahtarAkisi();
        const std::size_t n = std::min(boy - yapilan, d_->akis.size() - d_->akisKonum);
        const unsigned char *a = d_->akis.data() + d_->akisKonum;
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t x, y;
            std::memcpy(&x, veri + yapilan + i, 8);
            std::memcpy(&y, a + i, 8);
            x ^= y;
            std::memcpy(hedef + yapilan + i, &x, 8);
        }
        for (; i < n; ++i)
            hedef[yapilan + i] = char(veri[yapilan + i] ^ char(a[i]));
        d_->akisKonum += n;
        yapilan += n;
    }
    if (EVP_MAC_update(d_->hmac, reinterpret_cast<const unsigned char *>(hedef), boy) != 1)
        opensslHatasi("HMAC");
    return hedef;
}

QByteArray AesZipEncryptor::dogrulamaKodu()
{
    unsigned char kod[EVP_MAX_MD_SIZE];
    std::size_t boy = 0;
    if (EVP_MAC_final(d_->hmac, kod, &boy, sizeof kod) != 1 || boy < std::size_t(DogrulamaBoyu))
        opensslHatasi("HMAC");
    return QByteArray(reinterpret_cast<const char *>(kod), DogrulamaBoyu);
}

QByteArray AesZipEncryptor::ekAlan(std::uint16_t gercekYontem)
{
    unsigned char alan[11];
    sayiYaz(alan, 0x9901, 2);
    sayiYaz(alan + 2, 7, 2);   // data size
    sayiYaz(alan + 4, 2, 2);   // AE-2: no CRC, the authentication code stands for it
    alan[6] = 'A';
    alan[7] = 'E';
    alan[8] = 3;               // 256-bit
    sayiYaz(alan + 9, gercekYontem, 2);
    return QByteArray(reinterpret_cast<const char *>(alan), sizeof alan);
}
