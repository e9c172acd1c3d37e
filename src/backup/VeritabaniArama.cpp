#include "backup/VeritabaniArama.h"

#include "backup/BaglantiMetni.h"
#include "backup/SqlSunucuBaglantisi.h"
#include "platform/Gosterge.h"
#include "store/DurumKaydi.h"
#include "store/Store.h"
#include "store/YeniEkle.h"

VeritabaniArama::VeritabaniArama(Store &store, SqlSunucuBaglantisi &sqlServer, Gosterge &gosterge, const Saat &saat,
                                 QObject *parent)
    : QObject(parent), store_(store), sqlServer_(sqlServer), gosterge_(gosterge), saat_(saat)
{
}

// The names already taken: every job's SQLDB, walked from the first job to the end.
QStringList VeritabaniArama::isAdlari()
{
    QStringList adlar;
    Dataset &q = store_.qIslem();
    // A row whose name cannot be read stands for no database: its error is the run's to tell.
    for (q.first(); !q.eof(); q.next())
        if (q.rowError().isEmpty())
            adlar << q.text(QStringLiteral("SQLDB"));
    return adlar;
}

QString VeritabaniArama::katalogSorgusu(const QStringList &varolanlar)
{
    // The search text is the one parameter; the names go in as quoted literals, since a server
    // takes at most 2,100 parameters and a customer may have thousands of jobs.
    QStringList disarida{metinSabiti(QStringLiteral("master")), metinSabiti(QStringLiteral("model")),
                         metinSabiti(QStringLiteral("msdb")), metinSabiti(QStringLiteral("tempdb"))};
    for (const QString &ad : varolanlar)
        disarida << metinSabiti(ad);
    return QStringLiteral("SELECT name, filename FROM master.dbo.sysdatabases WHERE name LIKE ? AND name NOT IN (%1)")
        .arg(disarida.join(QStringLiteral(", ")));
}

int VeritabaniArama::Bul()
{
    store_.SorguCek();
    const QString sorgu = katalogSorgusu(isAdlari());
    sonuc_.clear();
    current_ = -1;
    sayi_ = -1;
    emit sonucDegisti();
    const QString desen = u'%' + aramaMetni_ + u'%';
    const auto satirlar = sqlServer_.sorgula(sorgu, SqlSunucuBaglantisi::KatalogSaniye, {desen});
    for (const QStringList &s : satirlar)
        sonuc_.append({s.value(0), s.value(1)});
    current_ = sonuc_.isEmpty() ? -1 : 0;
    emit sonucDegisti();
    const int n = int(sonuc_.size());
    DurumKaydi().yeniVeritabaniSayisiYaz(n);
    gosterge_.balonGoster(QStringLiteral("Dikkat %1 adet yeni DB var.").arg(n));
    sayi_ = n;
    emit sonucDegisti();
    return n;
}

void VeritabaniArama::setCurrent(int row)
{
    // A row out of range changes nothing while there are results: with 3 rows and row 1 current, 7
    // keeps 1. An empty result forces -1.
    current_ = (row >= 0 && row < sonuc_.size()) ? row : (sonuc_.isEmpty() ? -1 : current_);
}

void VeritabaniArama::isYap(const QString &ad)
{
    YeniEkle(store_.qIslem(), saat_);
    store_.qIslem().setValue(QStringLiteral("SQLDB"), ad);
    store_.qIslem().setValue(QStringLiteral("Aciklama"), ad);
    store_.qIslem().post();
}

void VeritabaniArama::Sec()
{
    if (current_ < 0 || current_ >= sonuc_.size())
        return;
    isYap(sonuc_[current_].name);
}

void VeritabaniArama::TumSec()
{
    // Drops an edit still open in the job list before the new records are added.
    store_.qIslem().cancel();
    for (int i = 0; i < sonuc_.size(); ++i) {
        // Moves along with the loop, so after an exception the current row is the one whose job
        // failed; the jobs before it stay.
        current_ = i;
        isYap(sonuc_[i].name);
    }
}
