#pragma once
// The connection to SQL Server that the database search runs on (SQLServer). Every attempt to open
// it is followed by its connect-complete notice; the session hangs the search on a successful one.
#include "backup/BaglantiMetni.h"
#include "backup/OdbcBaglanti.h"

#include <QObject>

#include <functional>

class Gosterge;
class Ilerleme;
class LongCall;

class SqlSunucuBaglantisi : public QObject {
public:
    static constexpr int GirisSaniye = 15;    // every login
    static constexpr int KomutSaniye = 300;   // statements on this connection
    static constexpr int KatalogSaniye = 30;  // the picker's catalogue query
    static constexpr int YedekSaniye = 3000;  // the backup statement, on a connection of its own

    // SQLServerConnectComplete: runs after every attempt, before ac() returns, with whether the
    // server accepted the login. A plain call, so an error it raises reaches ac()'s caller.
    using ConnectComplete = std::function<void(bool basarili)>;

    SqlSunucuBaglantisi(LongCall &uzunIslem, Ilerleme &ilerleme, ConnectComplete connectComplete = {},
                        QObject *parent = nullptr)
        : QObject(parent), uzunIslem_(uzunIslem), ilerleme_(ilerleme), connectComplete_(std::move(connectComplete))
    {
    }

    // Closes, then opens with the login; raises BaglantiHatasi (or Hata for a value the driver
    // cannot carry). The notice follows every attempt, successful or not.
    void ac(const SqlGiris &giris);
    void kapat() { odbc_.kapat(); }
    bool acikMi() const { return odbc_.acikMi(); }

    // Opens with the login, and on a refused or unreachable server shows the driver's text as the
    // connection error instead of raising.
    void SQLBagla(const SqlGiris &giris, Gosterge &gosterge);

    // A query on the open connection: the rows of its first result as text.
    QList<QStringList> sorgula(const QString &sql, int zamanAsimiSaniye, const QStringList &parametreler = {});

private:
    LongCall &uzunIslem_;
    Ilerleme &ilerleme_;
    ConnectComplete connectComplete_;
    OdbcBaglanti odbc_;
};
