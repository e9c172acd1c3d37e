#pragma once
// Keeping the backup folder from filling the disk over the years (installation setting
// SaklamaGunu): after a completed day, the run folders of days more than that many days ago are
// removed. Only folders whose names are a run folder's (the backup folder joined to a valid
// date text) and that are the program's own (platform/Sahiplik: this user's, 0700, no link) are
// touched, and in them only what the run writes: anything else the user put there keeps its folder.
#include <QDate>
#include <QString>
#include <QStringList>

class RunLog;

namespace Saklama {
// The run folders under this backup folder of days before bugun - gun, oldest first; none for gun 0.
QStringList eskiKlasorler(const QString &yedekYol, const QDate &bugun, int gun);
// One run folder listed above: the run's own plain files in it, then the folder itself, all through
// the folders' descriptors, so that a name swapped for a link or another's folder after the listing
// leads nowhere. Whether the folder went; a folder that is not the program's own never goes.
bool klasoruSil(const QString &klasor);
// Removes them, each with a line in the run log; never raises (a folder that cannot go is a line too,
// those not the program's own one line for all).
void eskiYedekleriSil(const QString &yedekYol, const QDate &bugun, int gun, RunLog &gunluk);
} // namespace Saklama
