/*
 * Runs the backup of every job in the list and leads on to upload and completion. Each call picks
 * its stages from two progress bars, so the work can spread over several calls. In the backup
 * phase a job goes from the server's backup statement to a raw file, from there to an archive in
 * the day's run folder, and its record is flagged after each step. An archive that already exists
 * counts as done, which lets a later call on the same day pick up where an earlier one stopped.
 */
#include "backup/Yedekleyici.h"

#include "backup/BaglantiMetni.h"
#include "backup/Convert.h"
#include "backup/OdbcBaglanti.h"
#include "backup/SqlSunucuBaglantisi.h"
#include "backup/Ziple.h"
#include "platform/Gosterge.h"
#include "platform/Saat.h"
#include "platform/UzunIslem.h"
#include "store/Donusum.h"
#include "store/IniFile.h"
#include "store/RunLog.h"
#include "store/Store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Clears the running mark however the invocation ends.
struct CalismaIsareti {
    bool &isaret;
    explicit CalismaIsareti(bool &i) : isaret(i) { isaret = true; }
    ~CalismaIsareti() { isaret = false; }
};
} // namespace

Yedekleyici::Yedekleyici(Store &store, RunLog &memo, Gosterge &gosterge, const Saat &saat, QObject *parent)
    : QObject(parent), store_(store), memo_(memo), gosterge_(gosterge), saat_(saat)
{
}

QString Yedekleyici::TarihMetni(const QDate &gun)
{
    // Always two digits for day and month, as in 05_03_2024: the retention search cuts off exactly
    // 10 characters and parses them in this format.
    return gun.toString(QStringLiteral("dd_MM_yyyy"));
}

QString Yedekleyici::CalismaKlasoru(const QString &yedekYol, const QString &tarihMetni)
{
    // No separator goes in before the date: "/yedek/SQL" gives "/yedek/SQL05_03_2024/", while
    // "/yedek/" gives "/yedek/05_03_2024/".
    return yedekYol + tarihMetni + QDir::separator();
}

QString Yedekleyici::yedekDosyasi(const QString &sqldb, const QString &tarihMetni) const
{
    return QDir::currentPath() + QDir::separator() + DosyaAdi(sqldb) + u'_' + tarihMetni + QStringLiteral("vRD.BAK");
}

QString Yedekleyici::arsiv(const QString &calismaKlasoru, const QString &sqldb, const QString &tarihMetni)
{
    // The ending is what the retention code recognises as a run's own file; with another one, old
    // folders would no longer empty. The name goes through ConvertGenis here, but not in the raw
    // backup's name.
    return calismaKlasoru + DosyaAdi(ConvertGenis(sqldb)) + u'_' + tarihMetni + QStringLiteral("vRD.DLL");
}

void Yedekleyici::Yedekle()
{
    // Events are processed between jobs, so a second call can arrive while the first is still
    // running; it returns at once.
    if (calisiyor_)
        return;
    CalismaIsareti isaret(calisiyor_);
    if (SQLBagla)
        SQLBagla();
    // The date is read once, so a run that passes midnight keeps one folder and one set of file
    // names.
    const QString tarih = TarihMetni(saat_.simdi().date());
    const QString klasor = CalismaKlasoru(store_.qAyar.text(QStringLiteral("YedekYol")), tarih);
    asamalar(klasor, tarih);
}

// Which stages run: the backup phase until every job is backed up, then the acknowledgement;
// the upload follows while the cloud is connected, and the completion once all is uploaded.
void Yedekleyici::asamalar(const QString &calismaKlasoru, const QString &tarihMetni)
{
    if (!store_.cxProgressBar1.complete())
        YedeklemeAsamasi(calismaKlasoru, tarihMetni);
    else if (!store_.cxProgressBar2.complete())
        OnayAdimi(calismaKlasoru);
    // The bars are read again here, so an upload can follow in the same call that finished the
    // backups. Completion waits for the next call when this one did the upload.
    if (bulutAcik() && store_.cxProgressBar1.complete() && !store_.cxProgressBar2.complete())
        BulutGonderimi(calismaKlasoru, tarihMetni);
    else if (store_.cxProgressBar2.complete())
        TamamlamaAdimi(calismaKlasoru);
}

