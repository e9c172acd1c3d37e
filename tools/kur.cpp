// zuzorazuvir-kur [folder] [Key=Value ...] [--parola-oku Key ...] [--veritabani Name ...]
// [--otomatik-baslatma ac|kapat] [--servis-klasoru] [--servis ac|kapat]: prepares a working folder for
// the program — the settings and jobs database with one settings row, and the installation settings
// file — for a user, or for the service as its user. On a folder prepared before, it keeps the
// database and changes only the settings given. Secrets are read from standard input (without echo
// at a terminal), one line each, never taken from the command line, where every local user and the
// shell history would see them.
#include "AyarSatiri.h"
#include "HizmetKurulumu.h"
#include "backup/OdbcSurucusu.h"
#include "platform/CalismaYeri.h"
#include "platform/Hata.h"
#include "platform/KardesProgram.h"
#include "platform/KomutSatiri.h"
#include "platform/OtomatikBaslatma.h"
#include "platform/Urun.h"
#include "store/InstallSettings.h"
#include "store/VeritabaniOlustur.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QScopeGuard>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {
QTextStream &cikti()
{
    static QTextStream s(stdout);
    return s;
}

const QString ParolaOku = QStringLiteral("--parola-oku");
const QString Otomatik = QStringLiteral("--otomatik-baslatma");
const QString Servis = QStringLiteral("--servis");
const QString ServisKlasoru = QStringLiteral("--servis-klasoru");
const QString Veritabani = QStringLiteral("--veritabani");

// Names as a list wrapped under the description column of the help text.
QString sarili(const QStringList &adlar)
{
    constexpr int Genislik = 68;
    const QString girinti(29, u' ');
    QString metin, satir;
    for (qsizetype i = 0; i < adlar.size(); ++i) {
        const QString parca = adlar[i] + (i + 1 < adlar.size() ? QStringLiteral(",") : QString());
        if (!satir.isEmpty() && satir.size() + 1 + parca.size() > Genislik) {
            metin += satir + u'\n' + girinti;
            satir.clear();
        }
        satir += (satir.isEmpty() ? QString() : QStringLiteral(" ")) + parca;
    }
    return metin + satir;
}

QString yardim()
{
    return QStringLiteral(
        "Kullanım: zuzorazuvir-kur [klasör] [Ayar=Değer ...] [--parola-oku Ayar ...] [--veritabani Ad ...]\n"
        "                          [--otomatik-baslatma ac|kapat] [--servis-klasoru] [--servis ac|kapat]\n"
        "\n"
        "ZuzorAzuvir'in çalışma klasörünü hazırlar: ayarların ve yedekleme listesinin veritabanını\n"
        "(ZuzorAzuvir.mdb) boş bir ayar satırıyla oluşturur ve kurulum ayarlarını\n"
        "(ZuzorAzuvirKurulum.ini) yazar. Hazır bir klasörde veritabanına dokunmaz, yalnızca verilen\n"
        "ayarları değiştirir. Klasör verilmezse programın kendi klasörü (~/.local/share/ZuzorAzuvir),\n"
        "menüden başlatılınca çalıştığı yer.\n"
        "\n"
        "  Ayar=Değer                 bir kurulum ayarı:\n"
        "                             %1\n"
        "                             (FtpTls için zorunlu önerilir, yeni bir klasörde de odur: bulut\n"
        "                             parolası ancak onunla her zaman şifreli gider; DenemeGunleri geri\n"
        "                             yükleme denemesinin günleri: Pazar, Çarşamba,Pazar ya da hergun)\n"
        "  Alan=Değer                 Ayarlar penceresindeki bir ayar:\n"
        "                             %2\n"
        "                             (saatler SS:DD, SistemKapat 1 ya da 0)\n"
        "  --parola-oku Ayar          gizli bir ayarı (FtpParolaOnek, PostaParola, ArsivParolasi, SQLParola,\n"
        "                             FtpParola) standart girdiden okur\n"
        "  --veritabani Ad            bu veritabanını yedekleme listesine ekler (listede yoksa)\n"
        "  --otomatik-baslatma ac     programı oturum açılışında, bildirim alanında, bu klasörde başlatır\n"
        "                             (~/.config/autostart/zuzorazuvir.desktop)\n"
        "  --otomatik-baslatma kapat  oturum açılışında başlatmayı kapatır; klasöre dokunmaz\n"
        "  --servis-klasoru           masaüstü olmayan sunucu için: hizmetin klasörünü (klasör verilmezse\n"
        "                             %3) hizmetin kullanıcısı (%4) adına\n"
        "                             hazırlar; SQL Server yedek dosyalarını %5\n"
        "                             klasörüne yazar. Yönetici (root) olarak çalıştırın.\n"
        "  --servis ac                hizmeti açar ve başlatır (systemctl enable --now %6);\n"
        "                             varsa SQL Server'ın kullanıcısını (mssql) hizmetin grubuna ekler\n"
        "  --servis kapat             hizmeti durdurur ve kapatır; klasöre dokunmaz\n"
        "  -h, --help                 bu yardımı gösterir\n"
        "  -v, --version              sürümü gösterir\n")
        .arg(sarili(InstallSettings::keys()), sarili(AyarSatiri::alanlar()), QLatin1String(HizmetKurulumu::CalismaKlasoru),
             QLatin1String(HizmetKurulumu::Kullanici), QLatin1String(HizmetKurulumu::YedekKlasoru),
             QLatin1String(HizmetKurulumu::Birim));
}

