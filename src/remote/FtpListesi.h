#pragma once
// The remote folder as the cloud window lists it (columns "Adı", "Boy", "Tarih"), read from the
// FTP server's reply to LIST or MLSD.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTime>

struct UzakGirdi {
    QString ad;
    qint64 boy = 0;  // bytes; 0 for a folder
    QDate tarih;     // invalid when the listing gives no date
    QTime saat;      // invalid when the listing gives no time (reads as midnight)
    bool klasor = false;
};

namespace FtpListesi {
// The entries of a LIST reply (Unix "ls -l" lines, with names or numeric ids, a time or a year;
// Windows/IIS lines "01-15-24  03:45PM  <DIR>  name" or "01-15-2024  15:45  1234 name") or, when
// mlsd, of an MLSD reply (its "modify" fact is UTC and becomes local time; the folder itself and
// its parent are left out). Lines that fit no form, "total N", "." and ".." are left out, and so
// are names that cannot be a plain local file name: holding "/", "\\" or a NUL. Names
// keep their inner and trailing blanks; a symbolic link keeps its name without " -> target".
// Names are read as UTF-8, or as Windows-1254 when they are not valid UTF-8. A Unix date without
// a year is in bugun's year, or the year before when that would put it more than a day after bugun.
QList<UzakGirdi> coz(const QByteArray &cevap, bool mlsd, const QDate &bugun);

// Whether a name is one a listing with the mask "*.*" shows, as a Unix-like server matches it: a
// dot somewhere after the first character (folders without one, hidden names, "." and ".." are
// left out).
bool maskeyeUyar(const QString &ad);

// The "Boy" column: "Klasör" for 0 bytes (folders and empty files alike), otherwise whole KiB
// with "KB" ("0KB" below 1024 bytes).
QString boyMetni(qint64 boy);

// The "Tarih" column in the locale's formats: the short date and the long time; the date alone
// when the time is midnight or not given, the time alone when there is no date.
QString tarihMetni(const UzakGirdi &girdi, const QLocale &yerel = QLocale());
}
