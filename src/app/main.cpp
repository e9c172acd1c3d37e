// ZuzorAzuvir: the command line is ignored; the working directory is the program's folder.
#include "app/Baslangic.h"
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
    Platform platform{&saat, &surec, &mesaj, ProgramiSonlandir, &klasor};
    return Baslangic(app, platform);
}
