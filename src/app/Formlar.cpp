#include "app/Formlar.h"

#include "app/Menu1.h"
#include "app/Splash.h"
#include "dialogs/AyarlarForm1.h"
#include "dialogs/DatabaseForm1.h"
#include "dialogs/GecmisPenceresi.h"
#include "dialogs/GelismisAyarlar.h"
#include "dialogs/GeriYuklePenceresi.h"
#include "dialogs/GunlukPenceresi.h"
#include "dialogs/KurulumSihirbazi.h"
#include "dialogs/KapatForm1.h"
#include "dialogs/KayitForm1.h"
#include "platform/Hata.h"
#include "session/Oturum.h"

#include <QDir>
#include <QPointer>

TMenu1 *Menu1 = nullptr;
TAyarlarForm1 *AyarlarForm1 = nullptr;
TSplash1 *Splash1 = nullptr;
TKayitForm1 *KayitForm1 = nullptr;
TDatabaseForm1 *DatabaseForm1 = nullptr;
TKapatForm1 *KapatForm1 = nullptr;

namespace {
TSplash1 *ilkSplash = nullptr; // the start-up splash, kept hidden until the end

void oneGetir(QWidget *pencere)
{
    pencere->show();
    pencere->raise();
    pencere->activateWindow();
}

// The windows made on demand, one at a time: a second request brings the open one forward.
QPointer<GelismisAyarlar> gelismisAyarlar;
QPointer<GecmisPenceresi> gecmis;
QPointer<KurulumSihirbazi> sihirbaz;
QPointer<GeriYuklePenceresi> geriYukleme;

void sihirbaziAc(Oturum &oturum)
{
    if (!sihirbaz) {
        sihirbaz = new KurulumSihirbazi(oturum);
        sihirbaz->setAttribute(Qt::WA_DeleteOnClose);
    }
    oneGetir(sihirbaz);
}

// From the tray, a window of its own; from the settings window, which may be modal itself, a modal
// one over it (a window beside a modal one would take no input).
void gelismisAyarlariAc(Oturum &oturum, QWidget *ust)
{
    const auto deneme = [&oturum](const InstallSettings &k) { return oturum.denemePostasi(k); };
    if (ust) {
        GelismisAyarlar pencere(QDir::currentPath(), deneme, ust);
        pencere.exec();
        return;
    }
    if (!gelismisAyarlar) {
        gelismisAyarlar = new GelismisAyarlar(QDir::currentPath(), deneme);
        gelismisAyarlar->setAttribute(Qt::WA_DeleteOnClose);
    }
    oneGetir(gelismisAyarlar);
}

void gecmisiAc(Oturum &oturum)
{
    if (!gecmis) {
        gecmis = new GecmisPenceresi(oturum.ayar().YedekYol());
        gecmis->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        gecmis->yenile();
    }
    oneGetir(gecmis);
}

// Listed once the window shows: the cloud's connect and listing take a while, and the window
// tells what they do meanwhile. A second request only brings it forward ("Yenile" reads again).
void geriYuklemeyiAc(Oturum &oturum)
{
    const bool yeni = !geriYukleme;
    if (yeni) {
        geriYukleme = new GeriYuklePenceresi(oturum);
        geriYukleme->setAttribute(Qt::WA_DeleteOnClose);
    }
    oneGetir(geriYukleme);
    if (yeni)
        geriYukleme->yenile();
}

// What one window asks of another.
void baglantilariKur(Oturum &oturum)
{
    QObject::connect(Menu1, &TMenu1::ayarlarIstendi, AyarlarForm1, [](bool modal) {
        if (modal)
            AyarlarForm1->exec();
        else
            oneGetir(AyarlarForm1);
    });
    QObject::connect(Menu1, &TMenu1::veritabaniSeciciIstendi, DatabaseForm1, [] {
        DatabaseForm1->setModal(true);
        DatabaseForm1->exec();
    });
    QObject::connect(Menu1, &TMenu1::isEditoruIstendi, KayitForm1, [] { KayitForm1->exec(); });
    QObject::connect(Menu1, &TMenu1::kapatmaIstendi, KapatForm1, [] { KapatForm1->show(); });
    QObject::connect(Menu1, &TMenu1::etkinlesti, Splash1, [] { Splash1->close(); });
    QObject::connect(KayitForm1, &TKayitForm1::veritabaniSeciciIstendi, DatabaseForm1, [] {
        // Over the editor shown modally, a picker that is not modal itself would take no input.
        const Qt::WindowModality kip = KayitForm1->isModal() ? Qt::ApplicationModal : Qt::NonModal;
        if (DatabaseForm1->windowModality() != kip) {
            DatabaseForm1->hide();
            DatabaseForm1->setWindowModality(kip);
        }
        oneGetir(DatabaseForm1);
    });
    QObject::connect(DatabaseForm1, &TDatabaseForm1::isEditoruKapatilsin, KayitForm1, [] { KayitForm1->close(); });
    QObject::connect(&oturum, &Oturum::kapatmaIstendi, KapatForm1, [] { KapatForm1->show(); });
    QObject::connect(Menu1, &TMenu1::gelismisAyarlarIstendi, Menu1, [&oturum] { gelismisAyarlariAc(oturum, nullptr); });
    QObject::connect(AyarlarForm1, &TAyarlarForm1::gelismisAyarlarIstendi, AyarlarForm1,
                     [&oturum] { gelismisAyarlariAc(oturum, AyarlarForm1); });
    QObject::connect(Menu1, &TMenu1::gecmisIstendi, Menu1, [&oturum] { gecmisiAc(oturum); });
    QObject::connect(Menu1, &TMenu1::geriYuklemeIstendi, Menu1, [&oturum] { geriYuklemeyiAc(oturum); });
    QObject::connect(Menu1, &TMenu1::sihirbazIstendi, Menu1, [&oturum] { sihirbaziAc(oturum); });
    QObject::connect(Menu1, &TMenu1::gunlukIstendi, Menu1, [&oturum] {
        gunlukPenceresiAc(QStringLiteral("Çalışma günlüğü — çalışma klasörü"), oturum.gunlukMetni(), nullptr);
    });
}
} // namespace

QStringList FormlariOlustur(Oturum &oturum, KlavyeDurumu *klavye)
{
    if (Menu1)
        throw Hata(QStringLiteral("Pencereler zaten oluşturuldu."));
    ilkSplash = Splash1;
    QStringList sira;
    Menu1 = new TMenu1(oturum, klavye);
    sira << Menu1->objectName();
    AyarlarForm1 = new TAyarlarForm1(oturum);
    sira << AyarlarForm1->objectName();
    Splash1 = new TSplash1;
    sira << Splash1->objectName();
    KayitForm1 = new TKayitForm1(oturum);
    sira << KayitForm1->objectName();
    DatabaseForm1 = new TDatabaseForm1(oturum);
    sira << DatabaseForm1->objectName();
    KapatForm1 = new TKapatForm1(oturum);
    sira << KapatForm1->objectName();
    baglantilariKur(oturum);
    return sira;
}

void FormlariYoket()
{
    delete gelismisAyarlar;
    delete sihirbaz;
    delete gecmis;
    delete geriYukleme;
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
