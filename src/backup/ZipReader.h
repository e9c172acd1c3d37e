#pragma once
// Reading back what an archive holds: its one entry's central record, for the restore and to tell
// whose backup an archive is.
#include <QString>

#include <cstdint>
#include <vector>

class ArsivDosyasi;

// The central directory of an archive that holds one entry.
struct MerkezKaydi {
    std::vector<unsigned char> bayt; // the one record: fixed fields, name, extra fields, comment
    std::uint64_t dizinKonumu = 0;   // where the directory starts: the entry's data lies before it
};

// The one central record of the zip archive `a`. Raises Hata, with a message naming the archive
// and what to do, when it is no zip or a truncated one, a part of a split one, holds no entry or
// more than one, or when its directory holds more records than its end record counts.
MerkezKaydi tekMerkezKaydi(const ArsivDosyasi &a);

// The name of the one entry of the zip archive at `arsiv`; empty when the file is missing, is not a
// readable zip, or holds no entry or more than one (whatever its end record counts).
QString singleEntryName(const QString &arsiv);
