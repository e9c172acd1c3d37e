/*
 * Opens an archive once, checks through the open descriptor that it is a regular file, and then
 * serves reads at given offsets until destruction closes it. Failures become Hata with the path
 * and a reason; an early end of file goes through the same damage message callers can raise
 * themselves.
 */
#include "backup/ArsivDosyasi.h"

#include "platform/Hata.h"
#include "platform/SistemHatasi.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ArsivDosyasi::ArsivDosyasi(const QString &yol) : yol_(yol)
{
    // Without O_NONBLOCK, opening a pipe for reading would wait for a writer before fstat could
    // refuse it.
    fd_ = ::open(QFile::encodeName(yol).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) {
        const int kod = errno;
        if (kod == ENOENT)
            throw Hata(QStringLiteral("Arşiv bulunamadı: %1. Silinmiş ya da taşınmış olabilir; Yenile'ye basıp "
                                      "listeyi yeniden okuyun.")
                           .arg(yol));
        throw Hata(QStringLiteral("Arşiv açılamadı: %1 (%2). Arşivin başka bir kopyasını (yerel ya da bulut) deneyin.")
                       .arg(yol, SistemHatasi::neden(kod)));
    }
    struct stat st {};
    const bool durumVar = ::fstat(fd_, &st) == 0;
    if (!durumVar || !S_ISREG(st.st_mode)) {
        // The reason is taken before close, which may change errno. The close is explicit because
        // a constructor that throws never runs its destructor.
        const QString neden = durumVar ? QStringLiteral("sıradan bir dosya değil") : SistemHatasi::neden(errno);
        ::close(fd_);
        throw Hata(QStringLiteral("Arşiv açılamadı: %1 (%2). Arşivin başka bir kopyasını (yerel ya da bulut) deneyin.")
                       .arg(yol, neden));
    }
    boy_ = std::uint64_t(st.st_size);
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

ArsivDosyasi::~ArsivDosyasi()
{
    ::close(fd_);
}

void ArsivDosyasi::oku(void *hedef, std::size_t boy, std::uint64_t konum) const
{
    char *p = static_cast<char *>(hedef);
    // pread may return less than asked: with 100 bytes wanted at 500 and 60 read, the next pass
    // asks for 40 at 560.
    while (boy > 0) {
        const ssize_t n = ::pread(fd_, p, boy, off_t(konum));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int kod = errno;
            throw Hata(QStringLiteral("Arşiv okunamadı: %1 (%2). Arşivin başka bir kopyasını (yerel ya da bulut) "
                                      "deneyin.")
                           .arg(yol_, SistemHatasi::neden(kod)));
        }
        // Zero means end of file; without this exit the loop would never finish.
        if (n == 0)
            bozuk(QStringLiteral("dosya beklenenden kısa"));
        p += n;
        boy -= std::size_t(n);
        konum += std::uint64_t(n);
    }
}

void ArsivDosyasi::bozuk(const QString &neden) const
{
    throw Hata(QStringLiteral("Arşiv bozuk: %1 (%2). Arşivin başka bir kopyasını (yerel ya da bulut) deneyin.")
                   .arg(yol_, neden));
}
