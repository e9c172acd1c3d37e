#include "platform/FolderLock.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString kotuKilit(const QString &dosya)
{
    return QStringLiteral("ZuzorAzuvir başlatılamadı: kilit dosyası %1 okunamıyor ya da bir kilit dosyası değil (bir "
                          "klasör, bağlantı ya da bozuk bir dosya). Bu klasörde başka bir ZuzorAzuvir çalışmıyorsa "
                          "onu silin ve programı yeniden başlatın.")
        .arg(QDir::toNativeSeparators(dosya));
}
} // namespace

FolderLock::FolderLock(const QString &klasor)
    : kilit_(QDir(klasor).absoluteFilePath(QLatin1String(DosyaAdi))), yol_(QDir(klasor).absolutePath())
{
    // Stale only when its process is gone: a program runs for months.
    kilit_.setStaleLockTime(0);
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
    if (kilit_.tryLock(0))
        return true;
    qint64 pid = 0;
    QString makine, program;
    if (kilit_.error() == QLockFile::LockFailedError && !kilit_.getLockInfo(&pid, &makine, &program)) {
        hata_ = kotuKilit(dosya);
    } else if (kilit_.error() == QLockFile::LockFailedError) {
        hata_ = QStringLiteral("ZuzorAzuvir bu klasörde zaten çalışıyor (süreç %1): %2\nİkinci bir kopya başlatılmadı; "
                               "çalışan programı bildirim alanında bulabilirsiniz.")
                    .arg(pid)
                    .arg(QDir::toNativeSeparators(yol_));
    } else {
        hata_ = QStringLiteral("ZuzorAzuvir başlatılamadı: %1 klasöründe kilit dosyası oluşturulamadı (yazma izni yok).")
                    .arg(QDir::toNativeSeparators(yol_));
    }
    return false;
}
