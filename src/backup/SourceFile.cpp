#include "backup/SourceFile.h"

#include "platform/Hata.h"
#include "platform/Kullanici.h"
#include "platform/SistemHatasi.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Whoever may have written a backup: this user (SQL Server under the same account, as in a
// container), root, or SQL Server's own account.
bool yazabilecekMi(uid_t sahip)
{
    if (kendiHesabi(sahip))
        return true;
    const passwd *sql = ::getpwnam("mssql");
    return sql && sql->pw_uid == sahip;
}
} // namespace

SourceFile::SourceFile(const QString &yol) : yol_(yol)
{
    // The folder is one SQL Server's account writes into: what lies under the backup's name is
    // packed and sent off only when it is a plain file of its own (no link to someone's key, no
    // second name of another file, no pipe to wait on) that the server or this user wrote.
    fd_ = ::open(QFile::encodeName(yol).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd_ < 0) {
        const int kod = errno;
        if (kod == ENOENT)
            throw Hata(
                QStringLiteral("Yedek dosyası bulunamadı: %1. SQL Server yedeği bu yola yazmadı; SQL Server başka "
                               "bir bilgisayarda çalışıyorsa programı o bilgisayara kurun (teknisyen kılavuzu, "
                               "bölüm 1.2).")
                    .arg(yol));
        if (kod == ELOOP)
            throw Hata(QStringLiteral("Yedek dosyası bir sembolik bağlantı, kullanılmadı: %1. Yedek dosyasının yerine "
                                      "başka bir dosyaya bağlantı konmuş; kimin koyduğunu denetleyip silin.")
                           .arg(yol));
        throw Hata(QStringLiteral("Yedek dosyası açılamadı: %1 (%2). Programı kullanan kullanıcı, SQL Server'ın "
                                  "yazdığı dosyayı okuyabilmeli (teknisyen kılavuzu, bölüm 1.2).")
                       .arg(yol, SistemHatasi::neden(kod)));
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        const int kod = errno;
        ::close(fd_);
        throw Hata(QStringLiteral("Yedek dosyası açılamadı: %1 (%2). Programı kullanan kullanıcı, SQL Server'ın "
                                  "yazdığı dosyayı okuyabilmeli (teknisyen kılavuzu, bölüm 1.2).")
                       .arg(yol, SistemHatasi::neden(kod)));
    }
    QString neden;
    if (!S_ISREG(st.st_mode))
        neden = QStringLiteral("sıradan bir dosya değil");
    else if (st.st_nlink != 1)
        neden = QStringLiteral("başka bir dosyanın ikinci adı (sabit bağlantı)");
    else if (!yazabilecekMi(st.st_uid))
        neden = QStringLiteral("%1 kullanıcısına ait: ne bu programın kullanıcısı ne de SQL Server (mssql)").arg(kullaniciAdi(st.st_uid));
    if (!neden.isEmpty()) {
        ::close(fd_);
        throw Hata(QStringLiteral("Yedek dosyası kullanılmadı: %1 %2. Bu dosyayı SQL Server yazmamış olabilir; kimin "
                                  "koyduğunu denetleyip silin.")
                       .arg(yol, neden));
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    boy_ = std::uint64_t(st.st_size);
    degisim_ = st.st_mtime;
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

SourceFile::~SourceFile()
{
    ::close(fd_);
}

std::size_t SourceFile::oku(char *hedef, std::size_t azami)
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
            throw Hata(QStringLiteral("Yedek dosyası okunamadı: %1 (%2). Diskin sağlığını denetleyip Yedekle'ye basın: "
                                          "yedek yeniden alınır.")
                               .arg(yol_, SistemHatasi::neden(kod)));
        }
        dolu += std::size_t(n);
    }
    return dolu;
}
