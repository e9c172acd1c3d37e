#pragma once
// The operands of a RESTORE statement:
//   RESTORE { VERIFYONLY | FILELISTONLY | HEADERONLY } FROM DISK = path [WITH option [, ...]]
//   RESTORE { DATABASE | LOG } name [FROM DISK = path] [WITH option [, ...]]
// Of the options FILE, MOVE, REPLACE, STATS, RECOVERY, NORECOVERY and STOPAT change the answer;
// STANDBY is refused as one the stand-in cannot play; the others (NOUNLOAD, CHECKSUM, ...) are
// accepted and ignored. Names, paths, numbers and the STOPAT moment may be variables.
#include "Parametre.h"
#include "SqlSozcukleri.h"

#include <QDateTime>

struct GeriYuklemeIstegi {
    struct Tasima {
        QString mantiksal;
        QString fiziksel;
    };
    QString veritabani;  // RESTORE DATABASE's or RESTORE LOG's target
    QString yol;         // empty without FROM (RESTORE DATABASE name WITH RECOVERY)
    qint64 kume = 1;  // WITH FILE = n
    QList<Tasima> tasimalar;
    bool degistir = false;  // WITH REPLACE
    int yuzdeAdimi = 0;    // WITH STATS [= n]; 0 without
    bool kurtar = true;    // RECOVERY, SQL Server's default; false WITH NORECOVERY
    std::optional<QDateTime> durak;  // WITH STOPAT
    bool bekleme = false;  // WITH STANDBY

    // The keyword after RESTORE (VERIFYONLY, DATABASE ...), upper case; empty when there is none.
    static QString tur(const Sozcukler &komut);
    // Throws SqlHatasi (102) where the statement does not parse, 241 for a STOPAT that is no moment.
    static GeriYuklemeIstegi coz(const Sozcukler &komut, const Parametreler &parametreler);
};
