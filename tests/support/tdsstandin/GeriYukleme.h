#pragma once
// RESTORE DATABASE name FROM DISK = N'path' [WITH FILE = n, MOVE N'logical' TO N'physical', ...,
// REPLACE, STATS = n, ...]: plans where the set's files go and refuses as SQL Server does when it
// cannot, reports progress as each step comes, checks every byte of the set against what BACKUP
// DATABASE wrote for the database it names, then writes small stand-ins at the data and log file's
// places and adds the database, or replaces the one of that name, for every connection. A restore
// stopped halfway leaves its database RESTORING, one whose recovery fails RECOVERY_PENDING. WITH
// NORECOVERY leaves it RESTORING for the differential and logs that follow (IleriSarma, which
// also takes a differential set and RESTORE DATABASE name WITH RECOVERY without FROM). STOPAT on
// RESTORE DATABASE is accepted and ignored.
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
    // The files, then the database in the catalogue in `durum` (ONLINE, RESTORING, RECOVERY_PENDING),
    // its log as the set left it; without `baslik` a restore sequence that cannot go on.
    Sonuc yaz(const QString &veritabani, const QString &kaynak, const QList<Hedef> &hedefler, const QString &durum,
              const KumeBasligi *baslik);

    QString oturumVeritabani_;
    bool yordamIcinde_;
};
