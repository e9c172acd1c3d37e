#include "platform/FolderLock.h"

#include "platform/Hata.h"
#include "platform/PrivateFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
QString kotuKilit(const QString &dosya)
{
    return QStringLiteral("ZuzorAzuvir başlatılamadı: kilit dosyası %1 okunamıyor ya da bir kilit dosyası değil (bir "
                          "klasör, bağlantı ya da bozuk bir dosya). Bu klasörde başka bir ZuzorAzuvir çalışmıyorsa "
                          "onu silin ve programı yeniden başlatın.")
        .arg(QDir::toNativeSeparators(dosya));
}

// The process number in the service's mark; -1 without a mark to trust.
qint64 isaretPid(const QString &yol)
{
    QFile f(yol);
    if (!PrivateFile::distrust(yol).isEmpty() || !f.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const qint64 pid = f.read(32).trimmed().toLongLong(&ok);
    return ok ? pid : -1;
}
} // namespace

FolderLock::FolderLock(const QString &klasor)
    : kilit_(QDir(klasor).absoluteFilePath(QLatin1String(DosyaAdi))), yol_(QDir(klasor).absolutePath())
{
    // Stale only when its process is gone: a program runs for months.
    kilit_.setStaleLockTime(0);
}

FolderLock::~FolderLock()
{
    if (isaretli_)
        QFile::remove(isaretYolu());
}

QString FolderLock::isaretYolu() const
{
    return QDir(yol_).absoluteFilePath(QLatin1String(HizmetDosyasi));
}

void FolderLock::hizmetOlarakIsaretle()
{
    try {
        isaretli_ = PrivateFile::save(isaretYolu(), QByteArray::number(QCoreApplication::applicationPid()) + '\n').isEmpty();
    } catch (const Hata &) {
        // Not trusted there: a tray program then says only that the folder is in use.
    }
}

bool FolderLock::al()
{
    const QString dosya = QDir(yol_).absoluteFilePath(QLatin1String(DosyaAdi));
    const QFileInfo bilgi(dosya);
    // A folder or anything but a file under the lock's name can never be taken: say so, and what
    // to do, instead of "already running" for ever.
    if (bilgi.isSymLink() || (bilgi.exists() && !bilgi.isFile())) {
        hata_ = kotuKilit(dosya);
        return false;
    }
    if (kilit_.tryLock(0)) {
        // Whatever mark is there is a killed service's.
        QFile::remove(isaretYolu());
        return true;
    }
    qint64 pid = 0;
    QString makine, program;
    if (kilit_.error() == QLockFile::LockFailedError && !kilit_.getLockInfo(&pid, &makine, &program)) {
        hata_ = kotuKilit(dosya);
    } else if (kilit_.error() == QLockFile::LockFailedError && isaretPid(isaretYolu()) == pid) {
        hizmette_ = true;
        hata_ = QStringLiteral("Bu klasörde ZuzorAzuvir hizmet olarak çalışıyor (süreç %1): %2\nYedeklemeyi hizmet yapıyor; "
                               "ikinci bir zamanlayıcı başlatılmadı. Hizmetin durumunu görmek için: zuzorazuvir --durum "
                               "ya da journalctl -u zuzorazuvir")
                    .arg(pid)
                    .arg(QDir::toNativeSeparators(yol_));
    } else if (kilit_.error() == QLockFile::LockFailedError) {
        hata_ = QStringLiteral("ZuzorAzuvir bu klasörde zaten çalışıyor (süreç %1): %2\nİkinci bir kopya başlatılmadı; "
                               "çalışan programı bildirim alanında bulabilirsiniz.")
                    .arg(pid)
                    .arg(QDir::toNativeSeparators(yol_));
    } else {
        hata_ = QStringLiteral("ZuzorAzuvir başlatılamadı: %1 klasöründe kilit dosyası oluşturulamadı (yazma izni yok). "
                               "Klasörün programı kullanan kullanıcının olduğunu ve yazılabildiğini denetleyin "
                               "(ls -ld %1).")
                    .arg(QDir::toNativeSeparators(yol_));
    }
    return false;
}
