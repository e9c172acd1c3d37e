#pragma once
// What writing and reading a WinZip AES entry share: the keys derived from the password and the
// entry's salt (PBKDF2-HMAC-SHA1, 1000 rounds: the AES key, the HMAC key, the 2-byte password
// check), the keystream of the format's counter mode, and the authentication code (HMAC-SHA1 of the
// encrypted bytes, its first 10 bytes). Counter mode only ever encrypts the counters, so one
// keystream serves both ways. Every primitive is OpenSSL's.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <memory>

class AesZipCipher {
public:
    static constexpr std::uint16_t Yontem = 99; // compression method of an AES entry
    static constexpr int DenetimBoyu = 2;       // the password check after the salt
    static constexpr int DogrulamaBoyu = 10;    // authentication code's length
    // The salt's length for a key length in bytes (16, 24 or 32): half of it.
    static constexpr int tuzBoyu(int anahtarBoyu) { return anahtarBoyu / 2; }

    // Which way the bytes go, for the words of an error.
    enum class Yon { Sifrele, Coz };
    // Raises Hata with OpenSSL's last error, `ne` naming the step that failed.
    [[noreturn]] static void opensslHatasi(Yon yon, const char *ne);

    // Derives the keys from `parola` (UTF-8, as the writers take it) and the salt (`tuz`,
    // tuzBoyu(anahtarBoyu) bytes). Raises Hata when OpenSSL fails.
    AesZipCipher(Yon yon, const QByteArray &parola, const unsigned char *tuz, int anahtarBoyu);
    ~AesZipCipher();
    AesZipCipher(const AesZipCipher &) = delete;
    AesZipCipher &operator=(const AesZipCipher &) = delete;

    // The password check derived with the keys: DenetimBoyu bytes.
    const unsigned char *parolaDenetimi() const;
    // The next `boy` bytes of keystream laid over `girdi` into `cikti`, which may be `girdi` itself.
    void akisla(const char *girdi, char *cikti, std::size_t boy);
    // Encrypted bytes for the authentication code, in the order they stand in the entry.
    void dogrulamayaEkle(const char *sifreli, std::size_t boy);
    // The code over everything added, DogrulamaBoyu bytes; once, after the last data.
    QByteArray dogrulamaKodu();

private:
    struct Durum;
    void anahtarAkisi();

    std::unique_ptr<Durum> d_;
};
