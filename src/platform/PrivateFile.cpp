#include "platform/PrivateFile.h"

#include "platform/Hata.h"
#include "platform/Kullanici.h"
#include "platform/SistemHatasi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString yerel(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString geciciAd(const QString &path)
{
    static const char harfler[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString ek;
    for (int i = 0; i < 6; ++i)
        ek += QLatin1Char(harfler[QRandomGenerator::system()->bounded(int(sizeof harfler - 1))]);
    return path + u'.' + ek;
}

// Writes everything or says why not; a short write (a full disk) is an error, never a short file.
int hepsiniYaz(int fd, const QByteArray &data)
{
    qsizetype yazilan = 0;
    while (yazilan < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + yazilan, size_t(data.size() - yazilan));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        yazilan += n;
    }
    return 0;
}
} // namespace

QString PrivateFile::distrust(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    const QString ad = yerel(path);
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("%1 sıradan bir dosya değil (sembolik bağlantı, klasör ya da başka bir tür). Program onu "
                              "kullanmadı: yerine başka biri bir şey koymuş olabilir. Ne olduğunu denetleyip kaldırın.")
            .arg(ad);
    if (!kendiHesabi(st.st_uid))
        return QStringLiteral("%1 başka bir kullanıcıya ait (%2). Program bu dosyaya güvenmediği için onu kullanmadı: "
                              "içindeki ayarları başkası yazmış olabilir. İçeriğini denetleyin; doğruysa sahibini "
                              "değiştirin (sudo chown %3 %1 ve chmod 600 %1), değilse dosyayı silin.")
            .arg(ad, kullaniciAdi(st.st_uid), kullaniciAdi(::geteuid()));
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QStringLiteral("%1 dosyasını başka kullanıcılar da değiştirebiliyor (izinleri %2). Program bu dosyaya "
                              "güvenmediği için onu kullanmadı: içine başkası bir ayar ya da komut yazmış olabilir. "
                              "İçeriğini denetleyin, sonra yalnızca sizin yazabileceğiniz hale getirin: chmod 600 %1")
            .arg(ad, QStringLiteral("%1").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0')));
    return {};
}

void PrivateFile::requireTrusted(const QString &path)
{
    const QString neden = distrust(path);
    if (!neden.isEmpty())
        throw Hata(neden);
}

QString PrivateFile::save(const QString &path, const QByteArray &data)
{
    requireTrusted(path);
    QByteArray gecici;
    int fd = -1;
    for (int deneme = 0; deneme < 10 && fd < 0; ++deneme) {
        gecici = QFile::encodeName(geciciAd(path));
        fd = ::open(gecici.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return SistemHatasi::neden(errno);
    // A default ACL of the folder may have widened what open() asked for.
    int kod = ::fchmod(fd, 0600) == 0 ? 0 : errno;
    if (kod == 0)
        kod = hepsiniYaz(fd, data);
    if (kod == 0 && ::fsync(fd) != 0)
        kod = errno;
    if (::close(fd) != 0 && kod == 0)
        kod = errno;
    if (kod == 0 && ::rename(gecici.constData(), QFile::encodeName(path).constData()) != 0)
        kod = errno;
    if (kod != 0) {
        ::unlink(gecici.constData());
        return SistemHatasi::neden(kod);
    }
    return {};
}
