#pragma once
// The entry routine: splash, style, the six windows in their order, then the event loop.
class QApplication;
struct Platform;

int Baslangic(QApplication &app, Platform &platform);
