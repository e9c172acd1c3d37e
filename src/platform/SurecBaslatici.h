#pragma once
// Starting another program (the updater, the shutdown command): detached from this one, or run and
// waited for a while to see how it ended. Either way it inherits no descriptor of this program but
// its standard input, output and error.
#include <QString>
#include <QStringList>

// How a program that was run and waited for stands at the end of the wait.
struct SurecSonucu {
    enum class Durum {
        Baslamadi, // it could not be started (no such program, not executable)
        Bitti,     // it ended within the wait
        Suruyor,   // still running when the wait was over; it goes on by itself
    };
    Durum durum = Durum::Baslamadi;
    int cikisKodu = 0;    // when it ended: its exit status, or the signal that ended it
    bool sinyalle = false; // it was ended by a signal (cikisKodu is the signal's number)
    QString cikti;        // the first of what it wrote (standard output and error), when it ended
    QString neden;        // why it did not start, in Turkish ("bulunamadı")

    bool basarili() const { return durum == Durum::Suruyor || (durum == Durum::Bitti && !sinyalle && cikisKodu == 0); }
};

class SurecBaslatici {
public:
    virtual ~SurecBaslatici() = default;
    // Starts the program in the folder and returns at once; false when it could not be started.
    virtual bool baslat(const QString &program, const QStringList &args, const QString &klasor) = 0;
    // Starts the program in the folder (in a session of its own, as a detached one) and waits at
    // most `beklemeMs` for it to end. Blocks the calling thread: callers on the window's thread
    // make it a long call.
    virtual SurecSonucu calistir(const QString &program, const QStringList &args, const QString &klasor, int beklemeMs) = 0;
};

class GercekSurecBaslatici : public SurecBaslatici {
public:
    bool baslat(const QString &program, const QStringList &args, const QString &klasor) override;
    SurecSonucu calistir(const QString &program, const QStringList &args, const QString &klasor, int beklemeMs) override;
};
