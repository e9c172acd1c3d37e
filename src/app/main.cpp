// ZuzorAzuvir: the command line is ignored; the working directory is the program's folder.
#include "app/Baslangic.h"
#include "app/LinuxSistemKapatma.h"
#include "app/QtKlasorSecici.h"
#include "app/QtMesajKutusu.h"
#include "platform/Platform.h"
#include "platform/Saat.h"
#include "platform/SurecBaslatici.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    SistemSaati saat;
    GercekSurecBaslatici surec;
    QtMesajKutusu mesaj;
    QtKlasorSecici klasor;
    LinuxSistemKapatma kapatma;
    Platform platform{&saat, &surec, &mesaj, ProgramiSonlandir, &klasor, &kapatma};
    return Baslangic(app, platform);
}
