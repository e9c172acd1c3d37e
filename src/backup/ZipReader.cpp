#include "backup/ZipReader.h"

#include <QByteArray>
#include <QFile>

#include <minizip/unzip.h>

QString singleEntryName(const QString &arsiv)
{
    const QByteArray yol = QFile::encodeName(arsiv);
    unzFile zip = unzOpen64(yol.constData());
    if (!zip)
        return {};
    QString ad;
    unz_global_info64 genel{};
    unz_file_info64 bilgi{};
    char ham[1024];
    if (unzGetGlobalInfo64(zip, &genel) == UNZ_OK && genel.number_entry == 1 && unzGoToFirstFile(zip) == UNZ_OK
        && unzGetCurrentFileInfo64(zip, &bilgi, ham, sizeof ham, nullptr, 0, nullptr, 0) == UNZ_OK
        && bilgi.size_filename < sizeof ham) {
        const QByteArray bayt(ham, int(bilgi.size_filename));
        // Names without the UTF-8 flag are not ours; Latin-1 keeps them distinct from ours anyway.
        ad = (bilgi.flag & 0x800) ? QString::fromUtf8(bayt) : QString::fromLatin1(bayt);
    }
    unzClose(zip);
    return ad;
}
