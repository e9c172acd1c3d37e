#pragma once
// Deflate on every core: the input is cut into blocks, each block is compressed by a worker thread
// with the 32 KiB before it as preset dictionary, and the pieces are written in order. Every block
// but the last ends on a byte boundary (sync flush), so the pieces join into one raw deflate stream
// that any inflater reads, and compress almost as well as a single stream would.
// The caller sees a blocking call; the threads live only inside it. Memory stays bounded whatever
// the input's length: only a fixed number of blocks is in flight.
#include <cstddef>
#include <cstdint>
#include <functional>

class ParallelDeflate {
public:
    // Small blocks spread the work evenly and let each block's codes fit its own content (backups
    // mix text, binary and empty pages); the dictionary keeps the cost of the cuts low.
    static constexpr std::size_t BlokBoyu = 128 * 1024;
    static constexpr std::size_t SozlukBoyu = 32 * 1024;

    // Fills `hedef` with up to `azami` bytes and returns how many it wrote; fewer than `azami` only
    // at the end of the input. Reports failure by throwing.
    using Okuyucu = std::function<std::size_t(char *hedef, std::size_t azami)>;
    // Takes the next piece of the compressed stream. Reports failure by throwing.
    using Yazici = std::function<void(const char *veri, std::size_t boy)>;

    struct Sonuc {
        std::uint32_t crc = 0;          // CRC-32 of the input
        std::uint64_t girdiBoyu = 0;    // bytes read
        std::uint64_t ciktiBoyu = 0;    // bytes of compressed stream written
    };

    // isciSayisi 0: one worker per core this process may run on. blokBoyu is at least SozlukBoyu.
    explicit ParallelDeflate(int seviye = 6, int isciSayisi = 0, std::size_t blokBoyu = BlokBoyu);

    // Reads the whole input, writes its raw deflate stream. `oku` and `yaz` run on the calling
    // thread. An exception thrown by either or by a worker stops every worker and is passed on once
    // all have ended.
    Sonuc sikistir(const Okuyucu &oku, const Yazici &yaz) const;

private:
    int seviye_;
    int isciSayisi_;
    std::size_t blokBoyu_;
};
