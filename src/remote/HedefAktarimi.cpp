/*
 * Moves bytes between libcurl and local descriptors, and words the failures on the way. oku feeds
 * an upload from a file opened by yerelAc; yaz sends a download to a descriptor, or keeps it as an
 * error text when the HTTP status says so; biriktir gathers a reply in memory. The callbacks
 * report failure only through their return value, which makes libcurl end the transfer; yaz also
 * leaves the errno in its Yazilan for the code that started it.
 */
#include "remote/HedefAktarimi.h"

#include "platform/Hata.h"
#include "platform/Ilerleme.h"
#include "platform/SistemHatasi.h"

#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
// A listing larger than this is no folder of backups, and an error document is short.
constexpr qsizetype EnBuyukGovde = 64 * 1024 * 1024;
constexpr qsizetype EnBuyukHataGovdesi = 64 * 1024;
} // namespace

namespace HedefAktarimi {

size_t oku(char *tampon, size_t boy, size_t adet, void *okunan)
{
    auto *o = static_cast<Okunan *>(okunan);
    // A short read is fine, libcurl sends what it gets; 0 at the end of the file ends the upload.
    // Only a negative result may abort, since a size_t cannot carry it.
    const qint64 n = o->dosya.read(tampon, qint64(boy * adet));
    o->ilerleme.bayt(o->dosya.pos(), o->dosya.size());
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

size_t yaz(char *veri, size_t boy, size_t adet, void *yazilan)
{
    auto *y = static_cast<Yazilan *>(yazilan);
    const size_t n = boy * adet;
    if (y->kol) {
        long durum = 0;
        curl_easy_getinfo(y->kol, CURLINFO_RESPONSE_CODE, &durum);
        if (durum >= 300) {
            // With 60,000 bytes kept, 5,536 of the 65,536 are left, so a piece of 16,384 adds just
            // those. The whole n is still returned: a smaller count would end the transfer as a
            // write error and hide the HTTP status.
            const qsizetype yer = EnBuyukHataGovdesi - y->hataGovdesi.size();
            y->hataGovdesi.append(veri, std::min(qsizetype(n), std::max<qsizetype>(yer, 0)));
            return n;
        }
        // libcurl gives -1 for an unknown length; toplam then stays 0 and the next piece asks
        // again.
        if (y->toplam <= 0) {
            curl_off_t uzunluk = -1;
            curl_easy_getinfo(y->kol, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &uzunluk);
            y->toplam = uzunluk > 0 ? qint64(uzunluk) : 0;
        }
    }
    size_t yazildi = 0;
    // write may take part of a piece: after 10,000 of 16,384 bytes the next round starts at 10,000
    // with 6,384 to go.
    while (yazildi < n) {
        const ssize_t r = ::write(y->fd, veri + yazildi, n - yazildi);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            // A write of 0 bytes sets no errno, so EIO stands in and hata is never 0 after a
            // failure.
            y->hata = r < 0 ? errno : EIO;
            return 0; // libcurl ends the transfer with a write error
        }
        yazildi += size_t(r);
    }
    y->yazilan += qint64(n);
    y->ilerleme.bayt(y->yazilan, y->toplam);
    return n;
}

size_t biriktir(char *veri, size_t boy, size_t adet, void *hedef)
{
    auto *govde = static_cast<QByteArray *>(hedef);
    const size_t n = boy * adet;
    // Tested before appending, so the buffer never passes the limit; what was gathered earlier
    // stays in it.
    if (govde->size() + qsizetype(n) > EnBuyukGovde)
        return 0;
    govde->append(veri, qsizetype(n));
    return n;
}

void yerelAc(QFile &dosya, const QString &yol, const QString &ne)
{
    // Opened here, not by QFile, for the system's reason: Qt's text is English.
    const int fd = ::open(QFile::encodeName(yol).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw Hata(ne
                   + QStringLiteral(": yerel dosya %1 açılamadı (%2). Dosyanın yerinde olduğunu denetleyip yeniden "
                                    "deneyin.")
                         .arg(yol, SistemHatasi::neden(errno)));
    // Once this succeeds dosya owns fd and closes it; until then the descriptor has to be closed
    // here.
    if (!dosya.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw Hata(ne
                   + QStringLiteral(": yerel dosya %1 açılamadı (%2). Dosyanın yerinde olduğunu denetleyip yeniden "
                                    "deneyin.")
                         .arg(yol, SistemHatasi::neden(EIO)));
    }
}

bool erisimNedeni(CURLcode kod, QString *neden, QString *yapin)
{
    switch (kod) {
    case CURLE_COULDNT_RESOLVE_HOST:
        *neden = QStringLiteral("sunucunun adı çözülemedi.");
        *yapin = QStringLiteral("Adresteki sunucu adını ve bu bilgisayarın ağ bağlantısını denetleyin.");
        return true;
    case CURLE_COULDNT_CONNECT:
        *neden = QStringLiteral("sunucu bağlantıyı kabul etmedi.");
        *yapin = QStringLiteral(
            "Adresteki sunucu adını ve portu denetleyin; sunucu kapalıysa açılınca yeniden deneyin.");
        return true;
    case CURLE_OPERATION_TIMEDOUT:
        *neden = QStringLiteral("sunucu zamanında yanıt vermedi.");
        *yapin = QStringLiteral(
            "Ağ bağlantısını denetleyip yeniden deneyin; sürerse sunucunun yöneticisine haber verin.");
        return true;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_SSH:
        *neden = QStringLiteral("sunucuyla bağlantı koptu ya da sunucu aktarımı yarıda kesti.");
        *yapin = QStringLiteral("Sunucunun açık olduğunu ve diskinde yer olduğunu denetleyip yeniden deneyin.");
        return true;
    default:
        // neden and yapin are left untouched, so the caller must word these codes itself.
        return false;
    }
}

QString bayt(qint64 n)
{
    return QLocale(QLocale::Turkish).toString(n);
}

} // namespace HedefAktarimi
