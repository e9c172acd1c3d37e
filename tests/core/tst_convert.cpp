// The transliterated archive name and the file-name form of database names.
#include "backup/Convert.h"

#include <QDir>
#include <QtTest>

// Checks Convert and convertGenis against one table of names, and dosyaAdi against another. Qt
// Test runs each _data slot before the slot of the same base name and then calls that slot once
// per row, so the names must stay paired.
class TestConvert : public QObject {
    Q_OBJECT

private slots:
    void convert_data();
    void convert();
    void dosyaAdi_data();
    void dosyaAdi();
};

void TestConvert::convert_data()
{
    QTest::addColumn<QString>("ad");
    QTest::addColumn<QByteArray>("kod1254");  // Convert's 8-bit result
    QTest::addColumn<QString>("genis");       // the same, widened for a path

    QTest::newRow("büyük İ ve Ş, boşluk") << u"İstanbul Şube"_qs << QByteArray("Istanbul_Sube") << u"Istanbul_Sube"_qs;
    // The dotless ı is no table letter: it stays, as byte 0xFD.
    QTest::newRow("noktasız ı kalır") << u"Müşteri Kayıt"_qs << QByteArray("Musteri_Kay\xFDt") << u"Musteri_Kayıt"_qs;
    QTest::newRow("küçük ş") << u"ışık"_qs << QByteArray("\xFDs\xFDk") << u"ısık"_qs;
    QTest::newRow("alt çizgi kalır") << u"SATIŞ_2024"_qs << QByteArray("SATIS_2024") << u"SATIS_2024"_qs;
    QTest::newRow("boş") << QString() << QByteArray() << QString();
    // Each of the twelve table letters comes a second time after the space, so replacing only the
    // first hit would fail.
    QTest::newRow("tablonun tamamı, her biri iki kez")
        << u"İŞÖĞÜÇşöğüç İŞÖĞÜÇşöğüç"_qs << QByteArray("ISOGUCsoguc_ISOGUCsoguc") << u"ISOGUCsoguc_ISOGUCsoguc"_qs;
    QTest::newRow("sekme ve tire kalır") << u"a\tb-c"_qs << QByteArray("a\tb-c") << u"a\tb-c"_qs;
    // Letters outside the table that the code page holds keep their byte.
    QTest::newRow("tablo dışı harfler") << u"Âdem €"_qs << QByteArray("\xC2" "dem_\x80") << u"Âdem_€"_qs;
    // Ω and each of the two ideographs become one question mark, and the widened text carries the
    // same loss as the bytes.
    QTest::newRow("kod sayfasında olmayan") << u"Ωmega 日本"_qs << QByteArray("?mega_??") << u"?mega_??"_qs;
    // The emoji is two UTF-16 units but must give one question mark, so a surrogate pair counts as
    // one character.
    QTest::newRow("temel düzlem dışı tek karakter") << u"db😀"_qs << QByteArray("db?") << u"db?"_qs;
    QTest::newRow("yol ayırıcıları Convert'te kalır") << u"a/b\\c"_qs << QByteArray("a/b\\c") << u"a/b\\c"_qs;
}

void TestConvert::convert()
{
    QFETCH(QString, ad);
    QFETCH(QByteArray, kod1254);
    QFETCH(QString, genis);
    QCOMPARE(Convert(ad), kod1254);
    QCOMPARE(convertGenis(ad), genis);
}

void TestConvert::dosyaAdi_data()
{
    QTest::addColumn<QString>("ad");
    QTest::addColumn<QString>("beklenen");

    QTest::newRow("sıradan ad değişmez") << u"Müşteri Kayıt"_qs << u"Müşteri Kayıt"_qs;
    QTest::newRow("sekme ve noktalar kalır") << u"a\tb..c.d"_qs << u"a\tb..c.d"_qs;
    QTest::newRow("eğik çizgi") << u"a/b"_qs << u"a%2Fb"_qs;
    QTest::newRow("ters eğik çizgi") << u"a\\b"_qs << u"a%5Cb"_qs;
    QTest::newRow("alt çizgi kalır") << u"a_b"_qs << u"a_b"_qs;
    // The percent sign is escaped too; otherwise this name and a/b would both become a%2Fb.
    QTest::newRow("yüzde işareti") << u"a%2Fb"_qs << u"a%252Fb"_qs;
    QTest::newRow("yukarı çıkan yol") << u"../../etc/passwd"_qs << u"..%2F..%2Fetc%2Fpasswd"_qs;
    QTest::newRow("Windows biçiminde yukarı") << u"..\\..\\Windows"_qs << u"..%5C..%5CWindows"_qs;
    QTest::newRow("mutlak yol") << u"/tmp/x"_qs << u"%2Ftmp%2Fx"_qs;
    // Here the dots are the whole name and would mean the parent folder, so they are escaped;
    // beside other characters, as in b..c.d, they stay.
    QTest::newRow("yalnız iki nokta") << u".."_qs << u"%2E%2E"_qs;
    QTest::newRow("yalnız bir nokta") << u"."_qs << u"%2E"_qs;
    QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << u"a%00b"_qs;
}

void TestConvert::dosyaAdi()
{
    QFETCH(QString, ad);
    QFETCH(QString, beklenen);
    // The leading :: is needed because inside the class the plain name finds this test slot, not
    // the function under test.
    const QString sonuc = ::dosyaAdi(ad);
    QCOMPARE(sonuc, beklenen);

    // Joined to a folder, alone or as the run joins it, the name stays one element of that folder.
    const QString klasor = QStringLiteral("/calisma");
    const QString yalniz = klasor + u'/' + sonuc;
    for (const QString &yol : {yalniz, yalniz + QStringLiteral("_05_03_2025vRD.BAK")}) {
        // cleanPath would shorten /calisma/.. to /, which shows a dot name left unescaped.
        QCOMPARE(QDir::cleanPath(yol), yol);
        // A leftover slash passes the check above but not this one: for /calisma/a/b the parent
        // would be /calisma/a.
        QCOMPARE(QFileInfo(yol).path(), klasor);
    }
}

QTEST_GUILESS_MAIN(TestConvert)
#include "tst_convert.moc"
