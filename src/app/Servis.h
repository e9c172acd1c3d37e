#pragma once
// The service (zuzorazuvir --servis): the same session and scheduler without any window or display,
// for a server without a desktop, under systemd. What the windows show goes to the journal (standard
// error) as lines; errors go there and to the run log's working copy, and the alert mail goes out
// as for the tray program. SIGTERM (or SIGINT) ends it between steps: a run under way stops after
// the database or the archive it is at, and the next start carries on as after a crash.
#include <QObject>

struct Platform;
class ServisMesajKutusu;

class Servis : public QObject {
    Q_OBJECT
public:
    Servis(Platform &platform, ServisMesajKutusu &kutu, QObject *parent = nullptr);
    ~Servis() override;

    // Takes the working folder (the current directory) and runs until told to stop; the exit code.
    int calistir();

    // A run that failed (SQL Server not there yet after a reboot, the day's folder not made, the
    // cloud out of reach) is tried again this long after, then after twice as long each time, at
    // most an hour apart, until the day completes or changes: nobody shows a window here to switch
    // the run timer on again.
    static constexpr int YenidenDenemeMs = 5 * 60 * 1000;
    void setYenidenDenemeAraligi(int ms) { yenidenDenemeMs_ = ms; }

private:
    void sinyalleriDinle();

    Platform &platform_;
    ServisMesajKutusu &kutu_;
    int yenidenDenemeMs_ = YenidenDenemeMs;
};
