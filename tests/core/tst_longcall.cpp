// Long calls: the registered timers rest while one lasts and run again afterwards on every path.
#include "platform/Hata.h"
#include "platform/LongCall.h"

#include <QTest>
#include <QTimer>

#include <thread>

// Runs a 150 ms job through LongCall::run beside three timers of 5 ms, and tells from tick counts
// and isActive() which of them were held back and which came back. Both tests use the one LongCall
// member, while each timer is a local that dies before it, so the registry has to outlive its
// timers.
class TestLongCall : public QObject {
    Q_OBJECT

    LongCall uzun;

private slots:
    void registeredTimersRestDuringTheCallAndRunAfterIt_data()
    {
        QTest::addColumn<bool>("hataIle");
        QTest::newRow("the call succeeds") << false;
        QTest::newRow("the call raises") << true;
    }
    void registeredTimersRestDuringTheCallAndRunAfterIt()
    {
        QFETCH(bool, hataIle);
        QTimer kayitli, kayitsiz, kapali;
        for (QTimer *t : {&kayitli, &kayitsiz, &kapali})
            t->setInterval(5);
        uzun.pause(kayitli);
        // kapali is registered but never started, which separates "was running" from "is
        // registered".
        uzun.pause(kapali);
        int kayitliTik = 0, kayitsizTik = 0;
        connect(&kayitli, &QTimer::timeout, this, [&] { ++kayitliTik; });
        connect(&kayitsiz, &QTimer::timeout, this, [&] { ++kayitsizTik; });
        kayitli.start();
        kayitsiz.start();
        bool yakalandi = false;
        try {
            uzun.run([&] {
                // Thirty intervals of 5 ms fit in here, so a timer that is not held back has ample
                // time to tick.
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                if (hataIle)
                    throw Hata(QStringLiteral("bitti"));
            });
        } catch (const Hata &) {
            yakalandi = true;
        }
        QCOMPARE(yakalandi, hataIle);
        QCOMPARE(kayitliTik, 0);
        QVERIFY(kayitsizTik > 0); // the loop delivers every event but user input
        QVERIFY(kayitli.isActive());
        QVERIFY(!kapali.isActive()); // only what ran is started again
    }

    void aDestroyedTimerLeavesTheRegistry()
    {
        {
            QTimer gecici;
            uzun.pause(gecici);
            gecici.start(5);
        }
        bool calisti = false;
        // gecici was registered and running when it died; run must get past its entry without
        // touching it.
        uzun.run([&] { calisti = true; });
        QVERIFY(calisti);
    }
};

QTEST_GUILESS_MAIN(TestLongCall)
#include "tst_longcall.moc"
