#pragma once
// RESTORE FILELISTONLY FROM DISK = N'path' [WITH FILE = n]: one row per file of the set, with
// SQL Server's columns, from the set's header alone.
#include "YedekKomutu.h"

class DosyaListesi : public YedekKomutu {
public:
    DosyaListesi(const Ayarlar &ayarlar, Veritabanlari &veritabanlari, TdsBaglanti &baglanti, TokenYazici &yazici);

    static bool dosyaListesiKomutu(const Sozcukler &komut);

    // Throws SqlHatasi when the statement cannot be parsed.
    Sonuc calistir(const Sozcukler &komut, const Parametreler &parametreler, quint64 &satir);
};
