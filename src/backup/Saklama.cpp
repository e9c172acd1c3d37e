/*
 * Thins out the dated run folders that lie beside the current one. The search only reads folder
 * names and hands back paths; the deletion empties each of those folders of what a run wrote and
 * then removes the folder itself, which fails if anything else is left. The log gets one line per
 * folder either way.
 */
#include "backup/Saklama.h"

#include "backup/GeciciDosya.h"
#include "backup/Yedekleyici.h"
#include "store/RunLog.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <map>

namespace {
// What the run itself writes into a run folder.
bool calismaninMi(const QString &ad)
{
    return ad.endsWith(QStringLiteral("vRD.DLL")) || ad == QLatin1String(RunLog::DosyaAdi) || GeciciDosya::artikMi(ad);
}

QString yerel(const QString &yol)
{
    return QDir::toNativeSeparators(yol);
}
} // namespace

QStringList Saklama::eskiKlasorler(const QString &yedekYol, const QDate &bugun, int gun)
{
    // Zero or fewer days keeps every folder; an empty path would leave the bare date to be looked
    // up in the current directory.
    if (gun <= 0 || yedekYol.isEmpty())
        return {};
    // The run folder is the backup folder and the date text joined, with or without a separator
    // between them; so is the pattern.
    const QFileInfo ornek(yedekYol + Yedekleyici::TarihMetni(bugun));
    // The date text is 10 characters: "/yedek/SQL05_03_2024" leaves the prefix "SQL",
    // "/yedek/05_03_2024" an empty one.
    const QString onek = ornek.fileName().chopped(10);
    static const QRegularExpression tarihli(QStringLiteral("^\\d\\d_\\d\\d_\\d\\d\\d\\d$"));
    // With 7 days on 10 March the limit is 3 March: the folder of 2 March goes, that of 3 March
    // stays.
    const QDate sinir = bugun.addDays(-gun);
    // Keyed by date, so the result runs oldest first; the names would sort by day of the month.
    std::map<QDate, QString> eskiler;
    const QDir ust(ornek.path());
    for (const QFileInfo &f : ust.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        const QString ad = f.fileName();
        if (!ad.startsWith(onek) || ad.size() != onek.size() + 10)
            continue;
        const QString tarih = ad.mid(onek.size());
        if (!tarihli.match(tarih).hasMatch())
            continue;
        const QDate d = QDate::fromString(tarih, QStringLiteral("dd_MM_yyyy"));
        if (d.isValid() && d < sinir && Yedekleyici::TarihMetni(d) == tarih)
            eskiler[d] = f.absoluteFilePath();
    }
    QStringList sonuc;
    for (const auto &[d, yol] : eskiler)
        sonuc << yol;
    return sonuc;
}

void Saklama::EskiYedekleriSil(const QString &yedekYol, const QDate &bugun, int gun, RunLog &gunluk)
{
    for (const QString &klasor : eskiKlasorler(yedekYol, bugun, gun)) {
        QDir d(klasor);
        bool tamam = true;
        for (const QFileInfo &f : d.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            if (calismaninMi(f.fileName()) && !f.isSymLink())
                tamam = d.remove(f.fileName()) && tamam;
        // rmdir takes only an empty folder, so a foreign file, a link or a subfolder keeps it,
        // though the run's own files are gone by then.
        if (tamam && QDir().rmdir(klasor))
            gunluk.addLine(QStringLiteral(" Eski yedek klasörü silindi: ") + yerel(klasor));
        else
            gunluk.addLine(QStringLiteral(" Eski yedek klasörü silinemedi (içinde başka dosyalar var ya da izin yok): ")
                           + yerel(klasor));
    }
}
