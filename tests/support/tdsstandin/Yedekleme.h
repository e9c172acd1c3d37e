#pragma once
// BACKUP DATABASE [name] TO DISK = N'path': the server writes a backup set of the configured size
// at that path (appending to an existing file) and answers with SQL Server's messages.
#include "Ayarlar.h"
#include "Parametre.h"
#include "SqlSozcukleri.h"

class TdsBaglanti;
class TokenYazici;

class Yedekleme {
public:
    Yedekleme(const Ayarlar &ayarlar, TdsBaglanti &baglanti, TokenYazici &yazici);

    static bool yedekKomutu(const Sozcukler &komut);

    enum class Sonuc { Tamam, Basarisiz, Iptal };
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
    Sonuc basarisiz(int numara, int durum, const QString &metin);
    void islenenSayfalar(const QString &veritabani, qint64 sayfa, int kume);

    const Ayarlar &ayarlar_;
    TdsBaglanti &baglanti_;
    TokenYazici &yazici_;
};
