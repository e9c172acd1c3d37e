// One upload through the program's own cloud connection, as the day's run makes it: a working folder
// with the settings row pointed at the server, BulutBaglan, then the file sent and checked.
//
//   zuzor-yuklemebench <port> <user> <password> <file>
// Prints "<seconds> <peak resident KiB>" on success.
#include "platform/Gosterge.h"
#include "platform/Hata.h"
#include "platform/Saat.h"
#include "platform/Ilerleme.h"
#include "platform/LongCall.h"
#include "remote/BulutIstemcisi.h"
#include "store/InstallSettings.h"
#include "store/VeritabaniOlustur.h"
#include "store/Store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 5) {
        std::fprintf(stderr, "kullanım: %s <kapı> <kullanıcı> <parola> <dosya>\n", argv[0]);
        return 2;
    }
    const QString dosya = QFileInfo(a[4]).absoluteFilePath();
    QTemporaryDir klasor;
    QDir::setCurrent(klasor.path());
    try {
        veritabaniOlustur(QStringLiteral("ZuzorAzuvir.mdb"));
        Store store;
        store.ayarlariOku();
        Dataset &qAyar = store.qAyar();
        qAyar.edit();
        qAyar.setValue(QStringLiteral("FtpSunucu"), QStringLiteral("localhost"));
        qAyar.setValue(QStringLiteral("FtpPort"), a[1].toInt());
        qAyar.setValue(QStringLiteral("FtpKullanici"), a[2]);
        qAyar.setValue(QStringLiteral("FtpParola"), a[3]);
        qAyar.post();
        const InstallSettings kurulum;
        Gosterge gosterge;
        QString hata;
        QObject::connect(&gosterge, &Gosterge::baglantiHatasiGosterildi, [&](const QString &m) { hata = m; });
        SistemSaati saat;
        LongCall uzunIslem;
        Ilerleme ilerleme;
        BulutIstemcisi bulut(store, [&]() -> const InstallSettings & { return kurulum; }, gosterge, saat, uzunIslem,
                             ilerleme);
        bulut.BulutBaglan();
        if (!bulut.acikMi())
            throw Hata(hata);
        QElapsedTimer sure;
        sure.start();
        bulut.dosyaGonder(dosya, QFileInfo(dosya).fileName());
        const double saniye = double(sure.nsecsElapsed()) / 1e9;
        bulut.kapat();
        rusage r{};
        getrusage(RUSAGE_SELF, &r);
        std::printf("%.3f %ld\n", saniye, r.ru_maxrss);
        return 0;
    } catch (const Hata &h) {
        std::fprintf(stderr, "%s\n", h.what());
        return 1;
    }
}
