#pragma once
// BACKUP DATABASE [name] TO DISK = N'path' [WITH DIFFERENTIAL, COPY_ONLY, INIT, FORMAT, NAME = ...,
// DESCRIPTION = ..., STATS ...] and BACKUP LOG [name] TO DISK = N'path' [WITH COPY_ONLY,
// NORECOVERY, ...]: the server checks the database's log chain as SQL Server does (3035, 4208,
// 4214, 927), writes a backup set of the configured size carrying its header at that path
// (appending to an existing file unless INIT or FORMAT), records it in msdb's history and
// answers with SQL Server's messages. Every set has the same size, whatever its type, so that
// the sets of a file can be counted.
#include "YedekKomutu.h"

class Yedekleme : public YedekKomutu {
public:
    // kullanici: the session's login, which the set records as the user that took it.
    Yedekleme(const Ayarlar &ayarlar, Veritabanlari &veritabanlari, TdsBaglanti &baglanti, TokenYazici &yazici,
              const QString &kullanici);

    static bool yedekKomutu(const Sozcukler &komut);

    // Throws SqlHatasi when the statement cannot be parsed.
    Sonuc calistir(const Sozcukler &komut, const Parametreler &parametreler);

private:
    struct Istek {
        QString veritabani;
        QString yol;
        bool gunluk = false;     // BACKUP LOG
        bool ustuneYaz = false;  // WITH INIT or FORMAT
        bool fark = false;       // WITH DIFFERENTIAL
        bool kopya = false;      // WITH COPY_ONLY
        bool kuyruk = false;     // BACKUP LOG WITH NORECOVERY
        QString ad;              // WITH NAME
        QString aciklama;        // WITH DESCRIPTION
        QStringList yersiz;      // options the statement does not take (3032)
    };
    static Istek coz(const Sozcukler &komut, const Parametreler &parametreler);
    // The database's next set, planned under its lock: the header, or the error refusing it.
    std::variant<KumeBasligi, SqlHatasi> planla(const Istek &istek, const QDateTime &baslangic);
    void birak(const QString &veritabani);
    void kaydet(const Istek &istek, const KumeBasligi &baslik, int kume);
    Sonuc yaz(const Istek &istek, const QDateTime &baslangic);
    void defteriYaz(const QString &yol, const QString &veritabani);
    Sonuc diskDolu(const QString &yol);
    void islenenSayfalar(const Istek &istek, qint64 sayfa, int kume);

    QString kullanici_;
};