// The program the autostart entry starts: beside this tool once installed, in the build tree's
// src folder before, else on the PATH.
QString programYolu()
{
    const QString yol = kardesProgram(QCoreApplication::applicationDirPath(), QStringLiteral("zuzorazuvir"), QStringLiteral("src"));
    // Not found here: the desktop looks the bare name up on its PATH when the session starts.
    return yol.isEmpty() ? QStringLiteral("zuzorazuvir") : yol;
}

// One line of standard input; at a terminal asked for by name, with the echo off meanwhile.
QString gizliOku(const QString &anahtar)
{
    const bool terminal = ::isatty(STDIN_FILENO);
    QTextStream soru(stderr);
    termios eski{};
    if (terminal) {
        soru << anahtar << ": " << Qt::flush;
        ::tcgetattr(STDIN_FILENO, &eski);
        termios sessiz = eski;
        sessiz.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &sessiz);
    }
    std::string satir;
    const bool okundu = bool(std::getline(std::cin, satir));
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &eski);
        soru << Qt::endl;
    }
    if (!okundu)
        throw Hata(QStringLiteral("%1 standart girdiden okunamadı: girdi boş ya da kapalı. Değeri bir satır olarak verin "
                                  "(örneğin bir dosyadan: zuzorazuvir-kur <klasör> --parola-oku %1 < dosya) ya da komutu "
                                  "bir uçbirimde çalıştırıp sorulunca yazın.")
                       .arg(anahtar));
    QString deger = QString::fromStdString(satir);
    if (deger.endsWith(u'\r'))
        deger.chop(1);
    return deger;
}

// A command line the tool cannot read: said in one line, and the exit code says so (2).
struct KomutSatiriHatasi : Hata {
    using Hata::Hata;
};

// What one run of the tool is asked to do.
struct Istek {
    QString klasor = QStringLiteral(".");
    bool klasorVerildi = false;
    InstallSettings ayarlar;
    QStringList verilen, gizliler;
    QMap<QString, QString> satir; // the settings row's fields given
    QStringList veritabanlari;    // jobs to add
    QString otomatik;             // --otomatik-baslatma ac|kapat
    QString servis;               // --servis ac|kapat
    bool servisKlasoru = false;   // --servis-klasoru: the service's folder, as its user
};

