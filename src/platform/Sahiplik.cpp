/*
 * Decides from a path's lstat data whether a folder or an archive belongs to this program, and
 * gives the reason in words when it does not. The overloads that take a path look it up with bak
 * and pass the result to those that take a stat, so both apply the same rule. An empty string
 * means ours throughout. Yabancilar gathers the refused paths of one pass into a single note.
 */
#include "platform/Sahiplik.h"

#include "platform/Kullanici.h"
#include "platform/SistemHatasi.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace {
QString izinler(mode_t kip)
{
    // Only the permission bits, as four octal digits: a folder's mode 040755 is shown as 0755.
    return QStringLiteral("%1").arg(kip & 07777, 4, 8, QLatin1Char('0'));
}

// The run makes its folders and archives as this user: nobody else's counts, root's included.
QString sahipNedeni(const struct stat &st)
{
    if (st.st_uid != ::geteuid())
        return QStringLiteral("bu programın kullanıcısının değil, %1 kullanıcısının").arg(kullaniciAdi(st.st_uid));
    return {};
}

QString bak(const QString &yol, int *hata, struct stat &st)
{
    if (hata)
        *hata = 0;
    // cleanPath drops a trailing slash; with it, lstat would follow a link to a folder and the
    // check for links would miss it.
    if (::lstat(QFile::encodeName(QDir::cleanPath(yol)).constData(), &st) == 0)
        return {};
    // Saved at once, since later calls may change errno.
    const int kod = errno;
    if (hata)
        *hata = kod;
    return SistemHatasi::neden(kod);
}
} // namespace

QString Sahiplik::klasorNedeni(const struct stat &st)
{
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("bir klasör değil (sembolik bağlantı ya da dosya)");
    if (QString neden = sahipNedeni(st); !neden.isEmpty())
        return neden;
    // Any right for group or others is too much here, reading included: 0750 is refused.
    if ((st.st_mode & 077) != 0)
        return QStringLiteral("başka kullanıcılara da açık (izinleri %1; olması gereken 0700)")
            .arg(izinler(st.st_mode));
    return {};
}

QString Sahiplik::arsivNedeni(const struct stat &st)
{
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("sıradan bir dosya değil (sembolik bağlantı ya da başka bir tür)");
    if (QString neden = sahipNedeni(st); !neden.isEmpty())
        return neden;
    // Only writing by others counts for an archive: 0644 passes, 0664 does not.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QStringLiteral("başka kullanıcılar da değiştirebiliyor (izinleri %1; program arşivlerini 0600 yazar)")
            .arg(izinler(st.st_mode));
    return {};
}

QString Sahiplik::klasorNedeni(const QString &yol, int *hata)
{
    struct stat st {};
    const QString neden = bak(yol, hata, st);
    // neden has a text for every code, so an empty reason means the lookup worked and st is
    // filled.
    return neden.isEmpty() ? klasorNedeni(st) : neden;
}

QString Sahiplik::arsivNedeni(const QString &yol, int *hata)
{
    struct stat st {};
    const QString neden = bak(yol, hata, st);
    return neden.isEmpty() ? arsivNedeni(st) : neden;
}

void Sahiplik::Yabancilar::ekle(const QString &yol, const QString &neden)
{
    // Every call counts, but only the first path and reason are kept.
    if (sayi++ == 0) {
        ilk = QDir::toNativeSeparators(QDir::cleanPath(yol));
        ilkNeden = neden;
    }
}

QString Sahiplik::Yabancilar::listeNotu() const
{
    if (sayi == 0)
        return {};
    // The count goes in first, then path and reason together, so a "%3" in the path stays as it
    // is.
    return QStringLiteral("%1 klasör ya da arşiv listeye alınmadı, çünkü bu programın kullanıcısının değil ya da "
                          "başkaları da değiştirebiliyor (ilki %2: %3). Başka biri koymuş olabilir: siz koymadıysanız "
                          "içindekileri denetleyip silin; programın kendi yedekleriyse sahibini ve izinlerini düzeltin "
                          "(klasörler chmod 700, arşivler chmod 600).")
        .arg(sayi)
        .arg(ilk, ilkNeden);
}

QString Sahiplik::Yabancilar::saklamaNotu() const
{
    if (sayi == 0)
        return {};
    return QStringLiteral(" Eski yedek klasörlerinden %1 tanesi silinmedi, çünkü bu programın kullanıcısının değil ya "
                          "da başkaları da değiştirebiliyor (ilki %2: %3). Başka biri koymuş olabilir: siz "
                          "koymadıysanız içindekileri denetleyip elle silin; programın kendi klasörleriyse sahibini ve "
                          "izinlerini düzeltin (chmod 700), program onları bir sonraki tamamlanan günden sonra siler.")
        .arg(sayi)
        .arg(ilk, ilkNeden);
}
