#include "backup/ZipReader.h"

#include "backup/ArsivDosyasi.h"
#include "platform/Hata.h"

#include <algorithm>

namespace {
constexpr std::uint32_t YerelImza = 0x04034b50;
constexpr std::uint32_t MerkezImza = 0x02014b50;
constexpr std::uint32_t SonImza = 0x06054b50;
constexpr std::uint32_t Zip64SonImza = 0x06064b50;
constexpr std::uint32_t Zip64BulucuImza = 0x07064b50;
constexpr std::size_t MerkezBasligi = 46;
constexpr std::size_t SonKayit = 22;
constexpr std::size_t Zip64Bulucu = 20;
constexpr std::size_t Zip64SonKayit = 56;

// The format's numbers are little-endian.
std::uint64_t sayi(const unsigned char *p, int boy)
{
    std::uint64_t deger = 0;
    for (int i = boy - 1; i >= 0; --i)
        deger = (deger << 8) | p[i];
    return deger;
}
} // namespace

MerkezKaydi tekMerkezKaydi(const ArsivDosyasi &a)
{
    const QString &arsiv = a.yol();
    // The end record (22 bytes and a comment of up to 64 KiB) and the Zip64 locator before it.
    const std::size_t kuyrukBoyu = std::size_t(std::min<std::uint64_t>(a.boy(), SonKayit + 0xFFFF + Zip64Bulucu));
    std::vector<unsigned char> kuyruk(kuyrukBoyu);
    a.oku(kuyruk.data(), kuyrukBoyu, a.boy() - kuyrukBoyu);
    std::size_t sonYeri = kuyrukBoyu;
    for (std::size_t i = kuyrukBoyu >= SonKayit ? kuyrukBoyu - SonKayit + 1 : 0; i-- > 0;) {
        const unsigned char *p = kuyruk.data() + i;
        if (sayi(p, 4) == SonImza && i + SonKayit + sayi(p + 20, 2) <= kuyrukBoyu) {
            sonYeri = i;
            break;
        }
    }
    if (sonYeri == kuyrukBoyu) {
        unsigned char bas[4] = {};
        if (a.boy() >= sizeof bas)
            a.oku(bas, sizeof bas, 0);
        a.bozuk(sayi(bas, 4) == YerelImza ? QStringLiteral("sonu eksik; yarım kalmış bir kopya olabilir")
                                          : QStringLiteral("zip arşivi değil"));
    }
    const unsigned char *son = kuyruk.data() + sonYeri;
    std::uint64_t merkezSonu = a.boy() - kuyrukBoyu + sonYeri;
    std::uint64_t disk = sayi(son + 4, 2), merkezDiski = sayi(son + 6, 2), buDisktekiler = sayi(son + 8, 2),
                  girdiSayisi = sayi(son + 10, 2), merkezBoyu = sayi(son + 12, 4), merkezKonumu = sayi(son + 16, 4);
    if (sonYeri >= Zip64Bulucu && sayi(son - Zip64Bulucu, 4) == Zip64BulucuImza) {
        const unsigned char *b = son - Zip64Bulucu;
        const std::uint64_t kayitKonumu = sayi(b + 8, 8);
        unsigned char k[Zip64SonKayit];
        if (kayitKonumu > merkezSonu - Zip64Bulucu || merkezSonu - Zip64Bulucu - kayitKonumu < sizeof k)
            a.bozuk(QStringLiteral("Zip64 kaydı yerinde değil"));
        a.oku(k, sizeof k, kayitKonumu);
        if (sayi(k, 4) != Zip64SonImza)
            a.bozuk(QStringLiteral("Zip64 kaydı yerinde değil"));
        disk = sayi(k + 16, 4);
        merkezDiski = sayi(k + 20, 4);
        buDisktekiler = sayi(k + 24, 8);
        girdiSayisi = sayi(k + 32, 8);
        merkezBoyu = sayi(k + 40, 8);
        merkezKonumu = sayi(k + 48, 8);
        merkezSonu = kayitKonumu;
    }
    if (disk != 0 || merkezDiski != 0 || buDisktekiler != girdiSayisi)
        a.bozuk(QStringLiteral("parçalara bölünmüş bir arşivin parçası"));
    if (girdiSayisi == 0)
        throw Hata(QStringLiteral("Arşivde dosya yok: %1. Arşivin başka bir kopyasını (yerel ya da bulut) deneyin.")
                       .arg(arsiv));
    if (girdiSayisi > 1)
        throw Hata(QStringLiteral("Arşivde birden çok dosya var (%2): %1. Bu program tek yedek dosyası olan arşivleri "
                                  "açar; bu arşivi bir zip aracıyla açın.")
                       .arg(arsiv)
                       .arg(girdiSayisi));

    // One entry's record: the fixed fields, then a name, extra fields and a comment of up to 64 KiB each.
    if (merkezBoyu < MerkezBasligi || merkezBoyu > MerkezBasligi + 3 * 0xFFFF || merkezKonumu > merkezSonu
        || merkezSonu - merkezKonumu < merkezBoyu)
        a.bozuk(QStringLiteral("arşivin içindekiler listesi yerinde değil"));
    MerkezKaydi kayit;
    kayit.bayt.resize(merkezBoyu);
    kayit.dizinKonumu = merkezKonumu;
    a.oku(kayit.bayt.data(), kayit.bayt.size(), merkezKonumu);
    const unsigned char *m = kayit.bayt.data();
    const std::uint64_t kayitBoyu = MerkezBasligi + sayi(m + 28, 2) + sayi(m + 30, 2) + sayi(m + 32, 2);
    if (sayi(m, 4) != MerkezImza || kayitBoyu > merkezBoyu)
        a.bozuk(QStringLiteral("arşivin içindekiler listesi yerinde değil"));
    // The end record's count is not the last word: a directory longer than one record, or records
    // between it and the end record, hold entries the count leaves out, and another zip tool would
    // show another archive than the one this program reads.
    if (kayitBoyu != merkezBoyu || merkezKonumu + merkezBoyu != merkezSonu)
        throw Hata(QStringLiteral("Arşiv bozuk ya da bu programın yazdığı bir arşiv değil: %1 (arşivin sonu tek "
                                  "dosya diyor, içindekiler listesinde ise başka kayıtlar da var). Arşivin başka bir "
                                  "kopyasını (yerel ya da bulut) deneyin.")
                       .arg(arsiv));
    return kayit;
}

QString singleEntryName(const QString &arsiv)
{
    try {
        const ArsivDosyasi a(arsiv);
        const MerkezKaydi kayit = tekMerkezKaydi(a);
        const unsigned char *m = kayit.bayt.data();
        const QByteArray bayt(reinterpret_cast<const char *>(m + MerkezBasligi), qsizetype(sayi(m + 28, 2)));
        // Names without the UTF-8 flag are not ours; Latin-1 keeps them distinct from ours anyway.
        return (sayi(m + 8, 2) & 0x800) ? QString::fromUtf8(bayt) : QString::fromLatin1(bayt);
    } catch (const Hata &) {
        return {};
    }
}
