#include "backup/ArsivKaydi.h"

#include "store/DurumKaydi.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

namespace {
// The key is the path's digest: INI keys compare without case, archive names do not.
QString anahtar(const QString &arsiv)
{
    const QByteArray yol = QFileInfo(arsiv).absoluteFilePath().toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(yol, QCryptographicHash::Sha256).toHex().left(24));
}

// Size, device, inode and the change time to the nanosecond: another file put under the name,
// or this one written again, differs in one of them.
QString kimlik(const QString &arsiv)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(arsiv).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return QStringLiteral("%1 %2 %3 %4.%5")
        .arg(qint64(st.st_size))
        .arg(quint64(st.st_dev))
        .arg(quint64(st.st_ino))
        .arg(qint64(st.st_ctim.tv_sec))
        .arg(qint64(st.st_ctim.tv_nsec));
}
} // namespace

void ArsivKaydi::yaz(const QString &arsiv, const QString &tarihMetni)
{
    DurumKaydi().arsivKaydiYaz(anahtar(arsiv), tarihMetni + u' ' + kimlik(arsiv));
}

bool ArsivKaydi::bizimMi(const QString &arsiv)
{
    const QString kayit = DurumKaydi().arsivKaydi(anahtar(arsiv));
    const qsizetype bosluk = kayit.indexOf(u' ');
    const QString k = kimlik(arsiv);
    return bosluk > 0 && !k.isEmpty() && kayit.mid(bosluk + 1) == k;
}

void ArsivKaydi::eskileriUnut(const QString &tarihMetni)
{
    const DurumKaydi durum;
    QStringList eskiler;
    for (const auto &[ad, deger] : durum.arsivKayitlari())
        if (deger.section(u' ', 0, 0) != tarihMetni)
            eskiler << ad;
    durum.arsivKayitlariniSil(eskiler);
}
