// Keeping the backup folder from filling the disk: after a completed day, run folders older than
// SaklamaGunu days go, each with a log line; look-alikes, what the user put there and folders that
// are not the program's own stay.
#include "OturumOrtami.h"

#include "session/Saklama.h"
#include "store/InstallSettings.h"
#include "store/RunLog.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {
void dosya(const QString &yol)
{
    QDir().mkpath(QFileInfo(yol).path());
    QFile f(yol);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// A run folder as the run makes it: the owner's alone.
void kendiKlasoru(const QString &yol, QFile::Permissions izinler = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
{
    QDir().mkpath(yol);
    QVERIFY(QFile::setPermissions(yol, izinler));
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
                                   QStringLiteral("12_12_2026"), QStringLiteral("14_12_2026"), QStringLiteral("02_12_2026"),
                                   QStringLiteral("03_12_2026")})
            kendiKlasoru(yedek(gun));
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

        kendiKlasoru(yedek(QStringLiteral("02_12_2026")));
        dosya(yedek(QStringLiteral("02_12_2026/ZuzorAzuvir.Log")));
        QVERIFY(QFile::link(baska + QStringLiteral("/Muhasebe_01_12_2026vRD.DLL"),
                            yedek(QStringLiteral("02_12_2026/Muhasebe_02_12_2026vRD.DLL"))));
        QVERIFY(!Saklama::klasoruSil(yedek(QStringLiteral("02_12_2026"))));
        QVERIFY(QFileInfo::exists(baska + QStringLiteral("/Muhasebe_01_12_2026vRD.DLL")));
        QVERIFY(!QFileInfo::exists(yedek(QStringLiteral("02_12_2026/ZuzorAzuvir.Log"))));

        kendiKlasoru(yedek(QStringLiteral("03_12_2026")));
        dosya(yedek(QStringLiteral("03_12_2026/Muhasebe_03_12_2026vRD.DLL")));
        QVERIFY(Saklama::klasoruSil(yedek(QStringLiteral("03_12_2026"))));
        QVERIFY(!QFileInfo::exists(yedek(QStringLiteral("03_12_2026"))));
    }

    // A run folder that is not the program's own (another account's, or one others may enter or
    // write into) is never emptied nor removed, even when its name is an old day's and it holds
    // only what the run writes: one line says how many stayed and why. Ours beside them still go.
    void foreignFoldersStayWithOneLine_data()
    {
        QTest::addColumn<int>("izinler"); // of the two old folders
        QTest::addColumn<bool>("baskasinin");
        QTest::addColumn<QString>("neden");
        QTest::newRow("herkese açık") << 0755 << false << QStringLiteral("başka kullanıcılara da açık (izinleri 0755");
        QTest::newRow("grup yazabilir") << 0770 << false << QStringLiteral("başka kullanıcılara da açık (izinleri 0770");
        QTest::newRow("başka kullanıcının") << 0700 << true << QStringLiteral("bu programın kullanıcısının değil");
    }
    void foreignFoldersStayWithOneLine()
    {
        QFETCH(int, izinler);
        QFETCH(bool, baskasinin);
        QFETCH(QString, neden);
        if (baskasinin && ::geteuid() != 0)
            QSKIP("giving a folder to another user needs root");
        const QStringList yabancilar{QStringLiteral("01_12_2026"), QStringLiteral("02_12_2026")};
        for (const QString &gun : yabancilar + QStringList{QStringLiteral("03_12_2026")}) {
            kendiKlasoru(yedek(gun));
            dosya(yedek(gun + QStringLiteral("/Muhasebe_") + gun + QStringLiteral("vRD.DLL")));
            dosya(yedek(gun + QStringLiteral("/ZuzorAzuvir.Log")));
        }
        for (const QString &gun : yabancilar) {
            QCOMPARE(::chmod(QFile::encodeName(yedek(gun)).constData(), mode_t(izinler)), 0);
            if (baskasinin)
                QCOMPARE(::chown(QFile::encodeName(yedek(gun)).constData(), 65534, 65534), 0);
        }
        RunLog gunluk;
        const qsizetype basta = gunluk.lines().size();

        Saklama::eskiYedekleriSil(yedek(), QDate(2026, 12, 14), 2, gunluk);

        for (const QString &gun : yabancilar) {
            QVERIFY(QFile::exists(yedek(gun + QStringLiteral("/Muhasebe_") + gun + QStringLiteral("vRD.DLL"))));
            QVERIFY(QFile::exists(yedek(gun + QStringLiteral("/ZuzorAzuvir.Log"))));
        }
        QVERIFY(!QFileInfo::exists(yedek(QStringLiteral("03_12_2026"))));
        const QStringList satirlar = gunluk.lines().mid(basta);
        QCOMPARE(satirlar.size(), 2);
        QCOMPARE(satirlar[0], QStringLiteral(" Eski yedek klasörü silindi: ") + yedek(QStringLiteral("03_12_2026")));
        QVERIFY2(satirlar[1].startsWith(QStringLiteral(" Eski yedek klasörlerinden 2 tanesi silinmedi, çünkü ")), qPrintable(satirlar[1]));
        QVERIFY2(satirlar[1].contains(QStringLiteral("(ilki %1: %2").arg(yedek(yabancilar[0]), neden)), qPrintable(satirlar[1]));
        // Removal itself asks the folder it opened, so one swapped in after the check is not emptied either.
        QVERIFY(!Saklama::klasoruSil(yedek(yabancilar[0])));
        QVERIFY(QFileInfo::exists(yedek(yabancilar[0] + QStringLiteral("/ZuzorAzuvir.Log"))));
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
        ortam.store().yedekSayaci().setPosition(1);
        ortam.store().gonderimSayaci().setPosition(1);

        ortam.oturum->Yedekle();

        QVERIFY(!QFileInfo::exists(yedek(QStringLiteral("10_12_2026"))));
        QVERIFY(QFileInfo::exists(yedek(QStringLiteral("11_12_2026"))));
        QVERIFY(ortam.posta.gonderilen.last().contains(QStringLiteral(" Eski yedek klasörü silindi: ") + yedek(QStringLiteral("10_12_2026"))));
    }
};

QTEST_GUILESS_MAIN(TestSaklama)
#include "tst_saklama.moc"
