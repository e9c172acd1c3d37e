// The remote folder listing: LIST and MLSD lines as servers write them, and the "Boy" and "Tarih"
// columns.
#include "remote/FtpListesi.h"

#include <QtTest>

namespace {
// Unix dates without a year are read against this day.
const QDate Bugun(2024, 3, 10);
} // namespace

// Checks FtpListesi without a server or a socket: listing bytes are written out in the tests and
// passed straight to coz(), maskeyeUyar(), boyMetni() and tarihMetni(). QtTest pairs a slot with
// its _data slot by name, so satir() runs once for each row of satir_data(), and renaming one of
// the two breaks the link. The fixed day and the fixed time zone make the expected dates
// independent of when and where the tests run.
class TestFtpListesi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void satir_data();
    void satir();
    void butunCevap();
    void maske_data();
    void maske();
    void boyMetni_data();
    void boyMetni();
    void tarihMetni_data();
    void tarihMetni();
};

// QtTest calls this once, before the first test and its rows, so the zone is in place before a
// line is parsed. POSIX reverses the sign in TZ: "-3" means local time is UTC plus three hours.
void TestFtpListesi::initTestCase()
{
    // MLSD times are UTC and shown in local time: a zone three hours east, without summer time.
    qputenv("TZ", "<+03>-3");
}

