#pragma once
// The reverse of AesZipEncryptor, for every WinZip AES entry (AE-1 or AE-2, 128-, 192- or 256-bit
// keys): the password checked against the 2-byte check before any data, the data decrypted in the
// format's counter mode as it comes, and the authentication code (HMAC-SHA1 of the encrypted bytes)
// compared at the end.
#include "backup/AesZipCipher.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

class AesZipDecryptor {
public:
    static constexpr std::uint16_t Yontem = AesZipCipher::Yontem; // compression method of an AES entry
    static constexpr int DenetimBoyu = AesZipCipher::DenetimBoyu;  // the password check after the salt
    static constexpr int DogrulamaBoyu = AesZipCipher::DogrulamaBoyu;

    // The key length in bytes for the strength byte of the extra field 0x9901 (1, 2, 3); 0 for any
    // other value.
    static int anahtarBoyu(int guc);
    // The salt's length for a key length: half of it.
    static constexpr int tuzBoyu(int anahtarBoyu) { return AesZipCipher::tuzBoyu(anahtarBoyu); }

    // Derives the keys from `parola` (UTF-8, as the writers take it) and the entry's salt (`tuz`,
    // tuzBoyu(anahtarBoyu) bytes). Raises Hata when OpenSSL fails.
    AesZipDecryptor(const QByteArray &parola, const unsigned char *tuz, int anahtarBoyu)
        : sifre_(AesZipCipher::Yon::Coz, parola, tuz, anahtarBoyu)
    {
    }

    // Whether the 2 bytes after the salt match the password. One wrong password in 65536 passes;
    // the authentication code catches it.
    bool parolaDogru(const unsigned char *denetim) const;
    // Decrypts the next `boy` bytes of the entry's data in place, after adding them (encrypted) to
    // the authentication code.
    void coz(char *veri, std::size_t boy);
    // Whether the code after the data matches everything passed to coz; once, after the last data.
    bool dogrulamaKoduTutar(const unsigned char *kod);

private:
    AesZipCipher sifre_;
};
