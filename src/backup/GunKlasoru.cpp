#include "backup/GunKlasoru.h"

#include "platform/Hata.h"
#include "platform/Sahiplik.h"
#include "platform/SistemHatasi.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace {
QString yerel(const QString &klasor)
{
    return QDir::toNativeSeparators(QDir::cleanPath(klasor));
}

[[noreturn]] void reddet(const QString &klasor, const QString &neden)
{
    throw Hata(QStringLiteral("Günün klasörü %1 %2. Program, başkasının açabileceği ya da değiştirebileceği bir "
                              "klasördeki arşivleri yedek saymaz ve bugünün yedeklemesini yapmadı. Klasörü siz "
                              "açmadıysanız içindekileri denetleyip klasörü silin (ya da başka bir yere taşıyın), "
                              "sonra Yedekle'ye basın.")
                   .arg(yerel(klasor), neden));
}
} // namespace

void GunKlasoru::denetle(const QString &klasor)
{
    int kod = 0;
    const QString neden = Sahiplik::klasorNedeni(klasor, &kod);
    if (kod != 0)
        throw Hata(QStringLiteral("Günün klasörü açılamadı: %1 (%2). Yedek klasörünün var olduğunu (USB disk takılı mı) "
                                  "ve açılabildiğini denetleyip Yedekle'ye basın.")
                       .arg(yerel(klasor), neden));
    if (!neden.isEmpty())
        reddet(klasor, neden);
}

void GunKlasoru::hazirla(const QString &klasor)
{
    // One level, owner only: it holds whole databases.
    if (::mkdir(QFile::encodeName(QDir::cleanPath(klasor)).constData(), 0700) != 0 && errno != EEXIST) {
        const int kod = errno;
        throw Hata(QStringLiteral("Günün klasörü oluşturulamadı: %1 (%2). Yedek klasörünün var olduğunu (USB disk "
                                  "takılı mı), yazılabildiğini ve diskte yer olduğunu denetleyin.")
                       .arg(yerel(klasor), SistemHatasi::neden(kod)));
    }
    denetle(klasor);
}
