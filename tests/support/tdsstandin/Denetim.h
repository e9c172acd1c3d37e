#pragma once
// DBCC CHECKDB [( name | N'name' | @name | id | 0 [, NOINDEX | REPAIR_...] )] [WITH NO_INFOMSGS, ...]:
// the consistency check, clean for every database but those --corrupt-db names, for which it
// reports the errors a page that cannot be read gives.
#include "Ayarlar.h"
#include "Parametre.h"
#include "SqlSozcukleri.h"
#include "Veritabanlari.h"

class TokenYazici;

class Denetim {
public:
    // oturumVeritabani: what a check without a name, or with 0, checks.
    Denetim(const Ayarlar &ayarlar, const Veritabanlari &veritabanlari, TokenYazici &yazici,
            const QString &oturumVeritabani);

    static bool denetimKomutu(const Sozcukler &komut);

    // False when the check found errors; throws SqlHatasi when the statement cannot be parsed or
    // names no database the server holds.
    bool calistir(const Sozcukler &komut, const Parametreler &parametreler);

private:
    const Ayarlar &ayarlar_;
    const Veritabanlari &veritabanlari_;
    TokenYazici &yazici_;
    QString oturumVeritabani_;
};
