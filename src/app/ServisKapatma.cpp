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
    if (!p.waitForStarted()) {
        ServisMesajKutusu::yaz(QStringLiteral("Kapatma komutu (shutdown) başlatılamadı: bu bilgisayarda bulunamadı. Bilgisayarı "
                                              "elle kapatın; systemd'nin kurulu olduğunu denetleyin (sudo apt install "
                                              "systemd-sysv)."),
                               ServisMesajKutusu::Oncelik::Hata);
        return false;
    }
    // A bus that does not answer must not hold the service.
    if (!p.waitForFinished(15000)) {
        p.kill();
        p.waitForFinished();
        ServisMesajKutusu::yaz(QStringLiteral("Kapatma komutu (shutdown) 15 saniyede yanıt vermedi; bilgisayar kapatılmadı, elle "
                                              "kapatın. Sorun sürerse systemd-logind'in çalıştığını denetleyin: systemctl status "
                                              "systemd-logind"),
                               ServisMesajKutusu::Oncelik::Hata);
        return false;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // shutdown's own words are English (logind's, polkit's): after the sentence that says what to do.
        const QString cikti = QString::fromLocal8Bit(p.readAll()).trimmed();
        ServisMesajKutusu::yaz(QStringLiteral("Kapatma komutu (shutdown) reddedildi; bilgisayar kapatılmadı, elle kapatın. "
                                              "Hizmetin kapatma izni paketle gelen polkit kuralından gelir: polkitd'nin kurulu "
                                              "olduğunu denetleyin (sudo apt install polkitd). Teknik ayrıntı: %1")
                                   .arg(cikti.isEmpty() ? QStringLiteral("çıkış kodu %1").arg(p.exitCode()) : cikti),
                               ServisMesajKutusu::Oncelik::Hata);
        return false;
    }
    ServisMesajKutusu::yaz(QStringLiteral("Bilgisayar bir dakika sonra kapanacak; vazgeçmek için: shutdown -c"));
    return true;
}
