/*
 * Appends backups to a locked in-memory list, working out each one's media set from its file's
 * path.
 */
#include "YedekGecmisi.h"

#include <QDir>

void YedekGecmisi::ekle(const KumeBasligi &baslik, const QString &yol, qint64 konum, qint64 boyut)
{
    const std::lock_guard k(kilit_);
    const QString dosya = QDir::cleanPath(yol);
    int ortam = ortamlar_.value(dosya);
    // Ids start at 1, so a 0 from value() means a path not met before.
    if (konum == 1 || ortam == 0) {
        ortam = 1;
        for (const int o : ortamlar_)
            ortam = std::max(ortam, o + 1);
        ortamlar_.insert(dosya, ortam);
    }
    kayitlar_.append({int(kayitlar_.size()) + 1, ortam, konum, boyut, yol, baslik});
    ++surum_;
}

std::pair<QList<YedekKaydi>, quint64> YedekGecmisi::liste() const
{
    const std::lock_guard k(kilit_);
    return {kayitlar_, surum_};
}
