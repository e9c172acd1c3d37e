// Keeping the backup folder from filling the disk: after a completed day, run folders older than
// SaklamaGunu days go, each with a log line; look-alikes and what the user put there stay.
#include "OturumOrtami.h"

#include "session/Saklama.h"
#include "store/InstallSettings.h"
#include "store/RunLog.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
void dosya(const QString &yol)
{
    QDir().mkpath(QFileInfo(yol).path());
    QFile f(yol);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}
} // namespace

class TestSaklama : public QObject {
    Q_OBJECT

    OturumOrtami ortam;

    QString yedek(const QString &ad = {}) const { return ortam.yedekKlasoru() + ad; }
    // Run folders of several days as the run leaves them, and things that only look like them.
    void gecmisHazirla()
    {
        for (const QString &gun : {QStringLiteral("01_12_2026"), QStringLiteral("10_12_2026"), QStringLiteral("11_12_2026"),
                                   QStringLiteral("12_12_2026"), QStringLiteral("14_12_2026")}) {
            dosya(yedek(gun + QStringLiteral("/Muhasebe_") + gun + QStringLiteral("vRD.DLL")));
            dosya(yedek(gun + QStringLiteral("/ZuzorAzuvir.Log")));
        }
        dosya(yedek(QStringLiteral("10_12_2026/.Stok_10_12_2026vRD.DLL.1f2e3d.tmp")));
        dosya(yedek(QStringLiteral("02_12_2026/notlar.txt")));         // the user's own file
        dosya(yedek(QStringLiteral("03_12_2026/alt/Muhasebe_vRD.DLL"))); // a folder inside
        for (const QString &benzer : {QStringLiteral("01_12_2026x"), QStringLiteral("x01_12_2026"), QStringLiteral("1_12_2026"),
                                      QStringLiteral("31_02_2026"), QStringLiteral("01-12-2026"), QStringLiteral("2026_12_01")})
            dosya(yedek(benzer + QStringLiteral("/Muhasebe_vRD.DLL")));
        dosya(yedek(QStringLiteral("05_12_2026"))); // a file, not a folder
    }

private slots:
    void init()
    {
        ortam.kur();
        QDir().mkpath(yedek());
    }
    void cleanup() { ortam.kaldir(); }

