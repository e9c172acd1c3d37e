#pragma once
// How the last night went, in one line for the tray's tooltip and a state for its icon: from the
// state file's record of the last completed day, what the run's last invocation left in memory, and
// what the working folder's log (beside the state file) says of the last invocation, which is all a
// restarted program has of a run that failed outright.
#include "platform/Gosterge.h"

#include <QString>

class DurumKaydi;

struct GeceDurumu {
    Gosterge::Durum durum = Gosterge::Durum::Normal;
    QString metin;

    struct Girdi {
        QString yedekSaati; // the settings row's time; empty: not set up yet
        bool calisiyor = false;
        QString sonHata;    // the error that ended the last invocation of this program run
        int isHatalari = 0; // the databases the last invocation could not back up
        QString ayarHatasi; // a setting that stops the backups until it is mended
        bool gunlugeBak = true; // no invocation has ended in this program run: the log tells the last one
    };
    // Raises Hata when the state file cannot be trusted; a log that cannot be read tells nothing.
    static GeceDurumu hesapla(const DurumKaydi &durum, const Girdi &girdi);
};
