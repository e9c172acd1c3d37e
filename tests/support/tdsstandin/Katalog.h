#pragma once
// The server catalogue a session can query: master.dbo.sysdatabases over the configured databases,
// held in an in-memory SQLite table so that WHERE, LIKE, IN and ORDER BY behave for real.
#include "Ayarlar.h"
#include "Parametre.h"
#include "SqlHatasi.h"
#include "SqlSozcukleri.h"
#include "TokenYazici.h"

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
    explicit Katalog(const Ayarlar &ayarlar);
    ~Katalog();
    Katalog(const Katalog &) = delete;
    Katalog &operator=(const Katalog &) = delete;

    // Runs one SELECT; throws SqlHatasi with SQL Server's number and text when it cannot.
    SonucKumesi sorgula(const Sozcukler &komut, const Parametreler &parametreler, const OturumBilgisi &oturum);

private:
    QString sqliteIcin(const Sozcukler &komut, const OturumBilgisi &oturum) const;
    void fonksiyonlariKaydet();
    void tabloyuDoldur(const Ayarlar &ayarlar);
    void calistir(const char *sql);
    SqlHatasi hataCevir() const;

    sqlite3 *db_ = nullptr;
    OturumBilgisi oturum_;
};
