// The shut-down window: its look, the countdown with its captions and its one power-off, the
// count kept across "Vazgeç" and a new showing, the pause while another window of the program is
// active, "Tamam" at once and no second power-off when the count reaches zero after it, and the
// installation's KapatKomutu taken instead of the power-off.
// The power-off is always the platform's stand-in.
#include "PencereOrtami.h"

#include "app/Formlar.h"
#include "dialogs/KapatForm1.h"
#include "store/InstallSettings.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

class TestKapat : public QObject {
    Q_OBJECT

    PencereOrtami ortam;

    static QLabel *mesaj() { return KapatForm1->findChild<QLabel *>(QStringLiteral("Label1")); }
    static QPushButton *dugme(const char *ad) { return KapatForm1->findChild<QPushButton *>(QLatin1String(ad)); }
    static QString tamam() { return dugme("Button2")->text(); }
    const QList<int> &istekler() const { return ortam.sahte->kapatma.istekler; }
    // One second of the countdown, through the timer's own connection, without waiting for it.
    static void tik() { QVERIFY(QMetaObject::invokeMethod(&KapatForm1->Timer1(), "timeout")); }
    static void tikler(int n)
    {
        for (int i = 0; i < n; ++i)
            tik();
    }
    static void gosterVeBekle(QWidget *pencere)
    {
        pencere->show();
        pencere->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(pencere));
    }