// A secret of either file, which only standard input may give.
bool gizliMi(const QString &anahtar)
{
    return AyarSatiri::gizliMi(anahtar) || (InstallSettings::keys().contains(anahtar) && InstallSettings::isSecret(anahtar));
}

// What the command line asks for, parsed by QCommandLineParser; a value outside izinli is refused.
QString secenekDegeri(const QCommandLineParser &cozucu, const QCommandLineOption &secenek, const QStringList &izinli)
{
    const QString deger = cozucu.value(secenek);
    if (!izinli.contains(deger))
        throw KomutSatiriHatasi(QStringLiteral("--%1 \"%2\" ister. (seçenekler: zuzorazuvir-kur --help)")
                                    .arg(secenek.names().constLast(), izinli.join(QStringLiteral("\" ya da \""))));
    return deger;
}

Istek coz(const QStringList &args)
{
    QCommandLineParser cozucu;
    cozucu.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption otomatik(Otomatik.mid(2), {}, QStringLiteral("ac|kapat"));
    const QCommandLineOption servis(Servis.mid(2), {}, QStringLiteral("ac|kapat"));
    const QCommandLineOption servisKlasoru(ServisKlasoru.mid(2), {});
    const QCommandLineOption veritabani(Veritabani.mid(2), {}, QStringLiteral("ad"));
    const QCommandLineOption parolaOku(ParolaOku.mid(2), {}, QStringLiteral("ayar"));
    cozucu.addOptions({otomatik, servis, servisKlasoru, veritabani, parolaOku});
    if (!cozucu.parse(QStringList{QStringLiteral("zuzorazuvir-kur")} + args))
        throw KomutSatiriHatasi(KomutSatiri::cozumHatasi(cozucu, QStringLiteral("zuzorazuvir-kur")));

    Istek k;
    if (cozucu.isSet(otomatik))
        k.otomatik = secenekDegeri(cozucu, otomatik, {QStringLiteral("ac"), QStringLiteral("kapat")});
    if (cozucu.isSet(servis))
        k.servis = secenekDegeri(cozucu, servis, {QStringLiteral("ac"), QStringLiteral("kapat")});
    k.servisKlasoru = cozucu.isSet(servisKlasoru);
    k.veritabanlari = cozucu.values(veritabani);
    for (const QString &ad : cozucu.values(parolaOku)) {
        if (!gizliMi(ad))
            throw KomutSatiriHatasi(QStringLiteral("%1 bir gizli ayarın adını ister (FtpParolaOnek, PostaParola, ArsivParolasi, "
                                                   "SQLParola, FtpParola): '%2' (seçenekler: zuzorazuvir-kur --help)")
                                        .arg(ParolaOku, ad));
        k.gizliler << ad;
    }
    for (const QString &a : cozucu.positionalArguments()) {
        const qsizetype esit = a.indexOf(u'=');
        if (esit > 0) {
            const QString anahtar = a.left(esit);
            if (gizliMi(anahtar))
                throw Hata(QStringLiteral("%1 komut satırında verilemez: orada her kullanıcı ve kabuk geçmişi görür. "
                                          "Standart girdiden verin: zuzorazuvir-kur <klasör> %2 %1")
                               .arg(anahtar, ParolaOku));
            if (AyarSatiri::alanMi(anahtar)) {
                k.satir.insert(anahtar, AyarSatiri::duzenle(anahtar, a.mid(esit + 1)));
            } else {
                k.ayarlar.set(anahtar, a.mid(esit + 1));
                k.verilen << anahtar;
            }
        } else if (k.klasorVerildi) {
            throw KomutSatiriHatasi(QStringLiteral("Tek bir klasör verilebilir: '%1' ve '%2' (seçenekler: zuzorazuvir-kur --help)")
                                        .arg(k.klasor, a));
        } else {
            k.klasor = a;
            k.klasorVerildi = true;
        }
    }
    // Without a folder, the one the program itself works in when started from the menu: never the
    // current folder, which from a terminal is mostly the home folder, where a second working folder
    // would start a second copy of the program beside the first.
    if (k.servisKlasoru && !k.klasorVerildi)
        k.klasor = QLatin1String(HizmetKurulumu::CalismaKlasoru);
    else if (!k.klasorVerildi)
        k.klasor = CalismaYeri::veriKlasoru();
    return k;
}

