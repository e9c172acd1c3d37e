#include "app/ServisKapatma.h"

#include "app/ServisMesajKutusu.h"
#include "platform/SurecBaslatici.h"

#include <QDir>

bool ServisKapatma::BilgisayariKapat(int /*bayraklar*/)
{
    // Through the process seam: the command inherits no descriptor of the service (its SQL Server
    // and cloud connections). A bus that does not answer must not hold the service.
    GercekSurecBaslatici surec;
    const QString duyuru = QStringLiteral(
        "ZuzorAzuvir: günün yedeklemesi bitti; bilgisayar bir dakika sonra kapanacak. "
        "Vazgeçmek için: shutdown -c");
    const SurecSonucu p = surec.calistir(QStringLiteral("shutdown"),
                                         {QStringLiteral("-P"), QStringLiteral("+1"), duyuru}, QDir::rootPath(), 15000);
    if (p.durum == SurecSonucu::Durum::Baslamadi) {
        ServisMesajKutusu::yaz(QStringLiteral("Kapatma komutu (shutdown) başlatılamadı: bu bilgisayarda bulunamadı. Bilgisayarı "
                                              "elle kapatın; systemd'nin kurulu olduğunu denetleyin (sudo apt install "
                                              "systemd-sysv)."),
                               ServisMesajKutusu::Oncelik::Hata);
        return false;
    }
    if (p.durum == SurecSonucu::Durum::Suruyor) {
        ServisMesajKutusu::yaz(QStringLiteral("Kapatma komutu (shutdown) 15 saniyede yanıt vermedi; bilgisayar kapatılmadı, elle "
                                              "kapatın. Sorun sürerse systemd-logind'in çalıştığını denetleyin: systemctl status "
                                              "systemd-logind"),
                               ServisMesajKutusu::Oncelik::Hata);
        return false;
    }
    if (p.sinyalle || p.cikisKodu != 0) {
        // shutdown's own words are English (logind's, polkit's): after the sentence that says what to do.
        const QString cikti = p.cikti.trimmed();
        ServisMesajKutusu::yaz(QStringLiteral(
                                   "Kapatma komutu (shutdown) reddedildi; bilgisayar kapatılmadı, elle kapatın. "
                                   "Hizmetin kapatma izni paketin kurduğu polkit kuralından gelir: polkitd'nin kurulu "
                                   "olduğunu denetleyin (sudo apt install polkitd). Teknik ayrıntı: %1")
                                   .arg(cikti.isEmpty() ? QStringLiteral("çıkış kodu %1").arg(p.cikisKodu) : cikti),
                               ServisMesajKutusu::Oncelik::Hata);
        return false;
    }
    ServisMesajKutusu::yaz(QStringLiteral("Bilgisayar bir dakika sonra kapanacak; vazgeçmek için: shutdown -c"));
    return true;
}
