#pragma once
// The entry routine: splash, style, the six windows in their order, then the event loop.
class QApplication;
struct Platform;

int Baslangic(QApplication &app, Platform &platform);
// Ends the event loop, and so the program, without closing a window first ("Çıkış", the updater).
void ProgramiSonlandir();
