#pragma once
// RESTORE VERIFYONLY FROM DISK = N'path' [WITH FILE = n]: the server reads one backup set of the
// file back, compares it with the bytes BACKUP DATABASE writes, and answers with SQL Server's
// messages. Without FILE it checks the first set, as SQL Server does.
#include "GeriYuklemeIstegi.h"
#include "YedekKomutu.h"

class Dogrulama : public YedekKomutu {
public:
    Dogrulama(const Ayarlar &ayarlar, Veritabanlari &veritabanlari, TdsBaglanti &baglanti, TokenYazici &yazici);

    static bool dogrulamaKomutu(const Sozcukler &komut);

    // Throws SqlHatasi when the statement cannot be parsed.
    Sonuc calistir(const Sozcukler &komut, const Parametreler &parametreler);

private:
    Sonuc dogrula(const GeriYuklemeIstegi &istek);
};