    void onlyRunFoldersOlderThanTheDaysGo_data()
    {
        QTest::addColumn<int>("gun");
        QTest::addColumn<QStringList>("silinen");
        QTest::newRow("0: hepsi kalır") << 0 << QStringList{};
        QTest::newRow("2 gün") << 2 << QStringList{QStringLiteral("01_12_2026"), QStringLiteral("10_12_2026"), QStringLiteral("11_12_2026")};
        QTest::newRow("4 gün") << 4 << QStringList{QStringLiteral("01_12_2026")};
    }
    void onlyRunFoldersOlderThanTheDaysGo()
    {
        QFETCH(int, gun);
        QFETCH(QStringList, silinen);
        gecmisHazirla();
        const QStringList once = QDir(yedek()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        RunLog gunluk;
        const qsizetype basta = gunluk.lines().size(); // the header a new log starts with

        Saklama::eskiYedekleriSil(yedek(), QDate(2026, 12, 14), gun, gunluk);

        QStringList beklenen = once;
        for (const QString &s : silinen)
            beklenen.removeAll(s);
        QCOMPARE(QDir(yedek()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), beklenen);
        QStringList satirlar;
        for (const QString &s : silinen)
            satirlar << QStringLiteral(" Eski yedek klasörü silindi: ") + yedek(s);
        // The two old folders holding something else stay, and say so.
        if (gun == 2 || gun == 4)
            for (const QString &kalan : {QStringLiteral("02_12_2026"), QStringLiteral("03_12_2026")})
                satirlar.insert(kalan == QStringLiteral("02_12_2026") ? 1 : 2,
                                QStringLiteral(" Eski yedek klasörü silinemedi (içinde başka dosyalar var ya da izin yok): "
                                               "%1. Klasörü elle temizleyin; program onu her tamamlanan günden sonra "
                                               "yeniden dener.")
                                    .arg(yedek(kalan)));
        QCOMPARE(gunluk.lines().mid(basta), satirlar);
        QVERIFY(QFile::exists(yedek(QStringLiteral("02_12_2026/notlar.txt"))));
        QVERIFY(QFile::exists(yedek(QStringLiteral("03_12_2026/alt/Muhasebe_vRD.DLL"))));
    }

    // A backup folder stored without its separator names its run folders beside it.
    void aBackupFolderWithoutItsSeparator()
    {
        const QString yol = ortam.klasor->yol(QStringLiteral("Yedek"));
        dosya(yol + QStringLiteral("01_12_2026/ZuzorAzuvir.Log"));
        dosya(yol + QStringLiteral("13_12_2026/ZuzorAzuvir.Log"));
        dosya(ortam.klasor->yol(QStringLiteral("01_12_2026/ZuzorAzuvir.Log"))); // not under that name
        QCOMPARE(Saklama::eskiKlasorler(yol, QDate(2026, 12, 14), 3), QStringList{yol + QStringLiteral("01_12_2026")});
    }

    // A run folder swapped for a link after the listing (SQL Server's account may write into the
    // backup folder) leads nowhere: nothing in the folder it points to goes. Nor does a file behind
    // a link inside a run folder.
    void removalNeverFollowsALink()
    {
        const QString baska = ortam.klasor->yol(QStringLiteral("baska"));
        dosya(baska + QStringLiteral("/Muhasebe_01_12_2026vRD.DLL"));
        dosya(baska + QStringLiteral("/ZuzorAzuvir.Log"));
        QVERIFY(QFile::link(baska, yedek(QStringLiteral("01_12_2026"))));
        QVERIFY(!Saklama::klasoruSil(yedek(QStringLiteral("01_12_2026"))));
        QVERIFY(QFileInfo::exists(baska + QStringLiteral("/Muhasebe_01_12_2026vRD.DLL")));
        QVERIFY(QFileInfo::exists(baska + QStringLiteral("/ZuzorAzuvir.Log")));

        dosya(yedek(QStringLiteral("02_12_2026/ZuzorAzuvir.Log")));
        QVERIFY(QFile::link(baska + QStringLiteral("/Muhasebe_01_12_2026vRD.DLL"),
                            yedek(QStringLiteral("02_12_2026/Muhasebe_02_12_2026vRD.DLL"))));
        QVERIFY(!Saklama::klasoruSil(yedek(QStringLiteral("02_12_2026"))));
        QVERIFY(QFileInfo::exists(baska + QStringLiteral("/Muhasebe_01_12_2026vRD.DLL")));
        QVERIFY(!QFileInfo::exists(yedek(QStringLiteral("02_12_2026/ZuzorAzuvir.Log"))));

        dosya(yedek(QStringLiteral("03_12_2026/Muhasebe_03_12_2026vRD.DLL")));
        QVERIFY(Saklama::klasoruSil(yedek(QStringLiteral("03_12_2026"))));
        QVERIFY(!QFileInfo::exists(yedek(QStringLiteral("03_12_2026"))));
    }

    // Through the day: the completion step removes them with the installation's setting, and the
    // lines are in the saved and mailed log.
    void theCompletedDayRemovesThem()
    {
        QVERIFY(ortam.sunucuBaslat({}));
        ortam.sunucuyaYonelt();
        gecmisHazirla();
        InstallSettings k = InstallSettings::load(ortam.klasor->yol());
        k.set(QStringLiteral("SaklamaGunu"), QStringLiteral("3"));
        k.save(ortam.klasor->yol());
        ortam.sahte->saat.an = QDateTime(QDate(2026, 12, 14), QTime(2, 0));
        ortam.isEkle({QStringLiteral("A")});
        // The day backed up and sent: the next invocation completes it.
        ortam.store().yedekIlerlemesi().setPosition(1);
        ortam.store().gonderimIlerlemesi().setPosition(1);

        ortam.oturum->Yedekle();

        QVERIFY(!QFileInfo::exists(yedek(QStringLiteral("10_12_2026"))));
        QVERIFY(QFileInfo::exists(yedek(QStringLiteral("11_12_2026"))));
        QVERIFY(ortam.posta.gonderilen.last().contains(QStringLiteral(" Eski yedek klasörü silindi: ") + yedek(QStringLiteral("10_12_2026"))));
    }
};

QTEST_GUILESS_MAIN(TestSaklama)
#include "tst_saklama.moc"
