// zuzorazuvir-kur [folder] [Key=Value ...]: prepares a working folder for the program — the settings
// and jobs database with one empty settings row, and the installation settings file.
#include "platform/Hata.h"
#include "store/InstallSettings.h"
#include "store/Kurulum.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {
QTextStream &cikti()
{
    static QTextStream s(stdout);
    return s;
}

int kur(const QStringList &args)
{
    QString klasor = QStringLiteral(".");
    InstallSettings ayarlar;
    QStringList verilen;
    for (const QString &a : args) {
        const qsizetype esit = a.indexOf(u'=');
        if (esit > 0) {
            ayarlar.set(a.left(esit), a.mid(esit + 1));
            verilen << a.left(esit);
        } else {
            klasor = a;
        }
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
    VeritabaniOlustur(db);
    ayarlar.save(dir.absolutePath());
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
