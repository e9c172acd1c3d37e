#include "Gunluk.h"

#include <QFile>
#include <QJsonDocument>

void Gunluk::yaz(const QJsonObject &kayit)
{
    if (dosya_.isEmpty())
        return;
    const QByteArray satir = QJsonDocument(kayit).toJson(QJsonDocument::Compact) + '\n';
    const std::lock_guard kilit(kilit_);
    QFile f(dosya_);
    // Opened and closed per line, so a reader never sees half a record buffered.
    if (f.open(QIODevice::Append))
        f.write(satir);
}
