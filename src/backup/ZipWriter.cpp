#include "backup/ZipWriter.h"

#include "backup/AesZipEncryptor.h"
#include "platform/Hata.h"
#include "platform/SistemHatasi.h"

#include <minizip/zip.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// minizip writes through these callbacks, so every byte goes to our descriptor and the cause of a
// failed write (errno) is kept for the message.
struct ZipCikisi {
    // The archive is flushed to disk before it takes its name; starting the disk writes as the data
    // comes leaves little for that flush to wait for.
    static constexpr std::uint64_t DiskeYazmaAdimi = 8 * 1024 * 1024;

    int fd = -1;
    std::uint64_t konum = 0;
    std::uint64_t diskeGiden = 0; // writes up to here have been started
    int hataKodu = 0;

    bool yaz(const void *veri, std::size_t boy, std::uint64_t nereye)
    {
        if (!tamYaz(veri, boy, nereye))
            return false;
        const std::uint64_t son = nereye + boy;
        if (son >= diskeGiden + DiskeYazmaAdimi) {
            ::sync_file_range(fd, off_t(diskeGiden), off_t(son - diskeGiden), SYNC_FILE_RANGE_WRITE);
            diskeGiden = son;
        }
        return true;
    }

    bool tamYaz(const void *veri, std::size_t boy, std::uint64_t nereye)
    {
        const char *p = static_cast<const char *>(veri);
        while (boy > 0) {
            const ssize_t n = ::pwrite(fd, p, boy, off_t(nereye));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                hataKodu = n < 0 ? errno : ENOSPC;
                return false;
            }
            p += n;
            boy -= std::size_t(n);
            nereye += std::uint64_t(n);
        }
        return true;
    }
};

namespace {
voidpf ac(voidpf opak, const void *, int) { return opak; }
uLong oku(voidpf, voidpf, void *, uLong) { return 0; }

uLong yazCagrisi(voidpf, voidpf akis, const void *veri, uLong boy)
{
    auto *c = static_cast<ZipCikisi *>(akis);
    if (!c->yaz(veri, boy, c->konum))
        return 0;
    c->konum += boy;
    return boy;
}

ZPOS64_T soyle(voidpf, voidpf akis) { return static_cast<ZipCikisi *>(akis)->konum; }

long git(voidpf, voidpf akis, ZPOS64_T nereye, int nereden)
{
    auto *c = static_cast<ZipCikisi *>(akis);
    switch (nereden) {
    case ZLIB_FILEFUNC_SEEK_SET:
        c->konum = nereye;
        return 0;
    case ZLIB_FILEFUNC_SEEK_CUR:
        c->konum += nereye;
        return 0;
    default: {
        struct stat st {};
        if (::fstat(c->fd, &st) != 0)
            return -1;
        c->konum = std::uint64_t(st.st_size) + nereye;
        return 0;
    }
    }
}

int kapa(voidpf, voidpf) { return 0; } // the descriptor belongs to the caller

int hataVar(voidpf, voidpf akis) { return static_cast<ZipCikisi *>(akis)->hataKodu != 0; }

// The format's numbers are little-endian.
void sayiYaz(unsigned char *p, std::uint64_t deger, int boy)
{
    for (int i = 0; i < boy; ++i)
        p[i] = static_cast<unsigned char>(deger >> (8 * i));
}
} // namespace

ZipWriter::ZipWriter(int fd, const QString &arsiv) : arsiv_(arsiv), cikis_(std::make_unique<ZipCikisi>())
{
    cikis_->fd = fd;
    zlib_filefunc64_def islevler{};
    islevler.zopen64_file = ac;
    islevler.zread_file = oku;
    islevler.zwrite_file = yazCagrisi;
    islevler.ztell64_file = soyle;
    islevler.zseek64_file = git;
    islevler.zclose_file = kapa;
    islevler.zerror_file = hataVar;
    islevler.opaque = cikis_.get();
    zip_ = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &islevler);
    if (!zip_)
        hata(ZIP_ERRNO);
}

ZipWriter::~ZipWriter()
{
    // Only after a failure: releases minizip's state; what it writes goes to a file being discarded.
    if (zip_)
        zipClose(zip_, nullptr);
}

void ZipWriter::girdiAc(const QByteArray &ad, std::uint32_t dosZamani, int seviye, bool zip64, bool aes)
{
    ad_ = ad;
    zip64_ = zip64;
    aes_ = aes;
    const QByteArray ek = aes ? AesZipEncryptor::ekAlan(Z_DEFLATED) : QByteArray();
    yerelEkBoyu_ = int(ek.size());
    zip_fileinfo bilgi{};
    bilgi.dosDate = dosZamani;
    // Made by Unix: Info-ZIP's unzip takes a name from an MS-DOS archive for the DOS code page, even
    // with the UTF-8 flag, and turns "Müşteri Kayıt" into garbage; a Unix one it reads as UTF-8. The
    // mode extracted with it is the owner's only, as fits a database's backup.
    constexpr uLong Unix = 3;
    const uLong surum = (Unix << 8) | (zip64 ? 45 : 20);
    bilgi.external_fa = uLong(0100600) << 16;
    // As minizip sets them: the UTF-8 name, and the deflate level's two bits.
    bayraklar_ = 0x800 | (seviye == 8 || seviye == 9 ? 2 : 0) | (seviye == 2 ? 4 : 0) | (seviye == 1 ? 6 : 0);
    const void *ekVeri = ek.isEmpty() ? nullptr : ek.constData();
    const int sonuc = zipOpenNewFileInZip4_64(zip_, ad.constData(), &bilgi, ekVeri, uInt(ek.size()), ekVeri,
                                              uInt(ek.size()), nullptr,
                                              Z_DEFLATED, seviye, 1, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0,
                                              surum, 0x800, zip64 ? 1 : 0);
    if (sonuc != ZIP_OK)
        hata(sonuc);
}

