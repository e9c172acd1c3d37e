/*
 * Settles what a connection's DRIVER= will name: the configured name as it stands, or the path of
 * a FreeTDS library found on disk. The one-argument sec gathers both lists afresh on each call and
 * passes them to the three-argument one, which decides from its arguments alone.
 */
#include "backup/OdbcSurucusu.h"

#include <QDir>
#include <QFileInfo>

#include <sql.h>
#include <sqlext.h>

OdbcSurucusu OdbcSurucusu::sec(const QString &ad, const QStringList &kayitlilar, const QStringList &kitapliklar)
{
    // A path, or a name unixODBC knows, is used as it stands; only FreeTDS's library is known here.
    if (ad.contains(u'/') || kayitlilar.contains(ad, Qt::CaseInsensitive) || ad.compare(u"FreeTDS", Qt::CaseInsensitive) != 0
        || kitapliklar.isEmpty())
        return {ad, {}};
    return {kitapliklar.first(),
            QStringLiteral("ODBC sürücüsü \"%1\" unixODBC'ye kayıtlı değil; SQL Server'a sürücünün kitaplığıyla doğrudan "
                           "bağlanılıyor: %2. Kaydetmek isterseniz: sudo dpkg-reconfigure tdsodbc")
                .arg(ad, kitapliklar.first())};
}

OdbcSurucusu OdbcSurucusu::sec(const QString &ad)
{
    return sec(ad, kayitlilar(), freeTdsKitapliklari());
}

QStringList OdbcSurucusu::kayitlilar()
{
    QStringList adlar;
    SQLHENV env = SQL_NULL_HENV;
    // Without an environment the list stays empty, which sec treats like no registration:
    // "FreeTDS" then goes to a library path if one was found.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return adlar;
    // The version must be set before SQLDrivers, which otherwise fails with a sequence error.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLCHAR ad[512];
    SQLCHAR nitelikler[2048];
    SQLSMALLINT adUzunlugu = 0, nitelikUzunlugu = 0;
    SQLUSMALLINT yon = SQL_FETCH_FIRST;
    while (SQL_SUCCEEDED(SQLDrivers(env, yon, ad, sizeof ad, &adUzunlugu, nitelikler, sizeof nitelikler, &nitelikUzunlugu))) {
        adlar << QString::fromUtf8(reinterpret_cast<const char *>(ad));
        // Left at SQL_FETCH_FIRST, the loop would read the first driver forever.
        yon = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return adlar;
}

QStringList OdbcSurucusu::freeTdsKitapliklari()
{
    QStringList yollar;
    // Debian's multiarch folders first (/usr/lib/x86_64-linux-gnu/odbc), then the usual others.
    for (const QFileInfo &klasor : QDir(QStringLiteral("/usr/lib")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString yol = klasor.absoluteFilePath() + QStringLiteral("/odbc/libtdsodbc.so");
        if (QFileInfo::exists(yol))
            yollar << yol;
    }
    // The loop above misses the first of these: for the folder /usr/lib/odbc it tries
    // /usr/lib/odbc/odbc/libtdsodbc.so.
    for (const QString &yol : {QStringLiteral("/usr/lib/odbc/libtdsodbc.so"), QStringLiteral("/usr/lib64/libtdsodbc.so"),
                               QStringLiteral("/usr/local/lib/libtdsodbc.so")})
        if (QFileInfo::exists(yol))
            yollar << yol;
    return yollar;
}
