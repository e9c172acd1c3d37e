#pragma once
// The day's run folder holds the archives that go off site. SQL Server's account may write into the
// backup folder above it, so a run folder that is already there is taken only when it is this
// user's own and closed to everyone else; one made by anybody else could hold a planted archive.
// The rule itself (platform/Sahiplik) is the one the restore list, the history and retention use.
#include <QString>

namespace GunKlasoru {
// Makes the folder (owner only), or takes the one there when it is this user's and no one else may
// enter it. Raises Hata naming the folder, the fault and what to do otherwise.
void hazirla(const QString &klasor);
// The same check for a folder that must be there already; raises when it is not ours.
void denetle(const QString &klasor);
} // namespace GunKlasoru