void ZipWriter::yaz(const char *veri, std::size_t boy)
{
    while (boy > 0) {
        const unsigned parca = unsigned(std::min<std::size_t>(boy, 1u << 30));
        const int sonuc = zipWriteInFileInZip(zip_, veri, parca);
        if (sonuc != ZIP_OK)
            hata(sonuc);
        veri += parca;
        boy -= parca;
        sikismisBoy_ += parca;
    }
}

void ZipWriter::girdiKapat(std::uint32_t crc, std::uint64_t acikBoy)
{
    acikBoy_ = acikBoy;
    const int sonuc = zipCloseFileInZipRaw64(zip_, acikBoy, crc);
    if (sonuc != ZIP_OK)
        hata(sonuc);
}

void ZipWriter::kapat()
{
    const std::uint64_t merkez = cikis_->konum; // the central directory follows the one entry
    void *zip = zip_;
    zip_ = nullptr;
    const int sonuc = zipClose(zip, nullptr);
    if (sonuc != ZIP_OK)
        hata(sonuc);
    if (zip64_)
        zip64YerelBasligiDuzelt();
    if (aes_)
        aesBasliklariniDuzelt(merkez);
}

// minizip knows only the methods it compresses with itself, so the entry went in as deflate; an
// AES entry is method 99, flagged encrypted, and needs version 5.1 to extract. The general purpose
// flags are otherwise those minizip wrote.
void ZipWriter::aesBasliklariniDuzelt(std::uint64_t merkez)
{
    for (const std::uint64_t baslik : {std::uint64_t(4), merkez + 6}) {
        alanYaz(baslik, AesZipEncryptor::GerekenSurum, 2);
        alanYaz(baslik + 2, bayraklar_ | 1, 2);
        alanYaz(baslik + 4, AesZipEncryptor::Yontem, 2);
    }
}

void ZipWriter::alanYaz(std::uint64_t konum, std::uint64_t deger, int boy)
{
    unsigned char alan[8];
    sayiYaz(alan, deger, boy);
    if (!cikis_->tamYaz(alan, std::size_t(boy), konum))
        hata(ZIP_ERRNO);
}

// When the uncompressed size stays under 4 GiB, minizip puts both sizes into a Zip64 local
// header's 32-bit fields, truncating a compressed size of 4 GiB or more. The header as the format
// defines it for Zip64 (both fields 0xFFFFFFFF, the sizes in the extra field) is right for every size.
void ZipWriter::zip64YerelBasligiDuzelt()
{
    unsigned char boyAlanlari[8];
    sayiYaz(boyAlanlari, 0xFFFFFFFFu, 4);
    sayiYaz(boyAlanlari + 4, 0xFFFFFFFFu, 4);
    unsigned char ekAlan[16];
    sayiYaz(ekAlan, acikBoy_, 8);
    sayiYaz(ekAlan + 8, sikismisBoy_, 8);
    // Local header: sizes at offset 18; name at 30; our extra field, then the Zip64 block (id, length,
    // sizes) follow it.
    if (!cikis_->tamYaz(boyAlanlari, sizeof boyAlanlari, 18)
        || !cikis_->tamYaz(ekAlan, sizeof ekAlan, 30 + std::uint64_t(ad_.size()) + std::uint64_t(yerelEkBoyu_) + 4))
        hata(ZIP_ERRNO);
}

void ZipWriter::hata(int zipSonucu) const
{
    const QString neden = cikis_->hataKodu != 0 ? SistemHatasi::neden(cikis_->hataKodu)
                                                : QStringLiteral("zip hatası %1").arg(zipSonucu);
    SistemHatasi::ver(QStringLiteral("Arşiv dosyası yazılamadı: %1 (%2). Diskte yer olduğunu denetleyin.").arg(arsiv_, neden),
                      cikis_->hataKodu);
}

std::uint32_t ZipWriter::dosZamani(std::time_t zaman)
{
    std::tm t {};
    if (!localtime_r(&zaman, &t) || t.tm_year < 80)
        return (1u << 21) | (1u << 16); // 1980-01-01 00:00, the earliest the format holds
    if (t.tm_year > 207)
        return (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u;
    return (std::uint32_t(t.tm_year - 80) << 25) | (std::uint32_t(t.tm_mon + 1) << 21)
        | (std::uint32_t(t.tm_mday) << 16) | (std::uint32_t(t.tm_hour) << 11) | (std::uint32_t(t.tm_min) << 5)
        | std::uint32_t(t.tm_sec / 2);
}
