// What shows that the program works while a long call blocks the window: the clock goes on, status
// panel 3 names the job and the phase with the time or the bytes, and no timer of the program's own
// logic ticks meanwhile.
#include "OturumOrtami.h"

#include "backup/Ziple.h"
#include "platform/Gosterge.h"
#include "platform/Ilerleme.h"
#include "platform/LongCall.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

class TestIlerleme : public QObject {
    Q_OBJECT

    OturumOrtami ortam;

private slots:
    void init() { ortam.kur(); }
    void cleanup() { ortam.kaldir(); }

    void theTexts_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<qint64>("yapilan");
        QTest::addColumn<qint64>("toplam");
        QTest::addColumn<QString>("metin");
        QTest::newRow("süre") << int(Ilerleme::Tur::Sure) << qint64(0) << qint64(0) << QStringLiteral("İş: Muhasebe (00:00)");
        QTest::newRow("oran") << int(Ilerleme::Tur::Oran) << qint64(37) << qint64(100) << QStringLiteral("İş: Muhasebe %37");
        QTest::newRow("bayt") << int(Ilerleme::Tur::Bayt) << qint64(120000000) << qint64(340000000)
                              << QStringLiteral("İş: Muhasebe 120 / 340 MB");
        QTest::newRow("küçük dosya: bir ondalık") << int(Ilerleme::Tur::Bayt) << qint64(450000) << qint64(2960000)
                                                  << QStringLiteral("İş: Muhasebe 0,4 / 2,9 MB");
        QTest::newRow("binler noktayla") << int(Ilerleme::Tur::Bayt) << qint64(12345000000) << qint64(34000000000)
                                         << QStringLiteral("İş: Muhasebe 12.345 / 34.000 MB");
        QTest::newRow("toplamı bilinmeyen oran: süre") << int(Ilerleme::Tur::Oran) << qint64(5) << qint64(0)
                                                       << QStringLiteral("İş: Muhasebe (00:00)");
    }
    void theTexts()
    {
        QFETCH(int, tur);
        QFETCH(qint64, yapilan);
        QFETCH(qint64, toplam);
        QFETCH(QString, metin);
        Ilerleme ilerleme;
        ilerleme.basla(QStringLiteral("İş: Muhasebe"), Ilerleme::Tur(tur));
        ilerleme.bayt(yapilan, toplam);
        QCOMPARE(ilerleme.metin(), metin);
        ilerleme.bitir();
        QVERIFY(ilerleme.metin().isEmpty());
    }

    // A backup statement the server takes its time over: the clock is shown again and again, panel
    // 3 names the job with the time, a timer of the program's logic does not tick, and at the end
    // the display says the call is over.
    void duringABackupStatementTheClockGoesOnAndNothingElseTicks()
    {
        TdsSecenekler s;
        s.yedekGecikmesiMs = 1600;
        QVERIFY(ortam.sunucuBaslat({QStringLiteral("Muhasebe")}, s));
        ortam.sunucuyaYonelt();
        ortam.isEkle({QStringLiteral("Muhasebe")});
        QTimer zamanlayici; // stands for the run tick: it must rest during every long call
        zamanlayici.setInterval(50);
        int tikler = 0;
        bool suruyor = false;
        connect(&zamanlayici, &QTimer::timeout, this, [&] {
            if (suruyor)
                ++tikler;
        });
        ortam.uzunIslem().pause(zamanlayici);
        QSignalSpy saat(&ortam.zamanlayici(), &Zamanlayici::saatGosterildi);
        QStringList metinler;
        int sonBitti = 0;
        connect(&ortam.oturum->gosterge(), &Gosterge::calismaGosterildi, this, [&](const QString &m, bool calisiyor) {
            suruyor = calisiyor;
            if (calisiyor)
                metinler << m;
            else
                ++sonBitti;
        });
        zamanlayici.start();
        ortam.oturum->Yedekle();
        zamanlayici.stop();

        const QStringList yedekleniyor = metinler.filter(QRegularExpression(QStringLiteral("^Yedekleniyor: Muhasebe \\(00:0\\d\\)$")));
        QVERIFY2(yedekleniyor.size() >= 2, qPrintable(metinler.join(u'|')));
        QVERIFY(yedekleniyor.contains(QStringLiteral("Yedekleniyor: Muhasebe (00:01)")));
        QVERIFY(saat.size() >= 3);
        QVERIFY(sonBitti >= 2); // the statement and the packing each ended
        QVERIFY(!metinler.filter(QStringLiteral("Sıkıştırılıyor: Muhasebe")).isEmpty());
        QVERIFY(ortam.ilerleme().metin().isEmpty());
        QCOMPARE(tikler, 0);
    }

    // Packing a large source reports growing percentages up to the whole.
    void packingReportsGrowingPercentages()
    {
        const QString kaynak = ortam.klasor->yol(QStringLiteral("buyuk.BAK"));
        QFile f(kaynak);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray parca(1 << 20, '\0');
        for (int i = 0; i < 96; ++i) {
            for (qsizetype j = 0; j < parca.size(); j += 8)
                *reinterpret_cast<quint64 *>(parca.data() + j) = QRandomGenerator::global()->generate64();
            f.write(parca);
        }
        f.close();
        QDir().mkdir(ortam.klasor->yol(QStringLiteral("a")));
        // Sampled from a thread of the test's own, not by the long call's half-second tick: on a
        // machine with many cores the whole packing takes less than one tick.
        QList<int> oranlar;
        std::atomic<bool> bitti = false;
        Ilerleme ilerleme;
        std::thread ornekleyici([&] {
            const QRegularExpression oran(QStringLiteral("%(\\d+)$"));
            while (!bitti.load()) {
                const QRegularExpressionMatch m = oran.match(ilerleme.metin());
                if (m.hasMatch() && (oranlar.isEmpty() || oranlar.last() != m.captured(1).toInt()))
                    oranlar << m.captured(1).toInt();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        ilerleme.basla(QStringLiteral("Sıkıştırılıyor: büyük"), Ilerleme::Tur::Oran);
        LongCall uzun;
        uzun.run([&] { Ziple(kaynak, ortam.klasor->yol(QStringLiteral("a/b.zip")), QStringLiteral("ZIP"), {}, &ilerleme); });
        bitti = true;
        ornekleyici.join();
        ilerleme.bitir();
        QVERIFY2(oranlar.size() >= 2, qPrintable(QString::number(oranlar.size())));
        QVERIFY(std::is_sorted(oranlar.begin(), oranlar.end()));
        QVERIFY(oranlar.first() < oranlar.last());
        QVERIFY(oranlar.last() <= 100);
    }
};

QTEST_GUILESS_MAIN(TestIlerleme)
#include "tst_ilerleme.moc"
