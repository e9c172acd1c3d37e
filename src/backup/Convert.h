#pragma once
// Names derived from a database name: the transliterated archive name and the file-name form.
#include <QByteArray>
#include <QString>

// The Turkish letters İŞÖĞÜÇşöğüç become their plain Latin forms and blanks become "_"; every other
// character stays (the dotless ı too). The result is Windows-1254 text; a character the code page
// cannot hold becomes "?". Never fails.
QByteArray Convert(const QString &ad);

// Convert's result widened back to text, the form joined into paths.
QString convertGenis(const QString &ad);

// The form of a database name that may stand inside a file name. A database name comes from the
// server's catalogue, so it may hold path separators; each "%", "/", "\" and NUL is written as
// "%" and its two hex digits, and a name that is only "." or ".." has its dots written so. The
// result never leaves the folder it is joined to, and two different names never give the same
// result. Apply it to the raw name for the backup file and to convertGenis' result for the archive.
QString dosyaAdi(const QString &ad);
