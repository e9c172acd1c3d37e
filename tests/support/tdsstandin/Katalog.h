#pragma once
// The server catalogue a session can query: master.dbo.sysdatabases and sys.databases (with
// state_desc, create_date, recovery_model and recovery_model_desc) over the server's databases,
// and msdb.dbo.backupset and msdb.dbo.backupmediafamily over its backup history, copied into
// in-memory SQLite tables of the session's own (refreshed whenever the shared lists changed) so
// that WHERE, LIKE, IN, JOIN and ORDER BY behave for real; SERVERPROPERTY, GETDATE() and
// SYSDATETIME(), which read the server's clock (Saat).
#include "Ayarlar.h"
#include "Parametre.h"
#include "SqlHatasi.h"
#include "SqlSozcukleri.h"
#include "TokenYazici.h"
#include "Veritabanlari.h"

struct sqlite3;

struct SonucKumesi {
    QList<Sutun> sutunlar;
    QList<QVariantList> satirlar;
};

// What a query may ask of its session (@@SPID, DB_NAME()).
struct OturumBilgisi {
    int spid = 0;
    QString veritabani;
};

class Katalog {
public:
    Katalog(const Ayarlar &ayarlar, const Veritabanlari &veritabanlari);
    ~Katalog();
    Katalog(const Katalog &) = delete;
    Katalog &operator=(const Katalog &) = delete;

    // Runs one SELECT; throws SqlHatasi with SQL Server's number and text when it cannot.
    SonucKumesi sorgula(const Sozcukler &komut, const Parametreler &parametreler, const OturumBilgisi &oturum);

private:
    QString sqliteIcin(const Sozcukler &komut, const OturumBilgisi &oturum) const;
    void fonksiyonlariKaydet();
    void tabloyuDoldur();
    void gecmisiDoldur();
    void calistir(const char *sql);
    SqlHatasi hataCevir() const;

    const Ayarlar &ayarlar_;
    const Veritabanlari &veritabanlari_;
    sqlite3 *db_ = nullptr;
    OturumBilgisi oturum_;
    std::optional<quint64> tablodakiSurum_;
    std::optional<quint64> gecmisSurumu_;
};
