#pragma once
// A value that came with a request: a parameter of sp_executesql, or a statement's @P1.. value.
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

struct Parametre {
    QString ad;  // with its leading @, possibly empty when the client sent it by position
    QVariant deger;
};

using Parametreler = QList<Parametre>;

inline std::optional<QVariant> parametreBul(const Parametreler &p, const QString &ad)
{
    for (const Parametre &x : p)
        if (x.ad.compare(ad, Qt::CaseInsensitive) == 0)
            return x.deger;
    return std::nullopt;
}