private slots:
    void initTestCase()
    {
        // Before any test sets it: the count the program starts with.
        QCOMPARE(TKapatForm1::Sayac(), 11);
    }
    void init()
    {
        ortam.kur();
        ortam.pencereler();
        TKapatForm1::SayaciKur(11);
    }
    void cleanup() { ortam.kaldir(); }

    void theWindowAsLaidOut()
    {
        QCOMPARE(KapatForm1->size(), QSize(638, 210));
        QVERIFY(KapatForm1->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(KapatForm1->isWindow());
        QCOMPARE(KapatForm1->findChild<QFrame *>(QStringLiteral("Shape1"))->geometry(), QRect(0, 0, 638, 153));
        QCOMPARE(mesaj()->text(), QStringLiteral("Sistem Kapatılacak Eminmisiniz?"));
        QCOMPARE(mesaj()->geometry(), QRect(80, 64, 501, 37));
        QVERIFY(mesaj()->font().bold());
        QCOMPARE(mesaj()->font().pixelSize(), 32);
        QVERIFY(mesaj()->fontMetrics().horizontalAdvance(mesaj()->text()) <= mesaj()->width()); // not cut off
        QCOMPARE(dugme("Button1")->text(), QStringLiteral("Vazgeç"));
        QCOMPARE(dugme("Button1")->geometry(), QRect(456, 168, 75, 29));
        QCOMPARE(tamam(), QStringLiteral("Tamam"));
        QCOMPARE(dugme("Button2")->geometry(), QRect(544, 168, 75, 29));
        QVERIFY(dugme("Button1")->font().bold() && dugme("Button2")->font().bold());
        const QLabel *orvel = nullptr;
        for (const QLabel *l : KapatForm1->findChildren<QLabel *>())
            if (l->text() == u"Orvel Yazılım ")
                orvel = l;
        QVERIFY(orvel);
        QCOMPARE(orvel->pos(), QPoint(8, 192));
        QVERIFY(!orvel->isEnabled());
        QCOMPARE(KapatForm1->Timer1().objectName(), QStringLiteral("Timer1"));
        QCOMPARE(KapatForm1->Timer1().interval(), 1000);
        QVERIFY(!KapatForm1->Timer1().isActive());

        gosterVeBekle(KapatForm1);
        QCOMPARE(KapatForm1->frameGeometry().center(), KapatForm1->screen()->availableGeometry().center());
    }

    // Whether the power-off is granted or refused, the window shows the same and counts on.
    void theCountdownPowersOffOnceAtZero_data()
    {
        QTest::addColumn<bool>("kapandi");
        QTest::newRow("kapatma başladı") << true;
        QTest::newRow("kapatma reddedildi") << false;
    }
    void theCountdownPowersOffOnceAtZero()
    {
        QFETCH(bool, kapandi);
        ortam.sahte->kapatma.sonuc = kapandi;
        for (int kalan = 10; kalan >= -2; --kalan) {
            tik();
            QCOMPARE(tamam(), QStringLiteral("Tamam [%1]").arg(kalan));
            QCOMPARE(TKapatForm1::Sayac(), kalan);
            QString beklenen = QStringLiteral("Sistem Kapatılacak Eminmisiniz?");
            if (kalan == 1)
                beklenen = QStringLiteral("Artık çok geç !");
            else if (kalan <= 0)
                beklenen = QStringLiteral("İyi günler !");
            QCOMPARE(mesaj()->text(), beklenen);
            QCOMPARE(istekler(), kalan > 0 ? QList<int>{} : QList<int>{12});
        }
        QVERIFY(ortam.sahte->mesaj.hatalar.isEmpty());
        QVERIFY(ortam.sahte->surec.baslatilan.isEmpty());
    }

    void cancelHidesAndAReshowContinuesTheCount_data()
    {
        QTest::addColumn<int>("durak");
        QTest::addColumn<QString>("durakMesaji");
        QTest::addColumn<QString>("sonrakiMesaj");
        QTest::newRow("[4]") << 4 << QStringLiteral("Sistem Kapatılacak Eminmisiniz?")
                             << QStringLiteral("Sistem Kapatılacak Eminmisiniz?");
        QTest::newRow("[1]") << 1 << QStringLiteral("Artık çok geç !") << QStringLiteral("İyi günler !");
    }
    void cancelHidesAndAReshowContinuesTheCount()
    {
        QFETCH(int, durak);
        gosterVeBekle(KapatForm1);
        QVERIFY(KapatForm1->Timer1().isActive());
        tikler(11 - durak);
        QTest::mouseClick(dugme("Button1"), Qt::LeftButton);
        QVERIFY(!KapatForm1->isVisible());
        QVERIFY(!KapatForm1->Timer1().isActive());
        QCOMPARE(TKapatForm1::Sayac(), durak);
        QCOMPARE(tamam(), QStringLiteral("Tamam [%1]").arg(durak));
        QTEST(mesaj()->text(), "durakMesaji");
        QVERIFY(istekler().isEmpty());

        gosterVeBekle(KapatForm1);
        QVERIFY(KapatForm1->Timer1().isActive());
        tik();
        QCOMPARE(tamam(), QStringLiteral("Tamam [%1]").arg(durak - 1));
        QTEST(mesaj()->text(), "sonrakiMesaj");
        QCOMPARE(istekler().size(), durak == 1 ? 1 : 0);
    }

    void anotherWindowOfTheProgramPausesTheCountAnotherApplicationDoesNot()
    {
        gosterVeBekle(KapatForm1);
        QVERIFY(KapatForm1->Timer1().isActive());

        // The focus leaving for another application: no window of this one is active any more.
        QApplication::setActiveWindow(nullptr);
        emit qGuiApp->focusWindowChanged(nullptr);
        QVERIFY(KapatForm1->Timer1().isActive());

        QWidget baska;
        baska.resize(200, 100);
        gosterVeBekle(&baska);
        QVERIFY(!KapatForm1->Timer1().isActive());

        KapatForm1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(KapatForm1));
        QVERIFY(KapatForm1->Timer1().isActive());
        QVERIFY(ortam.sahte->mesaj.hatalar.isEmpty());
    }

    void okPowersOffAtOnceAndTheCountGoesOn()
    {
        gosterVeBekle(KapatForm1);
        QTest::mouseClick(dugme("Button2"), Qt::LeftButton);
        QCOMPARE(istekler(), QList<int>{12});
        QVERIFY(KapatForm1->isVisible());
        QVERIFY(KapatForm1->Timer1().isActive());
        QCOMPARE(tamam(), QStringLiteral("Tamam"));
        QCOMPARE(mesaj()->text(), QStringLiteral("Sistem Kapatılacak Eminmisiniz?"));
        tik();
        QCOMPARE(tamam(), QStringLiteral("Tamam [10]"));
        QCOMPARE(istekler(), QList<int>{12});
    }

    // "Tamam" asked already: the count goes on through zero without asking again, so a refused
    // power-off is told once, not twice with the same words, and KapatKomutu runs once. "Tamam"
    // again tries again.
    void aRefusedOkIsToldOnceThoughTheCountReachesZero_data()
    {
        QTest::addColumn<QString>("komut");
        QTest::newRow("sistem reddetti") << QString();
        QTest::newRow("KapatKomutu hatayla bitti") << QStringLiteral("/bin/false");
    }
    void aRefusedOkIsToldOnceThoughTheCountReachesZero()
    {
        QFETCH(QString, komut);
        InstallSettings kurulum = InstallSettings::load(ortam.klasor->yol());
        kurulum.KapatKomutu = komut;
        kurulum.save(ortam.klasor->yol());
        ortam.sahte->kapatma.sonuc = false;
        ortam.sahte->surec.sonuc = false;
        const auto denemeler = [&] { return komut.isEmpty() ? istekler().size() : ortam.sahte->surec.baslatilan.size(); };
        const auto bildirimler = [&] { return ortam.balonlar.filter(QStringLiteral("Bilgisayar kapatılamadı")).size(); };
        gosterVeBekle(KapatForm1);
        tikler(3);
        QTest::mouseClick(dugme("Button2"), Qt::LeftButton);
        QCOMPARE(denemeler(), 1);
        QCOMPARE(bildirimler(), 1);

        tikler(9);
        QCOMPARE(TKapatForm1::Sayac(), -1);
        QCOMPARE(mesaj()->text(), QStringLiteral("İyi günler !"));
        QCOMPARE(denemeler(), 1);
        QCOMPARE(bildirimler(), 1);

        QTest::mouseClick(dugme("Button2"), Qt::LeftButton);
        QCOMPARE(denemeler(), 2);
        QCOMPARE(bildirimler(), 2);
    }

    // A new showing is a new question: after "Tamam", "Vazgeç" and "PC Kapat", zero powers off.
    void aNewShowingAfterOkPowersOffAtZero()
    {
        gosterVeBekle(KapatForm1);
        QTest::mouseClick(dugme("Button2"), Qt::LeftButton);
        tikler(5);
        QTest::mouseClick(dugme("Button1"), Qt::LeftButton);
        QVERIFY(!KapatForm1->isVisible());
        gosterVeBekle(KapatForm1);
        tikler(6);
        QCOMPARE(TKapatForm1::Sayac(), 0);
        QCOMPARE(istekler(), (QList<int>{12, 12}));
    }

    void theInstallationsCommandIsStartedInsteadOfThePowerOff()
    {
        InstallSettings kurulum = InstallSettings::load(ortam.klasor->yol());
        kurulum.KapatKomutu = QStringLiteral("/bin/true");
        kurulum.save(ortam.klasor->yol());
        tikler(11);
        QCOMPARE(mesaj()->text(), QStringLiteral("İyi günler !"));
        QCOMPARE(ortam.sahte->surec.baslatilan.size(), 1);
        QCOMPARE(ortam.sahte->surec.baslatilan.first().program, QStringLiteral("/bin/true"));
        QVERIFY(ortam.sahte->surec.baslatilan.first().args.isEmpty());
        QVERIFY(istekler().isEmpty());
        tikler(2);
        QCOMPARE(ortam.sahte->surec.baslatilan.size(), 1);
    }
};

QTEST_MAIN(TestKapat)
#include "tst_kapat.moc"
