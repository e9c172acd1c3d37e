#pragma once
// The shut-down confirmation: a countdown to the power-off that runs while this window is the
// program's active one and pauses while another of its windows is.
#include <QTimer>
#include <QWidget>

class Oturum;
class QLabel;
class QPushButton;

class TKapatForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TKapatForm1(Oturum &oturum, QWidget *parent = nullptr);

    QTimer &Timer1() { return Timer1_; } // the countdown, every second while running

    // The seconds left: one count for the whole run of the program, 11 at its start, kept across
    // closing and showing the window.
    static int Sayac();
    // Tests only: each test starts from the count the program starts with.
    static void SayaciKur(int saniye);

    // Handlers.
    void FormActivate();
    void FormDeactivate(); // another window of the program became active
    void Timer1Timer();
    void Button1Click(); // "Vazgeç"
    void Button2Click(); // "Tamam": powers off at once; the countdown goes on, but starts no second power-off

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Oturum &oturum_;
    QTimer Timer1_;
    QLabel *Label1_ = nullptr;
    QPushButton *Button2_ = nullptr;
    bool elleIstendi_ = false; // "Tamam" asked for the power-off since the window was shown
};
