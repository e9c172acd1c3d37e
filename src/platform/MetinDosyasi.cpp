#include "platform/MetinDosyasi.h"

#include "platform/Kod1254.h"
#include "platform/PrivateFile.h"

#include <QFile>

QStringList MetinDosyasi::satirlar(const QString &yol)
{
    PrivateFile::requireTrusted(yol);
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString metin = Kod1254::coz(f.readAll());
    metin.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList s = metin.split(u'\n');
    if (!s.isEmpty() && s.last().isEmpty())
        s.removeLast();
    return s;
}
