// The names the day writes and what their readers make of them: every name made reads back as the
// database, the day, the time, the number and the kind it was made for; names of another shape
// do not read.
#include "backup/ArsivAdi.h"
#include "backup/Convert.h"

#include <QTest>

// Test data columns travel through QVariant, so the enum is declared as a metatype for addColumn
// and QFETCH to carry it.
Q_DECLARE_METATYPE(ArsivAdi::Tur)

class TestArsivAdi : public QObject {
    Q_OBJECT

private slots:
    // The expected names hold 14_12_2026 literally, because the test that reads this table fixes
    // the day to that date. A null QTime marks a kind whose name carries no time.
    void adlarGeriOkunur_data()
    {
        QTest::addColumn<QString>("sqldb");
        QTest::addColumn<int>("sira");
        QTest::addColumn<ArsivAdi::Tur>("tur");
        QTest::addColumn<QTime>("saat");
        QTest::addColumn<QString>("arsiv");
        QTest::addColumn<QString>("yedek");
        using T = ArsivAdi::Tur;
        QTest::newRow("düz") << "Stok" << 1 << T::Tam << QTime() << "Stok_14_12_2026vRD.DLL" << "Stok_14_12_2026vRD.BAK";
        // The archive name folds letters and turns the space into an underscore, though ı stays as
        // it is; the backup file's name keeps the database name unchanged.
        QTest::newRow("Türkçe harfler, boşluk") << "Müşteri Kayıt" << 1 << T::Tam << QTime()
                                                << "Musteri_Kayıt_14_12_2026vRD.DLL" << "Müşteri Kayıt_14_12_2026vRD.BAK";
        // Order 1 leaves no number in the archive name; from 2 on it follows the date. The backup
        // name has no place for it.
        QTest::newRow("ikinci aynı adlı") << "Şirket" << 2 << T::Tam << QTime() << "Sirket_14_12_2026_2vRD.DLL"
                                          << "Şirket_14_12_2026vRD.BAK";
        QTest::newRow("yol ayırıcıları ve noktalar") << "x/../y" << 1 << T::Tam << QTime() << "x%2F..%2Fy_14_12_2026vRD.DLL"
                                                     << "x%2F..%2Fy_14_12_2026vRD.BAK";
        // Dots are left alone inside a longer name, but a name of nothing except dots would mean a
        // parent folder, so here they are escaped too.
        QTest::newRow("yalnız iki nokta") << ".." << 1 << T::Tam << QTime() << "%2E%2E_14_12_2026vRD.DLL"
                                          << "%2E%2E_14_12_2026vRD.BAK";
        // The percent sign is itself escaped, to %25; otherwise a%2Fb would read back as a/b.
        QTest::newRow("yüzde işareti") << "a%2Fb" << 1 << T::Tam << QTime() << "a%252Fb_14_12_2026vRD.DLL"
                                       << "a%252Fb_14_12_2026vRD.BAK";
        // The database name itself ends like a date, so the reader has to take the last date as
        // the day and leave 01_01_2026 in the name.
        QTest::newRow("tarih gibi bir ad") << "Satis_01_01_2026" << 3 << T::Tam << QTime()
                                           << "Satis_01_01_2026_14_12_2026_3vRD.DLL" << "Satis_01_01_2026_14_12_2026vRD.BAK";
        QTest::newRow("bin birinci sıra") << "Stok" << 1000 << T::Tam << QTime() << "Stok_14_12_2026_1000vRD.DLL"
                                          << "Stok_14_12_2026vRD.BAK";
        QTest::newRow("işlem günlüğü") << "Stok" << 1 << T::Log << QTime(14, 15) << "Stok_14_12_2026_1415vRDL.DLL"
                                       << "Stok_14_12_2026_1415vRDL.BAK";
        // Midnight is a valid time and is written as 0000, unlike the null QTime of a full backup.
        // The order comes after the time.
        QTest::newRow("fark, gece yarısı, ikinci") << "İstanbul Şube" << 2 << T::Fark << QTime(0, 0)
                                                   << "Istanbul_Sube_14_12_2026_0000_2vRDF.DLL"
                                                   << "İstanbul Şube_14_12_2026_0000vRDF.BAK";
    }
    void adlarGeriOkunur()
    {
        QFETCH(QString, sqldb);
        QFETCH(int, sira);
        QFETCH(ArsivAdi::Tur, tur);
        QFETCH(QTime, saat);
        const QDate gun(2026, 12, 14);
        const QString arsiv = ArsivAdi::arsivAdi(sqldb, gun, sira, tur, saat);
        QTEST(arsiv, "arsiv");
        const ArsivAdi::Okunan a = ArsivAdi::arsivOku(arsiv);
        QVERIFY(a.gecerli);
        // Folding loses letters, so an archive name cannot give back "Müşteri Kayıt". What is
        // expected is the folded form, made by the same functions.
        QCOMPARE(a.ad, dosyaAdi(convertGenis(sqldb)));
        QCOMPARE(a.gun, gun);
        QCOMPARE(a.saat, saat);
        QCOMPARE(a.sira, sira);
        QCOMPARE(a.tur, tur);

        const QString yedek = ArsivAdi::yedekDosyasiAdi(sqldb, gun, tur, saat);
        QTEST(yedek, "yedek");
        const ArsivAdi::Okunan y = ArsivAdi::yedekDosyasiOku(yedek);
        QVERIFY(y.gecerli);
        // Here nothing is lost: x%2F..%2Fy must come back as x/../y, the exact database name. The
        // order is not compared, since this name does not hold it.
        QCOMPARE(y.ad, sqldb);
        QCOMPARE(y.gun, gun);
        QCOMPARE(y.saat, saat);
        QCOMPARE(y.tur, tur);
    }

