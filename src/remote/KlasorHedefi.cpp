/*
 * Keeps copies as plain files in one folder of a mounted disk or share, using POSIX calls so that
 * errno can sort the failures. Sending, fetching and deleting first check the remote name; these
 * and listing then enter one long call and run hazirMi there before they touch the folder. hazirMi
 * compares fstab with the mount table through bagliOlmayanNokta, then looks at the folder itself.
 * sistemHatasi turns an errno from the folder into an exception with advice to match. The object
 * keeps no state between calls but its paths and two references, so the folder is examined afresh
 * each time.
 */
#include "remote/KlasorHedefi.h"

#include "platform/DenetimKarakteri.h"
#include "platform/Hata.h"
#include "platform/Ilerleme.h"
#include "platform/LongCall.h"
#include "platform/SistemHatasi.h"
#include "remote/HedefAktarimi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// Buffer size of gonder and al, which report progress once per chunk: 2.5 MiB read in full chunks
// gives three reports, the last for half a chunk.
constexpr size_t ParcaBoyu = 1 << 20;

// A mount point as fstab and the kernel's table write it: a blank, a tab, a line break and a
// backslash as octal escapes ("\040").
QString noktaCoz(const QByteArray &alan)
{
    // Bytes are gathered first and decoded together at the end, so a character of several bytes is
    // never decoded in pieces. In "/mnt/usb\040disk" the digits 040 are octal for 32, a blank; i
    // skips the three digits and the loop steps past the backslash.
    QByteArray b;
    for (qsizetype i = 0; i < alan.size(); ++i) {
        if (alan[i] == '\\' && i + 3 < alan.size()) {
            bool sayi = false;
            const int kod = alan.mid(i + 1, 3).toInt(&sayi, 8);
            // Three octal digits reach 777, which is 511 and no byte; such text is copied as it
            // stands.
            if (sayi && kod < 256) {
                b += char(kod);
                i += 3;
                continue;
            }
        }
        b += alan[i];
    }
    // The sets are compared by exact string, so "/mnt/nas/" in one table has to become the
    // "/mnt/nas" of the other.
    return QDir::cleanPath(QFile::decodeName(b));
}

// The mount points a file in fstab's layout lists (second field of each line); okundu is false
// when the file cannot be read.
QSet<QString> noktalar(const QString &dosya, bool *okundu)
{
    QSet<QString> sonuc;
    QFile f(dosya);
    *okundu = f.open(QIODevice::ReadOnly);
    if (!*okundu)
        return sonuc;
    // Files under /proc report a size of 0, so the content is read in one go instead of looping on
    // the size.
    for (const QByteArray &satir : f.readAll().split('\n')) {
        // Tabs and runs of blanks become one blank, which makes the field numbers reliable. Blanks
        // inside a mount point are still escaped here, so decoding must wait until after the
        // split.
        const QByteArray s = satir.simplified();
        if (s.isEmpty() || s.startsWith('#'))
            continue;
        const QList<QByteArray> alanlar = s.split(' ');
        // "none" and "swap" are no places in the tree.
        if (alanlar.size() >= 2 && alanlar.at(1).startsWith('/'))
            sonuc.insert(noktaCoz(alanlar.at(1)));
    }
    return sonuc;
}

// The disk or share itself failing or gone, not a refusal of this user or a full disk.
bool aygitHatasi(int kod)
{
    // Decides in sistemHatasi between BaglantiHatasi and Hata. A code missing from this list
    // counts as no device failure.
    switch (kod) {
    case EIO:
    case ENOTCONN:
    case ESTALE:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ETIMEDOUT:
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
    case ECONNABORTED:
    case ECONNRESET:
        return true;
    default:
        return false;
    }
}

// One read, repeated only when a signal interrupts it. It may return fewer bytes than asked, 0
// means the end and a negative result leaves errno set, so callers loop until they get 0.
ssize_t hepsiniOku(int fd, char *tampon, size_t boy)
{
    for (;;) {
        const ssize_t n = ::read(fd, tampon, boy);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// Writes all of it; errno is set when it returns false.
bool hepsiniYaz(int fd, const char *veri, size_t boy)
{
    // write may take only a part: if 614400 of 1048576 bytes go out, the next round starts there
    // with 434176 left.
    size_t yazildi = 0;
    while (yazildi < boy) {
        const ssize_t r = ::write(fd, veri + yazildi, boy - yazildi);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            // A write that returns 0 sets no errno, and the caller would report a stale code; EIO
            // makes it a device failure.
            if (r == 0)
                errno = EIO;
            return false;
        }
        yazildi += size_t(r);
    }
    return true;
}

} // namespace

