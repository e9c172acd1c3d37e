#pragma once
// The operands of a RESTORE statement:
//   RESTORE { VERIFYONLY | FILELISTONLY | DATABASE name } FROM DISK = path [WITH option [, ...]]
// Of the options FILE, MOVE, REPLACE and STATS change the answer; the others (RECOVERY, NOUNLOAD,
// CHECKSUM, ...) are accepted and ignored. Names, paths and numbers may be variables.
#include "Parametre.h"
#include "SqlSozcukleri.h"

struct GeriYuklemeIstegi {
    struct Tasima {
        QString mantiksal;
        QString fiziksel;
    };
    QString veritabani;  // RESTORE DATABASE's target
    QString yol;
    qint64 kume = 1;  // WITH FILE = n
    QList<Tasima> tasimalar;
    bool degistir = false;  // WITH REPLACE
    int yuzdeAdimi = 0;    // WITH STATS [= n]; 0 without

    // The keyword after RESTORE (VERIFYONLY, DATABASE ...), upper case; empty when there is none.
    static QString tur(const Sozcukler &komut);
    // Throws SqlHatasi (102) where the statement does not parse.
    static GeriYuklemeIstegi coz(const Sozcukler &komut, const Parametreler &parametreler);
};
