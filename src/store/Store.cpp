/*
 * Ties the settings database to its two datasets and to the progress maximums. Opening the
 * connection for the first time signals completion, which sets AyarBaglandi_ and loads the job
 * list; later reads go through SorguCek, so list and maximums stay in step.
 */
#include "store/Store.h"

#include "store/Schema.h"

// Both datasets take the connection, so ADOConnection1_ must stay declared before them in the
// class.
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
    cxProgressBar1_.setMaximum(qIslem_.recordCount());
    cxProgressBar2_.setMaximum(qIslem_.recordCount());
}

QList<Store::Is> Store::isler()
{
    SorguCek();
    const Table &t = qIslem_.table();
    // Looked up once before the loop, as indexOf compares names one by one and gives -1 for an
    // unknown one.
    const int id = t.indexOf(t.key), sqldb = t.indexOf(QStringLiteral("SQLDB")), aciklama = t.indexOf(QStringLiteral("Aciklama"));
    const int bak = t.indexOf(QStringLiteral("BAK")), zip = t.indexOf(QStringLiteral("ZIP")), ftp = t.indexOf(QStringLiteral("FTP"));
    QList<Is> liste;
    for (int satir = 0; satir < qIslem_.recordCount(); ++satir) {
        Is is;
        is.id = qIslem_.cell(satir, id);
        is.hata = qIslem_.rowError(satir);
        // A refused name is left empty, while the description is still read so that ad() has
        // something to show.
        is.sqldb = is.hata.isEmpty() ? qIslem_.cell(satir, sqldb).toString() : QString();
        is.aciklama = qIslem_.cell(satir, aciklama).toString();
        is.bak = qIslem_.cell(satir, bak).toBool();
        is.zip = qIslem_.cell(satir, zip).toBool();
        is.ftp = qIslem_.cell(satir, ftp).toBool();
        liste << is;
    }
    return liste;
}

void Store::bayrakYaz(const Is &is, const QString &alan, bool deger)
{
    qIslem_.writeByKey(is.id, alan, deger);
}

void Store::geceSifirla()
{
    ADOConnection1_.execute(QLatin1String(GeceSorgusu)); // ADOQuery2
    SorguCek();
}
