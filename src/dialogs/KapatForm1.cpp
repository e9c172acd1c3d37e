#include "dialogs/KapatForm1.h"

#include "dialogs/Dugme.h"
#include "platform/Koruma.h"
#include "session/Oturum.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

namespace {
// Lives with the process, not the window: cancelling and showing again continues the count.
int sayac = 11;

constexpr int KapatmaBayraklari = 12; // power off, forced

} // namespace

TKapatForm1::TKapatForm1(Oturum &oturum, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), oturum_(oturum), Timer1_(this)
{
    setObjectName(QStringLiteral("KapatForm1"));
    setWindowTitle(QStringLiteral("KapatForm1"));
    setFixedSize(638, 210);

    // The program's style sheet paints every widget dark; the message stands on white regardless.
    auto *Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(0, 0, 638, 153);
    Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { background-color: white; border: 1px solid black; }"));

    Label1_ = new QLabel(QStringLiteral("Sistem Kapatılacak Eminmisiniz?"), this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setGeometry(80, 64, 501, 37);
    Label1_->setStyleSheet(QStringLiteral("background: transparent; color: black;"));
    QFont buyuk = Label1_->font();
    buyuk.setBold(true);
    buyuk.setPixelSize(32);
    // Where the default face is wider than the one the window was drawn for, the longest message is
    // narrowed to its place rather than cut off; the height stays.
    buyuk.setStretch(QFont::Unstretched);
    while (QFontMetrics(buyuk).horizontalAdvance(Label1_->text()) > Label1_->width() && buyuk.stretch() > 50)
        buyuk.setStretch(buyuk.stretch() - 2);
    Label1_->setFont(buyuk);

    auto *orvel = new QLabel(QStringLiteral("Orvel Yazılım "), this);
    orvel->move(8, 192);
    orvel->adjustSize();
    orvel->setEnabled(false);

    auto *Button1 = Dugme(QStringLiteral("Button1"), QStringLiteral("Vazgeç"), QRect(456, 168, 75, 29), this, true);
    Button2_ = Dugme(QStringLiteral("Button2"), QStringLiteral("Tamam"), QRect(544, 168, 75, 29), this, true);
    connect(Button1, &QPushButton::clicked, this, [this] { koru([this] { Button1Click(); }); });
    connect(Button2_, &QPushButton::clicked, this, [this] { koru([this] { Button2Click(); }); });

    Timer1_.setObjectName(QStringLiteral("Timer1"));
    Timer1_.setInterval(1000);
    connect(&Timer1_, &QTimer::timeout, this, [this] { koru([this] { Timer1Timer(); }); });

    // Focus going to another application arrives as no window at all and leaves the count running;
    // only another window of this program pauses it.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *etkin) {
        if (etkin && etkin != windowHandle())
            koru([this] { FormDeactivate(); });
    });
}

int TKapatForm1::Sayac()
{
    return sayac;
}

void TKapatForm1::SayaciKur(int saniye)
{
    sayac = saniye;
}

void TKapatForm1::showEvent(QShowEvent *event)
{
    if (const QScreen *ekran = screen())
        move(ekran->availableGeometry().center() - rect().center());
    QWidget::showEvent(event);
    // A new showing is a new question: its countdown powers off at zero.
    if (!event->spontaneous())
        elleIstendi_ = false;
    // Shown, the window is the program's active one even where the window manager keeps the focus
    // elsewhere: the count must not wait for a user who left the power-off to it.
    activateWindow();
    koru([this] { FormActivate(); });
}

void TKapatForm1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        koru([this] { FormActivate(); });
    QWidget::changeEvent(event);
}

void TKapatForm1::FormActivate()
{
    // Started again, a running timer would lose the part of the second already gone.
    if (!Timer1_.isActive())
        Timer1_.start();
}

void TKapatForm1::FormDeactivate()
{
    Timer1_.stop();
}

void TKapatForm1::Timer1Timer()
{
    --sayac;
    Button2_->setText(QStringLiteral("Tamam [%1]").arg(sayac));
    if (sayac == 1)
        Label1_->setText(QStringLiteral("Artık çok geç !"));
    if (sayac == 0) {
        Label1_->setText(QStringLiteral("İyi günler !"));
        // After "Tamam" the power-off has been asked for: a second request would run KapatKomutu
        // again (inside the first one's wait, when that still runs) and tell a failure twice.
        if (!elleIstendi_)
            oturum_.BilgisayariKapat(KapatmaBayraklari);
    }
}

void TKapatForm1::Button1Click()
{
    Timer1_.stop();
    hide();
}

void TKapatForm1::Button2Click()
{
    elleIstendi_ = true;
    oturum_.BilgisayariKapat(KapatmaBayraklari);
}
