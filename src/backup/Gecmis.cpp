#include "backup/Gecmis.h"

#include "backup/ArsivAdi.h"

#include "platform/Hata.h"
#include "platform/MetinDosyasi.h"
#include "platform/Sahiplik.h"
#include "store/RunLog.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {
// The run's own words (session/Yedekleyici.cpp): an archive made now or found made by an earlier
// pass, a job that failed, and the end of the send stage.
const QString Yedeklendi = QStringLiteral("  Dosya yedeklendi");
const QString Yedeklenmis = QStringLiteral("  Dosya yedeklenmiş");

QString yerel(const QString &yol)
{
    return QDir::toNativeSeparators(yol);
}

// "Musteri_Kayıt_14_12_2026vRD.DLL" → "Musteri_Kayıt"; a second database of the same archive name
// ("…_14_12_2026_2vRD.DLL") reads "Musteri_Kayıt (2)".
QString veritabaniAdi(const QString &arsivAdi)
{
    const ArsivAdi::Okunan o = ArsivAdi::arsivOku(arsivAdi);
    if (!o.gecerli)
        return arsivAdi;
    return o.sira == 1 ? o.ad : QStringLiteral("%1 (%2)").arg(o.ad).arg(o.sira);
}

// The log names the archive by its whole path, written on whichever system ran the day.
QString sonParca(const QString &yol)
{
    const qsizetype ayirac = std::max(yol.lastIndexOf(u'/'), yol.lastIndexOf(u'\\'));
    return yol.mid(ayirac + 1);
}

void gunluguOku(GecmisGunu &g)
{
    const QFileInfo dosya(g.gunlukYolu);
    QStringList satirlar;
    try {
        satirlar = MetinDosyasi::satirlar(g.gunlukYolu);
    } catch (const Hata &h) {
        g.gunlukHatasi = h.mesaj();
        return;
    }
    // satirlar() reads an unopenable file as an empty one.
    if (satirlar.isEmpty() && (!dosya.isReadable() || dosya.size() > 0)) {
        g.gunlukHatasi = QStringLiteral("Çalışma günlüğü (log) okunamadı: %1. Dosyanın bu kullanıcının olduğunu ve "
                                        "okunabildiğini denetleyin.")
                             .arg(yerel(g.gunlukYolu));
        return;
    }
    QStringList arsivler;
    for (const QString &satir : satirlar) {
        if (satir.startsWith(RunLog::hataBasi())) {
            g.hatalar << satir.mid(RunLog::hataBasi().size());
        } else if (satir.endsWith(Yedeklendi) || satir.endsWith(Yedeklenmis)) {
            // A later pass of the same day finds the archive made by an earlier one.
            const QString ad = sonParca(
                satir.chopped(satir.endsWith(Yedeklendi) ? Yedeklendi.size() : Yedeklenmis.size()));
            if (!arsivler.contains(ad))
                arsivler << ad;
        } else if (satir.trimmed() == RunLog::bulutTamam().trimmed()) {
            g.bulutTamam = true;
        } else {
            // A later pass of the same day (Yedekle after a mended database) says it anew.
            RunLog::gunSonuOku(satir, g.gonderilenIs, g.toplamIs);
        }
    }
    for (const QString &ad : arsivler)
        g.yedeklenenler << veritabaniAdi(ad);
}

GecmisGunu gunuOku(const QString &klasor, const QDate &gun, Sahiplik::Yabancilar &yabancilar)
{
    GecmisGunu g;
    g.gun = gun;
    g.klasor = klasor;
    const QDir dizin(klasor);
    // Hidden files are left out: a packing under way or killed writes its archive under a
    // ".….tmp" name first. The day's full archives only: log and differential ones are other kinds.
    for (const QFileInfo &f : dizin.entryInfoList(QDir::Files, QDir::Name)) {
        const ArsivAdi::Okunan o = ArsivAdi::arsivOku(f.fileName());
        if (!o.gecerli || o.tur != ArsivAdi::Tur::Tam || o.gun != gun)
            continue;
        if (const QString neden = Sahiplik::arsivNedeni(f.filePath()); !neden.isEmpty()) {
            yabancilar.ekle(f.filePath(), neden);
            continue;
        }
        g.arsivler << GecmisArsivi{f.fileName(), f.size()};
        g.toplamBoy += f.size();
    }
    const QString gunluk = dizin.filePath(QLatin1String(RunLog::DosyaAdi));
    if (QFileInfo::exists(gunluk)) {
        g.gunlukYolu = gunluk;
        gunluguOku(g);
    }
    if (g.gunlukYolu.isEmpty() || !g.gunlukHatasi.isEmpty())
        for (const GecmisArsivi &a : std::as_const(g.arsivler))
            g.yedeklenenler << veritabaniAdi(a.ad);
    return g;
}
} // namespace