void Yedekleyici::YedeklemeAsamasi(const QString &calismaKlasoru, const QString &tarihMetni)
{
    store_.SorguCek();
    DurumDosyasi().writeString(QStringLiteral("Durum"), QStringLiteral("YedekStart"), TarihSaatMetni(saat_.simdi()));
    gosterge_.balonGoster(QStringLiteral("Yedekleme Başladı"));
    QDir().mkdir(calismaKlasoru); // one level; "already there" and failures alike are passed over
    // The log is opened in the run folder, so this comes after the folder is made.
    memo_.GunlukAc(calismaKlasoru);
    // One connection serves the whole phase, opened by the first job that needs a backup; if every
    // archive exists, none is opened.
    OdbcBaglanti baglanti;
    // Walked by position: a search run between jobs re-queries the list and moves its cursor.
    for (int satir = 0; satir < store_.qIslem.recordCount(); ++satir) {
        isiYedekle(baglanti, satir, calismaKlasoru, tarihMetni);
        // Skipped jobs count too. An exception from a job leaves the loop before this line, so the
        // bar does not count that job.
        store_.cxProgressBar1.setPosition(satir + 1);
        QCoreApplication::processEvents();
    }
}

void Yedekleyici::bayrakYaz(const QString &alan)
{
    // Writes to the list's current record, so the caller must already stand on the job's row.
    store_.qIslem.edit();
    store_.qIslem.setValue(alan, true);
    store_.qIslem.post();
}

void Yedekleyici::yedekBaglantisiAc(OdbcBaglanti &baglanti)
{
    if (baglanti.acikMi())
        return;
    SqlGiris giris;
    giris.surucu = odbcSurucusu;
    giris.sunucu = store_.qAyar.text(QStringLiteral("SQLSunucu"));
    giris.kullanici = store_.qAyar.text(QStringLiteral("SQLKullanici"));
    giris.parola = store_.qAyar.text(QStringLiteral("SQLParola"));
    const QString metin = BaglantiMetni(giris);
    UzunIslem::calistir([&] { baglanti.ac(metin, SqlSunucuBaglantisi::GirisSaniye, giris.parola); });
}

void Yedekleyici::isiYedekle(OdbcBaglanti &baglanti, int satir, const QString &calismaKlasoru, const QString &tarihMetni)
{
    store_.qIslem.moveTo(satir);
    const QString sqldb = store_.qIslem.text(QStringLiteral("SQLDB"));
    const QString hedef = arsiv(calismaKlasoru, sqldb, tarihMetni);
    // The archive, not the flags, decides whether a job is done; both flags are then set in one
    // post to agree with it.
    if (QFileInfo::exists(hedef)) {
        memo_.addLine(hedef + QStringLiteral("  Dosya yedeklenmiş"));
        store_.qIslem.edit();
        store_.qIslem.setValue(QStringLiteral("BAK"), true);
        store_.qIslem.setValue(QStringLiteral("ZIP"), true);
        store_.qIslem.post();
        return;
    }
    const QString kaynak = yedekDosyasi(sqldb, tarihMetni);
    yedekBaglantisiAc(baglanti);
    // Both values go in through one arg call, so a "%2" inside a database name is not taken for a
    // placeholder.
    const QString komut = QStringLiteral("BACKUP DATABASE %1 TO DISK = %2").arg(KoseliAd(sqldb), MetinSabiti(kaynak));
    UzunIslem::calistir([&] { baglanti.calistir(komut, SqlSunucuBaglantisi::YedekSaniye); });
    // Posted before packing starts, so a failure in packing still leaves the record showing that
    // the server's backup succeeded.
    bayrakYaz(QStringLiteral("BAK"));
    UzunIslem::calistir([&] { Ziple(kaynak, hedef, QStringLiteral("ZIP")); });
    bayrakYaz(QStringLiteral("ZIP"));
    // The raw file goes only after the archive is made and flagged; an exception earlier leaves it
    // in place.
    QFile::remove(kaynak);
    memo_.addLine(hedef + QStringLiteral("  Dosya yedeklendi"));
}
