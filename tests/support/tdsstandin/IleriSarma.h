#pragma once
// The rest of a restore sequence after its full backup, on a database left RESTORING (WITH
// NORECOVERY): RESTORE DATABASE name FROM DISK = ... of a differential, RESTORE LOG name FROM DISK
// = ... [WITH STOPAT = ...], each WITH RECOVERY (the default) or NORECOVERY, and RESTORE {DATABASE |
// LOG} name WITH RECOVERY, which brings the database online where the roll forward got to. The
// sets are read back as BACKUP wrote them and checked against the database's log (GunlukZinciri)
// with SQL Server's errors: 3117 onto a database that is not restoring, 3118 onto one that does
// not exist, 3135 for a set of the other kind, 3136 for a differential of another base, 4305,
// 4326 and 4335 for logs out of order or a STOPAT too early.
#include "GeriYuklemeIstegi.h"
#include "YedekKomutu.h"
#include "YedekKumesi.h"

class IleriSarma : public YedekKomutu {
public:
    // gunluk: RESTORE LOG rather than RESTORE DATABASE; oturumVeritabani: the session's current database.
    IleriSarma(const Ayarlar &ayarlar, Veritabanlari &veritabanlari, TdsBaglanti &baglanti, TokenYazici &yazici,
               const QString &oturumVeritabani, bool gunluk);

    static bool gunlukKomutu(const Sozcukler &komut);

    // Throws SqlHatasi when the statement cannot be parsed.
    Sonuc calistir(const Sozcukler &komut, const Parametreler &parametreler);
    // The statement already read; for RESTORE DATABASE of a differential or without FROM.
    Sonuc calistir(const GeriYuklemeIstegi &istek);

private:
    Sonuc kurtar(const GeriYuklemeIstegi &istek, qint64 sure);
    Sonuc uygula(const GeriYuklemeIstegi &istek, const YedekKumesi::Okuma &kume, qint64 sure);
    void basarili(qint64 sayfa, qint64 milisaniye);

    QString oturumVeritabani_;
    bool gunluk_;
};
