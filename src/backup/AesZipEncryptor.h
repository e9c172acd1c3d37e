#pragma once
// The WinZip AES format (AE-2, 256-bit) over an entry's deflated bytes: a random salt and a
// password check first, the bytes encrypted with AES in the format's counter mode as they come, and
// an authentication code (HMAC-SHA1 of the encrypted bytes) last. 7-Zip, WinZip and libarchive
// read it.
#include "backup/AesZipCipher.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

class AesZipEncryptor {
public:
    static constexpr std::uint16_t Yontem = AesZipCipher::Yontem; // compression method of an AES entry
    static constexpr std::uint16_t GerekenSurum = 51;  // version needed to extract: 5.1, AES
    static constexpr int AnahtarBoyu = 32;             // AES-256
    static constexpr int TuzBoyu = AesZipCipher::tuzBoyu(AnahtarBoyu);
    static constexpr int DogrulamaBoyu = AesZipCipher::DogrulamaBoyu;
    static constexpr int EkBoy = TuzBoyu + AesZipCipher::DenetimBoyu + DogrulamaBoyu; // bytes added to the compressed data

    // `parola` in UTF-8, as 7-Zip and libarchive take it. Raises Hata when OpenSSL fails.
    explicit AesZipEncryptor(const QByteArray &parola);
    AesZipEncryptor(const AesZipEncryptor &) = delete;
    AesZipEncryptor &operator=(const AesZipEncryptor &) = delete;

    // The salt and the 2-byte password check: what precedes the encrypted data.
    QByteArray baslik() const;
    // The next `boy` bytes of the entry's data, encrypted; the result stays valid until the next call.
    const char *sifrele(const char *veri, std::size_t boy);
    // The authentication code over everything encrypted; once, after the last data.
    QByteArray dogrulamaKodu() { return sifre_.dogrulamaKodu(); }

    // The entry's extra field 0x9901: AE-2, vendor "AE", 256-bit, the real method (deflate).
    static QByteArray ekAlan(std::uint16_t gercekYontem);

private:
    QByteArray tuz_; // first: the keys are derived from it
    AesZipCipher sifre_;
    std::vector<char> cikti_;
};
