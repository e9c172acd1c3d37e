#pragma once
// The backup file being packed, read front to back in pieces.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <ctime>

class SourceFile {
public:
    // Raises Hata naming the file when it cannot be opened.
    explicit SourceFile(const QString &yol);
    ~SourceFile();
    SourceFile(const SourceFile &) = delete;
    SourceFile &operator=(const SourceFile &) = delete;

    std::uint64_t boy() const { return boy_; }
    std::time_t degisimZamani() const { return degisim_; }

    // Fills `hedef` up to `azami` bytes; returns fewer only at the end of the file. Raises Hata
    // naming the file on a read error.
    std::size_t oku(char *hedef, std::size_t azami);

private:
    QString yol_;
    int fd_ = -1;
    std::uint64_t boy_ = 0;
    std::time_t degisim_ = 0;
};