KlasorHedefi::KlasorHedefi(const QString &klasor, LongCall &uzunIslem, Ilerleme &ilerleme, const QString &fstab,
                           const QString &baglamalar)
    : klasor_(QDir::cleanPath(klasor))
    , uzunIslem_(uzunIslem)
    , ilerleme_(ilerleme)
    , fstab_(fstab)
    , baglamalar_(baglamalar)
{
    // The check looks at the path as given, while klasor_ already holds the cleaned form without a
    // trailing slash, which yol relies on.
    if (!klasor.startsWith(u'/') || denetimKarakteriVar(klasor))
        throw Hata(QStringLiteral("Hedef klasörün yolu (%1) tam bir yol değil. Adresi dosya:/ ile başlayan tam yoluyla "
                                  "yazın (örneğin dosya:/mnt/nas/yedek).")
                       .arg(denetimsiz(klasor)));
}

QString KlasorHedefi::ad() const
{
    return QStringLiteral("klasör (%1)").arg(klasor_);
}

QString KlasorHedefi::yol(const QString &uzakAd) const
{
    // Only the root keeps its slash after cleanPath, so only there none is added: "/" and "a.zip"
    // give "/a.zip". The name is not checked here; gonder, al and sil call adDenetle before they
    // use it.
    return klasor_ == QStringLiteral("/") ? u'/' + uzakAd : klasor_ + u'/' + uzakAd;
}

QString KlasorHedefi::bagliOlmayanNokta() const
{
    bool fstabOkundu = false, tabloOkundu = false;
    const QSet<QString> beklenen = noktalar(fstab_, &fstabOkundu);
    if (!fstabOkundu || beklenen.isEmpty())
        return {};
    const QSet<QString> bagli = noktalar(baglamalar_, &tabloOkundu);
    // Without the mount table every fstab entry would look unmounted, so an unreadable table
    // counts as nothing amiss.
    if (!tabloOkundu)
        return {};
    QStringList yollar{klasor_};
    // Through a symbolic link the mount point is where the link leads.
    const QString gercek = QFileInfo(klasor_).canonicalFilePath();
    // canonicalFilePath is empty when the folder does not exist; then only the path as given is
    // examined.
    if (!gercek.isEmpty() && gercek != klasor_)
        yollar << gercek;
    // Climbs from the folder to the root. For /mnt/nas/yedek with /mnt/nas in fstab but not
    // mounted, the first step finds nothing and the second returns /mnt/nas. The loop variable is
    // a copy because it is shortened on the way.
    for (QString yol : std::as_const(yollar)) {
        for (;;) {
            if (beklenen.contains(yol) && !bagli.contains(yol))
                return yol;
            // The root is tested too, before this stop; its parent is again "/", so the loop would
            // not end without it.
            if (yol == QStringLiteral("/"))
                break;
            yol = QFileInfo(yol).path();
        }
    }
    return {};
}

