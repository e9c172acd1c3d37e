#pragma once
// A file written under a temporary name beside its final path and put in place only when complete,
// so the final name never shows a half-written file. Until `tamamla` succeeds, the destructor closes
// and removes the temporary file.
#include <QByteArray>
#include <QFile>
#include <QString>

class TempFile {
public:
    // Creates the temporary file in the folder of `hedef`. Raises Hata naming `hedef` on failure.
    explicit TempFile(const QString &hedef);
    ~TempFile();
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;

    // Whether a file name is one this writer gives its temporary files (".<final name>.<hex>.tmp").
    static bool artikMi(const QString &ad);

    int tanitici() const { return fd_; }
    const QString &hedef() const { return hedef_; }
    // The temporary file's own path, for a reader that needs the bytes before (or without) tamamla.
    QString geciciYol() const { return QFile::decodeName(geciciYol_); }

    // Flushes the file to disk, closes it and renames it to the final path, replacing a file that
    // is there. Raises Hata naming the final path on failure (the temporary file is then removed).
    void tamamla();

private:
    void olustur();
    void sil();

    QString hedef_;
    QByteArray klasor_;
    QByteArray geciciYol_;
    int fd_ = -1;
};
