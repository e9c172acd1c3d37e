#include "app/ServisMesajKutusu.h"

#include <QByteArray>

#include <cstdio>
#include <sys/stat.h>

bool ServisMesajKutusu::gunlugeBagli()
{
    // "device:inode" of the stream systemd connected; a program started from the service (or a
    // redirected stderr) inherits the variable but not the stream.
    const QByteArray akis = qgetenv("JOURNAL_STREAM");
    const qsizetype ayrac = akis.indexOf(':');
    if (ayrac <= 0)
        return false;
    bool ok1 = false, ok2 = false;
    const qulonglong aygit = akis.left(ayrac).toULongLong(&ok1), dugum = akis.mid(ayrac + 1).toULongLong(&ok2);
    struct stat st {};
    return ok1 && ok2 && ::fstat(2, &st) == 0 && qulonglong(st.st_dev) == aygit && qulonglong(st.st_ino) == dugum;
}

void ServisMesajKutusu::yaz(const QString &satir, Oncelik oncelik)
{
    // One message, one journal line: another program's words may span several.
    const QString tek = satir.split(u'\n', Qt::SkipEmptyParts).join(QStringLiteral(" / "));
    const char *onek = "";
    if (oncelik != Oncelik::Bilgi && gunlugeBagli())
        onek = oncelik == Oncelik::Hata ? "<3>" : "<4>";
    std::fputs((onek + ("zuzorazuvir: " + tek + u'\n').toLocal8Bit()).constData(), stderr);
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
    yaz(QStringLiteral("HATA: ") + tekSatir, Oncelik::Hata);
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
