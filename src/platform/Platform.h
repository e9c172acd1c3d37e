#pragma once
// What the program asks of its surroundings, in one place, so tests can stand in for each part.
#include <QString>

#include <functional>

class KlasorSecici;
class KlavyeDurumu;
class MesajKutusu;
class Saat;
class SistemKapatma;
class SurecBaslatici;

struct Platform {
    Saat *saat = nullptr;
    SurecBaslatici *surec = nullptr;
    MesajKutusu *mesaj = nullptr;
    std::function<void()> sonlandir; // ends the event loop and with it the process
    KlasorSecici *klasor = nullptr;
    SistemKapatma *kapatma = nullptr;
    // Where the program is installed, for the updater beside it; empty: the running executable's folder.
    QString programKlasoru;
    // The keyboard's lock lights, for the main window only (the session never reads them); none: all off.
    KlavyeDurumu *klavye = nullptr;
};
