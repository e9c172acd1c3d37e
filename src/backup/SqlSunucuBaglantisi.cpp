#include "backup/SqlSunucuBaglantisi.h"

#include "platform/Gosterge.h"
#include "platform/Hata.h"
#include "store/Dataset.h"

void SqlSunucuBaglantisi::ac(const SqlGiris &giris)
{
    odbc.kapat();
    try {
        odbc.ac(BaglantiMetni(giris), GirisSaniye, giris.parola);
    } catch (...) {
        if (connectComplete)
            connectComplete(false);
        throw;
    }
    if (connectComplete)
        connectComplete(true);
}

void SqlSunucuBaglantisi::SQLBagla(const Dataset &qAyar, const QString &surucu, Gosterge &gosterge)
{
    SqlGiris giris;
    giris.surucu = surucu;
    giris.sunucu = qAyar.text(QStringLiteral("SQLSunucu"));
    giris.kullanici = qAyar.text(QStringLiteral("SQLKullanici"));
    giris.parola = qAyar.text(QStringLiteral("SQLParola"));
    try {
        ac(giris);
    } catch (const Hata &h) {
        gosterge.panelYaz(3, h.mesaj());
    }
}
