#pragma once
// The program's own art, drawn in code: splash pictures, tray frames, command icons.
#include "platform/Gosterge.h"

#include <QFont>
#include <QIcon>
#include <QPixmap>

namespace Resimler {
QPixmap splashArkaPlan();        // 450 x 274, the splash's full picture
QPixmap splashLogo();            // 105 x 46
QIcon tepsiKaresi(int kare);     // the three frames of the tray animation
// A frame with the night's state over its corner: a blue arrow while a run works, a red mark
// when the last night failed; the plain frame otherwise.
QIcon tepsiKaresi(int kare, Gosterge::Durum durum);
QIcon simge(const QString &ad);
// The windows' face: Tahoma where installed, else a face of about its width.
QFont yazitipi(int punto);  // "yeni", "mssql", "dosya", "pckapat", "yedekle", "ayarlar", "kapat", "yanagel"
}
