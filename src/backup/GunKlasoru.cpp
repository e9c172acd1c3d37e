#include "backup/GunKlasoru.h"

#include "platform/Hata.h"
#include "platform/Kullanici.h"
#include "platform/SistemHatasi.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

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
    struct stat st {};
    const QByteArray yol = QFile::encodeName(QDir::cleanPath(klasor));
    if (::lstat(yol.constData(), &st) != 0) {
        const int kod = errno;
        throw Hata(QStringLiteral("Günün klasörü açılamadı: %1 (%2). Yedek klasörünün var olduğunu (USB disk takılı mı) "
                                  "ve açılabildiğini denetleyip Yedekle'ye basın.")
                       .arg(yerel(klasor), SistemHatasi::neden(kod)));
    }
    if (!S_ISDIR(st.st_mode))
        reddet(klasor, QStringLiteral("bir klasör değil (sembolik bağlantı ya da dosya)"));
    if (st.st_uid != ::geteuid())
        reddet(klasor, QStringLiteral("bu programın kullanıcısının değil, %1 kullanıcısının").arg(kullaniciAdi(st.st_uid)));
    if ((st.st_mode & 077) != 0)
        reddet(klasor, QStringLiteral("başka kullanıcılara da açık (izinleri %1; olması gereken 0700)")
                           .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0')));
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
