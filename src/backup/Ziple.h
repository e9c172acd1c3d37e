#pragma once
// The archive step of the backup run.
#include <QString>

// Packs the file at `kaynak` into a new zip archive at `arsiv` holding it as the single entry,
// named by the file's last path element (UTF-8), deflated, with the file's last-write time.
// `mod` is "ZIP", the one kind of archive there is. An archive already at `arsiv` is replaced.
// The archive appears under its name only once complete; on failure nothing new is left there.
// With a `parola`, the entry is encrypted in the WinZip AES format (AE-2, 256-bit); its name stays
// readable. With `ilerleme`, the bytes read so far are told to it as the packing goes on. Raises
// Hata with a message naming the file concerned.
class Ilerleme;
void Ziple(const QString &kaynak, const QString &arsiv, const QString &mod, const QString &parola = {},
           Ilerleme *ilerleme = nullptr);
