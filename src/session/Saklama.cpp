/*
 * Picks the run folders past their keeping time by the date in their names, then empties and
 * removes them one at a time. eskiYedekleriSil takes its list from eskiKlasorler, asks Sahiplik
 * about each path and hands the rest to klasoruSil, which asks again on the opened descriptor
 * before icindekileriSil deletes a single file. No state outlives a call; outcomes go into the run
 * log, so the caller must save the log afterwards.
 */
#include "session/Saklama.h"

#include "backup/ArsivAdi.h"
#include "backup/TempFile.h"
#include "platform/Sahiplik.h"
#include "store/RunLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// What the run itself writes into a day folder: its archives of every kind, the log, temporary files.
bool calismaninMi(const QString &ad)
{
    // Judges the name alone; icindekileriSil adds the demand that it be a plain file.
    return ArsivAdi::arsivOku(ad).gecerli || ad == QLatin1String(RunLog::DosyaAdi) || TempFile::artikMi(ad);
}

QString yerel(const QString &yol)
{
    return QDir::toNativeSeparators(yol);
}

// The run's own files (plain files only) go; whether nothing else was left. Closes `fd`.
bool icindekileriSil(int fd)
{
    DIR *d = ::fdopendir(fd);
    // fdopendir takes the descriptor over only when it succeeds, so on failure it is still ours to
    // close.
    if (!d) {
        ::close(fd);
        return false;
    }
    QList<QByteArray> adlar; // read whole first: removing while reading may skip names
    while (const dirent *g = ::readdir(d))
        if (qstrcmp(g->d_name, ".") != 0 && qstrcmp(g->d_name, "..") != 0)
            adlar << QByteArray(g->d_name);
    bool tamam = true;
    for (const QByteArray &ad : adlar) {
        // AT_SYMLINK_NOFOLLOW looks at the entry itself, so a link or a subfolder bearing an
        // archive's name fails S_ISREG and stays.
        struct stat st {};
        const bool bizim = calismaninMi(QFile::decodeName(ad))
            && ::fstatat(fd, ad.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
        // One entry that stays does not end the loop: the run's other files still go, and the
        // false result keeps the folder.
        if (!bizim || ::unlinkat(fd, ad.constData(), 0) != 0)
            tamam = false;
    }
    ::closedir(d); // closes fd as well
    return tamam;
}

} // namespace

QStringList Saklama::eskiKlasorler(const QString &yedekYol, const QDate &bugun, int gun)
{
    if (gun <= 0 || yedekYol.isEmpty())
        return {};
    const ArsivAdi::GunKlasorleri yer = ArsivAdi::gunKlasorleri(yedekYol);
    // The limit day itself is kept: on the 31st with gun 30 the limit is the 1st, whose folder
    // stays, while the day before it goes.
    const QDate sinir = bugun.addDays(-gun);
    // Keyed by date, so the result comes out oldest first whatever order the names sort in; it
    // holds one path per date.
    std::map<QDate, QString> eskiler;
    const QDir ust(yer.ust);
    for (const QFileInfo &f : ust.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        const QDate d = ArsivAdi::gunKlasoruGunu(f.fileName(), yer);
        if (d.isValid() && d < sinir)
            eskiler[d] = f.absoluteFilePath();
    }
    QStringList sonuc;
    for (const auto &[d, yol] : eskiler)
        sonuc << yol;
    return sonuc;
}

void Saklama::eskiYedekleriSil(const QString &yedekYol, const QDate &bugun, int gun, RunLog &gunluk)
{
    Sahiplik::Yabancilar yabancilar;
    for (const QString &klasor : eskiKlasorler(yedekYol, bugun, gun)) {
        // A folder that is not the program's own is only counted here, for the single note after
        // the loop, and is never handed to klasoruSil.
        if (const QString neden = Sahiplik::klasorNedeni(klasor); !neden.isEmpty()) {
            yabancilar.ekle(klasor, neden);
            continue;
        }
        if (klasoruSil(klasor))
            gunluk.addLine(QStringLiteral(" Eski yedek klasörü silindi: ") + yerel(klasor));
        else
            gunluk.addLine(QStringLiteral(" Eski yedek klasörü silinemedi (içinde başka dosyalar var ya da izin yok): %1. "
                                          "Klasörü elle temizleyin; program onu her tamamlanan günden sonra yeniden "
                                          "dener.")
                               .arg(yerel(klasor)));
    }
    if (yabancilar.sayi > 0)
        gunluk.addLine(yabancilar.saklamaNotu());
}

bool Saklama::klasoruSil(const QString &klasor)
{
    const QFileInfo bilgi(klasor);
    // The parent stays open until the end, so that opening the folder and removing it both resolve
    // the name in the same directory.
    const int ust = ::open(QFile::encodeName(bilgi.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (ust < 0)
        return false;
    const QByteArray ad = QFile::encodeName(bilgi.fileName());
    bool tamam = false;
    const int fd = ::openat(ust, ad.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    // Asked of the folder opened, not of its name: one swapped in after the listing is not ours.
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !Sahiplik::klasorNedeni(st).isEmpty())) {
        ::close(fd);
    } else if (fd >= 0) {
        tamam = icindekileriSil(fd);
        // Reached with the folder's descriptor already closed by icindekileriSil. AT_REMOVEDIR
        // takes only an empty directory, so a file that arrives after the listing makes this fail
        // and the folder stays.
        tamam = tamam && ::unlinkat(ust, ad.constData(), AT_REMOVEDIR) == 0;
    }
    ::close(ust);
    return tamam;
}
