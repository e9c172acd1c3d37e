#pragma once
// Files that hold the program's settings and state. The working folder is one SQL Server's account
// writes backups into, so a file there is trusted only when it is this user's own (or root's), a
// plain file and writable by its owner alone; and every such file is written owner-only.
#include <QByteArray>
#include <QString>

namespace PrivateFile {
// Why the file must not be used, as a whole Turkish message that names it and says what to do;
// empty when it is missing or fine.
QString distrust(const QString &path);
// Raises Hata with distrust()'s message.
void requireTrusted(const QString &path);
// Replaces the file whole with `data`, readable and writable by its owner only: written under a
// temporary name beside it ("<name>.XXXXXX"), synced, then renamed over it. Raises Hata when the
// file there cannot be trusted; returns why the write failed (the old file then stays as it was),
// empty on success.
QString save(const QString &path, const QByteArray &data);
} // namespace PrivateFile
