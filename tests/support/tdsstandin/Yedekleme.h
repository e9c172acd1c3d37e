#pragma once
// BACKUP DATABASE [name] TO DISK = N'path': the server writes a backup set of the configured size
// at that path (appending to an existing file) and answers with SQL Server's messages.
#include "YedekKomutu.h"

class Yedekleme : public YedekKomutu {
public:
    Yedekleme(const Ayarlar &ayarlar, Veritabanlari &veritabanlari, TdsBaglanti &baglanti, TokenYazici &yazici);

    static bool yedekKomutu(const Sozcukler &komut);

    // Throws SqlHatasi when the statement cannot be parsed.
    Sonuc calistir(const Sozcukler &komut, const Parametreler &parametreler);

private:
    struct Istek {
        QString veritabani;
        QString yol;
        bool ustuneYaz = false;  // WITH INIT or FORMAT
    };
    static Istek coz(const Sozcukler &komut, const Parametreler &parametreler);
    Sonuc yaz(const Istek &istek);
    void defteriYaz(const QString &yol);
    Sonuc diskDolu(const QString &yol);
    void islenenSayfalar(const QString &veritabani, qint64 sayfa, int kume);
};
