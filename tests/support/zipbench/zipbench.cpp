// zuzor-zipbench uret <file> <MiB>      writes backup-like data (database pages of text rows,
//                                        index pages, random blobs and unallocated zero extents)
// zuzor-zipbench ziple <source> <archive> [password]
//                                        packs <source> as the backup run does (encrypted with a
//                                        password)
// zuzor-zipbench cikar <archive> <target> [password]
//                                        extracts the archive's one entry as a restore does
#include "backup/Cikar.h"
#include "backup/Ziple.h"
#include "platform/Hata.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr std::size_t Sayfa = 8192;
constexpr std::size_t Kapsam = 8 * Sayfa; // pages are allocated in extents of eight

// Deterministic, fast pseudo-random numbers, so every run measures the same bytes.
class Rastgele {
public:
    explicit Rastgele(std::uint64_t tohum) : s_(tohum) {}
    std::uint64_t sonraki()
    {
        std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint32_t alt(std::uint32_t n) { return std::uint32_t(sonraki() % n); }

private:
    std::uint64_t s_;
};

const std::array<const char *, 24> adlar = {
    "Ahmet", "Mehmet", "Ayşe", "Fatma", "Mustafa", "Emine", "Ali", "Hatice", "Hüseyin", "Zeynep", "İbrahim", "Elif",
    "Murat", "Özlem", "Gökhan", "Şule", "Çağrı", "Ümit", "Burak", "Derya", "Serkan", "Gül", "Kemal", "Sibel"};
const std::array<const char *, 16> soyadlar = {
    "Yılmaz", "Kaya", "Demir", "Şahin", "Çelik", "Yıldız", "Yıldırım", "Öztürk",
    "Aydın", "Özdemir", "Arslan", "Doğan", "Kılıç", "Aslan", "Çetin", "Kara"};
const std::array<const char *, 12> iller = {"İstanbul", "Ankara", "İzmir", "Bursa", "Antalya", "Konya",
                                             "Adana", "Gaziantep", "Kocaeli", "Mersin", "Kayseri", "Eskişehir"};
const std::array<const char *, 14> urunler = {
    "Vida M8x40 galvaniz", "Somun M8", "Pul 8mm", "Rulman 6204-2RS", "Kayış A-42", "Conta DN50",
    "Vana küresel 1\"", "Boru PPR 25mm", "Dirsek 90 derece", "Kablo NYAF 2,5mm²", "Sigorta 16A",
    "Priz topraklı", "Anahtar takımı", "Matkap ucu 6mm"};

void ekle(std::string &s, const char *t) { s += t; }

std::string satirMetni(Rastgele &r, std::uint64_t no)
{
    std::string s;
    ekle(s, adlar[r.alt(adlar.size())]);
    s += ' ';
    ekle(s, soyadlar[r.alt(soyadlar.size())]);
    s += '|';
    ekle(s, iller[r.alt(iller.size())]);
    s += "|Mah. ";
    s += std::to_string(r.alt(120) + 1);
    s += ". Sok. No:";
    s += std::to_string(r.alt(200) + 1);
    s += '|';
    ekle(s, urunler[r.alt(urunler.size())]);
    s += "|FTR-2024-";
    s += std::to_string(100000 + no);
    s += '|';
    s += std::to_string(r.alt(100000)) + "," + std::to_string(r.alt(100));
    s += " TL|05";
    s += std::to_string(300000000 + r.alt(99999999));
    return s;
}

void sayfaBasligi(unsigned char *p, Rastgele &r, std::uint32_t sayfaNo, std::uint8_t tur)
{
    std::memset(p, 0, 96);
    p[0] = 1;
    p[1] = tur;
    std::memcpy(p + 32, &sayfaNo, 4);
    const std::uint64_t lsn = 0x0000002A00000000ull + sayfaNo * 16 + r.alt(16);
    std::memcpy(p + 40, &lsn, 8);
    const std::uint32_t nesne = 245575913u + (sayfaNo >> 12);
    std::memcpy(p + 24, &nesne, 4);
}

void veriSayfasi(unsigned char *p, Rastgele &r, std::uint32_t sayfaNo, std::uint64_t &satirNo)
{
    sayfaBasligi(p, r, sayfaNo, 1);
    std::size_t yer = 96;
    std::uint16_t slot = 0;
    for (;;) {
        const std::string metin = satirMetni(r, satirNo);
        const std::size_t boy = 4 + 8 + 8 + 4 + metin.size();
        if (yer + boy + 2 * (slot + 1) > Sayfa)
            break;
        p[yer] = 0x30;
        p[yer + 1] = 0;
        const std::uint16_t b16 = std::uint16_t(boy);
        std::memcpy(p + yer + 2, &b16, 2);
        std::memcpy(p + yer + 4, &satirNo, 8);
        const std::uint64_t tutar = r.alt(10000000);
        std::memcpy(p + yer + 12, &tutar, 8);
        const std::uint32_t tarih = 45000 + r.alt(700);
        std::memcpy(p + yer + 20, &tarih, 4);
        std::memcpy(p + yer + 24, metin.data(), metin.size());
        const std::uint16_t konum = std::uint16_t(yer);
        std::memcpy(p + Sayfa - 2 * (slot + 1), &konum, 2);
        yer += boy;
        ++slot;
        ++satirNo;
    }
}

void dizinSayfasi(unsigned char *p, Rastgele &r, std::uint32_t sayfaNo, std::uint64_t &anahtar)
{
    sayfaBasligi(p, r, sayfaNo, 2);
    for (std::size_t yer = 96; yer + 16 <= Sayfa - 1024; yer += 16) {
        anahtar += 1 + r.alt(4);
        std::memcpy(p + yer, &anahtar, 8);
        const std::uint32_t cocuk = r.alt(1u << 20);
        std::memcpy(p + yer + 8, &cocuk, 4);
        p[yer + 12] = 1;
    }
}

void rastgeleDoldur(unsigned char *p, std::size_t n, Rastgele &r)
{
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
        const std::uint64_t v = r.sonraki();
        std::memcpy(p + i, &v, 8);
    }
}

