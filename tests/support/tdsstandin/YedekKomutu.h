#pragma once
// What BACKUP DATABASE and RESTORE VERIFYONLY share: the connection they answer on, the configured
// wait before the answer, operands that may be variables, and SQL Server's way of failing them.
#include "Ayarlar.h"
#include "Parametre.h"
#include "SqlSozcukleri.h"

class TdsBaglanti;
class TokenYazici;

class YedekKomutu {
public:
    enum class Sonuc { Tamam, Basarisiz, Iptal };

protected:
    // islem names the statement in 3013, as "BACKUP DATABASE" or "VERIFY DATABASE".
    YedekKomutu(const Ayarlar &ayarlar, TdsBaglanti &baglanti, TokenYazici &yazici, const QString &islem);
    ~YedekKomutu() = default;

    // --backup-delay-ms; false when the client cancelled or went away meanwhile.
    bool gecikmeyiBekle();
    // A literal, a variable the request brought, or (where a name may stand) an identifier.
    static QString metinDegeri(const Sozcuk &s, const Parametreler &p, bool tanimlayiciOlabilir);
    // The error, then 3013 naming the statement.
    Sonuc basarisiz(int numara, int durum, const QString &metin);
    // 3201, with Windows' words for the errno. State 1 when creating the file, 2 when opening it.
    Sonuc acilamadi(int durum, const QString &yol, int hata);

    const Ayarlar &ayarlar_;
    TdsBaglanti &baglanti_;
    TokenYazici &yazici_;

private:
    QString islem_;
};
