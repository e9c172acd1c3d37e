#pragma once
// One program per working folder: two would back up every database twice and append their backup
// sets into the same files. A lock file in the folder says who works there; the lock of a process
// that was killed is taken over.
#include <QLockFile>
#include <QString>

class FolderLock {
public:
    static constexpr auto DosyaAdi = "ZuzorAzuvir.lock";

    // The lock of the working directory (or of the folder given).
    explicit FolderLock(const QString &klasor = QStringLiteral("."));

    // Takes the lock; false with hata() telling why when another program holds it or it cannot be made.
    bool al();
    const QString &hata() const { return hata_; }

private:
    QLockFile kilit_;
    QString yol_;
    QString hata_;
};
