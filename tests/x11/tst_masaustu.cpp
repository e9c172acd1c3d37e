// The windows as a user meets them on a desktop: an X server with a window manager, input sent as
// the X server's own (xdotool), positions read back from the X server.
#include "PencereOrtami.h"

#include "app/Formlar.h"
#include "app/Menu1.h"
#include "app/Splash.h"
#include "app/X11KlavyeDurumu.h"
#include "dialogs/DatabaseForm1.h"
#include "dialogs/KayitForm1.h"

#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

namespace {
QString xdotool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(10000);
    return QString::fromLatin1(p.readAllStandardOutput());
}

// Where the X server has the window's client area (xwininfo translates it to the root window).
QPoint istemciYeri(QWidget *w)
{
    QProcess p;
    p.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(w->winId())});
    p.waitForFinished(10000);
    QPoint yer(-1, -1);
    for (QString satir : QString::fromLatin1(p.readAllStandardOutput()).split(u'\n')) {
        satir = satir.trimmed();
        if (satir.startsWith(QLatin1String("Absolute upper-left X:")))
            yer.setX(satir.section(u':', 1).trimmed().toInt());
        else if (satir.startsWith(QLatin1String("Absolute upper-left Y:")))
            yer.setY(satir.section(u':', 1).trimmed().toInt());
    }
    return yer;
}

void tikla(QWidget *w)
{
    const QPoint p = w->mapToGlobal(w->rect().center());
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(p.x()), QString::number(p.y()),
             QStringLiteral("click"), QStringLiteral("1")});
}

// Shown, mapped by the window manager and given its frame.
bool yerlesti(QWidget *w)
{
    if (!QTest::qWaitForWindowExposed(w, 5000))
        return false;
    QTest::qWait(400);
    return true;
}
} // namespace

class TestMasaustu : public QObject {
    Q_OBJECT

    PencereOrtami ortam;
    X11KlavyeDurumu klavye; // outlives the windows, which cleanup destroys

private slots:
    void init() { ortam.kur(); }
    void cleanup() { ortam.kaldir(); }

    void theFirstStartDocksTheWholeWindowAtTheTopRight()
    {
        ortam.pencereler();
        Menu1->show();
        QVERIFY(yerlesti(Menu1));
        // The title bar stands on the screen above the client area, and the frame ends at the right.
        const QPoint yer = istemciYeri(Menu1);
        QCOMPARE(Menu1->geometry().topLeft(), yer);
        QVERIFY2(yer.y() >= 10, qPrintable(QString::number(yer.y())));
        QCOMPARE(Menu1->frameGeometry().top(), 0);
        QCOMPARE(Menu1->frameGeometry().right(), 1279);
    }

    void closeAndRestartKeepTheWindowToThePixel()
    {
        ortam.pencereler();
        Menu1->show();
        QVERIFY(yerlesti(Menu1));
        // Moved by the user (here, as the window manager would move it).
        xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), QString::number(Menu1->winId()), QStringLiteral("300"),
                 QStringLiteral("200")});
        QTest::qWait(400);
        const QPoint yer = istemciYeri(Menu1);
        for (int tekrar = 0; tekrar < 3; ++tekrar) {
            QVERIFY(!Menu1->close());
            Menu1->Gster1Click();
            QVERIFY(yerlesti(Menu1));
            QCOMPARE(istemciYeri(Menu1), yer);
            // A restart: the windows made anew, the place read from the state file.
            QVERIFY(!Menu1->close());
            FormlariYoket();
            ortam.pencereler();
            Menu1->show();
            QVERIFY(yerlesti(Menu1));
            QCOMPARE(istemciYeri(Menu1), yer);
        }
    }

    // Panel 4 shows the lock lights as the X server has them, at the keys the window gets from it.
    void panel4ShowsTheServersLockLights()
    {
        FormlariOlustur(*ortam.oturum, &klavye);
        Menu1->show();
        QVERIFY(yerlesti(Menu1));
        Menu1->activateWindow();
        QTRY_VERIFY(Menu1->isActiveWindow());
        QCOMPARE(Menu1->panelText(4), QStringLiteral("INS"));
        // The later tests type as usual whatever happens here.
        const auto sondur = qScopeGuard([this] {
            if (klavye.kilitler().caps)
                xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock")});
        });
        xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock")});
        QTRY_COMPARE(Menu1->panelText(4), QStringLiteral("CAPS INS"));
        QVERIFY(klavye.kilitler().caps && !klavye.kilitler().num);
        xdotool({QStringLiteral("key"), QStringLiteral("Insert"), QStringLiteral("Caps_Lock")});
        QTRY_COMPARE(Menu1->panelText(4), QStringLiteral("OVR"));
    }

    // The editor runs modally; the picker its ellipsis opens must take input all the same.
    void thePickerFromTheEditorTakesInput()
    {
        ortam.pencereler();
        Menu1->show();
        QVERIFY(yerlesti(Menu1));
        QString yazilan;
        QTimer::singleShot(0, KayitForm1, [&] {
            if (yerlesti(KayitForm1)) {
                tikla(KayitForm1->findChild<QPushButton *>(QStringLiteral("cxDBButtonEdit1Elipsis")));
                if (QTest::qWaitFor([] { return DatabaseForm1->isVisible(); }, 5000) && yerlesti(DatabaseForm1)) {
                    tikla(DatabaseForm1->findChild<QLineEdit *>(QStringLiteral("cxTextEdit1")));
                    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("Muh")});
                    QTest::qWait(400);
                    yazilan = ortam.arama().aramaMetni();
                }
            }
            DatabaseForm1->close();
            KayitForm1->close();
        });
        Menu1->cxGrid1DblClick(); // the editor, modal, until the lambda closes it
        QCOMPARE(yazilan, QStringLiteral("Muh"));
    }

    void theSplashIsOnTheScreenBeforeThePause()
    {
        TSplash1 splash;
        splash.hemenGoster();
        // No event is handled from here on, as during the pause: what the X server shows now stays.
        const QRect alan(splash.mapToGlobal(QPoint(0, 0)), splash.size());
        QProcess import;
        import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                                                QStringLiteral("%1x%2+%3+%4").arg(alan.width()).arg(alan.height()).arg(alan.x()).arg(alan.y()),
                                                QStringLiteral("png:-")});
        QVERIFY(import.waitForFinished(20000));
        const QImage resim = QImage::fromData(import.readAllStandardOutput(), "PNG");
        QVERIFY(!resim.isNull());
        int siyah = 0;
        for (int y = 0; y < resim.height(); ++y)
            for (int x = 0; x < resim.width(); ++x)
                siyah += resim.pixelColor(x, y).lightness() < 16;
        QVERIFY2(siyah < resim.width() * resim.height() / 4, qPrintable(QStringLiteral("%1 black pixels").arg(siyah)));
    }
};

QTEST_MAIN(TestMasaustu)
#include "tst_masaustu.moc"
