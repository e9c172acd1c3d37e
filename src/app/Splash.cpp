#include "app/Splash.h"

#include "app/Resimler.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWindow>
#include <QLabel>
#include <QScreen>

TSplash1::TSplash1(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Splash1"));
    setWindowTitle(QStringLiteral("Splash1"));
    setFixedSize(450, 274);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("TSplash1 { background: white; }"));
    setWindowOpacity(200.0 / 255.0);
    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, 450, 274);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setAttribute(Qt::WA_TranslucentBackground);
    Image1->setPixmap(Resimler::splashArkaPlan());
    Image2 = new QLabel(this);
    Image2->setGeometry(48, 24, 105, 46);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setAttribute(Qt::WA_TranslucentBackground);
    Image2->setPixmap(Resimler::splashLogo());
    if (const QScreen *ekran = QGuiApplication::primaryScreen())
        move(ekran->availableGeometry().center() - rect().center());
}

void TSplash1::hemenGoster()
{
    show();
    // A window manager maps the window when it likes; painting before that paints nothing.
    QElapsedTimer sure;
    sure.start();
    while (!(windowHandle() && windowHandle()->isExposed()) && sure.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    repaint();
    QCoreApplication::processEvents();
    QGuiApplication::sync();
}
