#include "platform/KomutSatiri.h"

#include "platform/Urun.h"

KomutSatiri KomutSatiri::coz(const QStringList &argumanlar)
{
    KomutSatiri k;
    for (qsizetype i = 0; i < argumanlar.size(); ++i) {
        const QString &a = argumanlar[i];
        if (a == u"-h" || a == u"--help" || a == u"--yardim")
            k.yardim = true;
        else if (a == u"-v" || a == u"--version" || a == u"--surum")
            k.surum = true;
        else if (a == u"--tepside")
            k.tepside = true;
        else if (a == u"--servis")
            k.servis = true;
        else if (a == u"--durum")
            k.durum = true;
        else if (a == u"--klasor" || a == u"-k") {
            if (i + 1 >= argumanlar.size() || argumanlar[i + 1].isEmpty()) {
                k.hata = QStringLiteral("%1 bir klasör adı ister.").arg(a);
                return k;
            }
            k.klasor = argumanlar[++i];
        } else if (a.startsWith(QStringLiteral("--klasor="))) {
            k.klasor = a.mid(9);
        } else {
            k.hata = QStringLiteral("Bilinmeyen seçenek: %1").arg(a);
            return k;
        }
    }
    return k;
}

QString KomutSatiri::yardimMetni()
{
    return QStringLiteral(
        "Kullanım: zuzorazuvir [seçenekler]\n"
        "\n"
        "SQL Server veritabanlarını her gün yedekler, zip arşivlerine sıkıştırır, bulut FTP klasörüne\n"
        "gönderir ve günlüğü e-postayla yollar. Bildirim alanında çalışır.\n"
        "\n"
        "Çalışma klasörü: --klasor verilmişse o; değilse içinde ZuzorAzuvir.mdb bulunan geçerli klasör;\n"
        "o da değilse ~/.local/share/ZuzorAzuvir (ilk açılışta kurulum aracıyla hazırlanır).\n"
        "\n"
        "Seçenekler:\n"
        "  -k, --klasor <klasör>  bu çalışma klasöründe çalış (yoksa hazırlanır)\n"
        "      --tepside          pencereyi açmadan bildirim alanında başla (oturum açılışı için)\n"
        "      --servis           pencere ve ekran olmadan, hizmet olarak çalış (systemd ile; iletiler\n"
        "                         standart hata çıkışına, yani sistem günlüğüne gider)\n"
        "      --durum            çalışma klasörünün durumunu (son gün, veritabanlarının işaretleri, son\n"
        "                         günlük satırları) yaz ve çık; hizmet çalışırken de kullanılabilir\n"
        "  -h, --help             bu yardımı göster ve çık\n"
        "  -v, --version          sürümü göster ve çık\n"
        "\n"
        "Çalışma klasörünü hazırlamak, kurulum ayarları ve oturumla başlatma için: zuzorazuvir-kur --help\n");
}

QString KomutSatiri::surumMetni()
{
    return QStringLiteral("ZuzorAzuvir %1\n").arg(surumNumarasi());
}
