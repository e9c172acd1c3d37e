#pragma once
// The program's six windows, one instance each. This is the one place that knows them all: it
// makes them over the session and connects the requests of one window to another.
#include <QStringList>

class KlavyeDurumu;
class Oturum;
class TMenu1;
class TAyarlarForm1;
class TSplash1;
class TKayitForm1;
class TDatabaseForm1;
class TKapatForm1;

extern TMenu1 *Menu1;
extern TAyarlarForm1 *AyarlarForm1;
extern TSplash1 *Splash1;
extern TKayitForm1 *KayitForm1;
extern TDatabaseForm1 *DatabaseForm1;
extern TKapatForm1 *KapatForm1;

// Creates the windows once, in their fixed order, and returns the names in the order made.
// Raises when they exist already. Splash1 then names the new hidden splash. klavye: the lock
// lights the main window shows (the session has no use for them); none: all off.
QStringList FormlariOlustur(Oturum &oturum, KlavyeDurumu *klavye = nullptr);
// Destroys them all (the end of the process, and between tests).
void FormlariYoket();
