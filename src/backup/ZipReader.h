#pragma once
// Reading back what an archive holds, to tell whose backup it is.
#include <QString>

// The name of the one entry of the zip archive at `arsiv`; empty when the file is missing, is not a
// readable zip, or holds no entry or more than one.
QString singleEntryName(const QString &arsiv);
