// Where the program works and what its command line means: the folder named, the folder it was
// started in when that is prepared, else the user's data folder prepared by the real setup tool;
// and the autostart entry's command, quoted as desktops read it.
#include "CalismaKlasoru.h"

#include "platform/CalismaYeri.h"
#include "platform/Hata.h"
#include "platform/KomutSatiri.h"
#include "platform/OtomatikBaslatma.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

class TestCalismaYeri : public QObject {
    Q_OBJECT

private slots:
    void theCommandLine_data()
    {
        QTest::addColumn<QStringList>("argumanlar");
        QTest::addColumn<QString>("klasor");
        QTest::addColumn<bool>("tepside");
        QTest::addColumn<bool>("yardim");
        QTest::addColumn<QString>("hata");
        QTest::newRow("hiçbiri") << QStringList{} << QString() << false << false << QString();
        QTest::newRow("--klasor") << QStringList{QStringLiteral("--klasor"), QStringLiteral("/srv/yedek")}
                                  << QStringLiteral("/srv/yedek") << false << false << QString();
        QTest::newRow("--klasor=") << QStringList{QStringLiteral("--klasor=Yedek Klasörü"), QStringLiteral("--tepside")}
                                   << QStringLiteral("Yedek Klasörü") << true << false << QString();
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << QString() << false << true << QString();
        QTest::newRow("klasörsüz") << QStringList{QStringLiteral("-k")} << QString() << false << false
                                   << QStringLiteral("-k bir klasör adı ister.");
        QTest::newRow("bilinmeyen") << QStringList{QStringLiteral("--sessiz")} << QString() << false << false
                                    << QStringLiteral("Bilinmeyen seçenek: --sessiz");
    }
    void theCommandLine()
    {
        QFETCH(QStringList, argumanlar);
        QFETCH(QString, klasor);
        QFETCH(bool, tepside);
        QFETCH(bool, yardim);
        QFETCH(QString, hata);
        const KomutSatiri k = KomutSatiri::coz(argumanlar);
        QCOMPARE(k.klasor, klasor);
        QCOMPARE(k.tepside, tepside);
        QCOMPARE(k.yardim, yardim);
        QCOMPARE(k.hata, hata);
        QVERIFY(KomutSatiri::yardimMetni().startsWith(QStringLiteral("Kullanım: zuzorazuvir [seçenekler]")));
        QCOMPARE(KomutSatiri::surumMetni(), QStringLiteral("ZuzorAzuvir 2.5\n"));
    }

    void theFolderChosen()
    {
        CalismaKlasoru hazir;            // holds a settings database
        CalismaKlasoru bos(false);       // does not
        const QString veri = bos.yol(QStringLiteral("veri/ZuzorAzuvir"));

        // From a shell in a prepared folder: there, as always.
        CalismaYeri y = CalismaYeri::sec({}, hazir.yol(), veri);
        QCOMPARE(y.klasor, hazir.yol());
        QVERIFY(!y.hazirlanmali);
        // From the menu (the home folder): the data folder, to be prepared.
        y = CalismaYeri::sec({}, bos.yol(), veri);
        QCOMPARE(y.klasor, veri);
        QVERIFY(y.hazirlanmali);
        // Named, relative to where it was started, prepared or not.
        y = CalismaYeri::sec(QStringLiteral("baska"), hazir.yol(), veri);
        QCOMPARE(y.klasor, hazir.yol(QStringLiteral("baska")));
        QVERIFY(y.hazirlanmali);
        y = CalismaYeri::sec(hazir.yol(), bos.yol(), veri);
        QCOMPARE(y.klasor, hazir.yol());
        QVERIFY(!y.hazirlanmali);

        qputenv("XDG_DATA_HOME", bos.yol(QStringLiteral("xdg")).toUtf8());
        QCOMPARE(CalismaYeri::veriKlasoru(), bos.yol(QStringLiteral("xdg/ZuzorAzuvir")));
        qunsetenv("XDG_DATA_HOME");
    }

