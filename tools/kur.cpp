// zuzorazuvir-kur [folder] [Key=Value ...] [--parola-oku Key ...]: prepares a working folder for the
// program — the settings and jobs database with one empty settings row, and the installation
// settings file. On a folder prepared before, it keeps the database and changes only the settings
// given. Secrets are read from standard input (without echo at a terminal), one line each, never
// taken from the command line, where every local user and the shell history would see them.
#include "platform/Hata.h"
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
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const qsizetype esit = a.indexOf(u'=');
        if (a == ParolaOku) {
            if (i + 1 >= args.size() || !InstallSettings::isSecret(args[i + 1]))
                throw Hata(QStringLiteral("%1 bir gizli kurulum ayarının adını ister (FtpParolaOnek, PostaParola).")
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
        } else {
            klasor = a;
        }
    }
    for (const QString &anahtar : gizliler) {
        ayarlar.set(anahtar, gizliOku(anahtar));
        verilen << anahtar;
    }
    if (!QDir().mkpath(klasor))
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
        VeritabaniOlustur(db);
    ayarlar.save(dir.absolutePath());
    if (dbVar)
        cikti() << "Veritabanı zaten var, olduğu gibi korundu: " << QDir::toNativeSeparators(db) << Qt::endl;
    cikti() << "Çalışma klasörü hazır: " << QDir::toNativeSeparators(dir.absolutePath()) << Qt::endl;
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
