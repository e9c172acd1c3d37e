// zuzorazuvir-kur [folder] [Key=Value ...] [--parola-oku Key ...] [--otomatik-baslatma ac|kapat]:
// prepares a working folder for the program — the settings and jobs database with one empty settings row, and the installation
// settings file. On a folder prepared before, it keeps the database and changes only the settings
// given. Secrets are read from standard input (without echo at a terminal), one line each, never
// taken from the command line, where every local user and the shell history would see them.
#include "platform/Hata.h"
#include "platform/KardesProgram.h"
#include "platform/OtomatikBaslatma.h"
#include "platform/Urun.h"
#include "store/InstallSettings.h"
#include "store/Kurulum.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>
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

QString yardim()
{
    return QStringLiteral(
        "Kullanım: zuzorazuvir-kur [klasör] [Ayar=Değer ...] [--parola-oku Ayar ...] [--otomatik-baslatma ac|kapat]\n"
        "\n"
        "ZuzorAzuvir'in çalışma klasörünü hazırlar: ayar ve iş veritabanını (ZuzorAzuvir.mdb) boş bir ayar\n"
        "satırıyla oluşturur ve kurulum ayarlarını (ZuzorAzuvirKurulum.ini) yazar. Hazır bir klasörde\n"
        "veritabanına dokunmaz, yalnızca verilen ayarları değiştirir. Klasör verilmezse geçerli klasör.\n"
        "\n"
        "  Ayar=Değer                 bir kurulum ayarı: %1\n"
        "                             (FtpTls için zorunlu önerilir: bulut parolası ancak onunla her zaman şifreli gider)\n"
        "  --parola-oku Ayar          gizli bir ayarı (FtpParolaOnek, PostaParola, ArsivParolasi) standart girdiden okur\n"
        "  --otomatik-baslatma ac     programı oturum açılışında, bildirim alanında, bu klasörde başlatır\n"
        "                             (~/.config/autostart/zuzorazuvir.desktop)\n"
        "  --otomatik-baslatma kapat  oturum açılışında başlatmayı kapatır; klasöre dokunmaz\n"
        "  -h, --help                 bu yardımı gösterir\n"
        "  -v, --version              sürümü gösterir\n")
        .arg(InstallSettings::keys().join(QStringLiteral(", ")));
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
        throw Hata(QStringLiteral("%1 standart girdiden okunamadı.").arg(anahtar));
    QString deger = QString::fromStdString(satir);
    if (deger.endsWith(u'\r'))
        deger.chop(1);
    return deger;
}

int kur(const QStringList &args)
{
    QString klasor = QStringLiteral(".");
    InstallSettings ayarlar;
    QStringList verilen, gizliler;
    QString otomatik;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const qsizetype esit = a.indexOf(u'=');
        if (a == u"-h" || a == u"--help") {
            cikti() << yardim() << Qt::flush;
            return 0;
        }
        if (a == u"-v" || a == u"--version") {
            cikti() << "zuzorazuvir-kur " << surumNumarasi() << Qt::endl;
            return 0;
        }
        if (a == Otomatik) {
            if (i + 1 >= args.size() || (args[i + 1] != u"ac" && args[i + 1] != u"kapat"))
                throw Hata(QStringLiteral("%1 \"ac\" ya da \"kapat\" ister.").arg(Otomatik));
            otomatik = args[++i];
        } else if (a == ParolaOku) {
            if (i + 1 >= args.size() || !InstallSettings::isSecret(args[i + 1]))
                throw Hata(QStringLiteral("%1 bir gizli kurulum ayarının adını ister (FtpParolaOnek, PostaParola, ArsivParolasi).")
                               .arg(ParolaOku));
            gizliler << args[++i];
        } else if (esit > 0) {
            const QString anahtar = a.left(esit);
            if (InstallSettings::isSecret(anahtar))
                throw Hata(QStringLiteral("%1 komut satırında verilemez: orada her kullanıcı ve kabuk geçmişi görür. "
                                          "Standart girdiden verin: zuzorazuvir-kur <klasör> %2 %1")
                               .arg(anahtar, ParolaOku));
            ayarlar.set(anahtar, a.mid(esit + 1));
            verilen << anahtar;
        } else if (a.startsWith(u'-')) {
            throw Hata(QStringLiteral("Bilinmeyen seçenek: %1 (zuzorazuvir-kur --help)").arg(a));
        } else {
            klasor = a;
        }
    }
    if (otomatik == u"kapat") {
        // Only the entry: a folder named with it, or the current one, is not to be prepared.
        OtomatikBaslatma::kapat();
        cikti() << "Oturum açılışında başlatma kapatıldı." << Qt::endl;
        return 0;
    }
    if (otomatik == u"ac")
        OtomatikBaslatma::denetle(programYolu(), QDir(klasor).absolutePath());
    for (const QString &anahtar : gizliler) {
        ayarlar.set(anahtar, gizliOku(anahtar));
        verilen << anahtar;
    }
    // A new folder is the owner's only: backups pass through it and it holds the passwords. The
    // SQL Server's account is given its right by hand (README, "Kurulum").
    klasor = QDir::cleanPath(klasor);
    if (!QFileInfo::exists(klasor)
        && !(QDir().mkpath(QFileInfo(klasor).absolutePath())
             && QDir().mkdir(klasor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)))
        throw Hata(QStringLiteral("Klasör oluşturulamadı: %1").arg(klasor));
    const QDir dir(klasor);
    const QString db = dir.absoluteFilePath(QStringLiteral("ZuzorAzuvir.mdb"));
    const QString kurulum = dir.absoluteFilePath(QLatin1String(InstallSettings::DosyaAdi));
    if (QFileInfo::exists(kurulum)) {
        // Keep what an earlier installation set; only the keys given now change.
        InstallSettings eski = InstallSettings::load(dir.absolutePath());
        for (const QString &k : verilen)
            eski.set(k, ayarlar.get(k));
        ayarlar = eski;
    }
    // Run again on a prepared folder, the tool only changes settings: the database holds the
    // customer's jobs and is never replaced.
    const bool dbVar = QFileInfo::exists(db);
    if (!dbVar)
        veritabaniOlustur(db);
    ayarlar.save(dir.absolutePath());
    if (dbVar)
        cikti() << "Veritabanı zaten var, olduğu gibi korundu: " << QDir::toNativeSeparators(db) << Qt::endl;
    cikti() << "Çalışma klasörü hazır: " << QDir::toNativeSeparators(dir.absolutePath()) << Qt::endl;
    if (verilen.contains(QStringLiteral("FtpTls")) && ayarlar.FtpTls != FtpTlsKipi::Zorunlu)
        cikti() << "Not: FtpTls=" << ayarlar.get(QStringLiteral("FtpTls")) << " ile bulut kullanıcı adı ve parolası şifrelenmeden gidebilir "
                << "(\"varsa\": sunucu TLS sunmazsa). Sunucunuz TLS destekliyorsa FtpTls=zorunlu önerilir." << Qt::endl;
    if (otomatik == u"ac") {
        OtomatikBaslatma::ac(programYolu(), dir.absolutePath());
        cikti() << "Oturum açılışında başlatma açıldı: " << OtomatikBaslatma::dosyaYolu() << Qt::endl;
    }
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        return kur(app.arguments().mid(1));
    } catch (const Hata &h) {
        QTextStream(stderr) << "zuzorazuvir-kur: " << h.mesaj() << Qt::endl;
        return 1;
    }
}
