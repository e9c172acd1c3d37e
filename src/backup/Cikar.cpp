#include "backup/Cikar.h"

#include "backup/AesZipDecryptor.h"
#include "backup/ArsivDosyasi.h"
#include "backup/TempFile.h"
#include "backup/ZipReader.h"
#include "platform/Ilerleme.h"
#include "platform/SistemHatasi.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
constexpr std::size_t GirdiParcasi = 1024 * 1024;     // archive bytes read at a time
constexpr std::size_t CiktiParcasi = 4 * 1024 * 1024; // extracted bytes handed to the writer at a time
constexpr std::size_t CiktiYuvasi = 4;                // pieces between the two threads
// The file is flushed to disk before it takes its name; starting the disk writes as the data comes
// leaves little for that flush to wait for.
constexpr std::uint64_t DiskeYazmaAdimi = 8 * 1024 * 1024;
// SQL Server's account reads the file through the group it shares with this user.
constexpr mode_t DosyaKipi = 0640;
// Deflate cannot expand more than this: a longer size is a damaged header, found before any writing.
constexpr std::uint64_t EnBuyukAcilma = 1032;

constexpr std::uint32_t YerelImza = 0x04034b50;
constexpr std::size_t YerelBaslik = 30;
constexpr std::size_t MerkezBasligi = 46;

// Damage found in the entry's data; for an encrypted entry the authentication code has the last word.
struct VeriBozuk {
    QString neden;
};

// The format's numbers are little-endian.
std::uint64_t sayi(const unsigned char *p, int boy)
{
    std::uint64_t deger = 0;
    for (int i = boy - 1; i >= 0; --i)
        deger = (deger << 8) | p[i];
    return deger;
}

// The one entry, as the central directory and its local header describe it.
struct Girdi {
    std::uint16_t yontem = 0; // of the data under the encryption: 0 stored, 8 deflated
    std::uint32_t crc = 0;
    bool crcVar = true; // AE-2 leaves the CRC out
    std::uint64_t acikBoy = 0;
    std::uint64_t sikismisBoy = 0; // every byte of the entry's data, an encrypted one's salt and code too
    std::uint64_t konum = 0;       // where that data starts
    int anahtarBoyu = 0;           // AES key length in bytes; 0 when not encrypted
};

[[noreturn]] void acilamaz(const QString &arsiv, const QString &ne)
{
    throw Hata(
        QStringLiteral("Arşivdeki dosya bu programın açamadığı bir yöntemle %2: %1. Arşivi bir zip aracıyla açın.")
            .arg(arsiv, ne));
}

