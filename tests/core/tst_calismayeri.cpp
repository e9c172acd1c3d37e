// Where the program works and what its command line means: the folder named, the folder it was
// started in when that is prepared (and nobody else's), else the user's data folder prepared by
// the real setup tool; the autostart entry's command, quoted as desktops read it; and the updater,
// found only beside the installed program.
#include "CalismaKlasoru.h"

#include "platform/CalismaYeri.h"
#include "platform/Guncelleyici.h"
#include "platform/Hata.h"
#include "platform/KomutSatiri.h"
#include "platform/OtomatikBaslatma.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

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
        QTest::newRow("-k birleşik") << QStringList{QStringLiteral("-k/srv/yedek")} << QStringLiteral("/srv/yedek") << false
                                     << false << QString();
        QTest::newRow("--yardim") << QStringList{QStringLiteral("--tepside"), QStringLiteral("--yardim")} << QString() << true
                                  << true << QString();
        QTest::newRow("klasörsüz") << QStringList{QStringLiteral("-k")} << QString() << false << false
                                   << QStringLiteral("-k bir değer ister. (seçenekler: zuzorazuvir --help)");
        QTest::newRow("boş klasör") << QStringList{QStringLiteral("--klasor=")} << QString() << false << false
                                    << QStringLiteral("--klasor bir klasör adı ister. (seçenekler: zuzorazuvir --help)");
        QTest::newRow("bilinmeyen") << QStringList{QStringLiteral("--sessiz")} << QString() << false << false
                                    << QStringLiteral("Bilinmeyen seçenek: --sessiz (seçenekler: zuzorazuvir --help)");
        QTest::newRow("bilinmeyen kısa") << QStringList{QStringLiteral("-x")} << QString() << false << false
                                         << QStringLiteral("Bilinmeyen seçenek: -x (seçenekler: zuzorazuvir --help)");
        QTest::newRow("değer almayan") << QStringList{QStringLiteral("--tepside=evet")} << QString() << false << false
                                       << QStringLiteral("--tepside bir değer almaz. (seçenekler: zuzorazuvir --help)");
        QTest::newRow("klasör seçeneksiz") << QStringList{QStringLiteral("/srv/yedek")} << QString() << false << false
                                           << QStringLiteral("Beklenmeyen değer: /srv/yedek (çalışma klasörü --klasor ile "
                                                             "verilir; seçenekler: zuzorazuvir --help)");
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

    // "--kilavuz" opens the user's guide as it always did; "--kilavuz teknisyen" the technician's.
    void theGuideOption_data()
    {
        QTest::addColumn<QStringList>("argumanlar");
        QTest::addColumn<bool>("teknisyen");
        QTest::addColumn<QString>("hata");
        QTest::newRow("kullanım") << QStringList{QStringLiteral("--kilavuz")} << false << QString();
        QTest::newRow("teknisyen") << QStringList{QStringLiteral("--kilavuz"), QStringLiteral("teknisyen")} << true
                                   << QString();
        QTest::newRow("önce ad") << QStringList{QStringLiteral("teknisyen"), QStringLiteral("--kilavuz")} << true
                                 << QString();
        QTest::newRow("başka bir ad") << QStringList{QStringLiteral("--kilavuz"), QStringLiteral("yonetici")} << false
                                      << QStringLiteral("--kilavuz yalnızca \"teknisyen\" alabilir: 'yonetici' "
                                                        "(seçenekler: zuzorazuvir --help)");
    }
    void theGuideOption()
    {
        QFETCH(QStringList, argumanlar);
        QFETCH(bool, teknisyen);
        QFETCH(QString, hata);
        const KomutSatiri k = KomutSatiri::coz(argumanlar);
        QCOMPARE(k.hata, hata);
        QCOMPARE(k.kilavuz, hata.isEmpty());
        QCOMPARE(k.teknisyenKilavuzu, teknisyen);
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

    // A folder the program is merely started in, which others could have filled with settings of
    // their choosing, is not taken as the working folder; named on the command line it is.
    void aFolderOthersCouldWriteIsNotTakenByItself_data()
    {
        QTest::addColumn<QString>("kusur");
        QTest::addColumn<QString>("mesajda");
        QTest::newRow("group-writable") << "grup" << "başka kullanıcılar tarafından da yazılabiliyor";
        QTest::newRow("world-writable, sticky") << "herkes" << "başka kullanıcılar tarafından da yazılabiliyor";
        QTest::newRow("another user's") << "baskasi" << "başka bir kullanıcıya ait (nobody)";
    }
    void aFolderOthersCouldWriteIsNotTakenByItself()
    {
        QFETCH(QString, kusur);
        QFETCH(QString, mesajda);
        CalismaKlasoru hazir;
        const QByteArray yol = QFile::encodeName(hazir.yol());
        if (kusur == u"grup") {
            QVERIFY(::chmod(yol.constData(), 0770) == 0);
        } else if (kusur == u"herkes") {
            QVERIFY(::chmod(yol.constData(), 01777) == 0);
        } else {
            if (::geteuid() != 0)
                QSKIP("Giving a folder to another user needs root.");
            QVERIFY(::chown(yol.constData(), 65534, 65534) == 0);
        }
        try {
            CalismaYeri::sec({}, hazir.yol(), hazir.yol(QStringLiteral("veri")));
            QFAIL("taken");
        } catch (const Hata &h) {
            QVERIFY2(h.mesaj().contains(mesajda) && h.mesaj().contains(QStringLiteral("zuzorazuvir --klasor ") + hazir.yol()),
                     qPrintable(h.mesaj()));
        }
        QCOMPARE(CalismaYeri::sec(hazir.yol(), QDir::rootPath(), {}).klasor, hazir.yol());
        ::chmod(yol.constData(), 0700);
    }

    // "Son Versiyon" runs an updater only when nobody but root or the user could have put it there.
    void theUpdaterIsOnlyTheInstalledOne_data()
    {
        QTest::addColumn<QString>("kurulum");
        QTest::addColumn<bool>("bulunur");
        QTest::newRow("installed") << "kurulu" << true;
        QTest::newRow("none") << "yok" << false;
        QTest::newRow("not executable") << "calismaz" << false;
        QTest::newRow("others may change it") << "dosya-grup" << false;
        QTest::newRow("others may write beside it") << "klasor-grup" << false;
        QTest::newRow("another user's") << "baskasi" << false;
        QTest::newRow("a link into a folder others write") << "bag-acik" << false;
        QTest::newRow("a link into a closed folder") << "bag-kapali" << true;
    }
    void theUpdaterIsOnlyTheInstalledOne()
    {
        QFETCH(QString, kurulum);
        QFETCH(bool, bulunur);
        QTemporaryDir kok;
        const QString program = kok.filePath(QStringLiteral("bin"));
        const QString baska = kok.filePath(QStringLiteral("baska"));
        QVERIFY(QDir().mkdir(program) && QDir().mkdir(baska));
        ::chmod(QFile::encodeName(program).constData(), 0755);
        ::chmod(QFile::encodeName(baska).constData(), kurulum == u"bag-acik" ? 0777 : 0755);
        const QString yer = QDir(program).filePath(QLatin1String(Guncelleyici::DosyaAdi));
        const QString hedef = kurulum.startsWith(u"bag") ? QDir(baska).filePath(QStringLiteral("guncelle")) : yer;
        if (kurulum != u"yok") {
            QFile f(hedef);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n");
            f.close();
            ::chmod(QFile::encodeName(hedef).constData(), kurulum == u"calismaz" ? 0644 : kurulum == u"dosya-grup" ? 0775 : 0755);
        }
        if (kurulum.startsWith(u"bag"))
            QVERIFY(::symlink(QFile::encodeName(hedef).constData(), QFile::encodeName(yer).constData()) == 0);
        if (kurulum == u"klasor-grup")
            ::chmod(QFile::encodeName(program).constData(), 0775);
        if (kurulum == u"baskasi") {
            if (::geteuid() != 0)
                QSKIP("Giving a file to another user needs root.");
            QVERIFY(::chown(QFile::encodeName(hedef).constData(), 65534, 65534) == 0);
        }
        QCOMPARE(Guncelleyici::bul(program), bulunur ? QFileInfo(hedef).canonicalFilePath() : QString());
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
