#include "backup/Ziple.h"

#include "backup/AesZipEncryptor.h"
#include "backup/ParallelDeflate.h"
#include "backup/SourceFile.h"
#include "backup/TempFile.h"
#include "backup/ZipWriter.h"
#include "platform/Hata.h"
#include "platform/Ilerleme.h"

#include <QFileInfo>

#include <memory>
#include <new>

namespace {
constexpr int Seviye = 6; // as Info-ZIP's default: the usual balance of size and time

// Zip64 once the entry's sizes could reach the 32-bit fields' limit. Deflate may grow data a little
// (stored blocks, flush markers), so the compressed size is allowed a margin above the input's.
bool zip64Gerekir(std::uint64_t boy)
{
    return boy + boy / 1024 + 65536 >= 0xFFFFFFFFull;
}

void paketle(const QString &kaynakYolu, const QString &arsiv, const QString &parola, Ilerleme *ilerleme)
{
    SourceFile kaynak(kaynakYolu);
    const bool zip64 = zip64Gerekir(kaynak.boy());
    TempFile gecici(arsiv);
    ZipWriter zip(gecici.tanitici(), arsiv);
    std::unique_ptr<AesZipEncryptor> aes;
    if (!parola.isEmpty())
        aes = std::make_unique<AesZipEncryptor>(parola.toUtf8());
    zip.girdiAc(QFileInfo(kaynakYolu).fileName().toUtf8(), ZipWriter::dosZamani(kaynak.degisimZamani()), Seviye,
                zip64, aes != nullptr);
    if (aes)
        zip.yaz(aes->baslik().constData(), std::size_t(AesZipEncryptor::TuzBoyu + 2));

    std::uint64_t okunan = 0;
    const auto oku = [&](char *hedef, std::size_t azami) {
        const std::size_t n = kaynak.oku(hedef, azami);
        okunan += n;
        if (ilerleme)
            ilerleme->bayt(qint64(okunan), qint64(kaynak.boy()));
        // The headers were chosen by the size seen at the start; a file still growing must not
        // silently outrun them.
        if (!zip64 && zip64Gerekir(okunan))
            throw Hata(QStringLiteral("Yedek dosyası sıkıştırılırken büyüdü: %1. Dosyaya o sırada başka bir program "
                                      "yazıyordu (çoğunlukla aynı veritabanının başka bir yedeklemesi); yarım arşiv "
                                      "silindi. Başka bir yedeklemenin sürmediğini denetleyip Yedekle'ye basın: yedek "
                                      "yeniden alınır.")
                           .arg(kaynakYolu));
        return n;
    };
    // Encryption streams over the deflated pieces as they come, in order, on this thread.
    const auto yaz = [&](const char *veri, std::size_t boy) { zip.yaz(aes ? aes->sifrele(veri, boy) : veri, boy); };
    const ParallelDeflate::Sonuc sonuc = ParallelDeflate(Seviye).sikistir(oku, yaz);

    if (aes) {
        zip.yaz(aes->dogrulamaKodu().constData(), std::size_t(AesZipEncryptor::DogrulamaBoyu));
        zip.girdiKapat(0, sonuc.girdiBoyu); // AE-2 keeps no CRC: the authentication code checks the data
    } else {
        zip.girdiKapat(sonuc.crc, sonuc.girdiBoyu);
    }
    zip.kapat();
    gecici.tamamla();
}
} // namespace

void Ziple(const QString &kaynak, const QString &arsiv, const QString &mod, const QString &parola, Ilerleme *ilerleme)
{
    if (mod != u"ZIP")
        throw Hata(QStringLiteral("Bilinmeyen arşiv biçimi: %1").arg(mod));
    try {
        paketle(kaynak, arsiv, parola, ilerleme);
    } catch (const Hata &) {
        throw;
    } catch (const std::bad_alloc &) {
        throw Hata(QStringLiteral("Arşiv oluşturulamadı: %1 (bellek yetersiz). Başka programları kapatıp Yedekle'ye "
                                  "basın.")
                       .arg(arsiv));
    } catch (const std::exception &e) {
        throw Hata(QStringLiteral("Arşiv oluşturulamadı: %1. Yedekle'ye basıp yeniden deneyin. Teknik ayrıntı: %2")
                       .arg(arsiv, QString::fromLocal8Bit(e.what())));
    }
}
