#pragma once
// A database's transaction log as backups and restores see it: the log sequence numbers (LSNs)
// its records get, the full backup a differential is based on, the chain of log backups, and, while
// a restore sequence runs (RESTORING), the point it has rolled forward to.
//
// LSNs follow the server's clock, so that a moment maps to a place in the log without a list of
// records: a record written at moment t gets 37 * 10^15 + s * 10^5 + n, s being t's whole seconds
// since 2000-01-01 and n counting the records of that second from 1 (the shape of SQL Server's
// numeric LSNs: a VLF number, a block, a slot). A record never gets a lower LSN than the one
// before it: when the clock goes back, records go on counting from the last. The records a
// database writes are a checkpoint when a data backup begins, one when any backup ends, and one
// per ALTER DATABASE SET RECOVERY; the time between them is the log's "activity", which is all
// that a STOPAT between two backups needs. STOPAT has whole-second precision.
#include "KumeBasligi.h"
#include "SqlHatasi.h"

#include <variant>

class GunlukZinciri {
public:
    // The first LSN a record logged in that second can have, less one.
    static qint64 zamanLsni(const QDateTime &an);
    // The first LSN after every record logged up to and including that second.
    static qint64 durakLsni(const QDateTime &an);

    // One record logged at that moment; its LSN.
    qint64 kaydet(const QDateTime &simdi);

    // ---- backups ----
    // The header a backup of that type taken now gets, having logged its records, or the error
    // SQL Server refuses it with (3035, 4208, 4214). The chain changes only once the set is
    // written: yedeklendi().
    std::variant<KumeBasligi, SqlHatasi> yedekPlani(const QString &veritabani, KumeBasligi::Tur tur, bool kopya,
                                                    const QString &model, const QDateTime &simdi);
    void yedeklendi(const KumeBasligi &b, const QString &model);
    // ALTER DATABASE SET RECOVERY: leaving FULL or BULK_LOGGED for SIMPLE breaks the log chain,
    // which only a full or differential backup starts again.
    void modelDegisti(const QString &eski, const QString &yeni, const QDateTime &simdi);

    // ---- restores ----
    // A full set restored: the roll forward starts at its end.
    void tamGeriYuklendi(const KumeBasligi &b);
    // BACKUP LOG WITH NORECOVERY: the database waits, RESTORING, at the end of that tail.
    void kuyrukAlindi(const KumeBasligi &b);
    // A restore sequence that was interrupted (a restore that failed halfway): nothing more rolls forward.
    void kesildi();
    bool ileriSarilabilir() const { return ileri_.has_value(); }
    // A differential onto the restored full it is based on (3136 otherwise, 3120 when the
    // database is already past it).
    std::optional<SqlHatasi> farkUygula(const KumeBasligi &b);
    enum class Varis { Sonu, Durak, DurakSonrada };
    // A log backup: 4305 when it begins after the point reached, 4326 when it ends before it,
    // 4335 when STOPAT lies before that point. Sonu: applied whole; Durak: stopped at STOPAT
    // inside it; DurakSonrada: applied whole and STOPAT lies after it (4322: the database waits
    // for the next log whatever RECOVERY says).
    std::variant<Varis, SqlHatasi> gunlukUygula(const KumeBasligi &b, const std::optional<QDateTime> &durak);
    // RESTORE ... WITH RECOVERY: online where the roll forward got to; the restored full becomes
    // the differential base and, unless SIMPLE, the log chain goes on from there.
    void kurtarildi(const QString &model);

private:
    qint64 sonLsn_ = 0;
    qint64 sonCheckpoint_ = 0;
    qint64 taban_ = 0; // CheckpointLSN of the last full backup that is no copy; 0: none yet
    QUuid tabanKimligi_;
    std::optional<qint64> zincirSonu_; // where the next log backup begins; none: no log chain
    bool zincirYeni_ = false;          // the next log backup begins the chain
    std::optional<qint64> ileri_;      // while RESTORING: the first LSN not rolled forward yet
    qint64 geriTaban_ = 0;             // the restored full's CheckpointLSN
    QUuid geriTabanKimligi_;
};