void KlasorHedefi::hazirMi(const QString &ne) const
{
    // This must come before stat: an unmounted mount point is usually still an ordinary folder,
    // which stat would accept.
    const QString nokta = bagliOlmayanNokta();
    if (!nokta.isEmpty())
        throw BaglantiHatasi(
            QStringLiteral("%1: %2: klasörün bulunduğu disk ya da ağ paylaşımı (%3) şu an bağlı değil; "
                           "program boş bağlama noktasına yazmaz. Diski takın ya da paylaşımı bağlayın "
                           "(örneğin: sudo mount %3), sonra yeniden deneyin.")
                .arg(basHarfiBuyukAd(), ne, nokta));
    struct stat st {};
    if (::stat(QFile::encodeName(klasor_).constData(), &st) != 0) {
        // Saved at once, because the calls that build the message may change errno.
        const int kod = errno;
        // A missing folder can mean an absent disk, so it raises BaglantiHatasi here; sistemHatasi
        // would make ENOENT a plain Hata.
        if (kod == ENOENT)
            throw BaglantiHatasi(
                QStringLiteral("%1: %2: klasör yok. Diskin takılı, ağ paylaşımının bağlı olduğunu "
                               "denetleyin; öyleyse klasörü açın (program klasörü kendisi açmaz), sonra "
                               "yeniden deneyin.")
                    .arg(basHarfiBuyukAd(), ne));
        sistemHatasi(ne, QStringLiteral("klasöre ulaşılamadı"), kod);
    }
    // stat follows symbolic links, so a link that leads to a folder passes.
    if (!S_ISDIR(st.st_mode))
        throw Hata(QStringLiteral("%1: %2: bu yol bir klasör değil. Hedefin adresini bir klasörün yoluyla düzeltin.")
                       .arg(basHarfiBuyukAd(), ne));
}

void KlasorHedefi::sistemHatasi(const QString &ne, const QString &neYapilirken, int kod) const
{
    // Every branch below starts with this sentence and adds its own advice. The device test comes
    // first, and the last throw takes what is left, so the function never returns.
    const QString metin = QStringLiteral("%1: %2: %3 (%4).")
                              .arg(basHarfiBuyukAd(), ne, neYapilirken, SistemHatasi::neden(kod));
    if (aygitHatasi(kod))
        throw BaglantiHatasi(metin
                             + QStringLiteral(" Diskin takılı, ağ paylaşımının bağlı olduğunu denetleyip yeniden "
                                              "deneyin."));
    if (SistemHatasi::yerYok(kod))
        throw Hata(metin
                   + QStringLiteral(" Hedef diskte yer açın (eski yedekleri başka yere taşıyarak ya da silerek), "
                                    "sonra yeniden deneyin."));
    if (kod == EACCES || kod == EPERM || kod == EROFS)
        throw Hata(metin
                   + QStringLiteral(" Bu programı çalıştıran kullanıcının klasöre yazma izni olduğunu, diskin "
                                    "salt okunur bağlanmadığını denetleyin."));
    throw Hata(metin + QStringLiteral(" Klasörü denetleyip yeniden deneyin."));
}

