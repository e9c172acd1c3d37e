#include "platform/CalismaKilidi.h"

#include <QDir>

CalismaKilidi::CalismaKilidi(const QString &klasor)
    : kilit_(QDir(klasor).absoluteFilePath(QLatin1String(DosyaAdi))), yol_(QDir(klasor).absolutePath())
{
    // Stale only when its process is gone: a program runs for months.
    kilit_.setStaleLockTime(0);
}

bool CalismaKilidi::al()
{
    if (kilit_.tryLock(0))
        return true;
    if (kilit_.error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString makine, program;
        kilit_.getLockInfo(&pid, &makine, &program);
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
