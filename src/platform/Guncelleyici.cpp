#include "platform/Guncelleyici.h"

#include "platform/Kullanici.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// Root's or this user's, and changeable by its owner alone.
bool yalnizSahibi(const struct stat &st)
{
    return kendiHesabi(st.st_uid) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool guvenilir(const QString &yol, bool klasor)
{
    struct stat st {};
    if (::stat(QFile::encodeName(yol).constData(), &st) != 0 || !yalnizSahibi(st))
        return false;
    return klasor ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode) && ::access(QFile::encodeName(yol).constData(), X_OK) == 0;
}
} // namespace

QString Guncelleyici::bul(const QString &programKlasoru)
{
    const QFileInfo aday(QDir(programKlasoru).filePath(QLatin1String(DosyaAdi)));
    // The file a link leads to, in the folder it lies in, is what would run.
    const QString gercek = aday.canonicalFilePath();
    if (gercek.isEmpty())
        return {};
    const QString klasor = QFileInfo(gercek).path();
    if (!guvenilir(programKlasoru, true) || !guvenilir(klasor, true) || !guvenilir(gercek, false))
        return {};
    return gercek;
}
