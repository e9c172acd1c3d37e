#pragma once
// ALTER DATABASE { name | CURRENT } SET RECOVERY { FULL | BULK_LOGGED | SIMPLE } [WITH NO_WAIT], and
// SET SINGLE_USER / RESTRICTED_USER / MULTI_USER [WITH ROLLBACK ...], which tools send around a
// restore and which change nothing here. Any client may send them: the change is the server's, seen
// by every session. Leaving FULL or BULK_LOGGED for SIMPLE breaks the log chain (GunlukZinciri).
// Errors as SQL Server's: 5011 for a database it does not have, 5052 for one that is restoring,
// 5058 for tempdb's recovery model, each followed by 5069.
#include "Ayarlar.h"
#include "Parametre.h"
#include "SqlSozcukleri.h"
#include "Veritabanlari.h"

class TokenYazici;

class VeritabaniAyari {
public:
    VeritabaniAyari(const Ayarlar &ayarlar, Veritabanlari &veritabanlari, TokenYazici &yazici,
                    const QString &oturumVeritabani);

    static bool ayarKomutu(const Sozcukler &komut);

    // False when the change was refused (its errors written); throws SqlHatasi when the statement
    // does not parse or asks for an option the stand-in does not know.
    bool calistir(const Sozcukler &komut, const Parametreler &parametreler);

private:
    bool basarisiz(int numara, int durum, const QString &metin);

    const Ayarlar &ayarlar_;
    Veritabanlari &veritabanlari_;
    TokenYazici &yazici_;
    QString oturumVeritabani_;
};
