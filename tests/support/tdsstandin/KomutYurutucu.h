#pragma once
// Runs the statements of one batch, or of one sp_executesql call, and writes SQL Server's answer:
// results, messages and a DONE token per statement.
#include "Ayarlar.h"
#include "Katalog.h"
#include "Parametre.h"
#include "SqlSozcukleri.h"
#include "Veritabanlari.h"
#include "YedekKomutu.h"

class TdsBaglanti;
class TokenYazici;
struct SqlHatasi;

class KomutYurutucu {
public:
    KomutYurutucu(const Ayarlar &ayarlar, Veritabanlari &veritabanlari, TdsBaglanti &baglanti, TokenYazici &yazici,
                  int spid);

    struct Sonuc {
        bool iptal = false;  // the client cancelled; the caller answers with an attention DONE
        bool hata = false;
    };
    // Inside a procedure call each statement ends with DONEINPROC, else with DONE.
    Sonuc calistir(const QString &sql, const Parametreler &parametreler, bool yordamIcinde);

    void veritabaniAyarla(const QString &ad) { veritabani_ = ad; }
    // The session's login, which the backups it takes record.
    void kullaniciAyarla(const QString &ad) { kullanici_ = ad; }

private:
    enum class Durum { Tamam, Hata, Iptal };
    Durum komut(const Sozcukler &k, const Parametreler &p, quint16 &komutKodu, quint64 &satir);
    static Durum yedekDurumu(YedekKomutu::Sonuc s);
    Durum set(const Sozcukler &k);
    Durum use(const Sozcukler &k);
    Durum waitfor(const Sozcukler &k);
    Durum select(const Sozcukler &k, const Parametreler &p, quint64 &satir);
    Durum restore(const Sozcukler &k, const Parametreler &p, quint16 &komutKodu, quint64 &satir);
    Durum dropDatabase(const Sozcukler &k);
    void hataYaz(const SqlHatasi &h);
    void bitir(quint16 durum, quint16 komutKodu, quint64 satir, bool yordamIcinde);

    const Ayarlar &ayarlar_;
    Veritabanlari &veritabanlari_;
    TdsBaglanti &baglanti_;
    TokenYazici &yazici_;
    Katalog katalog_;
    int spid_;
    QString veritabani_ = QStringLiteral("master");
    QString kullanici_;
    bool sayimYok_ = false;  // SET NOCOUNT ON
    bool yordamIcinde_ = false;  // the batch being run is a procedure call's
};
