#include "backup/AesZipDecryptor.h"

#include "platform/Hata.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
constexpr int Yineleme = 1000; // PBKDF2 rounds the format fixes
constexpr int EnBuyukAnahtar = 32;
constexpr std::size_t BlokBoyu = 16;
constexpr std::size_t AkisBloklari = 4096; // keystream made 64 KiB at a time, as the writer does

[[noreturn]] void opensslHatasi(const char *ne)
{
    char metin[256] = "";
    ERR_error_string_n(ERR_get_error(), metin, sizeof metin);
    throw Hata(
        QStringLiteral("Arşivin şifresi çözülemedi (%1: %2)").arg(QLatin1String(ne), QString::fromLatin1(metin)));
}

void sayiYaz(unsigned char *p, std::uint64_t deger, int boy)
{
    for (int i = 0; i < boy; ++i)
        p[i] = static_cast<unsigned char>(deger >> (8 * i));
}

const EVP_CIPHER *ecb(int anahtarBoyu)
{
    switch (anahtarBoyu) {
    case 16:
        return EVP_aes_128_ecb();
    case 24:
        return EVP_aes_192_ecb();
    default:
        return EVP_aes_256_ecb();
    }
}
} // namespace

struct AesZipDecryptor::Durum {
    unsigned char parolaDenetimi[DenetimBoyu] = {};
    EVP_CIPHER_CTX *aes = nullptr;
    EVP_MAC *mac = nullptr;
    EVP_MAC_CTX *hmac = nullptr;
    // The format's counter: a 128-bit little-endian number, 1 for the first block.
    std::uint64_t sayacAlt = 0;
    std::uint64_t sayacUst = 0;
    std::vector<unsigned char> sayaclar;
    std::vector<unsigned char> akis; // keystream not used yet from akisKonum on
    std::size_t akisKonum = 0;

    ~Durum()
    {
        EVP_MAC_CTX_free(hmac);
        EVP_MAC_free(mac);
        EVP_CIPHER_CTX_free(aes);
    }
};

int AesZipDecryptor::anahtarBoyu(int guc)
{
    return guc >= 1 && guc <= 3 ? 8 + 8 * guc : 0;
}

AesZipDecryptor::AesZipDecryptor(const QByteArray &parola, const unsigned char *tuz, int anahtarBoyu)
    : d_(std::make_unique<Durum>())
{
    // Key for AES, key for the HMAC, then the password check.
    unsigned char anahtarlar[2 * EnBuyukAnahtar + DenetimBoyu];
    const int boy = 2 * anahtarBoyu + DenetimBoyu;
    if (PKCS5_PBKDF2_HMAC(parola.constData(), int(parola.size()), tuz, tuzBoyu(anahtarBoyu), Yineleme, EVP_sha1(), boy,
                          anahtarlar)
        != 1)
        opensslHatasi("PBKDF2");
    std::memcpy(d_->parolaDenetimi, anahtarlar + 2 * anahtarBoyu, DenetimBoyu);

    // Counter mode only ever encrypts the counters, so decrypting is encrypting them too.
    d_->aes = EVP_CIPHER_CTX_new();
    if (!d_->aes || EVP_EncryptInit_ex(d_->aes, ecb(anahtarBoyu), nullptr, anahtarlar, nullptr) != 1
        || EVP_CIPHER_CTX_set_padding(d_->aes, 0) != 1)
        opensslHatasi("AES");
    char sha1[] = "SHA1";
    const OSSL_PARAM parametreler[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, sha1, 0),
                                       OSSL_PARAM_construct_end()};
    d_->mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    d_->hmac = d_->mac ? EVP_MAC_CTX_new(d_->mac) : nullptr;
    if (!d_->hmac || EVP_MAC_init(d_->hmac, anahtarlar + anahtarBoyu, std::size_t(anahtarBoyu), parametreler) != 1)
        opensslHatasi("HMAC");
    OPENSSL_cleanse(anahtarlar, sizeof anahtarlar);
    d_->sayaclar.resize(AkisBloklari * BlokBoyu);
    d_->akis.resize(AkisBloklari * BlokBoyu);
    d_->akisKonum = d_->akis.size();
}

AesZipDecryptor::~AesZipDecryptor() = default;

bool AesZipDecryptor::parolaDogru(const unsigned char *denetim) const
{
    return std::memcmp(denetim, d_->parolaDenetimi, DenetimBoyu) == 0;
}

// The next blocks of keystream, made as AesZipEncryptor makes them.
void AesZipDecryptor::anahtarAkisi()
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

void AesZipDecryptor::coz(char *veri, std::size_t boy)
{
    if (EVP_MAC_update(d_->hmac, reinterpret_cast<const unsigned char *>(veri), boy) != 1)
        opensslHatasi("HMAC");
    std::size_t yapilan = 0;
    while (yapilan < boy) {
        if (d_->akisKonum == d_->akis.size())
            anahtarAkisi();
        const std::size_t n = std::min(boy - yapilan, d_->akis.size() - d_->akisKonum);
        const unsigned char *a = d_->akis.data() + d_->akisKonum;
        char *p = veri + yapilan;
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t x, y;
            std::memcpy(&x, p + i, 8);
            std::memcpy(&y, a + i, 8);
            x ^= y;
            std::memcpy(p + i, &x, 8);
        }
        for (; i < n; ++i)
            p[i] = char(p[i] ^ char(a[i]));
        d_->akisKonum += n;
        yapilan += n;
    }
}

bool AesZipDecryptor::dogrulamaKoduTutar(const unsigned char *kod)
{
    unsigned char hesaplanan[EVP_MAX_MD_SIZE];
    std::size_t boy = 0;
    if (EVP_MAC_final(d_->hmac, hesaplanan, &boy, sizeof hesaplanan) != 1 || boy < std::size_t(DogrulamaBoyu))
        opensslHatasi("HMAC");
    return CRYPTO_memcmp(hesaplanan, kod, DogrulamaBoyu) == 0;
}