// Copies into a temporary file, syncs and closes it, compares the byte counts, renames it, then
// checks the size under the final name. Until the rename an older copy of that name stays
// untouched, and a failure before it leaves only the temporary file for the guard to remove.
void KlasorHedefi::gonder(const QString &yerelYol, const QString &uzakAd)
{
    adDenetle(uzakAd);
    const QString ne = QStringLiteral("%1 gönderilemedi").arg(uzakAd);
    // A NAS can keep a call waiting: all of it is one long call.
    uzunIslem_.run([&] {
        hazirMi(ne);
        const int kaynak = ::open(QFile::encodeName(yerelYol).constData(), O_RDONLY | O_CLOEXEC);
        if (kaynak < 0)
            throw Hata(QStringLiteral("%1: %2: yerel dosya %3 açılamadı (%4). Dosyanın yerinde olduğunu denetleyip "
                                      "yeniden deneyin.")
                           .arg(basHarfiBuyukAd(), ne, yerelYol, SistemHatasi::neden(errno)));
        const auto kaynagiKapat = qScopeGuard([kaynak] { ::close(kaynak); });
        struct stat ks {};
        // Asks the open descriptor rather than the path, so type and size belong to the very file
        // being read. The check is needed because open with O_RDONLY also succeeds on a folder.
        if (::fstat(kaynak, &ks) != 0 || !S_ISREG(ks.st_mode))
            throw Hata(QStringLiteral("%1: %2: yerel dosya %3 okunamadı (bir dosya değil). Dosyanın yerinde olduğunu "
                                      "denetleyip yeniden deneyin.")
                           .arg(basHarfiBuyukAd(), ne, yerelYol));
        const qint64 boy = ks.st_size;

        // The temporary file lies in the same folder as the final one, since rename cannot cross
        // file systems.
        const QByteArray gecici = QFile::encodeName(yol(geciciAd(uzakAd)));
        const QByteArray son = QFile::encodeName(yol(uzakAd));
        // What an earlier try left goes first; O_EXCL and O_NOFOLLOW then make sure the bytes go
        // into a new file of ours, not through a link planted under that name.
        ::unlink(gecici.constData());
        int hedef = ::open(gecici.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (hedef < 0)
            sistemHatasi(ne, QStringLiteral("klasöre yazılamadı"), errno);
        bool yerinde = false;
        // Set up only after the open succeeded. hedef >= 0 means the descriptor is still ours to
        // close, and yerinde that the temporary name has been moved away; every throw in between
        // cleans up through here.
        const auto temizle = qScopeGuard([&] {
            if (hedef >= 0)
                ::close(hedef);
            if (!yerinde)
                ::unlink(gecici.constData());
        });
        std::vector<char> tampon(ParcaBoyu);
        qint64 yazilan = 0;
        for (;;) {
            const ssize_t n = hepsiniOku(kaynak, tampon.data(), tampon.size());
            if (n < 0)
                throw Hata(QStringLiteral("%1: %2: yerel dosya %3 okunamadı (%4). Diski denetleyip yeniden deneyin.")
                               .arg(basHarfiBuyukAd(), ne, yerelYol, SistemHatasi::neden(errno)));
            if (n == 0)
                break;
            if (!hepsiniYaz(hedef, tampon.data(), size_t(n)))
                sistemHatasi(ne, QStringLiteral("klasöre yazılamadı"), errno);
            yazilan += n;
            ilerleme_.bayt(yazilan, boy);
        }
        // A share reports a failed write as late as here.
        if (::fsync(hedef) != 0)
            sistemHatasi(ne, QStringLiteral("klasöre yazılamadı"), errno);
        const int kapanis = ::close(hedef);
        // Cleared before the result is tested: Linux releases the descriptor even when close
        // fails, and a second close by the guard could hit a number already reused.
        hedef = -1;
        if (kapanis != 0)
            sistemHatasi(ne, QStringLiteral("klasöre yazılamadı"), errno);
        // Compares with the size taken at the start: 5200 bytes read from a file that had 5000
        // stops here, before the rename can replace an older copy.
        if (yazilan != boy)
            throw Hata(
                QStringLiteral("%1: %2: yerel dosya %3 gönderilirken değişti (%4 bayt okundu, %5 bayt "
                               "olmalıydı). Yeniden deneyin.")
                    .arg(basHarfiBuyukAd(), ne, yerelYol, HedefAktarimi::bayt(yazilan), HedefAktarimi::bayt(boy)));
        // Replaces an existing file of that name in one step, so a reader sees the old copy or the
        // new one, never a mixture.
        if (::rename(gecici.constData(), son.constData()) != 0)
            sistemHatasi(ne, QStringLiteral("dosya yerine konamadı"), errno);
        yerinde = true;
        // The new name itself is kept on the disk only with the folder synced.
        const int klasor = ::open(QFile::encodeName(klasor_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Failing to open or sync the folder raises nothing, as the copy already stands under its
        // final name.
        if (klasor >= 0) {
            ::fsync(klasor);
            ::close(klasor);
        }
        struct stat ss {};
        if (::stat(son.constData(), &ss) != 0)
            sistemHatasi(ne, QStringLiteral("gönderilen dosyanın boyu okunamadı"), errno);
        // The short copy is deleted so that listele does not offer it as a complete one.
        if (ss.st_size != boy) {
            ::unlink(son.constData());
            throw BaglantiHatasi(
                QStringLiteral("%1: %2: klasöre eksik yazıldı (klasörde %3 bayt, yerel dosya %4 bayt); "
                               "eksik kopya silindi. Diski ya da ağ paylaşımını denetleyip yeniden "
                               "deneyin.")
                    .arg(basHarfiBuyukAd(), ne, HedefAktarimi::bayt(ss.st_size), HedefAktarimi::bayt(boy)));
        }
    });
}

// Returns names and sizes in the order readdir gives them, unsorted. Folders, links and other
// entries that are not regular files are left out.
QList<UzakNesne> KlasorHedefi::listele()
{
    const QString ne = QStringLiteral("klasör listelenemedi");
    QList<UzakNesne> nesneler;
    uzunIslem_.run([&] {
        hazirMi(ne);
        DIR *d = ::opendir(QFile::encodeName(klasor_).constData());
        if (!d)
            sistemHatasi(ne, QStringLiteral("klasör okunamadı"), errno);
        const auto kapat = qScopeGuard([d] { ::closedir(d); });
        for (;;) {
            // readdir returns null both at the end and on an error, and only errno tells them
            // apart. It is reset each round because the calls of the previous one may have left a
            // value.
            errno = 0;
            const dirent *g = ::readdir(d);
            if (!g) {
                if (errno != 0)
                    sistemHatasi(ne, QStringLiteral("klasör okunamadı"), errno);
                break;
            }
            const QByteArray bayt(g->d_name);
            const QString ad = QFile::decodeName(bayt);
            // A name that does not come back the same could not be fetched or deleted by it.
            if (QFile::encodeName(ad) != bayt || !duzAdMi(ad))
                continue;
            // The entry itself is examined, not what a link points to, in line with O_NOFOLLOW in
            // al. An entry that vanished since readdir is skipped without an error.
            struct stat st {};
            if (::fstatat(::dirfd(d), g->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
                nesneler.append({ad, qint64(st.st_size)});
        }
    });
    return nesneler;
}

// Writes to fd from its current position and leaves it open; fd stays the caller's. After an
// exception it may already hold a part of the copy.
void KlasorHedefi::al(const QString &uzakAd, int fd)
{
    adDenetle(uzakAd);
    const QString ne = QStringLiteral("%1 alınamadı").arg(uzakAd);
    uzunIslem_.run([&] {
        hazirMi(ne);
        const int kaynak = ::open(QFile::encodeName(yol(uzakAd)).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (kaynak < 0)
            sistemHatasi(ne, QStringLiteral("kopya açılamadı"), errno);
        const auto kapat = qScopeGuard([kaynak] { ::close(kaynak); });
        struct stat st {};
        // A folder can be opened for reading as well, so it is refused here.
        if (::fstat(kaynak, &st) != 0 || !S_ISREG(st.st_mode))
            throw Hata(
                QStringLiteral("%1: %2: bu ad bir dosyanın değil. Klasörü denetleyin.").arg(basHarfiBuyukAd(), ne));
        std::vector<char> tampon(ParcaBoyu);
        qint64 okunan = 0;
        for (;;) {
            const ssize_t n = hepsiniOku(kaynak, tampon.data(), tampon.size());
            if (n < 0)
                sistemHatasi(ne, QStringLiteral("kopya okunamadı"), errno);
            if (n == 0)
                break;
            if (!hepsiniYaz(fd, tampon.data(), size_t(n))) {
                // The local file failed here, not the folder, so the error bypasses sistemHatasi,
                // whose advice is about the disk or share.
                const int kod = errno;
                SistemHatasi::ver(QStringLiteral("%1: %2: yerel dosyaya yazılamadı (%3).")
                                      .arg(basHarfiBuyukAd(), ne, SistemHatasi::neden(kod)),
                                  kod);
            }
            okunan += n;
            ilerleme_.bayt(okunan, st.st_size);
        }
        // A read can end early without an error: 2000000 bytes from a file of 3000000 would
        // otherwise pass as a full copy.
        if (okunan != st.st_size)
            throw BaglantiHatasi(
                QStringLiteral("%1: %2: eksik okundu (klasörde %3 bayt, okunan %4 bayt). Diski ya da "
                               "ağ paylaşımını denetleyip yeniden deneyin.")
                    .arg(basHarfiBuyukAd(), ne, HedefAktarimi::bayt(st.st_size), HedefAktarimi::bayt(okunan)));
    });
}

void KlasorHedefi::sil(const QString &uzakAd)
{
    adDenetle(uzakAd);
    const QString ne = QStringLiteral("%1 silinemedi").arg(uzakAd);
    uzunIslem_.run([&] {
        hazirMi(ne);
        // A name already gone counts as deleted, so a repeated call succeeds. That holds only
        // because hazirMi ran first: in an unmounted folder every copy would seem gone.
        if (::unlink(QFile::encodeName(yol(uzakAd)).constData()) != 0 && errno != ENOENT)
            sistemHatasi(ne, QStringLiteral("kopya silinemedi"), errno);
    });
}