Girdi girdiyiBul(const ArsivDosyasi &a)
{
    const QString &arsiv = a.yol();
    const MerkezKaydi merkez = tekMerkezKaydi(a);
    const std::uint64_t merkezKonumu = merkez.dizinKonumu;
    const unsigned char *m = merkez.bayt.data();
    const std::size_t adBoyu = sayi(m + 28, 2), ekBoyu = sayi(m + 30, 2);
    const std::uint16_t bayrak = std::uint16_t(sayi(m + 8, 2));
    const std::uint16_t merkezYontemi = std::uint16_t(sayi(m + 10, 2));
    Girdi g;
    g.yontem = merkezYontemi;
    g.crc = std::uint32_t(sayi(m + 16, 4));
    g.sikismisBoy = sayi(m + 20, 4);
    g.acikBoy = sayi(m + 24, 4);
    std::uint64_t yerelKonum = sayi(m + 42, 4);
    if (adBoyu > 0 && m[MerkezBasligi + adBoyu - 1] == '/')
        throw Hata(
            QStringLiteral("Arşivde dosya yok, yalnız bir klasör var: %1. Arşivin başka bir kopyasını (yerel ya da "
                           "bulut) deneyin.")
                .arg(arsiv));

    const unsigned char *ek = m + MerkezBasligi + adBoyu;
    const unsigned char *aesAlani = nullptr;
    for (std::size_t i = 0; i + 4 <= ekBoyu;) {
        const std::size_t boy = sayi(ek + i + 2, 2);
        const unsigned char *v = ek + i + 4;
        if (i + 4 + boy > ekBoyu)
            break; // padding some writers leave after the fields
        const std::uint64_t kimlik = sayi(ek + i, 2);
        if (kimlik == 0x0001) {
            // Zip64: the wide values of just the fields left at 0xFFFFFFFF, in this order.
            std::size_t j = 0;
            for (std::uint64_t *alan : {&g.acikBoy, &g.sikismisBoy, &yerelKonum}) {
                if (*alan != 0xFFFFFFFFu)
                    continue;
                if (j + 8 > boy)
                    a.bozuk(QStringLiteral("Zip64 alanı eksik"));
                *alan = sayi(v + j, 8);
                j += 8;
            }
        } else if (kimlik == 0x9901 && boy >= 7) {
            aesAlani = v;
        }
        i += 4 + boy;
    }

    if (bayrak & (0x40 | 0x2000)) // strong encryption, encrypted central directory
        acilamaz(arsiv, QStringLiteral("şifrelenmiş"));
    if (g.yontem == AesZipDecryptor::Yontem) {
        const int surum = aesAlani ? int(sayi(aesAlani, 2)) : 0;
        g.anahtarBoyu = aesAlani ? AesZipDecryptor::anahtarBoyu(aesAlani[4]) : 0;
        if ((surum != 1 && surum != 2) || aesAlani[2] != 'A' || aesAlani[3] != 'E' || g.anahtarBoyu == 0)
            a.bozuk(QStringLiteral("AES alanı okunamıyor"));
        g.crcVar = surum == 1;
        g.yontem = std::uint16_t(sayi(aesAlani + 5, 2));
    } else if (bayrak & 1) {
        acilamaz(arsiv, QStringLiteral("şifrelenmiş (ZipCrypto)"));
    }
    if (g.yontem != 0 && g.yontem != Z_DEFLATED)
        acilamaz(arsiv, QStringLiteral("sıkıştırılmış (yöntem %1)").arg(g.yontem));

    unsigned char y[YerelBaslik];
    if (yerelKonum > merkezKonumu || merkezKonumu - yerelKonum < sizeof y)
        a.bozuk(QStringLiteral("dosyanın başlığı yerinde değil"));
    a.oku(y, sizeof y, yerelKonum);
    if (sayi(y, 4) != YerelImza || sayi(y + 8, 2) != merkezYontemi)
        a.bozuk(QStringLiteral("dosyanın başlığı yerinde değil"));
    g.konum = yerelKonum + YerelBaslik + sayi(y + 26, 2) + sayi(y + 28, 2);
    if (g.konum > merkezKonumu || merkezKonumu - g.konum < g.sikismisBoy)
        a.bozuk(QStringLiteral("sıkıştırılmış veri eksik"));
    std::uint64_t veriBoyu = g.sikismisBoy;
    if (g.anahtarBoyu) {
        const std::uint64_t ekler = std::uint64_t(AesZipDecryptor::tuzBoyu(g.anahtarBoyu) + AesZipDecryptor::DenetimBoyu
                                                  + AesZipDecryptor::DogrulamaBoyu);
        if (veriBoyu < ekler)
            a.bozuk(QStringLiteral("sıkıştırılmış veri eksik"));
        veriBoyu -= ekler;
    }
    if (g.yontem == 0 ? veriBoyu != g.acikBoy : g.acikBoy / EnBuyukAcilma > veriBoyu)
        a.bozuk(QStringLiteral("boyut tutmuyor"));
    return g;
}

// The entry's data front to back, decrypted when encrypted, the progress told as it is read.
class VeriOkuyucu {
public:
    VeriOkuyucu(const ArsivDosyasi &a, const Girdi &g, std::uint64_t konum, std::uint64_t boy, AesZipDecryptor *aes,
                Ilerleme *ilerleme)
        : a_(a)
        , baslangic_(g.konum)
        , toplam_(g.sikismisBoy)
        , konum_(konum)
        , son_(konum + boy)
        , aes_(aes)
        , ilerleme_(ilerleme)
    {
    }

    std::uint64_t konum() const { return konum_; }
    bool bitti() const { return konum_ == son_; }

    // Up to `azami` bytes; 0 at the end.
    std::size_t oku(char *hedef, std::size_t azami)
    {
        const std::size_t n = std::size_t(std::min<std::uint64_t>(azami, son_ - konum_));
        if (n == 0)
            return 0;
        a_.oku(hedef, n, konum_);
        if (aes_)
            aes_->coz(hedef, n);
        konum_ += n;
        if (ilerleme_)
            ilerleme_->bayt(qint64(konum_ - baslangic_), qint64(toplam_));
        return n;
    }

    // The rest, for the authentication code alone, after the data was found damaged.
    void sonunaKadarOku()
    {
        std::vector<char> tampon(GirdiParcasi);
        while (oku(tampon.data(), tampon.size()) > 0) {
        }
    }

private:
    const ArsivDosyasi &a_;
    const std::uint64_t baslangic_;
    const std::uint64_t toplam_;
    std::uint64_t konum_;
    const std::uint64_t son_;
    AesZipDecryptor *aes_;
    Ilerleme *ilerleme_;
};

