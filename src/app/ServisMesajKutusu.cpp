/*
 * Puts errors, notices and questions into the journal through yaz, with errors also copied to the
 * run log while gunluk is set.
 */
#include "app/ServisMesajKutusu.h"

#include "platform/Journal.h"
#include "store/RunLog.h"

void ServisMesajKutusu::yaz(const QString &satir, Oncelik oncelik)
{
    Journal::write(satir, oncelik == Oncelik::Hata    ? Journal::Priority::Error
                          : oncelik == Oncelik::Uyari ? Journal::Priority::Warning
                                                      : Journal::Priority::Info);
}

void ServisMesajKutusu::hata(const QString &mesaj)
{
    const QDateTime simdi = QDateTime::currentDateTime();
    // The same text passes once an hour: a repeat after 3599 seconds is dropped, one after 3600 is
    // written. A dropped repeat does not renew the time, so a lasting error keeps reappearing.
    const auto onceki = son_.constFind(mesaj);
    if (onceki != son_.cend() && onceki->secsTo(simdi) < 3600)
        return;
    son_.insert(mesaj, simdi);
    const QString tekSatir = QString(mesaj).replace(u'\n', u' ');
    yaz(QStringLiteral("HATA: ") + tekSatir, Oncelik::Hata);
    // Servis sets this only while its session runs; a failed folder lock comes earlier and reaches
    // the journal alone.
    if (gunluk) {
        try {
            gunluk(RunLog::hataBasi() + tekSatir);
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
    yaz(QStringLiteral("%1: %2 (hizmette soruyu yanıtlayacak kimse olmadığından Hayır sayıldı)").arg(baslik, mesaj));
    return false;
}
