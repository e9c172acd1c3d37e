/*
 * Opens the connection and queries it, announcing each wait through ilerleme_ before uzunIslem_
 * runs the blocking ODBC call. Errors leave ac and sorgula as exceptions; SQLBagla shows a Hata
 * instead.
 */
#include "backup/SqlSunucuBaglantisi.h"

#include "platform/GizliSil.h"
#include "platform/Gosterge.h"
#include "platform/Hata.h"
#include "platform/Ilerleme.h"
#include "platform/LongCall.h"

#include <QScopeGuard>

void SqlSunucuBaglantisi::ac(const SqlGiris &giris)
{
    odbc_.kapat();
    try {
        QString metin = baglantiMetni(giris);
        // Wipes the text holding the password on return and on throw alike.
        const auto sil = qScopeGuard([&metin] { gizliSil(metin); });
        // A server that accepts and never answers holds the login for its whole time-out: the
        // window goes on and says what it waits for.
        ilerleme_.basla(QStringLiteral("Bağlanılıyor: SQL Server"), Ilerleme::Tur::Sure);
        uzunIslem_.run([&] { odbc_.ac(metin, GirisSaniye, giris.parola); });
    } catch (...) {
        // If the notice itself throws, its error replaces the login's.
        if (connectComplete_)
            connectComplete_(false);
        throw;
    }
    // Outside the try, so an error raised by this notice cannot trigger a second one with false.
    if (connectComplete_)
        connectComplete_(true);
}

void SqlSunucuBaglantisi::SQLBagla(const SqlGiris &giris, Gosterge &gosterge)
{
    try {
        ac(giris);
    } catch (const Hata &h) {
        // A Hata from the notice also lands here, even after a successful login.
        gosterge.baglantiHatasiGoster(h.mesaj());
    }
}

QList<QStringList> SqlSunucuBaglantisi::sorgula(const QString &sql, int zamanAsimiSaniye, const QStringList &parametreler)
{
    QList<QStringList> satirlar;
    ilerleme_.basla(QStringLiteral("Veritabanları okunuyor: SQL Server"), Ilerleme::Tur::Sure);
    uzunIslem_.run([&] { satirlar = odbc_.sorgula(sql, zamanAsimiSaniye, parametreler); });
    return satirlar;
}
