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
    // Whether the program that holds it is the service.
    bool hizmette() const { return hizmette_; }

    // Marks the lock taken as the service's, for a tray program started on the folder to say so: a
    // file beside the lock with the process's number (the lock's own record names the program file,
    // the same for both), removed with the lock.
    void hizmetOlarakIsaretle();
    static constexpr auto HizmetDosyasi = "ZuzorAzuvir.hizmet";

    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

private:
    QString isaretYolu() const;

    QLockFile kilit_;
    QString yol_;
    QString hata_;
    bool hizmette_ = false;
    bool isaretli_ = false;
};
