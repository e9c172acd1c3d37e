#pragma once
// A tooltip that looks like markup is shown as markup; names, paths and servers' words must read as
// typed. Qt decides by the text alone, so a text that could pass for markup is escaped.
#include <QString>
#include <QTextDocument>

inline QString duzIpucu(const QString &metin)
{
    return Qt::mightBeRichText(metin) ? Qt::convertFromPlainText(metin) : metin;
}
