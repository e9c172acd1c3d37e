#include "backup/KaynakDosya.h"

#include "platform/SistemHatasi.h"
#include "platform/Hata.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

KaynakDosya::KaynakDosya(const QString &yol) : yol_(yol)
{
    fd_ = ::open(QFile::encodeName(yol).constData(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        const int kod = errno;
        if (kod == ENOENT)
            throw Hata(QStringLiteral("Yedek dosyası bulunamadı: %1").arg(yol));
        throw Hata(QStringLiteral("Yedek dosyası açılamadı: %1 (%2)").arg(yol, SistemHatasi::neden(kod)));
    }
    struct stat st {};
    if (::fstat(fd_, &st) == 0) {
        boy_ = std::uint64_t(st.st_size);
        degisim_ = st.st_mtime;
    }
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

KaynakDosya::~KaynakDosya()
{
    ::close(fd_);
}

std::size_t KaynakDosya::oku(char *hedef, std::size_t azami)
{
    std::size_t dolu = 0;
    while (dolu < azami) {
        const ssize_t n = ::read(fd_, hedef + dolu, azami - dolu);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int kod = errno;
            throw Hata(QStringLiteral("Yedek dosyası okunamadı: %1 (%2)").arg(yol_, SistemHatasi::neden(kod)));
        }
        dolu += std::size_t(n);
    }
    return dolu;
}
