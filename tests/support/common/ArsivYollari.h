#pragma once
// The paths of a day's files as the run makes them (backup/ArsivAdi), for tests that name a day by
// its text ("14_12_2026") as the day folder is named.
#include "backup/ArsivAdi.h"

#include <QDir>
#include <QString>

namespace ArsivYollari {
inline QDate gun(const QString &tarihMetni)
{
    return ArsivAdi::tarihOku(tarihMetni);
}
// The backup folder and the date joined, the separator after.
inline QString gunKlasoru(const QString &yedekYol, const QString &tarihMetni)
{
    return ArsivAdi::gunKlasoru(yedekYol, gun(tarihMetni));
}
// A database's first archive name in the day folder `gunKlasoru` (which ends with its separator).
inline QString arsiv(const QString &gunKlasoru, const QString &sqldb, const QString &tarihMetni)
{
    return gunKlasoru + ArsivAdi::arsivAdi(sqldb, gun(tarihMetni));
}
// Where SQL Server writes a database's backup file: in `klasor`, the working folder when empty.
inline QString yedekDosyasi(const QString &sqldb, const QString &tarihMetni, const QString &klasor = {})
{
    return QDir(klasor.isEmpty() ? QDir::currentPath() : klasor).filePath(ArsivAdi::yedekDosyasiAdi(sqldb, gun(tarihMetni)));
}
} // namespace ArsivYollari
