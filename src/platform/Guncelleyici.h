#pragma once
// The updater ("Son Versiyon"): a program named vRD1Update beside the installed program. It is run
// only from there, and only when nobody but its owner (root or this user) could have put it there
// or changed it: the working folder, where SQL Server's account may write, is never looked at.
#include <QString>

namespace Guncelleyici {
constexpr auto DosyaAdi = "vRD1Update";
// The updater beside the program in `programKlasoru`; empty when there is none, or when it or a
// folder on its way could have been changed by someone else.
QString bul(const QString &programKlasoru);
} // namespace Guncelleyici