// Writes the extracted pieces in order, with their CRC, on a thread of its own while the calling
// thread reads and inflates the next ones: copying into the page cache costs about half of what
// inflating does, so the two together take little longer than inflating alone.
class Yazici {
public:
    Yazici(int fd, const QString &hedef, bool crcHesapla)
        : fd_(fd), hedef_(hedef), crcHesapla_(crcHesapla), boylar_(CiktiYuvasi)
    {
        // Left unfilled: a small file's extraction touches only the memory it uses.
        for (std::size_t i = 0; i < CiktiYuvasi; ++i)
            parcalar_.push_back(std::make_unique_for_overwrite<char[]>(CiktiParcasi));
        is_ = std::thread([this] { calis(); });
    }
    ~Yazici() { durdur(); }
    Yazici(const Yazici &) = delete;
    Yazici &operator=(const Yazici &) = delete;

    // The next piece to fill (CiktiParcasi bytes); waits while every piece is still being written.
    // Raises the writer's error.
    char *bosParca()
    {
        std::unique_lock kilit(mutex_);
        bosVar_.wait(kilit, [&] { return hata_ || gonderilen_ - yazilan_ < CiktiYuvasi; });
        if (hata_)
            std::rethrow_exception(hata_);
        return parcalar_[gonderilen_ % CiktiYuvasi].get();
    }

    // The piece from bosParca holds `boy` bytes: to be written.
    void gonder(std::size_t boy)
    {
        {
            std::lock_guard kilit(mutex_);
            boylar_[gonderilen_ % CiktiYuvasi] = boy;
            ++gonderilen_;
        }
        doluVar_.notify_one();
    }

    // Waits until every piece is written; raises the writer's error.
    void bitir()
    {
        {
            std::lock_guard kilit(mutex_);
            son_ = true;
        }
        doluVar_.notify_one();
        is_.join();
        if (hata_)
            std::rethrow_exception(hata_);
    }

    // After bitir.
    std::uint32_t crc() const { return crc_; }
    std::uint64_t yazilanBayt() const { return bayt_; }

private:
    void calis()
    {
        try {
            for (;;) {
                std::size_t sira = 0, boy = 0;
                {
                    std::unique_lock kilit(mutex_);
                    doluVar_.wait(kilit, [&] { return dur_ || son_ || yazilan_ < gonderilen_; });
                    if (dur_ || yazilan_ == gonderilen_)
                        return;
                    sira = yazilan_ % CiktiYuvasi;
                    boy = boylar_[sira];
                }
                const char *veri = parcalar_[sira].get();
                if (crcHesapla_)
                    crc_ = std::uint32_t(crc32(crc_, reinterpret_cast<const Bytef *>(veri), uInt(boy)));
                yaz(veri, boy);
                {
                    std::lock_guard kilit(mutex_);
                    ++yazilan_;
                }
                bosVar_.notify_one();
            }
        } catch (...) {
            {
                std::lock_guard kilit(mutex_);
                hata_ = std::current_exception();
            }
            bosVar_.notify_one();
        }
    }

    void yaz(const char *veri, std::size_t boy)
    {
        while (boy > 0) {
            const ssize_t n = ::write(fd_, veri, boy);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                const int kod = n < 0 ? errno : ENOSPC;
                SistemHatasi::ver(QStringLiteral("Yedek dosyası yazılamadı: %1 (%2). Diskte yer olduğunu denetleyip "
                                                 "yeniden deneyin.")
                                      .arg(hedef_, SistemHatasi::neden(kod)),
                                  kod);
            }
            veri += n;
            boy -= std::size_t(n);
            bayt_ += std::uint64_t(n);
        }
        if (bayt_ >= diskeGiden_ + DiskeYazmaAdimi) {
            ::sync_file_range(fd_, off_t(diskeGiden_), off_t(bayt_ - diskeGiden_), SYNC_FILE_RANGE_WRITE);
            diskeGiden_ = bayt_;
        }
    }

    void durdur()
    {
        if (!is_.joinable())
            return;
        {
            std::lock_guard kilit(mutex_);
            dur_ = true;
        }
        doluVar_.notify_one();
        is_.join();
    }

    const int fd_;
    const QString hedef_;
    const bool crcHesapla_;
    std::vector<std::unique_ptr<char[]>> parcalar_;
    std::vector<std::size_t> boylar_;
    std::size_t gonderilen_ = 0; // pieces handed over
    std::size_t yazilan_ = 0;    // pieces written
    bool son_ = false;
    bool dur_ = false;
    std::exception_ptr hata_;
    std::mutex mutex_;
    std::condition_variable doluVar_;
    std::condition_variable bosVar_;
    // The writer's own until bitir returns.
    std::uint32_t crc_ = 0;
    std::uint64_t bayt_ = 0;
    std::uint64_t diskeGiden_ = 0;
    std::thread is_; // last: started once everything it uses is ready
};

