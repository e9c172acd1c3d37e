#include "platform/SistemHatasi.h"

#include "platform/Hata.h"

#include <cerrno>
#include <cstring>

QString SistemHatasi::neden(int kod)
{
    switch (kod) {
    case ENOENT:
        return QStringLiteral("bulunamadı");
    case ENOTDIR:
        return QStringLiteral("yolun bir parçası klasör değil");
    case EISDIR:
        return QStringLiteral("bir klasör");
    case EACCES:
    case EPERM:
        return QStringLiteral("erişim izni yok");
    case EROFS:
        return QStringLiteral("disk salt okunur");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("diskte yer kalmadı");
    case EFBIG:
        return QStringLiteral("dosya boyutu sınırı aşıldı");
    case ENAMETOOLONG:
        return QStringLiteral("dosya adı çok uzun");
    case EIO:
        return QStringLiteral("giriş/çıkış hatası");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("açık dosya sınırı doldu");
    case ENOMEM:
        return QStringLiteral("bellek yetersiz");
    case ELOOP:
        return QStringLiteral("bir sembolik bağlantı");
    case EEXIST:
        return QStringLiteral("aynı adda bir dosya var");
    case ENOTEMPTY:
        return QStringLiteral("klasör boş değil");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("başka bir program kullanıyor");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("disk bağlı değil");
    default:
        // Rare cases: the system's own text (English without a Turkish locale) as the detail.
        return QStringLiteral("beklenmeyen sistem hatası %1; teknik ayrıntı: %2")
            .arg(kod)
            .arg(QString::fromLocal8Bit(std::strerror(kod)));
    }
}

bool SistemHatasi::yerYok(int kod)
{
    return kod == ENOSPC || kod == EDQUOT || kod == EFBIG;
}

void SistemHatasi::ver(const QString &mesaj, int kod)
{
    if (yerYok(kod))
        throw DiskDoluHatasi(mesaj);
    throw Hata(mesaj);
}
