#include "Saat.h"

#include "SqlHatasi.h"

#include <QFile>

std::optional<QDateTime> Saat::metindenZaman(const QString &metin)
{
    const QString m = metin.trimmed();
    for (const QString &bicim :
         {QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
          QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
          QStringLiteral("yyyy-MM-ddTHH:mm"), QStringLiteral("yyyy-MM-dd HH:mm"),
          QStringLiteral("yyyyMMdd HH:mm:ss.zzz"), QStringLiteral("yyyyMMdd HH:mm:ss"), QStringLiteral("yyyy-MM-dd")}) {
        QDateTime t = QDateTime::fromString(m, bicim);
        if (t.isValid())
            return t;
    }
    // datetime2's seven decimals, as a client's parameter may carry them
    QDateTime t = QDateTime::fromString(m.left(23), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (!t.isValid())
        t = QDateTime::fromString(m.left(23), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return t.isValid() ? std::optional(t) : std::nullopt;
}

QDateTime Saat::simdi(const QString &saatDosyasi)
{
    if (saatDosyasi.isEmpty())
        return QDateTime::currentDateTime();
    QFile f(saatDosyasi);
    const QString metin = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    if (const std::optional<QDateTime> t = metindenZaman(metin))
        return *t;
    throw SqlHatasi{50000, 1, 16,
                    QStringLiteral("tdsstandin cannot read its clock from %1 (\"%2\"); write it as "
                                   "yyyy-MM-ddTHH:mm:ss.")
                        .arg(saatDosyasi, metin.trimmed().left(60))};
}

QString Saat::sunucuBicimi(const QDateTime &an)
{
    return an.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}
