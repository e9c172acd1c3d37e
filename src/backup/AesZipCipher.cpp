/*
 * Derives an entry's keys, lays a keystream over its data and computes a code over its encrypted
 * bytes. The constructor sets up two independent OpenSSL contexts, one for AES and one for the
 * HMAC, both kept in Durum. akisla uses up buffered keystream and has anahtarAkisi refill it, so
 * its position carries over between calls and data may come in pieces of any size. The caller
 * passes the encrypted side of the data to dogrulamayaEkle itself and takes the code once at the
 * end. Counter and HMAC run on from call to call, so each entry needs an object of its own.
 */
#include "backup/AesZipCipher.h"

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
constexpr std::size_t AkisBloklari = 4096; // keystream made 64 KiB at a time

// Writes the lowest byte first whatever the machine's own order: 258 (0x0102) becomes 02 01 and
// six zero bytes.
void sayiYaz(unsigned char *p, std::uint64_t deger)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<unsigned char>(deger >> (8 * i));
}

const EVP_CIPHER *ecb(int anahtarBoyu)
{
    // Any length but 16 and 24 selects AES-256, which reads 32 bytes of key, so callers must pass
    // only 16, 24 or 32.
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

struct AesZipCipher::Durum {
    Yon yon;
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

    // The handles start as null and these functions accept null, so this also cleans up when the
    // constructor raises halfway.
    ~Durum()
    {
        EVP_MAC_CTX_free(hmac);
        EVP_MAC_free(mac);
        EVP_CIPHER_CTX_free(aes);
    }
};

void AesZipCipher::opensslHatasi(Yon yon, const char *ne)
{
    char metin[256] = "";
    // Takes the oldest entry from this thread's OpenSSL error queue and removes it.
    ERR_error_string_n(ERR_get_error(), metin, sizeof metin);
    // OpenSSL's words are English: the detail after what failed and what to do.
    const QString kalip = yon == Yon::Sifrele
        ? QStringLiteral("Arşiv şifrelenemedi: şifreleme kitaplığı (OpenSSL) çalışmadı. Paketleri yeniden kurun (sudo apt "
                         "install --reinstall libssl3 zuzorazuvir). Teknik ayrıntı: %1: %2")
        : QStringLiteral("Arşivin şifresi çözülemedi: şifreleme kitaplığı (OpenSSL) çalışmadı. Paketleri yeniden kurun (sudo "
                         "apt install --reinstall libssl3 zuzorazuvir). Teknik ayrıntı: %1: %2");
    throw Hata(kalip.arg(QLatin1String(ne), QString::fromLatin1(metin)));
}

AesZipCipher::AesZipCipher(Yon yon, const QByteArray &parola, const unsigned char *tuz, int anahtarBoyu)
    : d_(std::make_unique<Durum>())
{
    d_->yon = yon;
    // Key for AES, key for the HMAC, then the password check.
    unsigned char anahtarlar[2 * EnBuyukAnahtar + DenetimBoyu];
    // With a 32-byte key this is 66 bytes: 0-31 for AES, 32-63 for the HMAC, 64-65 for the check.
    // A 16-byte key gives 34, with the check at 32.
    const int boy = 2 * anahtarBoyu + DenetimBoyu;
    if (PKCS5_PBKDF2_HMAC(parola.constData(), int(parola.size()), tuz, tuzBoyu(anahtarBoyu), Yineleme, EVP_sha1(), boy,
                          anahtarlar)
        != 1)
        opensslHatasi(yon, "PBKDF2");
    std::memcpy(d_->parolaDenetimi, anahtarlar + 2 * anahtarBoyu, DenetimBoyu);

    d_->aes = EVP_CIPHER_CTX_new();
    // Set to encrypt in both directions, since only counters pass through it. Padding is off so
    // that the output is exactly as long as the input.
    if (!d_->aes || EVP_EncryptInit_ex(d_->aes, ecb(anahtarBoyu), nullptr, anahtarlar, nullptr) != 1
        || EVP_CIPHER_CTX_set_padding(d_->aes, 0) != 1)
        opensslHatasi(yon, "AES");
    // An array and not a literal, because the parameter takes a pointer to non-const characters;
    // the length 0 below has OpenSSL measure the string.
    char sha1[] = "SHA1";
    const OSSL_PARAM parametreler[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, sha1, 0),
                                       OSSL_PARAM_construct_end()};
    d_->mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    d_->hmac = d_->mac ? EVP_MAC_CTX_new(d_->mac) : nullptr;
    if (!d_->hmac || EVP_MAC_init(d_->hmac, anahtarlar + anahtarBoyu, std::size_t(anahtarBoyu), parametreler) != 1)
        opensslHatasi(yon, "HMAC");
    // Both contexts have taken their keys by now, so the copy on the stack is wiped; a plain
    // memset could be optimised away.
    OPENSSL_cleanse(anahtarlar, sizeof anahtarlar);
    d_->sayaclar.resize(AkisBloklari * BlokBoyu);
    d_->akis.resize(AkisBloklari * BlokBoyu);
    // A position at the end means no keystream is left, so the first akisla call makes some.
    d_->akisKonum = d_->akis.size();
}