// One extent of a given kind; the mix gives roughly what database backups compress to (a quarter
// to a third of their size).
void kapsamUret(unsigned char *p, Rastgele &r, std::uint32_t &sayfaNo, std::uint64_t &satirNo, std::uint64_t &anahtar)
{
    const std::uint32_t tur = r.alt(100);
    for (std::size_t i = 0; i < Kapsam; i += Sayfa, ++sayfaNo) {
        unsigned char *s = p + i;
        if (tur < 52)
            veriSayfasi(s, r, sayfaNo, satirNo);
        else if (tur < 65)
            dizinSayfasi(s, r, sayfaNo, anahtar);
        else if (tur < 76) {
            sayfaBasligi(s, r, sayfaNo, 3);
            rastgeleDoldur(s + 96, Sayfa - 96, r);
        } else
            std::memset(s, 0, Sayfa);
    }
}

int uret(const char *yol, long mib)
{
    std::FILE *f = std::fopen(yol, "wb");
    if (!f) {
        std::perror(yol);
        return 1;
    }
    Rastgele r(20250305);
    std::uint32_t sayfaNo = 0;
    std::uint64_t satirNo = 1, anahtar = 0;
    std::string tampon(Kapsam, '\0');
    const long kapsamSayisi = mib * 1024 * 1024 / long(Kapsam);
    for (long i = 0; i < kapsamSayisi; ++i) {
        kapsamUret(reinterpret_cast<unsigned char *>(tampon.data()), r, sayfaNo, satirNo, anahtar);
        if (std::fwrite(tampon.data(), 1, tampon.size(), f) != tampon.size()) {
            std::perror(yol);
            return 1;
        }
    }
    return std::fclose(f) == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "uret") == 0)
        return uret(argv[2], std::atol(argv[3]));
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "ziple") == 0) {
        try {
            Ziple(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QStringLiteral("ZIP"),
                  argc == 5 ? QString::fromLocal8Bit(argv[4]) : QString());
            return 0;
        } catch (const Hata &h) {
            std::fprintf(stderr, "%s\n", h.what());
            return 1;
        }
    }
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "cikar") == 0) {
        try {
            arsivdenCikar(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                  argc == 5 ? QString::fromLocal8Bit(argv[4]) : QString());
            return 0;
        } catch (const Hata &h) {
            std::fprintf(stderr, "%s\n", h.what());
            return 1;
        }
    }
    std::fprintf(stderr,
                 "kullanım: %s uret <dosya> <MiB> | ziple <kaynak> <arşiv> [parola] | cikar <arşiv> <hedef> [parola]\n",
                 argv[0]);
    return 2;
}
