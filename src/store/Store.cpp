/*
 * Connects both datasets to the one settings database; its connect signal loads the job list, and
 * each re-query resizes both progress maximums.
 */
#include "store/Store.h"

#include "store/Schema.h"

Store::Store(QObject *parent)
    : QObject(parent)
    , qAyar_(ADOConnection1_, Ayar())
    , qIslem_(ADOConnection1_, Islem())
{
    connect(&ADOConnection1_, &Database::connectComplete, this, &Store::ADOConnection1ConnectComplete);
}

void Store::ADOConnection1ConnectComplete()
{
    AyarBaglandi_ = 1;
    SorguCek();
}

void Store::ayarlariOku()
{
    qAyar_.setSql(QLatin1String(AyarSorgusu));
    qAyar_.open();
}

void Store::SorguCek()
{
    qIslem_.setSql(QLatin1String(IslemSorgusu));
    qIslem_.open();
    // Counted after open(), so five jobs give both bars a maximum of 5.
    cxProgressBar1_.setMaximum(qIslem_.recordCount());
    cxProgressBar2_.setMaximum(qIslem_.recordCount());
}

void Store::geceSifirla()
{
    ADOConnection1_.execute(QLatin1String(GeceSorgusu)); // ADOQuery2
    SorguCek();
}
