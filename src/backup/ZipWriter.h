#pragma once
// A zip archive with one deflated entry whose compressed bytes come ready-made (minizip's raw
// mode), written to an already open file descriptor. The descriptor stays the caller's.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>

struct ZipCikisi;

class ZipWriter {
public:
    // `arsiv` only names the archive in error messages.
    ZipWriter(int fd, const QString &arsiv);
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    // Starts the entry: `ad` in UTF-8 (the entry is flagged so), `dosZamani` in the format's
    // date/time fields, `seviye` the deflate level the data was compressed with (noted in the
    // header), `zip64` when its sizes may reach 4 GiB, `aes` when the data written is a WinZip AES
    // entry (salt, encrypted deflate stream, authentication code) rather than plain deflate.
    void girdiAc(const QByteArray &ad, std::uint32_t dosZamani, int seviye, bool zip64, bool aes = false);
    void yaz(const char *veri, std::size_t boy);
    void girdiKapat(std::uint32_t crc, std::uint64_t acikBoy);
    // Writes the central directory and the end records.
    void kapat();

    // `zaman` as local time in the format's 16-bit date and time (two-second steps), held to the
    // years the format can express.
    static std::uint32_t dosZamani(std::time_t zaman);

private:
    [[noreturn]] void hata(int zipSonucu) const;
    void zip64YerelBasligiDuzelt();
    void aesBasliklariniDuzelt(std::uint64_t merkez);
    void alanYaz(std::uint64_t konum, std::uint64_t deger, int boy);

    QString arsiv_;
    std::unique_ptr<ZipCikisi> cikis_;
    void *zip_ = nullptr;
    QByteArray ad_;
    bool zip64_ = false;
    bool aes_ = false;
    int yerelEkBoyu_ = 0;
    std::uint16_t bayraklar_ = 0; // general purpose flags of the entry's headers
    std::uint64_t acikBoy_ = 0;
    std::uint64_t sikismisBoy_ = 0;
};
