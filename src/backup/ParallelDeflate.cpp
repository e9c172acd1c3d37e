#include "backup/ParallelDeflate.h"

#include "platform/Hata.h"

#include <zlib.h>

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// Buffers of blocks in flight stay under this, so the writer's memory does not grow with the core
// count beyond a fixed ceiling.
constexpr std::size_t YuvaBellegi = 32 * 1024 * 1024;
constexpr int EnCokIsci = 16;

int kullanilabilirCekirdek()
{
    cpu_set_t kume;
    CPU_ZERO(&kume);
    if (sched_getaffinity(0, sizeof kume, &kume) == 0 && CPU_COUNT(&kume) > 0)
        return CPU_COUNT(&kume);
    return std::max(1u, std::thread::hardware_concurrency());
}

// One block of input on its way through: read, compressed by a worker, written.
struct Blok {
    enum class Durum { Bos, Bekliyor, Bitti };

    std::vector<unsigned char> girdi;
    std::size_t girdiBoyu = 0;
    std::vector<unsigned char> sozluk;
    std::size_t sozlukBoyu = 0;
    std::vector<unsigned char> cikti;
    std::size_t ciktiBoyu = 0;
    std::uint32_t crc = 0;
    bool son = false;
    Durum durum = Durum::Bos;
};

