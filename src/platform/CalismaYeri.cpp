#include "platform/CalismaYeri.h"

#include "platform/Hata.h"
#include "platform/KardesProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {
bool hazir(const QString &klasor)
{
    return QFileInfo::exists(QDir(klasor).filePath(QLatin1String(CalismaYeri::VeritabaniAdi)));
}

CalismaYeri yer(const QString &klasor)
{
    const QString mutlak = QDir(klasor).absolutePath();
    return {mutlak, !hazir(mutlak)};
}
} // namespace

CalismaYeri CalismaYeri::sec(const QString &klasorSecenegi, const QString &simdiki, const QString &veriKlasoru)
{
    if (!klasorSecenegi.isEmpty())
        return yer(QDir(simdiki).absoluteFilePath(klasorSecenegi));
    if (hazir(simdiki))
        return yer(simdiki);
    return yer(veriKlasoru);
}

QString CalismaYeri::veriKlasoru()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/ZuzorAzuvir");
}

QString CalismaYeri::kurulumAraci(const QString &programKlasoru)
{
    return KardesProgram(programKlasoru, QStringLiteral("zuzorazuvir-kur"), QStringLiteral("tools"));
}

void CalismaYeri::hazirla(const QString &klasor, const QString &arac)
{
    if (arac.isEmpty())
        throw Hata(QStringLiteral("Çalışma klasörü hazırlanamadı: kurulum aracı (zuzorazuvir-kur) bulunamadı. Klasör: %1")
                       .arg(QDir::toNativeSeparators(klasor)));
    QProcess surec;
    surec.setProcessChannelMode(QProcess::MergedChannels);
    surec.start(arac, {klasor});
    const bool bitti = surec.waitForFinished(60000);
    if (!bitti || surec.exitStatus() != QProcess::NormalExit || surec.exitCode() != 0)
        throw Hata(QStringLiteral("Çalışma klasörü hazırlanamadı: %1\n%2")
                       .arg(QDir::toNativeSeparators(klasor), QString::fromUtf8(surec.readAll()).trimmed()));
}
