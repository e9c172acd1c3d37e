#pragma once
// Windows-1254 (Turkish), the 8-bit code page of the files the program writes.
// Our own table: no dependency on ICU, and a character the page cannot hold becomes '?'.
#include <QByteArray>
#include <QString>

namespace Kod1254 {
QByteArray kodla(const QString &metin);
QString coz(const QByteArray &bayt);
}
