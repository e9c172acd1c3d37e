#pragma once
// Which archives of the day this program wrote. Each one is recorded in the state file when it is
// put in place (its size and the file's identity on disk); an archive found under a day's name
// later counts as done only when it is that very file, never by its name and contents alone.
#include <QString>

namespace ArsivKaydi {
// Records the archive just put in place, for the day of `tarihMetni`.
void yaz(const QString &arsiv, const QString &tarihMetni);
// Whether the file there now is the one recorded.
bool bizimMi(const QString &arsiv);
// Forgets the archives of every day but this one.
void eskileriUnut(const QString &tarihMetni);
} // namespace ArsivKaydi
