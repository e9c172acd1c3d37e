/*
 * Maps the backup and sending flags to a stage, keeping no state.
 */
#include "session/AsamaSecimi.h"

IlkAsama ilkAsama(bool yedekTamam, bool gonderimTamam)
{
    if (!yedekTamam)
        return IlkAsama::Yedekleme;
    return gonderimTamam ? IlkAsama::Yok : IlkAsama::Onay;
}

SonrakiAsama sonrakiAsama(bool yedekTamam, bool gonderimTamam, bool bulutAcik)
{
    if (bulutAcik && yedekTamam && !gonderimTamam)
        return SonrakiAsama::Gonderim;
    // With sending undone, Yok means the cloud is off or the backup unfinished.
    return gonderimTamam ? SonrakiAsama::Tamamlama : SonrakiAsama::Yok;
}
