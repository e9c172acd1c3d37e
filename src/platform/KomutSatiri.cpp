#include "platform/KomutSatiri.h"

#include "platform/Urun.h"

#include <QCommandLineParser>

namespace {
// "klasor" as the user wrote it: one letter with one dash, a word with two.
QString secenekAdi(const QString &ad)
{
    return (ad.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + ad;
}

// The option's name in one of the parser's texts: "Missing value after '--klasor'.".
QString tirnakIcinde(const QString &metin)
{
    const qsizetype bas = metin.indexOf(u'\'');
    const qsizetype son = metin.lastIndexOf(u'\'');
    return bas >= 0 && son > bas ? metin.mid(bas + 1, son - bas - 1) : metin;
}
} // namespace

QString KomutSatiri::cozumHatasi(const QCommandLineParser &cozucu, const QString &program)
{
    QString neden;
    const QStringList bilinmeyen = cozucu.unknownOptionNames();
    const QString metin = cozucu.errorText();
    if (!bilinmeyen.isEmpty())
        neden = QStringLiteral("Bilinmeyen seçenek: %1").arg(secenekAdi(bilinmeyen.first()));
    else if (metin.startsWith(QLatin1String("Missing value")))
        neden = QStringLiteral("%1 bir değer ister.").arg(tirnakIcinde(metin));
    else if (metin.startsWith(QLatin1String("Unexpected value")))
        neden = QStringLiteral("%1 bir değer almaz.").arg(tirnakIcinde(metin));
    else
        neden = metin;
    return QStringLiteral("%1 (seçenekler: %2 --help)").arg(neden, program);
}

KomutSatiri KomutSatiri::coz(const QStringList &argumanlar)
{
    QCommandLineParser cozucu;
    cozucu.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption yardim({QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("yardim")}, {});
    const QCommandLineOption surum({QStringLiteral("v"), QStringLiteral("version"), QStringLiteral("surum")}, {});
    const QCommandLineOption tepside(QStringLiteral("tepside"), {});
    const QCommandLineOption servis(QStringLiteral("servis"), {});
    const QCommandLineOption durum(QStringLiteral("durum"), {});
    const QCommandLineOption kilavuz(QStringLiteral("kilavuz"), {});
    const QCommandLineOption klasor({QStringLiteral("k"), QStringLiteral("klasor")}, {}, QStringLiteral("klasör"));
    cozucu.addOptions({yardim, surum, tepside, servis, durum, kilavuz, klasor});

    KomutSatiri k;
    if (!cozucu.parse(QStringList{QStringLiteral("zuzorazuvir")} + argumanlar)) {
        k.hata = cozumHatasi(cozucu, QStringLiteral("zuzorazuvir"));
        return k;
    }
    // "--kilavuz teknisyen" names the guide: the one word the program takes apart from its options.
    const QStringList konumlu = cozucu.positionalArguments();
    if (cozucu.isSet(kilavuz) && !konumlu.isEmpty() && konumlu != QStringList{QStringLiteral("teknisyen")}) {
        k.hata = QStringLiteral("--kilavuz yalnızca \"teknisyen\" alabilir: '%1' (seçenekler: zuzorazuvir --help)")
                     .arg(konumlu.join(u' '));
        return k;
    }
    if (!cozucu.isSet(kilavuz) && !konumlu.isEmpty()) {
        k.hata = QStringLiteral("Beklenmeyen değer: %1 (çalışma klasörü --klasor ile verilir; seçenekler: zuzorazuvir --help)")
                     .arg(cozucu.positionalArguments().first());
        return k;
    }
    k.yardim = cozucu.isSet(yardim);
    k.surum = cozucu.isSet(surum);
    k.tepside = cozucu.isSet(tepside);
    k.servis = cozucu.isSet(servis);
    k.durum = cozucu.isSet(durum);
    k.kilavuz = cozucu.isSet(kilavuz);
    k.teknisyenKilavuzu = k.kilavuz && !konumlu.isEmpty();
    if (cozucu.isSet(klasor)) {
        k.klasor = cozucu.value(klasor);
        if (k.klasor.isEmpty())
            k.hata = QStringLiteral("--klasor bir klasör adı ister. (seçenekler: zuzorazuvir --help)");
    }
    return k;
}

QString KomutSatiri::yardimMetni()
{
    return QStringLiteral(
        "Kullanım: zuzorazuvir [seçenekler]\n"
        "\n"
        "SQL Server veritabanlarını her gün yedekler, zip arşivlerine sıkıştırır, bulut FTP klasörüne\n"
        "gönderir ve çalışma günlüğünü (log) e-postayla yollar. Bildirim alanında çalışır.\n"
        "\n"
        "Çalışma klasörü: --klasor verilmişse o; değilse içinde ZuzorAzuvir.mdb bulunan o anki klasör;\n"
        "o da değilse ~/.local/share/ZuzorAzuvir (ilk açılışta kurulum aracıyla hazırlanır).\n"
        "\n"
        "Seçenekler:\n"
        "  -k, --klasor <klasör>  bu çalışma klasöründe çalışır (yoksa hazırlanır)\n"
        "      --tepside          pencereyi açmadan bildirim alanında başlar (oturum açılışı için)\n"
        "      --servis           pencere ve ekran olmadan, hizmet olarak çalışır (systemd ile; iletiler\n"
        "                         standart hata çıkışına, yani sistem günlüğüne (journal) gider)\n"
        "      --durum            çalışma klasörünün durumunu (son gün, veritabanlarının işaretleri, çalışma\n"
        "                         günlüğünün son satırları) yazar ve çıkar; hizmet çalışırken de kullanılabilir\n"
        "      --kilavuz          kullanım kılavuzunu açar ve çıkar\n"
        "      --kilavuz teknisyen\n"
        "                         teknisyen kılavuzunu (güvenlik düzeni, hizmet, bütün iletiler) açar ve çıkar\n"
        "  -h, --help             bu yardımı gösterir ve çıkar\n"
        "  -v, --version          sürümü gösterir ve çıkar\n"
        "\n"
        "Çalışma klasörünü hazırlamak, kurulum ayarları ve oturumla başlatma için: zuzorazuvir-kur --help\n");
}

QString KomutSatiri::surumMetni()
{
    return QStringLiteral("ZuzorAzuvir %1\n").arg(surumNumarasi());
}
