#pragma once
// The backup folder (YedekYol) as the setup wizard takes it: there and writable, or made.
#include <QString>

namespace YedekKlasoru {
// Makes the folder when it is not there: one level, the owner's only (0700), as the day folders
// are made. The folder above must be there already: a disk that is not plugged in must not turn
// into a folder of that name on the system disk. Whether it made the folder. Raises Hata naming the
// folder, the reason and what to do when the path is not absolute, names a file, cannot be made,
// or this user cannot write into it.
bool hazirla(const QString &klasor);
} // namespace YedekKlasoru
