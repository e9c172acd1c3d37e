#pragma once
// Whether a day folder, or an archive in one, is the program's own. SQL Server's account and the
// service's group may write into the backup folder, so a folder or an archive that anybody else
// made or could change may hold a planted backup: the day's run refuses such a folder, and the
// restore list, the drill, the history and retention pass over it. The one rule for all of them;
// store and backup both read it, so it lives here.
#include <QString>

#include <sys/stat.h>

namespace Sahiplik {
// Why the folder is not ours, in a few Turkish words ("bu programın kullanıcısının değil, mssql
// kullanıcısının"); empty when it is a real folder (no link), this user's, closed to everyone else.
QString klasorNedeni(const struct stat &st);
// Why the archive is not ours; empty when it is a plain file (no link), this user's, and writable
// by its owner alone. The program writes its archives 0600.
QString arsivNedeni(const struct stat &st);
// The same, looked up without following a link; a path that cannot be looked up is not ours
// either: its reason then is the system's, and *hata (when given) the errno, else 0.
QString klasorNedeni(const QString &yol, int *hata = nullptr);
QString arsivNedeni(const QString &yol, int *hata = nullptr);

// The folders and archives a listing passed over as not ours, for the one line that says how many
// and why.
struct Yabancilar {
    int sayi = 0;
    QString ilk;      // the first one's path
    QString ilkNeden; // and why

    void ekle(const QString &yol, const QString &neden);
    // The line for a listing (the restore window, Geçmiş): empty when nothing was passed over.
    QString listeNotu() const;
    // The run log's line for retention.
    QString saklamaNotu() const;
};
} // namespace Sahiplik
