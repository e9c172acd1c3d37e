#include "platform/CalismaYeri.h"

#include "platform/Hata.h"
#include "platform/KardesProgram.h"
#include "platform/Kullanici.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {
bool hazir(const QString &klasor)
{
    return QFileInfo::exists(QDir(klasor).filePath(QLatin1String(CalismaYeri::VeritabaniAdi)));
}

// A folder the program was merely started in is taken as the working folder only when nobody else
// could have put its settings there; one named with --klasor is the user's own choice.
void kendiliginden(const QString &klasor)
{
    struct stat st {};
    if (::stat(QFile::encodeName(klasor).constData(), &st) != 0)
        return;
    QString neden;
    if (!kendiHesabi(st.st_uid)) {
        neden = QStringLiteral("başka bir kullanıcıya ait (%1)").arg(kullaniciAdi(st.st_uid));
    } else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        neden = QStringLiteral("başka kullanıcılar tarafından da yazılabiliyor");
    }
    if (!neden.isEmpty())
        throw Hata(QStringLiteral("%1 klasöründe bir ZuzorAzuvir.mdb var, ama bu klasör %2. Program, içinde "
                                  "başlatıldığı böyle bir klasörü kendiliğinden çalışma klasörü yapmaz. Bu klasörde "
                                  "çalışmak istiyorsanız açıkça belirtin: zuzorazuvir --klasor %1")
                       .arg(QDir::toNativeSeparators(klasor), neden));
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
    if (hazir(simdiki)) {
        kendiliginden(simdiki);
        return yer(simdiki);
    }
    return yer(veriKlasoru);
}

QString CalismaYeri::veriKlasoru()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/ZuzorAzuvir");
}

QString CalismaYeri::kurulumAraci(const QString &programKlasoru)
{
    return kardesProgram(programKlasoru, QStringLiteral("zuzorazuvir-kur"), QStringLiteral("tools"));
}

void CalismaYeri::hazirla(const QString &klasor, const QString &arac)
{
    if (arac.isEmpty())
        throw Hata(QStringLiteral("Çalışma klasörü hazırlanamadı: %1. Kurulum aracı (zuzorazuvir-kur) programın "
                                  "yanında bulunamadı; paketi yeniden kurun (sudo apt install --reinstall zuzorazuvir).")
                       .arg(QDir::toNativeSeparators(klasor)));
    QProcess surec;
    surec.setProcessChannelMode(QProcess::MergedChannels);
    surec.start(arac, {klasor});
    const bool bitti = surec.waitForFinished(60000);
    if (!bitti || surec.exitStatus() != QProcess::NormalExit || surec.exitCode() != 0)
        throw Hata(QStringLiteral("Çalışma klasörü hazırlanamadı: %1\n%2")
                       .arg(QDir::toNativeSeparators(klasor), QString::fromUtf8(surec.readAll()).trimmed()));
}