void inflateEt(VeriOkuyucu &okuyucu, Yazici &yazici, std::uint64_t acikBoy)
{
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        throw std::bad_alloc();
    const auto bitince = qScopeGuard([&z] { inflateEnd(&z); });
    const auto girdi = std::make_unique_for_overwrite<char[]>(GirdiParcasi);
    std::uint64_t cikan = 0;
    const auto parcaAl = [&] {
        z.next_out = reinterpret_cast<Bytef *>(yazici.bosParca());
        z.avail_out = uInt(CiktiParcasi);
    };
    const auto parcaGonder = [&] {
        const std::size_t boy = CiktiParcasi - z.avail_out;
        cikan += boy;
        // A size beyond the one recorded is damage, stopped before it fills the disk.
        if (cikan > acikBoy)
            throw VeriBozuk{QStringLiteral("boyut tutmuyor")};
        yazici.gonder(boy);
    };
    parcaAl();
    for (;;) {
        if (z.avail_in == 0) {
            z.next_in = reinterpret_cast<Bytef *>(girdi.get());
            z.avail_in = uInt(okuyucu.oku(girdi.get(), GirdiParcasi));
        }
        const int sonuc = inflate(&z, Z_NO_FLUSH);
        if (sonuc == Z_STREAM_END)
            break;
        if (sonuc == Z_MEM_ERROR)
            throw std::bad_alloc();
        if (sonuc == Z_BUF_ERROR && z.avail_in == 0 && okuyucu.bitti())
            throw VeriBozuk{QStringLiteral("sıkıştırılmış veri eksik")};
        if (sonuc != Z_OK && sonuc != Z_BUF_ERROR)
            throw VeriBozuk{QStringLiteral("sıkıştırılmış veri okunamıyor")};
        if (z.avail_out == 0) {
            parcaGonder();
            parcaAl();
        }
    }
    parcaGonder();
    if (z.avail_in != 0 || !okuyucu.bitti())
        throw VeriBozuk{QStringLiteral("sıkıştırılmış verinin sonunda fazladan bayt var")};
}

void kopyala(VeriOkuyucu &okuyucu, Yazici &yazici)
{
    for (;;) {
        char *parca = yazici.bosParca();
        const std::size_t n = okuyucu.oku(parca, CiktiParcasi);
        if (n == 0)
            return;
        yazici.gonder(n);
    }
}

// TempFile words its messages for the archive it was made for; what it writes here is the backup.
QString yedekDosyasiDiye(QString mesaj)
{
    const QString eski = QStringLiteral("Arşiv dosyası");
    if (mesaj.startsWith(eski))
        mesaj.replace(0, eski.size(), QStringLiteral("Yedek dosyası"));
    return mesaj;
}

template <typename Islem>
auto hedefte(Islem &&islem)
{
    try {
        return islem();
    } catch (const DiskDoluHatasi &h) {
        throw DiskDoluHatasi(yedekDosyasiDiye(h.mesaj()));
    } catch (const Hata &h) {
        throw Hata(yedekDosyasiDiye(h.mesaj()));
    }
}

void hedefHazirla(int fd, const QString &hedef, std::uint64_t boy)
{
    // The file is the group's to read whatever this process's umask.
    if (::fchmod(fd, DosyaKipi) != 0) {
        const int kod = errno;
        throw Hata(
            QStringLiteral("Yedek dosyasının izinleri ayarlanamadı: %1 (%2). Klasörün bulunduğu dosya sisteminin "
                           "Linux izinlerini desteklediğini denetleyin.")
                .arg(hedef, SistemHatasi::neden(kod)));
    }
    // The whole size reserved at once: a full disk shows now, not after minutes of work. Where the
    // file system cannot reserve, writing finds it.
    if (boy > 0 && ::fallocate(fd, 0, 0, off_t(boy)) != 0 && SistemHatasi::yerYok(errno)) {
        const int kod = errno;
        SistemHatasi::ver(QStringLiteral(
                              "Yedek dosyası yazılamadı: %1 (%2). Diskte yer olduğunu denetleyip yeniden deneyin.")
                              .arg(hedef, SistemHatasi::neden(kod)),
                          kod);
    }
}

