/*
 * Starts a row in the caller's dataset and fills twelve columns from the clock and fixed flags;
 * the row stays uncommitted on return.
 */
#include "store/YeniEkle.h"

#include "platform/Saat.h"
#include "store/Dataset.h"

void YeniEkle(Dataset &qIslem, const Saat &saat)
{
    qIslem.insert();
    // Each date and time is read from the clock when its column is set.
    qIslem.setValue(QStringLiteral("Bas_Tarih"), saat.simdi().date().startOfDay());
    // Keeps the full moment, date included, while the date columns are cut to midnight.
    qIslem.setValue(QStringLiteral("Bas_Saat"), saat.simdi());
    qIslem.setValue(QStringLiteral("Bit_Tarih"), saat.simdi().date().startOfDay());
    qIslem.setValue(QStringLiteral("Bit_Saat"), saat.simdi());
    qIslem.setValue(QStringLiteral("SQLOnay"), true);
    qIslem.setValue(QStringLiteral("Onay"), false);
    qIslem.setValue(QStringLiteral("TarOnay"), true);
    qIslem.setValue(QStringLiteral("SatOnay"), true);
    qIslem.setValue(QStringLiteral("Yedekle"), false);
    // The same cleared state that geceSifirla gives existing jobs.
    qIslem.setValue(QStringLiteral("BAK"), false);
    qIslem.setValue(QStringLiteral("ZIP"), false);
    qIslem.setValue(QStringLiteral("FTP"), false);
}
