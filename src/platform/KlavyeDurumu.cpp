#include "platform/KlavyeDurumu.h"

#include <QStringList>

QString klavyeMetni(const KlavyeKilitleri &kilitler, bool ekleme)
{
    QStringList parcalar;
    if (kilitler.caps)
        parcalar << QStringLiteral("CAPS");
    if (kilitler.num)
        parcalar << QStringLiteral("NUM");
    if (kilitler.scroll)
        parcalar << QStringLiteral("SCRL");
    parcalar << (ekleme ? QStringLiteral("INS") : QStringLiteral("OVR"));
    return parcalar.join(u' ');
}
