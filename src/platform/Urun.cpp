/*
 * Hands out the version macro as a QString.
 */
#include "platform/Urun.h"

QString surumNumarasi()
{
    // ZUZOR_SURUM must expand to a quoted literal.
    return QStringLiteral(ZUZOR_SURUM);
}