void tekGirdiyiCikar(const QString &arsivYolu, const QString &hedef, const QString &parola, Ilerleme *ilerleme)
{
    const ArsivDosyasi arsiv(arsivYolu);
    const Girdi g = girdiyiBul(arsiv);

    std::uint64_t konum = g.konum;
    std::uint64_t veriBoyu = g.sikismisBoy;
    std::unique_ptr<AesZipDecryptor> aes;
    if (g.anahtarBoyu) {
        if (parola.isEmpty())
            throw ParolaHatasi(QStringLiteral("Arşiv parolalı, ama parola verilmedi: %1. Gelişmiş Ayarlar › Arşiv "
                                              "parolası alanına arşiv sıkıştırılırken kullanılan parolayı girin, "
                                              "sonra yeniden deneyin.")
                                   .arg(arsivYolu));
        const int tuz = AesZipDecryptor::tuzBoyu(g.anahtarBoyu);
        unsigned char bas[AesZipDecryptor::tuzBoyu(32) + AesZipDecryptor::DenetimBoyu];
        arsiv.oku(bas, std::size_t(tuz + AesZipDecryptor::DenetimBoyu), konum);
        aes = std::make_unique<AesZipDecryptor>(parola.toUtf8(), bas, g.anahtarBoyu);
        if (!aes->parolaDogru(bas + tuz))
            throw ParolaHatasi(QStringLiteral("Arşivin parolası yanlış: %1. Gelişmiş Ayarlar › Arşiv parolası, arşiv "
                                              "sıkıştırılırken kullanılan parola olmalı; onu girip yeniden deneyin.")
                                   .arg(arsivYolu));
        konum += std::uint64_t(tuz + AesZipDecryptor::DenetimBoyu);
        veriBoyu -= std::uint64_t(tuz + AesZipDecryptor::DenetimBoyu + AesZipDecryptor::DogrulamaBoyu);
    }

    // Found before the work rather than by the rename after it.
    if (QFileInfo(hedef).isDir())
        throw Hata(QStringLiteral("Yedek dosyası yazılamadı: %1 (%2). Diskte yer olduğunu denetleyip yeniden deneyin.")
                       .arg(hedef, SistemHatasi::neden(EISDIR)));
    const auto gecici = hedefte([&] { return std::make_unique<TempFile>(hedef); });
    hedefHazirla(gecici->tanitici(), hedef, g.acikBoy);

    VeriOkuyucu okuyucu(arsiv, g, konum, veriBoyu, aes.get(), ilerleme);
    QString sorun;
    try {
        Yazici yazici(gecici->tanitici(), hedef, g.crcVar);
        if (g.yontem == Z_DEFLATED)
            inflateEt(okuyucu, yazici, g.acikBoy);
        else
            kopyala(okuyucu, yazici);
        yazici.bitir();
        if (yazici.yazilanBayt() != g.acikBoy)
            sorun = QStringLiteral("boyut tutmuyor");
        else if (g.crcVar && yazici.crc() != g.crc)
            sorun = QStringLiteral("CRC tutmuyor");
    } catch (const VeriBozuk &v) {
        sorun = v.neden;
    }
    if (aes) {
        okuyucu.sonunaKadarOku();
        unsigned char kod[AesZipDecryptor::DogrulamaBoyu];
        arsiv.oku(kod, sizeof kod, okuyucu.konum());
        if (!aes->dogrulamaKoduTutar(kod))
            sorun = QStringLiteral("doğrulama kodu tutmuyor");
    }
    if (!sorun.isEmpty())
        arsiv.bozuk(sorun);
    hedefte([&] { gecici->tamamla(); });
    if (ilerleme)
        ilerleme->bayt(qint64(g.sikismisBoy), qint64(g.sikismisBoy));
}
} // namespace

void arsivdenCikar(const QString &arsiv, const QString &hedef, const QString &parola, Ilerleme *ilerleme)
{
    try {
        tekGirdiyiCikar(arsiv, hedef, parola, ilerleme);
    } catch (const Hata &) {
        throw;
    } catch (const std::bad_alloc &) {
        throw Hata(QStringLiteral("Arşiv çıkarılamadı: %1 (bellek yetersiz). Başka programları kapatıp yeniden deneyin.")
                       .arg(arsiv));
    } catch (const std::exception &e) {
        throw Hata(QStringLiteral("Arşiv çıkarılamadı: %1. Yeniden deneyin; sorun sürerse arşivin başka bir kopyasını "
                                  "(yerel ya da bulut) deneyin. Teknik ayrıntı: %2")
                       .arg(arsiv, QString::fromLocal8Bit(e.what())));
    }
}
