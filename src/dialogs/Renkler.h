#pragma once
// The label colours of the settings windows, in shades that read on the dark style: the SQL
// Server's (blue), the cloud's (claret), the backups' (red), the mail's (purple) and the rest.
#include <QString>

namespace Renkler {
inline const QString Siyah = QStringLiteral("#e8e8e8");
inline const QString Mavi = QStringLiteral("#6ea8ff");
inline const QString Bordo = QStringLiteral("#e07878");
inline const QString Kirmizi = QStringLiteral("#ff5a5a");
inline const QString Mor = QStringLiteral("#c890ff");
inline const QString Yesil = QStringLiteral("#3cb371");
} // namespace Renkler