// Rows for satir(), one listing line each. An invalid QDate or QTime in the expected columns means
// that the line gives no date or no time, which is not the same as midnight.
void TestFtpListesi::satir_data()
{
    QTest::addColumn<QByteArray>("satir");
    QTest::addColumn<bool>("mlsd");
    QTest::addColumn<bool>("bulunur");
    QTest::addColumn<QString>("ad");
    QTest::addColumn<qint64>("boy");
    QTest::addColumn<QDate>("tarih");
    QTest::addColumn<QTime>("saat");
    QTest::addColumn<bool>("klasor");

    auto gecerli = [](const char *ad, const QByteArray &satir, bool mlsd, const QString &dosya, qint64 boy,
                      QDate tarih, QTime saat, bool klasor) {
        QTest::newRow(ad) << satir << mlsd << true << dosya << boy << tarih << saat << klasor;
    };
    // For lines that must yield no entry. The name, size and date values just fill the columns;
    // satir() returns before it would compare them.
    auto atlanir = [](const char *ad, const QByteArray &satir, bool mlsd) {
        QTest::newRow(ad) << satir << mlsd << false << QString() << qint64(0) << QDate() << QTime() << false;
    };

    gecerli("pyftpdlib dosya, saatli", "-rw-r--r--   1 owner    group        1024 Jan 05 12:00 a b.zip", false,
            u"a b.zip"_qs, 1024, QDate(2024, 1, 5), QTime(12, 0), false);
    // A folder's size is reported as 0 although the line says 4096, and a year in place of the
    // clock leaves the time invalid.
    gecerli("pyftpdlib klasör, yıllı", "drwxr-xr-x   2 owner    group        4096 Jan 05  2023 klasor", false,
            u"klasor"_qs, 0, QDate(2023, 1, 5), QTime(), true);
    // 5000000000 is above 4294967295, so a size read into 32 bits would come out wrong.
    gecerli("ProFTPD, boşlukla doldurulmuş gün, 64 bit boy",
            "-rw-r--r--   1 ftp      ftp      5000000000 Mar  9 23:59 yedek_09_03_2024.DLL", false,
            u"yedek_09_03_2024.DLL"_qs, 5000000000, QDate(2024, 3, 9), QTime(23, 59), false);
    // 29 February exists only in a leap year, so the day can be judged only once the year, here
    // 2024, is chosen.
    gecerli("vsftpd sayısal kimlikler", "-rw-------    1 1000     1000           17 Feb 29 08:05 not.txt", false,
            u"not.txt"_qs, 17, QDate(2024, 2, 29), QTime(8, 5), false);
    // With one column between permissions and size, fields cannot be found by counting from the
    // left.
    gecerli("sahip ve grup yok", "-rw-r--r-- ftp 3 Jan 05 12:00 x", false, u"x"_qs, 3, QDate(2024, 1, 5),
            QTime(12, 0), false);
    // The owner and group are month names, and "jun 10" even looks like a month and day. The date
    // that counts is "Jan 05 12:00", with the size 10 just before it.
    gecerli("ay adında sahip ve grup", "-rw-r--r-- 1 may jun 10 Jan 05 12:00 x", false, u"x"_qs, 10,
            QDate(2024, 1, 5), QTime(12, 0), false);
    // This row and the next fix the limit: one day after Bugun (10 March) still belongs to 2024,
    // while 12 March, even at 00:00, falls back to 2023.
    gecerli("yarın bu yıldır", "-rw-r--r-- 1 u g 1 Mar 11 12:00 x", false, u"x"_qs, 1, QDate(2024, 3, 11),
            QTime(12, 0), false);
    gecerli("iki gün sonrası geçen yıldır", "-rw-r--r-- 1 u g 1 Mar 12 00:00 x", false, u"x"_qs, 1,
            QDate(2023, 3, 12), QTime(0, 0), false);
    gecerli("aralık geçen yıldır", "-rw-r--r-- 1 u g 1 Dec 20 08:05 x", false, u"x"_qs, 1, QDate(2023, 12, 20),
            QTime(8, 5), false);
    // Spaces at the end belong to the name, so a parser may remove the line end but must not trim
    // the line.
    gecerli("içteki ve sondaki boşluklar", "-rw-r--r-- 1 u g 10 Feb 01 09:30 iki  boşluk ", false,
            u"iki  boşluk "_qs, 10, QDate(2024, 2, 1), QTime(9, 30), false);
    // Two spaces follow the year: the first separates the columns, the second is the name's own
    // first character.
    gecerli("baştaki boşluk yıldan sonra", "-rw-r--r-- 1 u g 10 Feb 01  2022  önde", false, u" önde"_qs, 10,
            QDate(2022, 2, 1), QTime(), false);
    // The leading "l" is what allows the name to be cut at " -> ". The next row has the same arrow
    // in a plain file's name, where it must stay.
    gecerli("sembolik bağ", "lrwxrwxrwx 1 u g 7 Jan 05 12:00 bağ -> hedef/yer", false, u"bağ"_qs, 7,
            QDate(2024, 1, 5), QTime(12, 0), false);
    gecerli("dosya adında ok", "-rw-r--r-- 1 u g 7 Jan 05 12:00 a -> b", false, u"a -> b"_qs, 7,
            QDate(2024, 1, 5), QTime(12, 0), false);
    // These bytes are not valid UTF-8 and are expected to be read as Turkish single-byte text: DE
    // is Ş, FD is ı, FE is ş.
    gecerli("UTF-8 olmayan Türkçe ad", "-rw-r--r-- 1 u g 10 Jan 05 12:00 \xDEirket_\xFD\xFE\xFDk.zip", false,
            u"Şirket_ışık.zip"_qs, 10, QDate(2024, 1, 5), QTime(12, 0), false);
    // C7 would open a two-byte UTF-8 sequence, but the line ends there. It must become Ç, not
    // vanish as an unfinished character.
    gecerli("sonda yarım UTF-8 dizisi", "-rw-r--r-- 1 u g 10 Jan 05 12:00 yedek\xC7", false, u"yedekÇ"_qs, 10,
            QDate(2024, 1, 5), QTime(12, 0), false);
    // DOS dates put the month first, and 03:45PM becomes 15:45.
    gecerli("DOS klasörü", "01-15-24  03:45PM       <DIR>          Yedekler", false, u"Yedekler"_qs, 0,
            QDate(2024, 1, 15), QTime(15, 45), true);
    gecerli("DOS 24 saat, dört haneli yıl", "01-15-2024  15:45                 1234 rapor 2024.txt ", false,
            u"rapor 2024.txt "_qs, 1234, QDate(2024, 1, 15), QTime(15, 45), false);
    // The two-digit year 99 means 1999 while 24 above means 2024. 12:05AM is 00:05, and in the
    // next row 12:30PM stays 12:30 rather than becoming 24:30.
    gecerli("DOS gece yarısından sonra, 1900'ler", "12-31-99  12:05AM                    1 eski.txt", false,
            u"eski.txt"_qs, 1, QDate(1999, 12, 31), QTime(0, 5), false);
    gecerli("DOS öğle", "06-01-23  12:30PM  5 öğle.txt", false, u"öğle.txt"_qs, 5, QDate(2023, 6, 1),
            QTime(12, 30), false);
    gecerli("MLSD büyük dosya, yerel saat",
            "type=file;size=5000000000;modify=20240105124500;perm=adfrw; büyük yedek.zip", true,
            u"büyük yedek.zip"_qs, 5000000000, QDate(2024, 1, 5), QTime(15, 45), false);
    // 21:00 UTC on 4 January is 00:00 on 5 January locally, so the date has to be converted
    // together with the time. The fraction of the second is dropped.
    gecerli("MLSD yerelde gece yarısı, kesirli saniye", "type=file;size=0;modify=20240104210000.123; gece.txt", true,
            u"gece.txt"_qs, 0, QDate(2024, 1, 5), QTime(0, 0), false);
    // Fact names match in either case. 22:00 UTC on 31 December moves to 01:00 on 1 January,
    // changing the year as well.
    gecerli("MLSD klasör, büyük harfli olgular", "Type=dir;Modify=20231231220000;Perm=flcdmpe; Klasör adı ", true,
            u"Klasör adı "_qs, 0, QDate(2024, 1, 1), QTime(1, 0), true);
    gecerli("MLSD tarihsiz", "type=file;size=12; tarihsiz", true, u"tarihsiz"_qs, 12, QDate(), QTime(), false);
    // The facts end at the first space; semicolons and equals signs after it are part of the name.
    gecerli("MLSD adda noktalı virgül ve eşittir", "type=file;size=1; a;b=c d", true, u"a;b=c d"_qs, 1, QDate(),
            QTime(), false);
    // A line starting with the space has an empty fact list and still counts as a file, with size
    // 0 and no date.
    gecerli("MLSD olgusuz", " yalın", true, u"yalın"_qs, 0, QDate(), QTime(), false);
    gecerli("MLSD UTF-8 olmayan ad", "type=file;size=2; \xC7\xF0", true, u"Çğ"_qs, 2, QDate(), QTime(), false);

    // A name is joined onto the local day folder: none may climb out of it or reach into another.
    // Two dots inside a name are no step upwards.
    gecerli("adın içinde iki nokta", "-rw-r--r-- 1 u g 10 Jan 05 12:00 Stok..vRD.DLL", false,
            u"Stok..vRD.DLL"_qs, 10, QDate(2024, 1, 5), QTime(12, 0), false);
    gecerli("MLSD iki noktayla başlayan ad", "type=file;size=3; ..x", true, u"..x"_qs, 3, QDate(), QTime(),
            false);
    atlanir("bölü çizgili ad", "-rw-r--r-- 1 u g 10 Jan 05 12:00 a/b.DLL", false);
    atlanir("üst klasöre çıkan ad", "-rw-r--r-- 1 u g 10 Jan 05 12:00 ../../etc/x.DLL", false);
    atlanir("DOS ters bölülü ad", "01-15-24  03:45PM  10 ..\\x.DLL", false);
    atlanir("DOS iki nokta dosyası", "01-15-24  03:45PM  10 ..", false);
    atlanir("MLSD iki nokta dosyası", "type=file;size=1; ..", true);
    atlanir("MLSD bölü çizgili ad", "type=file;size=1; gun/a.DLL", true);
    atlanir("MLSD ters bölülü ad", "type=file;size=1; a\\b.DLL", true);
    // QByteArrayLiteral keeps the bytes after the NUL. A plain string literal would be cut there,
    // leaving the acceptable name "a" and testing nothing.
    atlanir("MLSD NUL taşıyan ad", QByteArrayLiteral("type=file;size=1; a\0b.DLL"), true);
    atlanir("toplam satırı", "total 12", false);
    atlanir("rastgele metin", "150 Here comes the directory listing.", false);
    atlanir("nokta", "drwxr-xr-x 1 u g 10 Jan 05 12:00 .", false);
    atlanir("iki nokta", "drwxr-xr-x 1 u g 10 Jan 05 12:00 ..", false);
    atlanir("adsız Unix satırı", "-rw-r--r-- 1 u g 10 Jan 05 12:00", false);
    atlanir("olmayan saat", "-rw-r--r-- 1 u g 10 Jan 05 25:00 x", false);
    atlanir("olmayan gün", "-rw-r--r-- 1 u g 10 Feb 30 2023 x", false);
    atlanir("sayı olmayan boy", "-rw-r--r-- 1 u g abc Jan 05 12:00 x", false);
    atlanir("izinler bozuk", "xrw-r--r-- 1 u g 10 Jan 05 12:00 x", false);
    atlanir("DOS olmayan tarih", "13-45-24  03:45PM  10 x", false);
    atlanir("DOS adsız", "01-15-24  03:45PM  10 ", false);
    // The mlsd flag alone decides the format: a line of the other kind is skipped, not recognised
    // by its look.
    atlanir("LIST yanıtında MLSD satırı", "type=file;size=1; x", false);
    atlanir("MLSD yanıtında LIST satırı", "-rw-r--r-- 1 u g 10 Jan 05 12:00 x", true);
    // The current and parent folder are known by their type here, since their names are paths and
    // not dots.
    atlanir("MLSD geçerli klasör", "type=cdir;modify=20240105124500; /home/u", true);
    atlanir("MLSD üst klasör", "type=pdir;modify=20240105124500; /home", true);
    atlanir("MLSD boşluksuz", "type=file;size=1;x", true);
    atlanir("MLSD bozuk boy", "type=file;size=12a; x", true);
    atlanir("MLSD noktalı virgülsüz olgu", "type=file x", true);
}

