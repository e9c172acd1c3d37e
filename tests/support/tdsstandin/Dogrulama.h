#pragma once
// RESTORE VERIFYONLY FROM DISK = N'path' [WITH FILE = n]: the server reads one backup set of the
// file back, compares it with the bytes BACKUP DATABASE writes, and answers with SQL Server's
// messages. Without FILE it checks the first set, as SQL Server does. Other RESTORE statements
// are refused as unsupported.
#include "YedekKomutu.h"

class QFile;

class Dogrulama : public YedekKomutu {
public:
    Dogrulama(const Ayarlar &ayarlar, TdsBaglanti &baglanti, TokenYazici &yazici);

    static bool geriYuklemeKomutu(const Sozcukler &komut);

    // Throws SqlHatasi when the statement cannot be parsed or is a RESTORE the stand-in does not answer.
    Sonuc calistir(const Sozcukler &komut, const Parametreler &parametreler);

private:
    struct Istek {
        QString yol;
        qint64 kume = 1;  // WITH FILE = n
    };
    static Istek coz(const Sozcukler &komut, const Parametreler &parametreler);
    static qint64 kumeNumarasi(const Sozcuk &s, const Parametreler &p);
    Sonuc dogrula(const Istek &istek);
    bool kumeSaglam(QFile &dosya, qint64 kume) const;
    Sonuc okunamadi(const QString &yol);
};
