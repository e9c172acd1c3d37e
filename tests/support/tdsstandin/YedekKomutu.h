#pragma once
// What BACKUP DATABASE and the RESTORE statements share: the server's databases, the connection
// they answer on, the configured wait before the answer, operands that may be variables, and SQL
// Server's way of failing them.
#include "Ayarlar.h"
#include "Parametre.h"
#include "SqlHatasi.h"
#include "SqlSozcukleri.h"
#include "Veritabanlari.h"

class TdsBaglanti;
class TokenYazici;

class YedekKomutu {
public:
    enum class Sonuc { Tamam, Basarisiz, Iptal };

    // A literal, a variable the request brought, or (where a name may stand) an identifier.
    static QString metinDegeri(const Sozcuk &s, const Parametreler &p, bool tanimlayiciOlabilir);
    // A whole number operand (FILE = n, STATS = n): a literal or a variable the request brought.
    static qint64 sayiDegeri(const Sozcuk &s, const Parametreler &p);
    // 927: the database is in the middle of a restore.
    static SqlHatasi geriYukleniyor(const QString &veritabani);

protected:
    // islem names the statement in 3013, as "BACKUP DATABASE" or "VERIFY DATABASE".
    YedekKomutu(const Ayarlar &ayarlar, Veritabanlari &veritabanlari, TdsBaglanti &baglanti, TokenYazici &yazici,
                const QString &islem);
    ~YedekKomutu() = default;

    // Once the statement is known (BACKUP LOG rather than BACKUP DATABASE ...).
    void islemAdi(const QString &islem) { islem_ = islem; }
    // The server's clock (--clock-file); throws SqlHatasi when its file cannot be read.
    QDateTime simdi() const;
    // --backup-delay-ms; false when the client cancelled or went away meanwhile.
    bool gecikmeyiBekle();

    // The error, then 3013 naming the statement.
    Sonuc basarisiz(int numara, int durum, const QString &metin);
    // 3013 alone, after the errors that explain it.
    Sonuc sonlandi();
    // 3203: the set runs into the end of the file.
    Sonuc dosyaSonu(const QString &yol);
    // 4038: FILE = n names a set the file does not hold.
    Sonuc kumeYok(qint64 kume, const QString &yol);
    // 3241: the file holds no backup set the stand-in wrote.
    Sonuc medyaBicimsiz(const QString &yol);
    // Windows' number and words for the errno, as in "2(The system cannot find the file specified.)".
    static QString isletimHatasi(int hata);
    // 3201, with Windows' words for the errno. State 1 when creating the file, 2 when opening it.
    Sonuc acilamadi(int durum, const QString &yol, int hata);

    const Ayarlar &ayarlar_;
    Veritabanlari &veritabanlari_;
    TdsBaglanti &baglanti_;
    TokenYazici &yazici_;

private:
    QString islem_;
};