void TestFtpListesi::satir()
{
    QFETCH(QByteArray, satir);
    QFETCH(bool, mlsd);
    QFETCH(bool, bulunur);

    // The line end is added here, so rows ending in spaces also prove that only "\r\n" is taken
    // off.
    const QList<UzakGirdi> g = FtpListesi::coz(satir + "\r\n", mlsd, Bugun);
    if (!bulunur) {
        QCOMPARE(g.size(), 0);
        return;
    }
    // QCOMPARE leaves the function on failure, so g[0] below is not reached with an empty list.
    QCOMPARE(g.size(), 1);
    QTEST(g[0].ad, "ad");
    QTEST(g[0].boy, "boy");
    QTEST(g[0].tarih, "tarih");
    QTEST(g[0].saat, "saat");
    QTEST(g[0].klasor, "klasor");
}

// Whole replies instead of single lines: skipped lines must not stop the parsing or disturb the
// order of the entries after them.
void TestFtpListesi::butunCevap()
{
    // Mixed line ends, as a reply passed through a text-mode transfer may have them, and no line
    // end after the last line.
    const QByteArray liste = "total 8\r\n"
                             "drwxr-xr-x   2 owner    group        4096 Jan 05  2023 .\r\n"
                             "drwxr-xr-x   2 owner    group        4096 Jan 05  2023 ..\n"
                             "\r\n"
                             "-rw-r--r--   1 owner    group        1024 Jan 05 12:00 bir\n"
                             "01-15-24  03:45PM       <DIR>          iki\r\n"
                             "-rw-r--r--   1 owner    group           0 Jan 05 12:00 üç";
    QStringList adlar;
    for (const UzakGirdi &g : FtpListesi::coz(liste, false, Bugun))
        adlar << g.ad;
    // A DOS line between two Unix lines is still read, so the style is settled line by line, not
    // once for the reply.
    QCOMPARE(adlar, (QStringList{u"bir"_qs, u"iki"_qs, u"üç"_qs}));

    const QByteArray mlsd = "type=cdir;modify=20240105124500; .\r\n"
                            "type=pdir;modify=20240105124500; ..\r\n"
                            "type=file;size=1; bir\r\n"
                            "type=dir; iki\n";
    adlar.clear();
    for (const UzakGirdi &g : FtpListesi::coz(mlsd, true, Bugun))
        adlar << g.ad;
    QCOMPARE(adlar, (QStringList{u"bir"_qs, u"iki"_qs}));
    QVERIFY(FtpListesi::coz(QByteArray(), false, Bugun).isEmpty());
}

