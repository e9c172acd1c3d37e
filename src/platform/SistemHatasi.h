#pragma once
// Turkish reason for a failed system call, for error messages that name the file it concerns.
#include <QString>

namespace SistemHatasi {
// Short reason for errno value `kod`, e.g. "diskte yer kalmadı".
QString neden(int kod);
}
