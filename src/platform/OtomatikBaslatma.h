#pragma once
// Starting with the user's session: the XDG autostart entry (~/.config/autostart), which desktops
// run at login. The entry starts the program in the tray, in the working folder it names.
#include <QString>

namespace OtomatikBaslatma {
// $XDG_CONFIG_HOME/autostart/zuzorazuvir.desktop
QString dosyaYolu();
// The entry's text for this program and folder (both absolute).
QString girdi(const QString &program, const QString &klasor);
// Raises Hata when the entry could not carry these names (a line break in the folder's name).
void denetle(const QString &program, const QString &klasor);
// Writes the entry; raises Hata naming the file when it cannot.
void ac(const QString &program, const QString &klasor);
// Removes it; nothing when there is none. Raises Hata when it stays.
void kapat();
bool acikMi();
// One argument of an entry's Exec line, quoted where the entry format wants it.
QString execArgumani(const QString &arguman);
} // namespace OtomatikBaslatma
