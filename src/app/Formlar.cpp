#include "app/Formlar.h"

#include "app/Menu1.h"
#include "app/Splash.h"
#include "dialogs/AyarlarForm1.h"
#include "dialogs/DatabaseForm1.h"
#include "dialogs/KapatForm1.h"
#include "dialogs/KayitForm1.h"
#include "platform/Hata.h"

TMenu1 *Menu1 = nullptr;
TAyarlarForm1 *AyarlarForm1 = nullptr;
TSplash1 *Splash1 = nullptr;
TKayitForm1 *KayitForm1 = nullptr;
TDatabaseForm1 *DatabaseForm1 = nullptr;
TKapatForm1 *KapatForm1 = nullptr;

namespace {
TSplash1 *ilkSplash = nullptr; // the start-up splash, kept hidden until the end
}

QStringList FormlariOlustur(Platform &platform)
{
    if (Menu1)
        throw Hata(QStringLiteral("Pencereler zaten oluşturuldu."));
    ilkSplash = Splash1;
    QStringList sira;
    Menu1 = new TMenu1(platform);
    sira << Menu1->objectName();
    AyarlarForm1 = new TAyarlarForm1;
    sira << AyarlarForm1->objectName();
    Splash1 = new TSplash1;
    sira << Splash1->objectName();
    KayitForm1 = new TKayitForm1(Menu1->store.qIslem, *platform.mesaj);
    sira << KayitForm1->objectName();
    DatabaseForm1 = new TDatabaseForm1(*Menu1, *platform.saat);
    sira << DatabaseForm1->objectName();
    KapatForm1 = new TKapatForm1;
    sira << KapatForm1->objectName();
    Menu1->FormlarHazir();
    return sira;
}

void FormlariYoket()
{
    delete KapatForm1;
    delete DatabaseForm1;
    delete KayitForm1;
    delete Splash1;
    delete AyarlarForm1;
    delete Menu1;
    delete ilkSplash;
    KapatForm1 = nullptr;
    DatabaseForm1 = nullptr;
    KayitForm1 = nullptr;
    Splash1 = nullptr;
    AyarlarForm1 = nullptr;
    Menu1 = nullptr;
    ilkSplash = nullptr;
}
