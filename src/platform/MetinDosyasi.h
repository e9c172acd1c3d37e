#pragma once
// The program's own text files (state file, run log): Windows-1254, CR LF or LF.
#include <QString>
#include <QStringList>

namespace MetinDosyasi {
// The file's lines without their ends; none when it cannot be opened. A file someone else could
// have written is refused (PrivateFile::requireTrusted raises), not read: it may hold a command to run.
QStringList satirlar(const QString &yol);
}
