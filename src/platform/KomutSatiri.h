#pragma once
// The program's command line: where it works, whether it starts in the tray or as the service, and
// the questions a user asks a program from a shell (--help, --version, --durum, --kilavuz), answered
// in Turkish. Parsed by QCommandLineParser, whose own texts are English: its errors are said here.
#include <QString>
#include <QStringList>

class QCommandLineParser;

struct KomutSatiri {
    bool yardim = false;
    bool surum = false;
    bool tepside = false; // started with the session: straight to the tray, no window
    bool servis = false;  // the service: no window, no display; systemd starts it
    bool durum = false;   // print the working folder's state and end
    bool kilavuz = false; // open the user guide and end (the guide's menu entry)
    bool teknisyenKilavuzu = false; // "--kilavuz teknisyen": the technician's guide instead
    QString klasor;       // --klasor: the working folder; empty: the usual choice
    QString hata;         // what was wrong with the command line; empty when nothing

    // The arguments after the program's name.
    static KomutSatiri coz(const QStringList &argumanlar);
    static QString yardimMetni();
    static QString surumMetni();
    // One line for a command line the parser refused, in Turkish, with where the options are told.
    static QString cozumHatasi(const QCommandLineParser &cozucu, const QString &program);
};
