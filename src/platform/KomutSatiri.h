#pragma once
// The program's command line: where it works, whether it starts in the tray or as the service, and
// the questions a user asks a program from a shell (--help, --version, --durum), answered in Turkish.
#include <QString>
#include <QStringList>

struct KomutSatiri {
    bool yardim = false;
    bool surum = false;
    bool tepside = false; // started with the session: straight to the tray, no window
    bool servis = false;  // the service: no window, no display; systemd starts it
    bool durum = false;   // print the working folder's state and end
    QString klasor;       // --klasor: the working folder; empty: the usual choice
    QString hata;         // what was wrong with the command line; empty when nothing

    // The arguments after the program's name.
    static KomutSatiri coz(const QStringList &argumanlar);
    static QString yardimMetni();
    static QString surumMetni();
};
