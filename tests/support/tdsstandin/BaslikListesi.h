#pragma once
// RESTORE HEADERONLY FROM DISK = N'path' [WITH FILE = n]: one row per backup set of the file (or
// the one FILE names), with SQL Server 2019's columns in their order and types, from each set's
// header. Columns the stand-in has nothing for (expiration, encryption, recovery forks ...) are NULL.
#include "YedekKomutu.h"

class BaslikListesi : public YedekKomutu {
public:
    BaslikListesi(const Ayarlar &ayarlar, Veritabanlari &veritabanlari, TdsBaglanti &baglanti, TokenYazici &yazici);

    static bool baslikKomutu(const Sozcukler &komut);

    // Throws SqlHatasi when the statement cannot be parsed.
    Sonuc calistir(const Sozcukler &komut, const Parametreler &parametreler, quint64 &satir);
};
