#include "store/Store.h"

#include "store/Schema.h"

Store::Store(QObject *parent)
    : QObject(parent)
    , qAyar(ADOConnection1, AyarlarTablosu())
    , qIslem(ADOConnection1, IslemlerTablosu())
{
    connect(&ADOConnection1, &Database::connectComplete, this, &Store::ADOConnection1ConnectComplete);
}

void Store::ADOConnection1ConnectComplete()
{
    AyarBaglandi = 1;
    SorguCek();
}

void Store::AyarlariOku()
{
    qAyar.setSql(QLatin1String(AyarSorgusu));
    qAyar.open();
}

void Store::SorguCek()
{
    qIslem.setSql(QLatin1String(IslemSorgusu));
    qIslem.open();
    cxProgressBar1.setMaximum(qIslem.recordCount());
    cxProgressBar2.setMaximum(qIslem.recordCount());
}

void Store::GeceSifirla()
{
    ADOConnection1.execute(QLatin1String(GeceSorgusu)); // ADOQuery2
    SorguCek();
}
