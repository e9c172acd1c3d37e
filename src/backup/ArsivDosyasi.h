#pragma once
// An archive opened for reading at any place, its damage worded once for every reader.
#include <QString>

#include <cstddef>
#include <cstdint>

class ArsivDosyasi {
public:
    // Raises Hata when the file is missing, cannot be opened or is not a regular file (a pipe put
    // under the archive's name is refused without blocking on it).
    explicit ArsivDosyasi(const QString &yol);
    ~ArsivDosyasi();
    ArsivDosyasi(const ArsivDosyasi &) = delete;
    ArsivDosyasi &operator=(const ArsivDosyasi &) = delete;

    const QString &yol() const { return yol_; }
    std::uint64_t boy() const { return boy_; }

    // Exactly `boy` bytes from `konum`; the file ending sooner is damage.
    void oku(void *hedef, std::size_t boy, std::uint64_t konum) const;

    // "Arşiv bozuk" for this archive, with `neden` in brackets.
    [[noreturn]] void bozuk(const QString &neden) const;

private:
    QString yol_;
    int fd_ = -1;
    std::uint64_t boy_ = 0;
};
