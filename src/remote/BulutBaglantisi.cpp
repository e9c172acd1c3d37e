#include "remote/BulutBaglantisi.h"

QList<UzakGirdi> BulutBaglantisi::baglanKomutu()
{
    if (acikMi()) {
        kapat();
        return {};
    }
    BulutBaglan();
    return listele();
}
