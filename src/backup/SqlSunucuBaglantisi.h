#pragma once
// The main window's connection to SQL Server (SQLServer). Every attempt to open it is followed by
// its connect-complete notice; the picker's search hangs on a successful one.
#include "backup/BaglantiMetni.h"
#include "backup/OdbcBaglanti.h"

#include <QObject>

#include <functional>

class Dataset;
class Gosterge;

class SqlSunucuBaglantisi : public QObject {
public:
    static constexpr int GirisSaniye = 15;    // every login
    static constexpr int KomutSaniye = 300;   // statements on this connection
    static constexpr int KatalogSaniye = 30;  // the picker's catalogue query
    static constexpr int YedekSaniye = 3000;  // the backup statement, on a connection of its own

    using QObject::QObject;

    OdbcBaglanti odbc;

    // Closes, then opens with the login; raises BaglantiHatasi (or Hata for a value the driver
    // cannot carry). The notice follows every attempt, successful or not.
    void ac(const SqlGiris &giris);
    void kapat() { odbc.kapat(); }
    bool acikMi() const { return odbc.acikMi(); }

    // Reads the settings row's server, login and password, opens, and on a refused or unreachable
    // server shows the driver's text in status panel 3 instead of raising.
    void SQLBagla(const Dataset &qAyar, const QString &surucu, Gosterge &gosterge);

    // SQLServerConnectComplete: runs after every attempt, before ac() returns, with whether the
    // server accepted the login. A plain call, so an error it raises reaches ac()'s caller.
    std::function<void(bool basarili)> connectComplete;
};