// The folder prepared (or kept) with the settings given.
void hazirla(Istek k)
{
    if (k.otomatik == u"ac")
        OtomatikBaslatma::denetle(programYolu(), QDir(k.klasor).absolutePath());
    for (const QString &anahtar : k.gizliler) {
        if (AyarSatiri::gizliMi(anahtar)) {
            k.satir.insert(anahtar, gizliOku(anahtar));
        } else {
            k.ayarlar.set(anahtar, gizliOku(anahtar));
            k.verilen << anahtar;
        }
    }
    // A new folder is the owner's only: backups pass through it and it holds the passwords. The
    // SQL Server's account is given its right by hand (README, "Kurulum").
    const QString klasor = QDir::cleanPath(k.klasor);
    if (!QFileInfo::exists(klasor)
        && !(QDir().mkpath(QFileInfo(klasor).absolutePath())
             && QDir().mkdir(klasor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)))
        throw Hata(QStringLiteral("Klasör oluşturulamadı: %1. Üstündeki klasöre yazma izniniz olduğunu ve diskte yer "
                                  "olduğunu denetleyin.")
                       .arg(klasor));
    const QDir dir(klasor);
    const QString db = dir.absoluteFilePath(QStringLiteral("ZuzorAzuvir.mdb"));
    // A new installation encrypts its cloud connection unless told otherwise: with plain FTP the
    // cloud password crosses the Internet in clear every night. A file there keeps its choice.
    const bool yeniKurulum = !QFileInfo::exists(dir.absoluteFilePath(QLatin1String(InstallSettings::DosyaAdi)));
    InstallSettings ayarlar = k.ayarlar.appliedTo(dir.absolutePath(), k.verilen);
    if (yeniKurulum && !k.verilen.contains(QStringLiteral("FtpTls")))
        ayarlar.FtpTls = FtpTlsKipi::Zorunlu;
    // Run again on a prepared folder, the tool only changes settings: the database holds the
    // customer's jobs and is never replaced.
    const bool dbVar = QFileInfo::exists(db);
    if (k.servisKlasoru) {
        // The service's folder is closed to SQL Server's account: the backups go through the
        // group's folder, unless told otherwise.
        if (ayarlar.YedekDosyasiKlasoru.isEmpty())
            ayarlar.YedekDosyasiKlasoru = QLatin1String(HizmetKurulumu::YedekKlasoru);
        if (!dbVar && !k.satir.contains(QStringLiteral("YedekYol")))
            k.satir.insert(QStringLiteral("YedekYol"), AyarSatiri::duzenle(QStringLiteral("YedekYol"), QLatin1String(HizmetKurulumu::YedekKlasoru)));
    }
    if (!dbVar)
        veritabaniOlustur(db);
    // The row before the file: a value the database refuses leaves the installation settings as they were.
    if (!k.satir.isEmpty() || !k.veritabanlari.isEmpty()) {
        const QString once = QDir::currentPath();
        QDir::setCurrent(dir.absolutePath());
        const auto geri = qScopeGuard([&once] { QDir::setCurrent(once); });
        AyarSatiri::yaz(k.satir, k.veritabanlari);
    }
    ayarlar.save(dir.absolutePath());
    if (dbVar)
        cikti() << "Veritabanı zaten var, olduğu gibi korundu: " << QDir::toNativeSeparators(db) << Qt::endl;
    cikti() << "Çalışma klasörü hazır: " << QDir::toNativeSeparators(dir.absolutePath()) << Qt::endl;
    if (const OdbcSurucusu surucu = OdbcSurucusu::sec(ayarlar.OdbcSurucu); !surucu.not_.isEmpty())
        cikti() << "Not: " << surucu.not_ << Qt::endl;
    // A value typed into the file by hand that the program cannot read stays as it was: said here,
    // where it is mended.
    for (const QString &mesaj : QStringList{ayarlar.durduranHata()} + ayarlar.secimlikHatalar())
        if (!mesaj.isEmpty())
            cikti() << "Uyarı: " << mesaj << Qt::endl;
    if (k.verilen.contains(QStringLiteral("FtpTls")) && ayarlar.FtpTls != FtpTlsKipi::Zorunlu)
        cikti() << "Not: FtpTls=" << ayarlar.get(QStringLiteral("FtpTls")) << " ile bulut kullanıcı adı ve parolası şifrelenmeden gidebilir "
                << "(\"varsa\": sunucu TLS sunmazsa). Sunucunuz TLS destekliyorsa FtpTls=zorunlu önerilir." << Qt::endl;
    if (k.otomatik == u"ac") {
        OtomatikBaslatma::ac(programYolu(), dir.absolutePath());
        cikti() << "Oturum açılışında başlatma açıldı: " << OtomatikBaslatma::dosyaYolu() << Qt::endl;
    }
}

