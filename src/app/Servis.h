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

private:
    void sinyalleriDinle();

    Platform &platform_;
    ServisMesajKutusu &kutu_;
};