// A worker's own deflate state, reused for every block it takes.
class Deflater {
public:
    explicit Deflater(int seviye)
    {
        if (deflateInit2(&akis_, seviye, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw Hata(QStringLiteral("Sıkıştırıcı başlatılamadı (bellek yetersiz). Başka programları kapatıp yeniden "
                                      "deneyin."));
    }
    ~Deflater() { deflateEnd(&akis_); }
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;

    void sikistir(Blok &b)
    {
        deflateReset(&akis_);
        if (b.sozlukBoyu > 0)
            deflateSetDictionary(&akis_, b.sozluk.data(), uInt(b.sozlukBoyu));
        b.crc = std::uint32_t(crc32(0, b.girdi.data(), uInt(b.girdiBoyu)));

        // deflateBound covers a finished stream; a sync flush adds a few bytes more.
        const std::size_t sinir = deflateBound(&akis_, uLong(b.girdiBoyu)) + 64;
        if (b.cikti.size() < sinir)
            b.cikti.resize(sinir);
        akis_.next_in = b.girdi.data();
        akis_.avail_in = uInt(b.girdiBoyu);
        akis_.next_out = b.cikti.data();
        akis_.avail_out = uInt(b.cikti.size());
        calistir(b, b.son ? Z_FINISH : Z_SYNC_FLUSH);
        b.ciktiBoyu = akis_.total_out;
    }

private:
    void calistir(Blok &b, int bosalt)
    {
        for (;;) {
            const int sonuc = deflate(&akis_, bosalt);
            if (sonuc == Z_STREAM_END)
                return;
            if (sonuc != Z_OK && sonuc != Z_BUF_ERROR)
                throw Hata(QStringLiteral("Sıkıştırma kitaplığı (zlib) %1 hatasını verdi; yarım arşiv kullanılmadı. "
                                          "Yeniden deneyin.")
                               .arg(sonuc));
            if (akis_.avail_out > 0) {
                if (bosalt == Z_SYNC_FLUSH)
                    return;
                throw Hata(QStringLiteral("Sıkıştırma kitaplığı (zlib) %1 hatasını verdi; yarım arşiv kullanılmadı. "
                                          "Yeniden deneyin.")
                               .arg(sonuc));
            }
            buyut(b);
        }
    }

    void buyut(Blok &b)
    {
        const std::size_t dolu = akis_.total_out;
        b.cikti.resize(b.cikti.size() * 2);
        akis_.next_out = b.cikti.data() + dolu;
        akis_.avail_out = uInt(b.cikti.size() - dolu);
    }

    z_stream akis_{};
};

// The pipeline of one call: the calling thread reads and writes in order, the workers compress.
class Hat {
public:
    Hat(int seviye, int isciSayisi, std::size_t blokBoyu, std::size_t yuvaSayisi)
        : seviye_(seviye), blokBoyu_(blokBoyu), yuva_(yuvaSayisi)
    {
        for (Blok &b : yuva_)
            b.girdi.resize(blokBoyu);
        try {
            for (int i = 0; i < isciSayisi; ++i)
                isciler_.emplace_back([this] { isciDongusu(); });
        } catch (...) {
            durdur();
            throw;
        }
    }
    ~Hat() { durdur(); }
    Hat(const Hat &) = delete;
    Hat &operator=(const Hat &) = delete;

    ParallelDeflate::Sonuc calistir(const ParallelDeflate::Okuyucu &oku, const ParallelDeflate::Yazici &yaz)
    {
        ParallelDeflate::Sonuc sonuc;
        sonuc.crc = std::uint32_t(crc32(0, nullptr, 0));
        std::size_t okunan = 0, yazilan = 0; // block sequence numbers
        bool girdiBitti = false;
        for (;;) {
            // Whatever is ready goes out first: it frees slots, and the output keeps flowing while
            // a slow source holds up the next read.
            while (yazilan < okunan && hazir(yuva_[yazilan % yuva_.size()]))
                if (yazBlok(yuva_[yazilan++ % yuva_.size()], yaz, sonuc))
                    return sonuc;
            if (!girdiBitti && okunan - yazilan < yuva_.size()) {
                Blok &b = yuva_[okunan % yuva_.size()];
                doldur(b, okunan > 0 ? &yuva_[(okunan - 1) % yuva_.size()] : nullptr, oku);
                girdiBitti = b.son;
                gonder(b);
                ++okunan;
                continue;
            }
            if (yazBlok(bekle(yuva_[yazilan++ % yuva_.size()]), yaz, sonuc))
                return sonuc;
        }
    }

private:
    void doldur(Blok &b, const Blok *onceki, const ParallelDeflate::Okuyucu &oku)
    {
        // The previous block's input is still intact: its slot is reused only after this one.
        b.sozlukBoyu = onceki ? std::min(ParallelDeflate::SozlukBoyu, onceki->girdiBoyu) : 0;
        if (b.sozlukBoyu > 0) {
            b.sozluk.resize(ParallelDeflate::SozlukBoyu);
            std::copy_n(onceki->girdi.data() + onceki->girdiBoyu - b.sozlukBoyu, b.sozlukBoyu, b.sozluk.data());
        }
        b.girdiBoyu = oku(reinterpret_cast<char *>(b.girdi.data()), blokBoyu_);
        b.son = b.girdiBoyu < blokBoyu_;
    }

    // Writes a compressed block and counts it in; true for the last one.
    static bool yazBlok(const Blok &b, const ParallelDeflate::Yazici &yaz, ParallelDeflate::Sonuc &sonuc)
    {
        yaz(reinterpret_cast<const char *>(b.cikti.data()), b.ciktiBoyu);
        sonuc.crc = std::uint32_t(crc32_combine(sonuc.crc, b.crc, z_off_t(b.girdiBoyu)));
        sonuc.girdiBoyu += b.girdiBoyu;
        sonuc.ciktiBoyu += b.ciktiBoyu;
        return b.son;
    }

    void gonder(Blok &b)
    {
        {
            std::lock_guard kilit(mutex_);
            b.durum = Blok::Durum::Bekliyor;
            kuyruk_.push_back(&b);
        }
        isVar_.notify_one();
    }

    bool hazir(const Blok &b)
    {
        std::lock_guard kilit(mutex_);
        if (hata_)
            std::rethrow_exception(hata_);
        return b.durum == Blok::Durum::Bitti;
    }

    Blok &bekle(Blok &b)
    {
        std::unique_lock kilit(mutex_);
        bitti_.wait(kilit, [&] { return hata_ || b.durum == Blok::Durum::Bitti; });
        if (hata_)
            std::rethrow_exception(hata_);
        return b;
    }

    void isciDongusu()
    {
        try {
            Deflater deflater(seviye_);
            for (;;) {
                Blok *b = nullptr;
                {
                    std::unique_lock kilit(mutex_);
                    isVar_.wait(kilit, [&] { return dur_ || !kuyruk_.empty(); });
                    if (dur_)
                        return;
                    b = kuyruk_.front();
                    kuyruk_.pop_front();
                }
                deflater.sikistir(*b);
                {
                    std::lock_guard kilit(mutex_);
                    b->durum = Blok::Durum::Bitti;
                }
                bitti_.notify_one();
            }
        } catch (...) {
            {
                std::lock_guard kilit(mutex_);
                if (!hata_)
                    hata_ = std::current_exception();
                dur_ = true;
            }
            isVar_.notify_all();
            bitti_.notify_all();
        }
    }

    void durdur()
    {
        {
            std::lock_guard kilit(mutex_);
            dur_ = true;
        }
        isVar_.notify_all();
        for (std::thread &t : isciler_)
            t.join();
        isciler_.clear();
    }

    const int seviye_;
    const std::size_t blokBoyu_;
    std::vector<Blok> yuva_;
    std::mutex mutex_;
    std::condition_variable isVar_;
    std::condition_variable bitti_;
    std::deque<Blok *> kuyruk_;
    bool dur_ = false;
    std::exception_ptr hata_;
    std::vector<std::thread> isciler_; // last: joined before the blocks they use go away
};
} // namespace

ParallelDeflate::ParallelDeflate(int seviye, int isciSayisi, std::size_t blokBoyu)
    : seviye_(seviye),
      isciSayisi_(std::clamp(isciSayisi > 0 ? isciSayisi : kullanilabilirCekirdek(), 1, EnCokIsci)),
      blokBoyu_(std::max(blokBoyu, SozlukBoyu))
{
}

ParallelDeflate::Sonuc ParallelDeflate::sikistir(const Okuyucu &oku, const Yazici &yaz) const
{
    // Blocks are written in order, so a slot stays taken until every block before it is done. Some
    // eight blocks per worker keep the others busy while a worker that the system has put aside
    // holds the oldest one.
    const std::size_t sigan = std::max<std::size_t>(2, YuvaBellegi / (2 * blokBoyu_ + SozlukBoyu));
    const std::size_t yuva = std::clamp<std::size_t>(8 * std::size_t(isciSayisi_) + 8, 2, sigan);
    Hat hat(seviye_, isciSayisi_, blokBoyu_, yuva);
    return hat.calistir(oku, yaz);
}
