#include "app/ServisMesajKutusu.h"

#include <cstdio>

void ServisMesajKutusu::yaz(const QString &satir)
{
    // One message, one journal line: another program's words may span several.
    const QString tek = satir.split(u'\n', Qt::SkipEmptyParts).join(QStringLiteral(" / "));
    std::fputs(("zuzorazuvir: " + tek + u'\n').toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

void ServisMesajKutusu::hata(const QString &mesaj)
{
    const QDateTime simdi = QDateTime::currentDateTime();
    const auto onceki = son_.constFind(mesaj);
    if (onceki != son_.cend() && onceki->secsTo(simdi) < 3600)
        return;
    son_.insert(mesaj, simdi);
    const QString tekSatir = QString(mesaj).replace(u'\n', u' ');
    yaz(QStringLiteral("HATA: ") + tekSatir);
    if (gunluk) {
        try {
            gunluk(QStringLiteral(" HATA: ") + tekSatir);
        } catch (...) {
            // The journal has it; a log that cannot be written is itself in the error above, mostly.
        }
    }
}

void ServisMesajKutusu::bilgi(const QString &mesaj)
{
    yaz(mesaj);
}

bool ServisMesajKutusu::sor(const QString &mesaj, const QString &baslik)
{
    yaz(QStringLiteral("%1: %2 (hizmette kimse yanıtlayamaz: Hayır)").arg(baslik, mesaj));
    return false;
}
