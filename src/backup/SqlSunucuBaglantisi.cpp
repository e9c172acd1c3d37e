#include "backup/SqlSunucuBaglantisi.h"

#include "platform/Gosterge.h"
#include "platform/Hata.h"

void SqlSunucuBaglantisi::ac(const SqlGiris &giris)
{
    odbc_.kapat();
    try {
        odbc_.ac(BaglantiMetni(giris), GirisSaniye, giris.parola);
    } catch (...) {
        if (connectComplete_)
            connectComplete_(false);
        throw;
    }
    if (connectComplete_)
        connectComplete_(true);
}

void SqlSunucuBaglantisi::SQLBagla(const SqlGiris &giris, Gosterge &gosterge)
{
    try {
        ac(giris);
    } catch (const Hata &h) {
        gosterge.baglantiHatasiGoster(h.mesaj());
    }
}

QList<QStringList> SqlSunucuBaglantisi::sorgula(const QString &sql, int zamanAsimiSaniye, const QStringList &parametreler)
{
    return odbc_.sorgula(sql, zamanAsimiSaniye, parametreler);
}