AesZipCipher::~AesZipCipher() = default;

const unsigned char *AesZipCipher::parolaDenetimi() const
{
    return d_->parolaDenetimi;
}

// The next blocks of keystream: the counter's next values, each encrypted on its own (AES in ECB
// over the counters is the format's counter mode, whose counter OpenSSL's CTR would count the other
// way round).
void AesZipCipher::anahtarAkisi()
{
    unsigned char *p = d_->sayaclar.data();
    for (std::size_t i = 0; i < AkisBloklari; ++i, p += BlokBoyu) {
        // Raised before use, so the first block gets 1. The upper half moves only when the lower
        // one wraps to 0.
        if (++d_->sayacAlt == 0)
            ++d_->sayacUst;
        // Lower half first makes the 16 bytes one little-endian number: block 1 is 01 followed by
        // fifteen zero bytes.
        sayiYaz(p, d_->sayacAlt);
        sayiYaz(p + 8, d_->sayacUst);
    }
    int n = 0;
    if (EVP_EncryptUpdate(d_->aes, d_->akis.data(), &n, d_->sayaclar.data(), int(d_->sayaclar.size())) != 1
        || std::size_t(n) != d_->akis.size())
        opensslHatasi(d_->yon, "AES");
    d_->akisKonum = 0;
}

void AesZipCipher::akisla(const char *girdi, char *cikti, std::size_t boy)
{
    std::size_t yapilan = 0;
    while (yapilan < boy) {
        if (d_->akisKonum == d_->akis.size())
            anahtarAkisi();
        // Takes no more than the buffer still holds. After a first call of 100 bytes, one of 70000
        // takes the remaining 65436, refills, and takes 4564 from the new buffer.
        const std::size_t n = std::min(boy - yapilan, d_->akis.size() - d_->akisKonum);
        const unsigned char *a = d_->akis.data() + d_->akisKonum;
        const char *g = girdi + yapilan;
        char *c = cikti + yapilan;
        std::size_t i = 0;
        // Eight bytes at a time for speed; memcpy because neither pointer need be aligned. Each
        // word is read before it is written, so input and output may be the same buffer.
        for (; i + 8 <= n; i += 8) {
            std::uint64_t x, y;
            std::memcpy(&x, g + i, 8);
            std::memcpy(&y, a + i, 8);
            x ^= y;
            std::memcpy(c + i, &x, 8);
        }
        // The last 0 to 7 bytes of this stretch.
        for (; i < n; ++i)
            c[i] = char(g[i] ^ char(a[i]));
        d_->akisKonum += n;
        yapilan += n;
    }
}

void AesZipCipher::dogrulamayaEkle(const char *sifreli, std::size_t boy)
{
    if (EVP_MAC_update(d_->hmac, reinterpret_cast<const unsigned char *>(sifreli), boy) != 1)
        opensslHatasi(d_->yon, "HMAC");
}

QByteArray AesZipCipher::dogrulamaKodu()
{
    unsigned char kod[EVP_MAX_MD_SIZE];
    std::size_t boy = 0;
    // HMAC-SHA1 gives 20 bytes, of which the format keeps the first 10. This finishes the HMAC, so
    // nothing may be added afterwards.
    if (EVP_MAC_final(d_->hmac, kod, &boy, sizeof kod) != 1 || boy < std::size_t(DogrulamaBoyu))
        opensslHatasi(d_->yon, "HMAC");
    return QByteArray(reinterpret_cast<const char *>(kod), DogrulamaBoyu);
}
