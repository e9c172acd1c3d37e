#pragma once
// The ODBC driver a connection names. unixODBC knows drivers by the names its odbcinst.ini
// registers; Debian's tdsodbc registers "FreeTDS" only when its administrator says yes to its own
// question. Without that registration FreeTDS is reached through its library's path, which unixODBC
// loads just as well.
#include <QString>
#include <QStringList>

struct OdbcSurucusu {
    QString ad;  // what DRIVER= names
    QString not_; // said once when the library's path stands in for an unregistered name; else empty

    // ad: the installation's setting. kayitlilar: the names unixODBC knows; kitapliklar: the
    // FreeTDS libraries found on this computer.
    static OdbcSurucusu sec(const QString &ad, const QStringList &kayitlilar, const QStringList &kitapliklar);
    // The same on this computer.
    static OdbcSurucusu sec(const QString &ad);
    // The names unixODBC knows (SQLDrivers), and the FreeTDS libraries where Debian installs them.
    static QStringList kayitlilar();
    static QStringList freeTdsKitapliklari();
};
