#pragma once
// The restore's first step: the backup file taken back out of its archive.
#include "platform/Hata.h"

#include <QString>

// The archive is encrypted and the password given is wrong, or none was given: another copy of the
// archive would fail the same way; the password setting has to change.
class ParolaHatasi : public Hata {
public:
    using Hata::Hata;
};

// Extracts the single entry of the zip archive at `arsiv` into a new file at `hedef`, replacing a
// file there. Reads what Ziple writes and what the common zip tools write for one file: deflated or
// stored data, Zip64 sizes, WinZip AES encryption (AE-1 or AE-2; 128-, 192- or 256-bit keys) with
// `parola`. Everything the archive offers is checked: the CRC-32 (unless AE-2 left it out), the
// size, the password check before anything is written, the authentication code of encrypted data.
// The file appears under its name only once complete and checked, readable by its group (0640);
// on failure nothing new is left there. With `ilerleme`, the bytes of the archive read so far are
// told to it (of the entry's compressed size). Raises ParolaHatasi for a missing or wrong password,
// DiskDoluHatasi when the target's disk is full, Hata otherwise, with a message naming the file
// concerned and what to do.
class Ilerleme;
void arsivdenCikar(const QString &arsiv, const QString &hedef, const QString &parola = {}, Ilerleme *ilerleme = nullptr);
