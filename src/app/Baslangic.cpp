#include "app/Baslangic.h"

#include "app/Formlar.h"
#include "app/Menu1.h"
#include "app/Resimler.h"
#include "app/SingleInstance.h"
#include "app/Splash.h"
#include "app/Stil.h"
#include "platform/FolderLock.h"
#include "platform/Hata.h"
#include "platform/Koruma.h"
#include "platform/MesajKutusu.h"
#include "platform/Platform.h"
#include "dialogs/KurulumSihirbazi.h"
#include "session/Oturum.h"
#include "store/DurumRaporu.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTranslator>

namespace {
// Qt's own texts (message-box buttons, file dialogs) in Turkish.
void TurkceYukle(QApplication &app)
{
    auto *ceviri = new QTranslator(&app);
    if (ceviri->load(QLocale(QStringLiteral("tr_TR")), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(ceviri);
}

void splashGoster()
{
    Splash1 = new TSplash1;
    Splash1->hemenGoster();
    QThread::msleep(800);
    Splash1->close();
}
} // namespace

void ProgramiSonlandir()
{
    // exit(), not quit(): quit() first closes every window, which would run the main window's
    // close handler and save its place on a path that must not.
    QCoreApplication::exit(0);
}

int Baslangic(QApplication &app, Platform &platform, const BaslangicSecenekleri &secenekler)
{
    app.setQuitOnLastWindowClosed(false);
    TurkceYukle(app);
    app.setFont(Resimler::yazitipi(8));
    korumaBildiricisi(platform.mesaj);
    FolderLock kilit;
    if (!kilit.al()) {
        // The service works here: no second scheduler, but what it has done, read only.
        if (kilit.hizmette()) {
            QString durum;
            try {
                durum = durumRaporu(QDir::currentPath());
            } catch (const Hata &h) {
                durum = h.mesaj();
            }
            platform.mesaj->bilgi(kilit.hata() + QStringLiteral("\n\n") + durum);
            return 0;
        }
        // The running program shows itself; only when it cannot be reached is the refusal shown.
        if (!SingleInstance::oncekineBildir(QDir::currentPath()))
            platform.mesaj->hata(kilit.hata());
        return 0;
    }
    SingleInstance tekKopya(QDir::currentPath());
    const bool dinliyor = tekKopya.dinle();
    Oturum oturum(platform);
    try {
        if (!secenekler.tepside)
            splashGoster();
        koru([] { StilUygula(QStringLiteral("Carbon")); });
        FormlariOlustur(oturum, platform.klavye);
        QObject::connect(&tekKopya, &SingleInstance::gosterIstendi, Menu1, [] { Menu1->oneGetir(); });
        if (secenekler.tepside) {
            Menu1->tepsideBasla();
        } else {
            Menu1->show();
            Menu1->activateWindow();
        }
        if (!dinliyor)
            platform.mesaj->hata(QStringLiteral("Yerel soket açılamadı: %1 (%2). Yedekleme bundan etkilenmez; ancak "
                                                "program yeniden başlatılınca bu pencere öne gelmez, yalnızca “zaten "
                                                "çalışıyor” iletisi görünür. Sorun sürerse oturumu kapatıp yeniden açın.")
                                     .arg(QDir::toNativeSeparators(tekKopya.yol()), tekKopya.hata()));
        if (!secenekler.hazirlananKlasor.isEmpty())
            Menu1->kurulumBalonu(QStringLiteral("Çalışma klasörü hazırlandı: %1. Kurulumu tamamlamak için buraya tıklayın "
                                                "(bildirim alanı menüsü › Kurulum Sihirbazı).")
                                     .arg(QDir::toNativeSeparators(secenekler.hazirlananKlasor)));
        // Settings a day cannot run without are missing: the wizard asks for them as soon as the first
        // activation has read them (the tray's start has had it; a window's comes from the event
        // loop). A settings database that could not be read has said so then; the program stays.
        const auto sihirbazGerekirse = [&oturum] {
            koru([&oturum] {
                if (KurulumSihirbazi::eksik(oturum))
                    emit Menu1->sihirbazIstendi();
            });
        };
        if (oturum.AyarBaglandi() == 1)
            sihirbazGerekirse();
        else
            QObject::connect(Menu1, &TMenu1::etkinlesti, Menu1, sihirbazGerekirse, Qt::SingleShotConnection);
        app.exec();
    } catch (const Hata &h) {
        platform.mesaj->hata(h.mesaj());
    } catch (const std::exception &e) {
        platform.mesaj->hata(QStringLiteral("Beklenmeyen bir hata oldu; program kapanıyor. Yeniden başlatın; sorun sürerse "
                                            "teknisyeninize haber verin. Teknik ayrıntı: %1")
                                 .arg(QString::fromLocal8Bit(e.what())));
    }
    FormlariYoket();
    return 0;
}
