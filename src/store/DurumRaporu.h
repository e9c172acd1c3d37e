#pragma once
// The working folder's state in a few lines, for `zuzorazuvir --durum` and for a window that finds
// the folder held by the service: the last daily reset, the day last completed, the stage stamps,
// each job's flags, and the last lines of the last run log. Read only: nothing is opened for
// writing and nothing is made.
#include <QString>

// The report of the folder; raises Hata when its files cannot be trusted or read.
QString durumRaporu(const QString &klasor, int gunlukSatiri = 12);
