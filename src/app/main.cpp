// ZuzorAzuvir. The command line names the working folder or asks for help or the version (see
// KomutSatiri); without one, the program works where it always has, or in the user's data folder.
#include "app/Baslangic.h"
#include "app/LinuxSistemKapatma.h"
#include "app/QtKlasorSecici.h"
#include "app/QtMesajKutusu.h"
#include "platform/CalismaYeri.h"
#include "platform/Hata.h"
#include "platform/KomutSatiri.h"
#include "platform/Platform.h"
#include "platform/Saat.h"
#include "platform/SurecBaslatici.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

namespace {
// Before any window: --help and --version need no display.
QStringList argumanlar(int argc, char **argv)
{
    QStringList a;
    for (int i = 1; i < argc; ++i)
        a << QString::fromLocal8Bit(argv[i]);
    return a;
}

void yaz(std::FILE *akis, const QString &metin)
{
    std::fputs(metin.toLocal8Bit().constData(), akis);
}
} // namespace

int main(int argc, char **argv)
{
    const KomutSatiri komut = KomutSatiri::coz(argumanlar(argc, argv));
    if (!komut.hata.isEmpty()) {
        yaz(stderr, QStringLiteral("zuzorazuvir: %1\n\n").arg(komut.hata) + KomutSatiri::yardimMetni());
        return 2;
    }
    if (komut.yardim || komut.surum) {
        yaz(stdout, komut.yardim ? KomutSatiri::yardimMetni() : KomutSatiri::surumMetni());
        return 0;
    }

    QApplication app(argc, argv);
    SistemSaati saat;
    GercekSurecBaslatici surec;
    QtMesajKutusu mesaj;
    QtKlasorSecici klasor;
    LinuxSistemKapatma kapatma;
    Platform platform{&saat, &surec, &mesaj, ProgramiSonlandir, &klasor, &kapatma, {}};

    BaslangicSecenekleri secenekler;
    secenekler.tepside = komut.tepside;
    try {
        const CalismaYeri yer = CalismaYeri::sec(komut.klasor, QDir::currentPath(), CalismaYeri::veriKlasoru());
        if (yer.hazirlanmali) {
            CalismaYeri::hazirla(yer.klasor, CalismaYeri::kurulumAraci(QCoreApplication::applicationDirPath()));
            secenekler.hazirlananKlasor = yer.klasor;
        }
        if (!QDir::setCurrent(yer.klasor))
            throw Hata(QStringLiteral("Çalışma klasörüne geçilemedi: %1").arg(QDir::toNativeSeparators(yer.klasor)));
    } catch (const Hata &h) {
        mesaj.hata(h.mesaj());
        return 1;
    }
    return Baslangic(app, platform, secenekler);
}