    void theDataFolderIsPreparedByTheSetupTool()
    {
        CalismaKlasoru k(false);
        const QString arac = CalismaYeri::kurulumAraci(qEnvironmentVariable("ZUZOR_BUILD_DIR") + QStringLiteral("/src"));
        QVERIFY2(QFileInfo(arac).isExecutable(), qPrintable(arac));
        const QString klasor = k.yol(QStringLiteral(".local/share/ZuzorAzuvir"));
        CalismaYeri::hazirla(klasor, arac);
        QVERIFY(QFileInfo::exists(klasor + QStringLiteral("/ZuzorAzuvir.mdb")));
        QCOMPARE(QFileInfo(klasor).permissions() & 0x0777, QFile::Permissions(0x0700));

        // The tool's own words when it fails.
        QFile engel(k.yol(QStringLiteral("dosya")));
        QVERIFY(engel.open(QIODevice::WriteOnly));
        engel.close();
        try {
            CalismaYeri::hazirla(k.yol(QStringLiteral("dosya/alt")), arac);
            QFAIL("no error");
        } catch (const Hata &h) {
            QVERIFY2(h.mesaj().startsWith(QStringLiteral("Çalışma klasörü hazırlanamadı: ")) && h.mesaj().contains(QStringLiteral("oluşturulamadı")),
                     qPrintable(h.mesaj()));
        }
        QVERIFY_THROWS_EXCEPTION(Hata, CalismaYeri::hazirla(klasor, QString()));
    }

    void theAutostartCommandIsQuotedAsDesktopsReadIt_data()
    {
        QTest::addColumn<QString>("arguman");
        QTest::addColumn<QString>("exec");
        QTest::newRow("düz") << QStringLiteral("/usr/bin/zuzorazuvir") << QStringLiteral("/usr/bin/zuzorazuvir");
        QTest::newRow("boşluk") << QStringLiteral("/home/ayşe/Yedek Klasörü") << QStringLiteral("\"/home/ayşe/Yedek Klasörü\"");
        QTest::newRow("yüzde") << QStringLiteral("/srv/%u") << QStringLiteral("/srv/%%u");
        QTest::newRow("tırnak ve dolar") << QStringLiteral("/a \"b\" $c `d`")
                                         << QStringLiteral("\"/a \\\\\"b\\\\\" \\\\$c \\\\`d\\\\`\"");
        QTest::newRow("ters bölü") << QStringLiteral("/a\\b") << QStringLiteral("\"/a\\\\\\\\b\"");
    }
    void theAutostartCommandIsQuotedAsDesktopsReadIt()
    {
        QFETCH(QString, arguman);
        QFETCH(QString, exec);
        QCOMPARE(OtomatikBaslatma::execArgumani(arguman), exec);
    }

    void theAutostartEntryLivesInTheConfigFolder()
    {
        CalismaKlasoru k(false);
        qputenv("XDG_CONFIG_HOME", k.yol(QStringLiteral("cfg")).toUtf8());
        QVERIFY(!OtomatikBaslatma::acikMi());
        OtomatikBaslatma::ac(QStringLiteral("/usr/bin/zuzorazuvir"), QStringLiteral("/srv/yedek"));
        QCOMPARE(OtomatikBaslatma::dosyaYolu(), k.yol(QStringLiteral("cfg/autostart/zuzorazuvir.desktop")));
        QVERIFY(OtomatikBaslatma::acikMi());
        QVERIFY(k.oku(QStringLiteral("cfg/autostart/zuzorazuvir.desktop"))
                    .contains("\nExec=/usr/bin/zuzorazuvir --tepside --klasor /srv/yedek\n"));
        OtomatikBaslatma::kapat();
        OtomatikBaslatma::kapat(); // twice: nothing to remove is no error
        QVERIFY(!OtomatikBaslatma::acikMi());
        qunsetenv("XDG_CONFIG_HOME");
    }
};

QTEST_GUILESS_MAIN(TestCalismaYeri)
#include "tst_calismayeri.moc"
