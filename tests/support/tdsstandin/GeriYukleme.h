#pragma once
// RESTORE DATABASE name FROM DISK = N'path' [WITH FILE = n, MOVE N'logical' TO N'physical', ...,
// REPLACE, STATS = n, ...]: plans where the set's files go and refuses as SQL Server does when it
// cannot, reports progress as each step comes, checks every byte of the set against what BACKUP
// DATABASE wrote for the database it names, then writes small stand-ins at the data and log file's
// places and adds the database, or replaces the one of that name, for every connection. A restore
// stopped halfway leaves its database RESTORING, one whose recovery fails RECOVERY_PENDING.
#include "GeriYuklemeIstegi.h"
#include "YedekKomutu.h"
#include "YedekKumesi.h"

class GeriYukleme : public YedekKomutu {
public:
    // oturumVeritabani: the session's current database, which it cannot restore over; yordamIcinde:
    // the statement runs inside a procedure call (sp_executesql), where results end in DONEINPROC.
    GeriYukleme(const Ayarlar &ayarlar, Veritabanlari &veritabanlari, TdsBaglanti &baglanti, TokenYazici &yazici,
                const QString &oturumVeritabani, bool yordamIcinde);

    static bool geriYuklemeKomutu(const Sozcukler &komut);

    // Throws SqlHatasi when the statement cannot be parsed.
    Sonuc calistir(const Sozcukler &komut, const Parametreler &parametreler);

private:
    struct Hedef {
        YedekKumesi::Dosya dosya;
        QString yol;  // where the restore puts it
    };
    Sonuc planla(const GeriYuklemeIstegi &istek, const QString &kaynak, QList<Hedef> &hedefler);
    // The progress messages up to `yuzde`, each after the configured wait, closed by a DONE token
    // that says more follows and sent at once in a packet of its own; false when the client
    // cancelled or went away meanwhile.
    bool ilerle(int yuzdeAdimi, int &bildirilen, int yuzde);
    // The files, then the database in the catalogue in `durum` (ONLINE, RESTORING, RECOVERY_PENDING).
    Sonuc yaz(const QString &veritabani, const QString &kaynak, const QList<Hedef> &hedefler, const QString &durum);

    QString oturumVeritabani_;
    bool yordamIcinde_;
};