// What "*.*" lists on a Unix-like server: the glob's star matches no leading dot.
void TestFtpListesi::maske_data()
{
    QTest::addColumn<QString>("ad");
    QTest::addColumn<bool>("uyar");
    QTest::newRow("arşiv") << u"Müşteri Kayıt_14_12_2026vRD.DLL"_qs << true;
    // The mask needs a dot somewhere after the first character, which this name lacks. Nothing has
    // to follow the dot, as "son." below shows.
    QTest::newRow("uzantısız klasör") << u"eski yedekler"_qs << false;
    QTest::newRow("noktalı klasör") << u"yedek.2024"_qs << true;
    QTest::newRow("birden çok nokta") << u"a.b.c"_qs << true;
    QTest::newRow("noktayla biten") << u"son."_qs << true;
    QTest::newRow("gizli") << u".gizli"_qs << false;
    QTest::newRow("gizli, uzantılı") << u".profile.bak"_qs << false;
    QTest::newRow("nokta") << u"."_qs << false;
    QTest::newRow("iki nokta") << u".."_qs << false;
}

void TestFtpListesi::maske()
{
    QFETCH(QString, ad);
    QFETCH(bool, uyar);
    QCOMPARE(FtpListesi::maskeyeUyar(ad), uyar);
}

void TestFtpListesi::boyMetni_data()
{
    QTest::addColumn<qint64>("boy");
    QTest::addColumn<QString>("metin");

    // Zero stands for a folder, as coz() gives folders size 0; boyMetni() sees just the number, so
    // an empty file reads the same.
    QTest::newRow("sıfır") << qint64(0) << u"Klasör"_qs;
    QTest::newRow("bir bayt") << qint64(1) << u"0KB"_qs;
    QTest::newRow("1023") << qint64(1023) << u"0KB"_qs;
    QTest::newRow("1024") << qint64(1024) << u"1KB"_qs;
    // Division by 1024 rounds down: 1048575 gives 1023, and 5000000000 gives 4882812 from
    // 4882812.5. Larger sizes stay in KB.
    QTest::newRow("1 MiB eksik bir") << qint64(1048575) << u"1023KB"_qs;
    QTest::newRow("1 MiB") << qint64(1048576) << u"1024KB"_qs;
    QTest::newRow("32 biti aşan") << qint64(5000000000) << u"4882812KB"_qs;
}