GecmisGunu::Gonderim GecmisGunu::gonderim() const
{
    if (bulutTamam && toplamIs >= 0 && gonderilenIs < toplamIs)
        return gonderilenIs == 0 ? Gonderim::Hayir : Gonderim::Eksik;
    if (bulutTamam)
        return yedeklenenler.isEmpty() ? Gonderim::Hayir : Gonderim::Evet;
    return yedeklenenler.isEmpty() && arsivler.isEmpty() ? Gonderim::Hayir : Gonderim::Yarim;
}

QList<GecmisGunu> gecmisiOku(const QString &yedekYol, QString *yabancilarNotu)
{
    if (yabancilarNotu)
        yabancilarNotu->clear();
    // Without a backup folder the pattern below would look in the working directory.
    if (yedekYol.isEmpty())
        return {};
    Sahiplik::Yabancilar yabancilar;
    const ArsivAdi::GunKlasorleri yer = ArsivAdi::gunKlasorleri(yedekYol);
    QList<GecmisGunu> gunler;
    for (const QFileInfo &f : QDir(yer.ust).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDate gun = ArsivAdi::gunKlasoruGunu(f.fileName(), yer);
        if (!gun.isValid())
            continue;
        int hata = 0;
        if (const QString neden = Sahiplik::klasorNedeni(f.absoluteFilePath(), &hata); !neden.isEmpty()) {
            if (hata == 0) // gone since the listing: nothing to say
                yabancilar.ekle(f.absoluteFilePath(), neden);
            continue;
        }
        gunler << gunuOku(f.absoluteFilePath(), gun, yabancilar);
    }
    if (yabancilarNotu)
        *yabancilarNotu = yabancilar.listeNotu();
    // The names sort by day of the month, not by date.
    std::sort(gunler.begin(), gunler.end(), [](const GecmisGunu &a, const GecmisGunu &b) { return a.gun > b.gun; });
    return gunler;
}

QString gunlukMetni(const GecmisGunu &gun)
{
    if (gun.gunlukYolu.isEmpty())
        throw Hata(
            QStringLiteral("Bu günün klasöründe çalışma günlüğü (%1) yok: %2. O günün yedeklemesi günlüğünü "
                           "yazamadan durmuş ya da dosya silinmiş. O günün log e-postasında günlüğün bir kopyası "
                           "vardır.")
                .arg(QLatin1String(RunLog::DosyaAdi), yerel(gun.klasor)));
    const QStringList satirlar = MetinDosyasi::satirlar(gun.gunlukYolu);
    if (satirlar.isEmpty() && !QFileInfo(gun.gunlukYolu).isReadable())
        throw Hata(QStringLiteral("Çalışma günlüğü (log) okunamadı: %1. Dosyanın bu kullanıcının olduğunu ve "
                                  "okunabildiğini denetleyin.")
                       .arg(yerel(gun.gunlukYolu)));
    return satirlar.join(u'\n');
}

QString arsivBoyuMetni(qint64 bayt)
{
    if (bayt < 1000)
        return QStringLiteral("%1 bayt").arg(bayt);
    static const char *const birimler[] = {"KB", "MB", "GB", "TB"};
    qint64 bolen = 1000;
    int birim = 0;
    // Tenths of the unit, rounded; a value that rounds up to a thousand reads in the next unit.
    qint64 onda = (bayt + bolen / 20) / (bolen / 10);
    while (onda >= 10000 && birim < 3) {
        bolen *= 1000;
        ++birim;
        onda = (bayt + bolen / 20) / (bolen / 10);
    }
    return QStringLiteral("%1,%2 %3").arg(onda / 10).arg(onda % 10).arg(QLatin1String(birimler[birim]));
}
