// One program per working folder: the lock, and a killed program's lock taken over.
#include "CalismaKlasoru.h"

#include "platform/FolderLock.h"

#include <QDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

class TestKilit : public QObject {
    Q_OBJECT

private slots:
    void aSecondProgramInTheFolderIsRefused()
    {
        CalismaKlasoru k(false);
        FolderLock ilk(k.yol());
        QVERIFY(ilk.al());
        FolderLock ikinci(k.yol());
        QVERIFY(!ikinci.al());
        QVERIFY2(ikinci.hata().contains(QStringLiteral("zaten çalışıyor")), qPrintable(ikinci.hata()));
        // Another folder is another program's.
        CalismaKlasoru baska(false);
        QVERIFY(FolderLock(baska.yol()).al());
    }

    // Anything but a lock file under the lock's name (a folder someone made, a link, garbage) would
    // refuse every start as "already running (process 0)": it is named with what to do instead.
    void aLockThatIsNoLockIsNamed_data()
    {
        QTest::addColumn<QString>("tur");
        QTest::newRow("a folder") << "klasor";
        QTest::newRow("a link") << "bag";
        QTest::newRow("garbage") << "cop";
    }
    void aLockThatIsNoLockIsNamed()
    {
        QFETCH(QString, tur);
        CalismaKlasoru k(false);
        const QString kilit = k.yol(QLatin1String(FolderLock::DosyaAdi));
        if (tur == u"klasor") {
            QVERIFY(QDir().mkdir(kilit));
        } else if (tur == u"bag") {
            QVERIFY(QFile::link(k.yol(QStringLiteral("baska")), kilit));
        } else {
            QFile f(kilit);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("\x01\x02 bozuk");
        }
        FolderLock c(k.yol());
        QVERIFY(!c.al());
        QVERIFY2(c.hata().contains(kilit) && c.hata().contains(QStringLiteral("silin")) && !c.hata().contains(QStringLiteral("süreç 0")),
                 qPrintable(c.hata()));
    }

    void theLockOfAKilledProgramIsTakenOver()
    {
        CalismaKlasoru k(false);
        const pid_t cocuk = ::fork();
        QVERIFY(cocuk >= 0);
        if (cocuk == 0) {
            FolderLock kilit(k.yol());
            if (kilit.al())
                ::raise(SIGKILL); // dies holding it
            ::_exit(1);
        }
        int durum = 0;
        QCOMPARE(::waitpid(cocuk, &durum, 0), cocuk);
        QVERIFY(WIFSIGNALED(durum)); // it held the lock when it was killed
        QVERIFY(QFile::exists(k.yol(QLatin1String(FolderLock::DosyaAdi))));
        FolderLock kilit(k.yol());
        QVERIFY2(kilit.al(), qPrintable(kilit.hata()));
    }
};

QTEST_GUILESS_MAIN(TestKilit)
#include "tst_kilit.moc"