void TestFtpListesi::boyMetni()
{
    QFETCH(qint64, boy);
    QTEST(FtpListesi::boyMetni(boy), "metin");
}

void TestFtpListesi::tarihMetni_data()
{
    QTest::addColumn<QDate>("tarih");
    QTest::addColumn<QTime>("saat");
    QTest::addColumn<QString>("metin");

    // tr_TR: short date "d.MM.yyyy", long time "HH:mm:ss" (Qt's own adds the zone, which a listing lacks).
    QTest::newRow("tarih ve saat") << QDate(2024, 1, 5) << QTime(15, 45) << u"5.01.2024 15:45:00"_qs;
    // A valid midnight is left out just like a missing time, but one second later the time is
    // shown again.
    QTest::newRow("gece yarısı: yalnız tarih") << QDate(2024, 1, 5) << QTime(0, 0) << u"5.01.2024"_qs;
    QTest::newRow("gece yarısından bir saniye sonra") << QDate(2024, 1, 5) << QTime(0, 0, 1)
                                                      << u"5.01.2024 00:00:01"_qs;
    QTest::newRow("saatsiz: yalnız tarih") << QDate(2023, 12, 31) << QTime() << u"31.12.2023"_qs;
    QTest::newRow("tarihsiz: yalnız saat") << QDate() << QTime(9, 5, 30) << u"09:05:30"_qs;
    // With no date there is nothing else to show, so even a missing time is written out, as
    // midnight.
    QTest::newRow("ikisi de yok: gece yarısı") << QDate() << QTime() << u"00:00:00"_qs;
}

void TestFtpListesi::tarihMetni()
{
    QFETCH(QDate, tarih);
    QFETCH(QTime, saat);
    UzakGirdi g;
    g.tarih = tarih;
    g.saat = saat;
    // The locale is passed in, so the machine's own regional settings do not affect the expected
    // text.
    QTEST(FtpListesi::tarihMetni(g, QLocale(QStringLiteral("tr_TR"))), "metin");
}

QTEST_GUILESS_MAIN(TestFtpListesi)
#include "tst_ftplistesi.moc"
