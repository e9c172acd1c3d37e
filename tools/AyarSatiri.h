#pragma once
// The settings row from the command line, for a server without the settings window: the fields the
// window edits (the SQL Server, the cloud account, the backup folder, the times, the log address,
// the power-off), and the databases to back up. Written through the program's own store, so the
// same checks hold (widths, the secrets stored protected).
#include <QMap>
#include <QString>
#include <QStringList>

namespace AyarSatiri {
// The fields by the names the settings row gives them.
QStringList alanlar();
bool alanMi(const QString &ad);
bool gizliMi(const QString &ad);
// The value as the row keeps it ("02:30" becomes "02:30:00", "1" becomes "True", a folder gets its
// separator); raises Hata naming the field and what it must be.
QString duzenle(const QString &alan, const QString &deger);
// Into the database of the current folder: the values, then a job for each database not yet in
// the list. Raises on a value the row refuses.
void yaz(const QMap<QString, QString> &degerler, const QStringList &veritabanlari);
} // namespace AyarSatiri
