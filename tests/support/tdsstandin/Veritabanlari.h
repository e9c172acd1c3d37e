#pragma once
// The databases the server holds, shared by every connection: the system ones, the configured
// ones, and those RESTORE DATABASE adds and DROP DATABASE removes while the server runs, each with
// its recovery model and its log (GunlukZinciri); and msdb's backup history. Sessions run on
// threads of their own, so every access takes the lock.
#include "Ayarlar.h"
#include "GunlukZinciri.h"
#include "YedekGecmisi.h"

#include <QDateTime>

#include <functional>
#include <mutex>
#include <optional>

struct VeritabaniKaydi {
    QString ad;
    int dbid;
    QString veriDosyasi;  // sysdatabases.filename
    QString gunlukDosyasi;
    QStringList yazilanlar;  // files a restore wrote for it, deleted when it is dropped
    // sys.databases.state_desc: ONLINE, or RESTORING / RECOVERY_PENDING after a restore that stopped
    QString durum = QStringLiteral("ONLINE");
    // sys.databases.create_date: when it was created or last restored; the configured and system
    // ones long before the server started
    QDateTime olusturma = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    // sys.databases.recovery_model_desc: FULL, BULK_LOGGED or SIMPLE
    QString kurtarmaModeli = QStringLiteral("FULL");
    GunlukZinciri zincir{};
    // The database whose backup it was restored from (SQL Server's family GUID): a backup of that
    // one is this one's, not another database's (3154). Empty: its own.
    QString aile{};
    bool yedekte = false;  // a backup of it is being written
};

class Veritabanlari {
public:
    explicit Veritabanlari(const Ayarlar &ayarlar);

    // In database id order, and a number that changes whenever the list does.
    std::pair<QList<VeritabaniKaydi>, quint64> liste() const;
    // Names compare without case, as under the server's collation.
    std::optional<VeritabaniKaydi> bul(const QString &ad) const;
    std::optional<VeritabaniKaydi> bul(int dbid) const;
    // The database, other than `haric`, whose data or log file is at that path.
    std::optional<QString> dosyaSahibi(const QString &yol, const QString &haric) const;
    // Adds the database, or replaces the one of that name, which keeps its id; in `durum`, created
    // now. Files the one replaced had written and the new one does not reuse are deleted.
    // `hazirla` finishes the new record (its recovery model and log, from the set) under the same lock.
    void geriYuklendi(const QString &ad, const QString &veriDosyasi, const QString &gunlukDosyasi,
                      const QString &durum = QStringLiteral("ONLINE"),
                      const std::function<void(VeritabaniKaydi &)> &hazirla = {});
    // Changes the database's record under the lock (its state, model, log); false when there is none.
    bool degistir(const QString &ad, const std::function<void(VeritabaniKaydi &)> &degisiklik);
    // CREATE DATABASE as another connection would run it: ONLINE, created now, its files in the
    // data and log folders (not written), model's recovery model. False when one of that name is
    // there already.
    bool olustur(const QString &ad, const Ayarlar &ayarlar);
    // Removes the database and deletes the files a restore wrote for it; false when there is none.
    bool kaldir(const QString &ad);

    static bool sistemVeritabani(const QString &ad);

    YedekGecmisi &gecmis() { return gecmis_; }
    const YedekGecmisi &gecmis() const { return gecmis_; }

private:
    qsizetype sira(const QString &ad) const;
    // The lowest id no database holds, as SQL Server gives them; under the lock.
    int bosKimlik() const;
    void ekle(VeritabaniKaydi kayit);

    QDateTime simdi() const;

    QString saatDosyasi_;
    mutable std::mutex kilit_;
    QList<VeritabaniKaydi> kayitlar_;
    quint64 surum_ = 0;
    YedekGecmisi gecmis_;
};
