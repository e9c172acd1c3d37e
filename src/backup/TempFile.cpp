#include "backup/TempFile.h"

#include "platform/Hata.h"
#include "platform/SistemHatasi.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
// The temporary name starts with a dot (hidden) and carries the final name when that leaves room,
// so a file left by a killed process says what it was.
QByteArray geciciAd(const QByteArray &sonAd)
{
    const QByteArray ek = '.' + QByteArray::number(QRandomGenerator::system()->generate64(), 16) + ".tmp";
    if (sonAd.size() + ek.size() + 1 <= 255)
        return '.' + sonAd + ek;
    return ".ziple" + ek;
}

[[noreturn]] void olusturmaHatasi(const QString &hedef, int kod)
{
    // Only the folder can be missing here: the name itself is new.
    const QString neden = kod == ENOENT ? QStringLiteral("klasör bulunamadı") : SistemHatasi::neden(kod);
    SistemHatasi::ver(QStringLiteral("Arşiv dosyası oluşturulamadı: %1 (%2). Klasörün var olduğunu, yazılabildiğini ve "
                                     "diskte yer olduğunu denetleyin.")
                          .arg(hedef, neden),
                      kod);
}

void klasoruDiskeYaz(const QByteArray &klasor)
{
    // Makes the rename itself durable. Best effort: the archive is already in place.
    const int fd = ::open(klasor.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
} // namespace

bool TempFile::artikMi(const QString &ad)
{
    static const QRegularExpression desen(QStringLiteral("^\\..+\\.[0-9a-f]{1,16}\\.tmp$"));
    return desen.match(ad).hasMatch();
}

TempFile::TempFile(const QString &hedef) : hedef_(hedef)
{
    const QFileInfo bilgi(hedef);
    klasor_ = QFile::encodeName(bilgi.path());
    olustur();
}

TempFile::~TempFile()
{
    sil();
}

void TempFile::olustur()
{
    const QByteArray sonAd = QFile::encodeName(QFileInfo(hedef_).fileName());
    for (int deneme = 0; deneme < 10; ++deneme) {
        geciciYol_ = klasor_ + '/' + geciciAd(sonAd);
        // A whole database: for its owner's eyes only.
        fd_ = ::open(geciciYol_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ >= 0)
            return;
        if (errno != EEXIST)
            break;
    }
    const int kod = errno;
    geciciYol_.clear();
    olusturmaHatasi(hedef_, kod);
}

void TempFile::tamamla()
{
    int kod = 0;
    if (::fsync(fd_) != 0)
        kod = errno;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && kod == 0)
        kod = errno;
    if (kod == 0 && ::rename(geciciYol_.constData(), QFile::encodeName(hedef_).constData()) != 0)
        kod = errno;
    if (kod != 0) {
        sil();
        SistemHatasi::ver(QStringLiteral("Arşiv dosyası yazılamadı: %1 (%2). Diskte yer olduğunu denetleyin.")
                              .arg(hedef_, SistemHatasi::neden(kod)),
                          kod);
    }
    geciciYol_.clear();
    klasoruDiskeYaz(klasor_);
}

void TempFile::sil()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!geciciYol_.isEmpty()) {
        ::unlink(geciciYol_.constData());
        geciciYol_.clear();
    }
}
