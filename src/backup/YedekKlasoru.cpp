#include "backup/YedekKlasoru.h"

#include "platform/Hata.h"
#include "platform/SistemHatasi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

bool YedekKlasoru::hazirla(const QString &klasor)
{
    const QString yol = QDir::cleanPath(klasor.trimmed());
    const QString yerel = QDir::toNativeSeparators(yol);
    // The run joins the day's folder to it wherever the program was started.
    if (!QDir::isAbsolutePath(yol))
        throw Hata(QStringLiteral("Yedek klasörü tam bir yol olmalı, / ile başlamalı (örneğin /srv/yedek): '%1'. Seç… "
                                  "düğmesiyle klasörü seçin.")
                       .arg(klasor.trimmed()));
    const QByteArray ad = QFile::encodeName(yol);
    const QFileInfo bilgi(yol);
    if (bilgi.exists() && !bilgi.isDir())
        throw Hata(QStringLiteral("%1 bir klasör değil, bir dosya. Başka bir klasör seçin.").arg(yerel));
    if (bilgi.isDir()) {
        if (::access(ad.constData(), W_OK | X_OK) != 0) {
            const int kod = errno;
            throw Hata(QStringLiteral("Yedek klasörüne yazma izniniz yok: %1 (%2). Başka bir klasör seçin ya da "
                                      "teknisyeninizden bu klasörde size yazma izni vermesini isteyin.")
                           .arg(yerel, SistemHatasi::neden(kod)));
        }
        return false;
    }
    const QString ust = QDir::toNativeSeparators(bilgi.path());
    if (!QFileInfo(bilgi.path()).isDir())
        throw Hata(QStringLiteral("Yedek klasörü oluşturulamadı: %1, çünkü üstündeki klasör (%2) de yok. Yolu denetleyin "
                                  "(yedekler bir USB diske gidecekse disk takılı mı?) ya da var olan bir klasörün içinde "
                                  "bir klasör seçin.")
                       .arg(yerel, ust));
    // One level, owner only: it holds whole databases.
    if (::mkdir(ad.constData(), 0700) != 0) {
        const int kod = errno;
        throw Hata(QStringLiteral("Yedek klasörü oluşturulamadı: %1 (%2). Üstündeki klasöre (%3) yazma izniniz olmayabilir: "
                                  "başka bir klasör seçin ya da teknisyeninizden klasörü sizin için açmasını isteyin.")
                       .arg(yerel, SistemHatasi::neden(kod), ust));
    }
    return true;
}
