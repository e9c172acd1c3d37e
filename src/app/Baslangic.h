#pragma once
// The entry routine: splash, style, the six windows in their order, then the event loop.
#include <QString>

class QApplication;
struct Platform;

struct BaslangicSecenekleri {
    bool tepside = false;       // started with the session: to the tray, no window
    QString hazirlananKlasor;   // the working folder this start prepared, to be told in a balloon
};

int Baslangic(QApplication &app, Platform &platform, const BaslangicSecenekleri &secenekler = {});
// Ends the event loop, and so the program, without closing a window first ("Çıkış", the updater).
void ProgramiSonlandir();