    void baskaAdlarOkunmaz_data()
    {
        QTest::addColumn<QString>("ad");
        // Each name breaks one rule: no date, lower-case extension, 31 February, a one-digit day,
        // no database name, hour 24, a log without its time, a temporary file's affixes, or a
        // different file altogether.
        for (const char *ad : {"Stok.DLL", "Stok_14_12_2026vRD.dll", "Stok_31_02_2026vRD.DLL", "Stok_4_12_2026vRD.DLL",
                               "_14_12_2026vRD.DLL", "Stok_14_12_2026_2415vRDL.DLL", "Stok_14_12_2026_1415vRD.BAK",
                               "Stok_14_12_2026vRDL.DLL", ".Stok_14_12_2026vRD.DLL.a1B2c3.tmp", "ZuzorAzuvir.Log"})
            QTest::newRow(ad) << QString::fromUtf8(ad);
    }
    void baskaAdlarOkunmaz()
    {
        QFETCH(QString, ad);
        QVERIFY(!ArsivAdi::arsivOku(ad).gecerli);
        // The one .BAK row is there for the archive reader; this line makes no demand on how the
        // backup reader takes it.
        QVERIFY(!ArsivAdi::yedekDosyasiOku(ad).gecerli || ad.endsWith(QStringLiteral(".BAK")));
    }

    // The day folder is the backup folder and the date joined: with a separator at the folder's
    // end, inside it; without one, beside it with the folder's name before the date.
    void gunKlasorleri_data()
    {
        QTest::addColumn<QString>("yedekYol");
        QTest::addColumn<QString>("klasor");
        QTest::addColumn<QString>("ust");
        QTest::addColumn<QString>("ad");
        QTest::newRow("ayırıcıyla") << "/srv/yedek/" << "/srv/yedek/14_12_2026/" << "/srv/yedek" << "14_12_2026";
        QTest::newRow("ayırıcısız") << "/srv/yedek" << "/srv/yedek14_12_2026/" << "/srv" << "yedek14_12_2026";
    }
    void gunKlasorleri()
    {
        QFETCH(QString, yedekYol);
        QFETCH(QString, ad);
        const QDate gun(2026, 12, 14);
        QTEST(ArsivAdi::gunKlasoru(yedekYol, gun), "klasor");
        const ArsivAdi::GunKlasorleri yer = ArsivAdi::gunKlasorleri(yedekYol);
        QTEST(yer.ust, "ust");
        QCOMPARE(ArsivAdi::gunKlasoruGunu(ad, yer), gun);
        // One character more, one less, a foreign prefix, and an impossible date. chopped(10)
        // removes the ten characters of 14_12_2026, so yedek14_12_2026 becomes yedek31_02_2026.
        for (const QString &baska : {ad + u'x', ad.left(ad.size() - 1), QStringLiteral("x") + ad, ad.chopped(10) + QStringLiteral("31_02_2026")})
            QVERIFY2(!ArsivAdi::gunKlasoruGunu(baska, yer).isValid(), qPrintable(baska));
    }
};

QTEST_GUILESS_MAIN(TestArsivAdi)
#include "tst_arsivadi.moc"
