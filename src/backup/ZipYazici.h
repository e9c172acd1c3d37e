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

class ZipYazici {
public:
    // `arsiv` only names the archive in error messages.
    ZipYazici(int fd, const QString &arsiv);
    ~ZipYazici();
    ZipYazici(const ZipYazici &) = delete;
    ZipYazici &operator=(const ZipYazici &) = delete;

    // Starts the entry: `ad` in UTF-8 (the entry is flagged so), `dosZamani` in the format's
    // date/time fields, `seviye` the deflate level the data was compressed with (noted in the
    // header), `zip64` when its sizes may reach 4 GiB.
    void girdiAc(const QByteArray &ad, std::uint32_t dosZamani, int seviye, bool zip64);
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

    QString arsiv_;
    std::unique_ptr<ZipCikisi> cikis_;
    void *zip_ = nullptr;
    QByteArray ad_;
    bool zip64_ = false;
    std::uint64_t acikBoy_ = 0;
    std::uint64_t sikismisBoy_ = 0;
};
