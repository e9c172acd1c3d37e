#pragma once
// When the day's run happens: the clock tick (Timer1Timer, every 500 ms) shows the clock and the
// target, resets the day once at its first tick and re-arms the run timer once the backup pass is
// done; the run tick (Timer2Timer, every 10 s while on) starts the run once the day's backup time
// has come. Both timers are this object's; the clock is the seam, so a whole day runs in a test in
// milliseconds by calling the ticks.
#include <QDate>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>

class BulutBaglantisi;
class HataUyarisi;
class LongCall;
class MesajKutusu;
class RunLog;
class Saat;
class Store;
class Yedekleyici;

class Zamanlayici : public QObject {
    Q_OBJECT
public:
    struct Parcalar {
        Store &store;
        BulutBaglantisi &IdFTP1;
        Yedekleyici &yedekleyici;
        const Saat &saat;
        MesajKutusu &mesaj;
        HataUyarisi &uyari; // the mail of a run that ended with an error
        RunLog &Memo1;
        LongCall &uzunIslem; // its timers rest while a long call lasts
        std::function<bool()> geriYuklemeSuruyor = {}; // no run starts while a restore lasts
    };

    // The state file's key holding the day of the last reset.
    static constexpr auto SifirlamaAnahtari = "SonSifirlama";

    explicit Zamanlayici(Parcalar parcalar, QObject *parent = nullptr);

    QTimer &Timer1() { return Timer1_; } // the clock, every 500 ms once started
    QTimer &Timer2() { return Timer2_; } // the run timer, every 10 s while on
    const QTimer &Timer1() const { return Timer1_; }
    const QTimer &Timer2() const { return Timer2_; }
    // Starts the clock: the main window's creation, or the service's start.
    void saatiBaslat();
    // Switches the run timer on; one already on keeps its period.
    void timer2Ac();

    void Timer1Timer();
    void Timer2Timer();
    // The clock alone (status panel 2), for the display tick during a long call: no reset, no
    // re-arm, no run.
    void saatiGoster();

    // Whether the clock tick may switch the run timer on once the backup pass is done; used up
    // then, and renewed by the day's reset, so every day's run goes through unattended.
    int TekrarKur = 1;

    // A day is due for its reset when it has not had one yet: its first tick, whether that comes
    // at midnight or later (the machine asleep or switched off over midnight, a long statement).
    // A stored day ahead of today (a clock that ran ahead once) is another day as well.
    bool sifirlamaGerekli(const QDate &bugun) const;
    // 1 = Sunday ... 7 = Saturday, as the weekday names are numbered.
    static int gunNumarasi(const QDate &gun);

signals:
    void saatGosterildi(const QString &metin);  // status panel 2
    void hedefGosterildi(const QString &metin); // status panel 3

private:
    void gunuSifirla(const QDate &bugun);
    // Whether today's completion step has run (the state file remembers the day).
    bool gunBitti(const QDate &bugun) const;
    // Shows the error unless a box with the same message is open already: a fault that comes back
    // on every tick must not pile boxes up.
    void hataGoster(const QString &mesaj);

    Parcalar p_;
    QTimer Timer1_;
    QTimer Timer2_;
    QSet<QString> acikHatalar_;
    mutable QDate sonSifirlama_; // the day of the last reset, as the state file keeps it
    mutable bool sonSifirlamaOkundu_ = false;
};