// The service's folder is prepared by a child that has become the service's user, so that what it
// writes is that user's and its secrets are under that user's key; the unit is switched by root.
int hizmetKlasoruHazirla(const Istek &k)
{
    cikti().flush();
    const pid_t cocuk = ::fork();
    if (cocuk < 0)
        throw Hata(QStringLiteral("Hizmetin klasörü hazırlanamadı: süreç başlatılamadı (sistemin kaynakları yetmedi). "
                                  "Biraz sonra yeniden deneyin."));
    if (cocuk == 0) {
        int kod = 0;
        try {
            HizmetKurulumu::kullaniciOl();
            hazirla(k);
        } catch (const Hata &h) {
            QTextStream(stderr) << "zuzorazuvir-kur: " << h.mesaj() << Qt::endl;
            kod = 1;
        }
        cikti().flush();
        ::_exit(kod);
    }
    int durum = 0;
    while (::waitpid(cocuk, &durum, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(durum) ? WEXITSTATUS(durum) : 1;
}

int kur(const QStringList &args)
{
    for (const QString &a : args) {
        if (a == u"-h" || a == u"--help") {
            cikti() << yardim() << Qt::flush;
            return 0;
        }
        if (a == u"-v" || a == u"--version") {
            cikti() << "zuzorazuvir-kur " << surumNumarasi() << Qt::endl;
            return 0;
        }
    }
    const Istek k = coz(args);
    if (k.otomatik == u"kapat") {
        // Only the entry: a folder named with it, or the current one, is not to be prepared.
        OtomatikBaslatma::kapat();
        cikti() << "Oturum açılışında başlatma kapatıldı." << Qt::endl;
        return 0;
    }
    // Switching the unit alone touches no folder.
    const bool yalnizHizmet = !k.servis.isEmpty() && !k.klasorVerildi && !k.servisKlasoru && k.verilen.isEmpty()
        && k.satir.isEmpty() && k.veritabanlari.isEmpty() && k.gizliler.isEmpty() && k.otomatik.isEmpty();
    if (k.servisKlasoru) {
        if (const int kod = hizmetKlasoruHazirla(k))
            return kod;
    } else if (!yalnizHizmet) {
        hazirla(k);
    }
    if (!k.servis.isEmpty())
        for (const QString &satir : k.servis == u"ac" ? HizmetKurulumu::ac() : HizmetKurulumu::kapat())
            cikti() << satir << Qt::endl;
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        return kur(app.arguments().mid(1));
    } catch (const KomutSatiriHatasi &h) {
        QTextStream(stderr) << "zuzorazuvir-kur: " << h.mesaj() << Qt::endl;
        return 2;
    } catch (const Hata &h) {
        QTextStream(stderr) << "zuzorazuvir-kur: " << h.mesaj() << Qt::endl;
        return 1;
    }
}
