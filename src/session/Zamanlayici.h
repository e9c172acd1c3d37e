#pragma once
// When the day's run happens: the clock tick (Timer1Timer, every 500 ms) shows the clock and the
// target, resets the day once at its first tick and re-arms the run timer once the backup pass is
// done; the run tick (Timer2Timer, every 10 s while on) starts the run once the day's backup time
// has come. Both timers are this object's; the clock is the seam, so a whole day runs in a test in
// milliseconds by calling the ticks. In the service, a run that fails is tried again after a wait.
#include <QDate>
#include <QDateTime>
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

    explicit Zamanlayici(Parcalar parcalar, QObject *parent = nullptr);

    QTimer &Timer1() { return Timer1_; } // the clock, every 500 ms once started
    QTimer &Timer2() { return Timer2_; } // the run timer, every 10 s while on
    const QTimer &Timer1() const { return Timer1_; }
    const QTimer &Timer2() const { return Timer2_; }
    // Starts the clock: the main window's creation, or the service's start.
    void saatiBaslat();
    // Switches the run timer on; one already on keeps its period.
    void timer2Ac();
    // The run timer off while the settings are open modally, on again when they close. A pass
    // under way still counts as carried on meanwhile.
    void ayarlarAcik(bool acik);
    // The service's retry: a run tick whose invocation failed (an error, or the cloud out of reach)
    // switches the run timer on again after `ilkBeklemeMs`, twice as long after each further
    // failure of the day, at most an hour (or `ilkBeklemeMs` when that is longer), until an
    // invocation ends well or the day changes. 0, as in the tray program, where the window's showing
    // switches it on: never.
    void yenidenDenemeAc(int ilkBeklemeMs) { ilkBeklemeMs_ = ilkBeklemeMs; }
    static constexpr int EnUzunBeklemeMs = 60 * 60 * 1000;

    void Timer1Timer();
    void Timer2Timer();
    // The clock alone (status panel 2), for the display tick during a long call: no reset, no
    // re-arm, no run.
    void saatiGoster();

    // A deliberate "Yedekle" is beginning a pass: it gets its own re-arm, and the run timer carries
    // it through the upload and the completion whatever the time of day (the backup time decides
    // only the unattended run).
    void istenenGecis();

    // A day is due for its reset when it has not had one yet: its first tick, whether that comes
    // at midnight or later (the machine asleep or switched off over midnight, a long statement).
    // A stored day ahead of today (a clock that ran ahead once) is another day as well.
    bool sifirlamaGerekli(const QDate &bugun) const;
    // Why the backup times cannot be read (which field, where to set it); empty when they can, or
    // when none is set yet.
    QString saatHatasi() const;
    // 1 = Sunday ... 7 = Saturday, as the weekday names are numbered.
    static int gunNumarasi(const QDate &gun);

signals:
    void saatGosterildi(const QString &metin);  // status panel 2
    // Status panel 3, narrow: a short text, and the whole one for its tooltip when it is longer.
    void hedefGosterildi(const QString &metin, const QString &tamMetin = {});
    // A failed run is tried again at `zaman`, after `beklemeMs` (the service's retry).
    void yenidenDenenecek(const QDateTime &zaman, qint64 beklemeMs);

private:
    void gunuSifirla(const QDate &bugun);
    // Whether the day's backup time has come; an unreadable time is shown and counts as not.
    bool saatiGeldi(const QDateTime &simdi);
    // The weekday and weekend times in milliseconds of the day; the message when one is unreadable.
    QString saatleriOku(qint64 &hafta, qint64 &haftaSonu) const;
    // Whether the pass under way goes on without anyone: the run timer is on (or only resting while
    // the settings are open), or the clock tick is about to switch it on.
    bool gunKendiliginden() const;
    // Whether the pass a deliberate "Yedekle" began is still the one under way.
    bool istenenGecisSuruyor();
    // After a failed invocation of the run tick, in the service.
    void yenidenDenemeKur(const QDateTime &simdi);
    // Shows the error unless a box with the same message is open already: a fault that comes back
    // on every tick must not pile boxes up.
    void hataGoster(const QString &mesaj);

    Parcalar p_;
    QTimer Timer1_;
    QTimer Timer2_;
    // Tests reach the re-arm itself through their fixture.
    friend struct OturumOrtami;
    // Whether the clock tick may still switch the run timer on once the backup pass is done (the
    // one-shot re-arm): used up then, renewed by the day's reset and by a deliberate "Yedekle"
    // (istenenGecis), so every day's run goes through unattended.
    int TekrarKur = 1;
    QSet<QString> acikHatalar_;
    QDate istenenGun_; // the day of a pass a deliberate "Yedekle" began, while it lasts
    bool ayarlarAcik_ = false;
    int ilkBeklemeMs_ = 0;     // the service's first wait before a retry; 0: none
    int basarisizDeneme_ = 0;  // failed invocations in a row, today
    QDateTime yenidenDeneme_;  // when the run timer goes on again; invalid: no retry due
    qint64 sonBekleme_ = 0;    // how long that was ahead when set
    mutable QDate sonSifirlama_; // the day of the last reset, as the state file keeps it
    mutable bool sonSifirlamaOkundu_ = false;
};
