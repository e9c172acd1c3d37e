#include "app/ServisKapatma.h"

#include "app/ServisMesajKutusu.h"

#include <QProcess>

bool ServisKapatma::BilgisayariKapat(int /*bayraklar*/)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("shutdown"),
            {QStringLiteral("-P"), QStringLiteral("+1"),
             QStringLiteral("ZuzorAzuvir: günlük yedekleme bitti; bilgisayar bir dakika sonra kapanacak. "
                            "Vazgeçmek için: shutdown -c")});
    // A bus that does not answer must not hold the service.
    if (!p.waitForFinished(15000)) {
        p.kill();
        p.waitForFinished();
        ServisMesajKutusu::yaz(QStringLiteral("Kapatma komutu (shutdown) yanıt vermedi. Sorun sürerse systemd-logind'in çalıştığını "
                                              "denetleyin: systemctl status systemd-logind"),
                               ServisMesajKutusu::Oncelik::Hata);
        return false;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ServisMesajKutusu::yaz(QStringLiteral("Kapatma komutu (shutdown) reddedildi: %1. Hizmetin kapatma izni paketle gelen polkit "
                                              "kuralından gelir: polkitd'nin kurulu olduğunu denetleyin (sudo apt install polkitd).")
                                   .arg(QString::fromLocal8Bit(p.readAll()).trimmed()),
                               ServisMesajKutusu::Oncelik::Hata);
        return false;
    }
    ServisMesajKutusu::yaz(QStringLiteral("Bilgisayar bir dakika sonra kapanacak; vazgeçmek için: shutdown -c"));
    return true;
}
