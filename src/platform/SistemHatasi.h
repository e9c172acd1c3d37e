#pragma once
// Turkish reason for a failed system call, for error messages that name the file it concerns.
#include <QString>

namespace SistemHatasi {
// Short reason for errno value `kod`, e.g. "diskte yer kalmadı".
QString neden(int kod);
// Whether the error means there is no room to write (ENOSPC, EDQUOT, EFBIG).
bool yerYok(int kod);
// Raises the message as DiskDoluHatasi when yerYok(kod), else as Hata.
[[noreturn]] void ver(const QString &mesaj, int kod);
}
