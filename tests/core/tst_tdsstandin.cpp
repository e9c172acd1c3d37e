// The SQL Server stand-in, checked with the clients the program meets in the field: FreeTDS's
// own tsql, and the ODBC C API over unixODBC + FreeTDS.
#include "TdsSunucu.h"

#include <QJsonArray>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <future>
#include <sql.h>
#include <sqlext.h>
#include <string>
#include <vector>

namespace {

const QList<TdsVeritabani> veritabanlari{
    {QStringLiteral("Satis"), QStringLiteral("/srv/veri/Satis.mdf")},
    {QStringLiteral("Stok_2024"), QStringLiteral("/srv/veri/Stok_2024.mdf")},
    {QStringLiteral("Müşteri Kayıt"), QStringLiteral("/srv/veri/Musteri Kayit.mdf")},
    {QStringLiteral("O'Brien"), QStringLiteral("/srv/veri/OBrien.mdf")},
    {QStringLiteral("Ar]şiv"), QStringLiteral("/srv/veri/Arsiv.mdf")},
    {QStringLiteral("Bozuk"), QStringLiteral("/srv/veri/Bozuk.mdf")},
};

constexpr qint64 yedekBoyutu = 100000;  // not a whole number of 8 KiB pages, on purpose

TdsSecenekler secenekler()
{
    TdsSecenekler s;
    s.veritabanlari = veritabanlari;
    s.yedekBoyutu = yedekBoyutu;
    s.basarisizYedekler = {QStringLiteral("Bozuk")};
    s.kisaYedekler = {QStringLiteral("Stok_2024")};  // 6 whole pages: 49152 bytes
    return s;
}

QString literal(const QString &metin)
{
    return QStringLiteral("N'") + QString(metin).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The first of the parts that does not come after the ones before it in the text; empty when all do.
QString siradaOlmayan(const QString &metin, const QStringList &parcalar)
{
    qsizetype konum = 0;
    for (const QString &p : parcalar) {
        konum = metin.indexOf(p, konum);
        if (konum < 0)
            return p;
        konum += p.size();
    }
    return {};
}

// ---- tsql ------------------------------------------------------------------------------------

struct TsqlCiktisi {
    int cikisKodu = -1;
    QString cikti;  // standard output: result rows
    QString hatalar;  // standard error: server messages and connection errors
};

TsqlCiktisi tsql(const TdsSunucu &sunucu, const QString &kullanici, const QString &parola, const QString &girdi)
{
    QProcess p;
    QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
    ortam.insert(QStringLiteral("TDSVER"), QStringLiteral("7.4"));
    ortam.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));  // names with Turkish letters
    p.setProcessEnvironment(ortam);
    p.start(QStringLiteral("tsql"), {QStringLiteral("-o"), QStringLiteral("q"), QStringLiteral("-H"),
                                     QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(sunucu.port()),
                                     QStringLiteral("-U"), kullanici, QStringLiteral("-P"), parola});
    TsqlCiktisi c;
    if (!p.waitForStarted())
        return c;
    p.write(girdi.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        p.kill();
    c.cikisKodu = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    c.cikti = QString::fromUtf8(p.readAllStandardOutput());
    c.hatalar = QString::fromUtf8(p.readAllStandardError());
    return c;
}

// The rows tsql printed under its column header, each as "name<TAB>filename".
QStringList tsqlSatirlari(const QString &cikti)
{
    QStringList satirlar = cikti.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const qsizetype baslik = satirlar.indexOf(QStringLiteral("name\tfilename"));
    return baslik < 0 ? QStringList{QStringLiteral("<no header>")} : satirlar.mid(baslik + 1);
}

// ---- ODBC ------------------------------------------------------------------------------------

const SQLWCHAR *w(const QString &s)
{
    return reinterpret_cast<const SQLWCHAR *>(s.utf16());
}

QString tanilar(SQLSMALLINT tur, SQLHANDLE h)
{
    QStringList sonuc;
    SQLWCHAR durum[6];
    SQLWCHAR mesaj[1024];
    SQLINTEGER numara = 0;
    SQLSMALLINT uzunluk = 0;
    for (SQLSMALLINT i = 1; SQLGetDiagRecW(tur, h, i, durum, &numara, mesaj, 1024, &uzunluk) == SQL_SUCCESS; ++i)
        sonuc << QStringLiteral("%1 %2 %3")
                     .arg(QString::fromUtf16(reinterpret_cast<const char16_t *>(durum), 5))
                     .arg(numara)
                     .arg(QString::fromUtf16(reinterpret_cast<const char16_t *>(mesaj), uzunluk));
    return sonuc.join(QLatin1Char('\n'));
}

// What a statement produced over all its results: the client must treat an error anywhere in
// them as failure, also after informational messages.
struct Yanit {
    bool hata = false;
    QString mesajlar;
    QList<QStringList> satirlar;
};

// One ODBC environment, connection and statement, freed in reverse order.
class Odbc {
public:
    Odbc()
    {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
        SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
    }
    ~Odbc()
    {
        if (stmt_)
            SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
        if (bagli_)
            SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        SQLFreeHandle(SQL_HANDLE_ENV, env_);
    }
    Odbc(const Odbc &) = delete;
    Odbc &operator=(const Odbc &) = delete;

    SQLRETURN baglan(const QString &dize, SQLULEN girisZamanAsimi = 15)
    {
        SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(girisZamanAsimi), 0);
        const SQLRETURN r = SQLDriverConnectW(dbc_, nullptr, const_cast<SQLWCHAR *>(w(dize)), SQL_NTS, nullptr, 0,
                                              nullptr, SQL_DRIVER_NOPROMPT);
        bagli_ = SQL_SUCCEEDED(r);
        if (bagli_)
            SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt_);
        return r;
    }
    QString baglantiTanilari() const { return tanilar(SQL_HANDLE_DBC, dbc_); }

    // Callable from another thread while calistir() waits: the driver sends the server a cancel.
    void iptal() { SQLCancel(stmt_); }

    void sorguZamanAsimi(SQLULEN saniye)
    {
        SQLSetStmtAttr(stmt_, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(saniye), 0);
    }

    // Each value becomes a parameter, so that FreeTDS sends the statement through sp_executesql.
    void metinParametreleri(const QStringList &degerler)
    {
        metinler_.clear();
        for (const QString &d : degerler)
            metinler_.emplace_back(d.toStdU16String());
        uzunluklar_.assign(metinler_.size(), SQL_NTS);
        for (size_t i = 0; i < metinler_.size(); ++i)
            SQLBindParameter(stmt_, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 255, 0,
                             metinler_[i].data(), 0, &uzunluklar_[i]);
    }
    void sayiParametreleri(int adet)
    {
        sayilar_.resize(size_t(adet));
        uzunluklar_.assign(size_t(adet), 0);
        for (int i = 0; i < adet; ++i) {
            sayilar_[size_t(i)] = 1000 + i;
            SQLBindParameter(stmt_, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_LONG, SQL_INTEGER, 0, 0,
                             &sayilar_[size_t(i)], 0, &uzunluklar_[size_t(i)]);
        }
    }

    Yanit calistir(const QString &sql)
    {
        Yanit y;
        SQLRETURN r = SQLExecDirectW(stmt_, const_cast<SQLWCHAR *>(w(sql)), SQL_NTS);
        // Bounded, in case a driver kept answering SQLMoreResults with the same error.
        for (int sonuc = 0; r != SQL_NO_DATA && sonuc < 100; ++sonuc) {
            y.hata = y.hata || r == SQL_ERROR;
            const QString t = tanilar(SQL_HANDLE_STMT, stmt_);
            if (!t.isEmpty())
                y.mesajlar += t + QLatin1Char('\n');
            if (SQL_SUCCEEDED(r))
                oku(y);
            else if (r != SQL_ERROR)
                break;
            r = SQLMoreResults(stmt_);
        }
        SQLFreeStmt(stmt_, SQL_CLOSE);
        SQLFreeStmt(stmt_, SQL_RESET_PARAMS);
        return y;
    }

private:
    void oku(Yanit &y)
    {
        SQLSMALLINT sutun = 0;
        SQLNumResultCols(stmt_, &sutun);
        while (sutun > 0 && SQL_SUCCEEDED(SQLFetch(stmt_))) {
            QStringList satir;
            for (SQLUSMALLINT i = 1; i <= sutun; ++i) {
                char16_t tampon[600];
                SQLLEN uzunluk = 0;
                SQLGetData(stmt_, i, SQL_C_WCHAR, tampon, sizeof tampon, &uzunluk);
                satir << (uzunluk == SQL_NULL_DATA ? QString() : QString::fromUtf16(tampon, uzunluk / 2));
            }
            y.satirlar << satir;
        }
    }

    SQLHENV env_ = SQL_NULL_HANDLE;
    SQLHDBC dbc_ = SQL_NULL_HANDLE;
    SQLHSTMT stmt_ = SQL_NULL_HANDLE;
    bool bagli_ = false;
    std::vector<std::u16string> metinler_;
    std::vector<SQLINTEGER> sayilar_;
    std::vector<SQLLEN> uzunluklar_;
};

const QString sistemHaric = QStringLiteral("name NOT IN (N'master', N'model', N'msdb', N'tempdb')");

}  // namespace

class TestTdsStandin : public QObject {
    Q_OBJECT

private slots:
    void tsqlGiris_data();
    void tsqlGiris();
    void tsqlKatalog_data();
    void tsqlKatalog();
    void tsqlYedek_data();
    void tsqlYedek();
    void tsqlAnlasilmayanKomut();
    void tsqlDogrulama_data();
    void tsqlDogrulama();

    void odbcBaglanti_data();
    void odbcBaglanti();
    void odbcParametreliKatalog_data();
    void odbcParametreliKatalog();
    void odbcParametreSiniri_data();
    void odbcParametreSiniri();
    void odbcYedek_data();
    void odbcYedek();
    void odbcDogrulama_data();
    void odbcDogrulama();
    void odbcSorguZamanAsimiIptalEder_data();
    void odbcSorguZamanAsimiIptalEder();
    void odbcSurenYedekIkinciBaglantiyiBekletmez();
    void odbcCevapsizSunucudaGirisZamanAsimi();
};

void TestTdsStandin::tsqlGiris_data()
{
    QTest::addColumn<QString>("kullanici");
    QTest::addColumn<QString>("parola");
    QTest::addColumn<bool>("reddet");
    QTest::addColumn<bool>("girer");

    QTest::newRow("doğru parola") << "sa" << "Parola.1" << false << true;
    QTest::newRow("kullanıcı adı büyük harfle") << "SA" << "Parola.1" << false << true;
    QTest::newRow("yanlış parola") << "sa" << "parola.1" << false << false;
    QTest::newRow("bilinmeyen kullanıcı") << "yedekci" << "Parola.1" << false << false;
    QTest::newRow("sunucu her girişi reddeder") << "sa" << "Parola.1" << true << false;
}

void TestTdsStandin::tsqlGiris()
{
    QFETCH(QString, kullanici);
    QFETCH(QString, parola);
    QFETCH(bool, reddet);
    QFETCH(bool, girer);
    TdsSecenekler s;
    s.girisleriReddet = reddet;
    TdsSunucu sunucu(s);
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));

    const TsqlCiktisi c = tsql(sunucu, kullanici, parola, QStringLiteral("SELECT DB_NAME()\ngo\nexit\n"));

    if (girer) {
        QCOMPARE(c.cikisKodu, 0);
        QVERIFY2(c.cikti.split(QLatin1Char('\n')).contains(QStringLiteral("master")), qPrintable(c.cikti + c.hatalar));
    } else {
        QVERIFY(c.cikisKodu != 0);
        QVERIFY2(c.hatalar.contains(QStringLiteral("Msg 18456 (severity 14, state 1)")), qPrintable(c.hatalar));
        QVERIFY2(c.hatalar.contains(QStringLiteral("Login failed for user '%1'.").arg(kullanici)), qPrintable(c.hatalar));
    }
}

void TestTdsStandin::tsqlKatalog_data()
{
    QTest::addColumn<QString>("kosul");
    QTest::addColumn<QStringList>("adlar");

    const QString mu = QStringLiteral("Müşteri Kayıt");
    QTest::newRow("sistem veritabanları hariç") << sistemHaric
                                                << QStringList{"Satis", "Stok_2024", mu, "O'Brien", "Ar]şiv", "Bozuk"};
    QTest::newRow("LIKE yüzde") << QStringLiteral("name LIKE N'%t%' AND ") + sistemHaric
                                << QStringList{"Satis", "Stok_2024", mu};
    QTest::newRow("LIKE alt çizgi tek karakter") << QStringLiteral("name LIKE N'S____'") << QStringList{"Satis"};
    QTest::newRow("LIKE ve eşitlik büyük küçük harf ayırmaz")
        << QStringLiteral("name LIKE N'%SATIS%' OR name = N'stok_2024'") << QStringList{"Satis", "Stok_2024"};
    QTest::newRow("tırnak iki kez yazılır") << QStringLiteral("name LIKE N'%''%'") << QStringList{"O'Brien"};
    QTest::newRow("N öneki olmayan metin") << QStringLiteral("name = 'Bozuk'") << QStringList{"Bozuk"};
    QTest::newRow("Türkçe harfler") << QStringLiteral("name LIKE N'%Kayıt'") << QStringList{mu};
    QTest::newRow("iş listesindekiler de hariç")
        << sistemHaric + QStringLiteral(" AND name NOT IN (N'Satis', N'O''Brien', N'Müşteri Kayıt')")
        << QStringList{"Stok_2024", "Ar]şiv", "Bozuk"};
    QTest::newRow("hiçbiri") << QStringLiteral("name LIKE N'%yok%'") << QStringList{};
    QTest::newRow("ş ile s ayrı harfler") << QStringLiteral("name LIKE N'%s%' AND ") + sistemHaric
                                          << QStringList{"Satis", "Stok_2024"};
    QTest::newRow("ORDER BY") << sistemHaric + QStringLiteral(" ORDER BY name DESC")
                              << QStringList{"Stok_2024", "Satis", "O'Brien", mu, "Bozuk", "Ar]şiv"};
}

void TestTdsStandin::tsqlKatalog()
{
    QFETCH(QString, kosul);
    QFETCH(QStringList, adlar);
    TdsSunucu sunucu(secenekler());
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));

    const TsqlCiktisi c = tsql(sunucu, QStringLiteral("sa"), QStringLiteral("Parola.1"),
                               QStringLiteral("SELECT name, filename FROM master.dbo.sysdatabases WHERE %1\ngo\nexit\n")
                                   .arg(kosul));

    QVERIFY2(c.hatalar.isEmpty() || !c.hatalar.contains(QStringLiteral("Msg ")), qPrintable(c.hatalar));
    QStringList beklenen;
    for (const QString &ad : adlar) {
        for (const TdsVeritabani &v : veritabanlari)
            if (v.ad == ad)
                beklenen << ad + QLatin1Char('\t') + v.dosya;
    }
    QCOMPARE(tsqlSatirlari(c.cikti), beklenen);
}

void TestTdsStandin::tsqlYedek_data()
{
    QTest::addColumn<QString>("kalip");
    QTest::addColumn<QString>("veritabani");  // as written in the statement
    QTest::addColumn<QString>("dosyaAdi");
    QTest::addColumn<int>("tekrar");
    QTest::addColumn<int>("kumeler");  // backup sets the file holds afterwards; 0: no file
    QTest::addColumn<QStringList>("mesajlar");

    const QString kalip = QStringLiteral("BACKUP DATABASE %1 TO DISK = %2");
    // 100000 bytes are 13 data pages; the log adds 2.
    QTest::newRow("bilinen veritabanı")
        << kalip << "[Satis]" << "Satis_05_03_2025.bak" << 1 << 1
        << QStringList{"Processed 13 pages for database 'Satis', file 'Satis' on file 1.",
                       "Processed 2 pages for database 'Satis', file 'Satis_log' on file 1.",
                       "BACKUP DATABASE successfully processed 15 pages in "};
    QTest::newRow("var olan dosyaya eklenir")
        << kalip << "[Satis]" << "Satis.bak" << 2 << 2
        << QStringList{"on file 1.", "Processed 13 pages for database 'Satis', file 'Satis' on file 2."};
    QTest::newRow("köşeli parantez ve tırnak kaçışları")
        << kalip << "[Ar]]şiv]" << "Ar]şiv O'Brien.bak" << 1 << 1
        << QStringList{"Processed 13 pages for database 'Ar]şiv', file 'Ar]şiv' on file 1."};
    QTest::newRow("küçük harf anahtar sözcükler")
        << "backup database %1 to disk = %2" << "[satis]" << "satis.bak" << 1 << 1
        << QStringList{"for database 'Satis'"};
    QTest::newRow("bilinmeyen veritabanı")
        << kalip << "[Yok]" << "Yok.bak" << 1 << 0
        << QStringList{"Msg 911 (severity 16",
                       "Database 'Yok' does not exist. Make sure that the name is entered correctly.",
                       "Msg 3013 (severity 16", "BACKUP DATABASE is terminating abnormally."};
    QTest::newRow("ilerleme mesajlarından sonra hata")
        << kalip << "[Bozuk]" << "Bozuk.bak" << 1 << 0
        << QStringList{"Processed", "Msg 3202 (severity 16", "Msg 3013 (severity 16"};
}

void TestTdsStandin::tsqlYedek()
{
    QFETCH(QString, kalip);
    QFETCH(QString, veritabani);
    QFETCH(QString, dosyaAdi);
    QFETCH(int, tekrar);
    QFETCH(int, kumeler);
    QFETCH(QStringList, mesajlar);
    QTemporaryDir klasor;
    TdsSunucu sunucu(secenekler());
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    const QString yol = klasor.filePath(dosyaAdi);
    const QString komut = kalip.arg(veritabani, literal(yol));

    QString girdi;
    for (int i = 0; i < tekrar; ++i)
        girdi += komut + QStringLiteral("\ngo\n");
    const TsqlCiktisi c = tsql(sunucu, QStringLiteral("sa"), QStringLiteral("Parola.1"), girdi + QStringLiteral("exit\n"));

    for (const QString &m : mesajlar)
        QVERIFY2(c.hatalar.contains(m), qPrintable(QStringLiteral("'%1' missing from:\n%2").arg(m, c.hatalar)));
    QCOMPARE(QFileInfo(yol).exists(), kumeler > 0);
    QCOMPARE(QFileInfo(yol).size(), kumeler * yedekBoyutu);
    QCOMPARE(sunucu.komutlar().value(0).trimmed(), komut);
}

void TestTdsStandin::tsqlAnlasilmayanKomut()
{
    TdsSunucu sunucu(secenekler());
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));

    // Neither hangs nor ends the session: the next statement is still answered.
    const TsqlCiktisi c = tsql(sunucu, QStringLiteral("sa"), QStringLiteral("Parola.1"),
                               QStringLiteral("DBCC CHECKDB\ngo\nSELECT name, filename FROM sysdatabases WHERE "
                                              "name = N'Satis'\ngo\nexit\n"));

    QVERIFY2(c.hatalar.contains(QStringLiteral("(severity 16")), qPrintable(c.hatalar));
    QVERIFY2(c.hatalar.contains(QStringLiteral("DBCC CHECKDB")), qPrintable(c.hatalar));
    QCOMPARE(tsqlSatirlari(c.cikti), QStringList{QStringLiteral("Satis\t/srv/veri/Satis.mdf")});
}

void TestTdsStandin::tsqlDogrulama_data()
{
    QTest::addColumn<QString>("kalip");  // %1: the path as an N'' literal
    QTest::addColumn<QString>("dosyaAdi");
    QTest::addColumn<QStringList>("yedekler");  // backed up into the file first, in this order
    QTest::addColumn<qint64>("bozulan");        // the byte the test then changes; -1: none
    QTest::addColumn<qint64>("kesilen");        // the length the test then cuts the file to; -1: none
    QTest::addColumn<QStringList>("mesajlar");  // in this order; {yol} stands for the path
    QTest::addColumn<QStringList>("olmamali");

    const QString kalip = QStringLiteral("RESTORE VERIFYONLY FROM DISK = %1");
    const QString ikinci = kalip + QStringLiteral(" WITH CHECKSUM, FILE = 2, STOP_ON_ERROR");
    const QStringList satis{"Satis"};
    const QStringList gecerli1{"Msg 3262 (severity 0, state 1)", "The backup set on file 1 is valid."};
    const QStringList hatasiz{"(severity 1"};
    const QStringList gecerliDegil{"is valid."};
    const QString sonlandi = QStringLiteral("Msg 3013 (severity 16, state 1)");
    const QString sonlandiMetni = QStringLiteral("VERIFY DATABASE is terminating abnormally.");
    const QStringList kisa{"Msg 3203 (severity 16, state 1)",
                           "Read on \"{yol}\" failed: 38(Reached the end of the file.)", sonlandi, sonlandiMetni};
    const QStringList hasar{"Msg 3189 (severity 16, state 1)", "Damage to the backup set was detected.", sonlandi,
                            sonlandiMetni};

    QTest::newRow("tek küme, yolda tırnak") << kalip << "Ar]şiv O'Brien.bak" << satis << -1LL << -1LL << gecerli1
                                            << hatasiz;
    // SQL Server checks the first set unless FILE names another, so a bad later set goes unnoticed.
    QTest::newRow("iki küme, FILE yoksa yalnız birincisi") << kalip << "Satis.bak" << QStringList{"Satis", "Satis"}
                                                           << -1LL << -1LL << gecerli1 << QStringList{"file 2"};
    QTest::newRow("ikinci küme FILE ile, öteki seçenekler yok sayılır")
        << ikinci << "Satis.bak" << QStringList{"Satis", "Müşteri Kayıt"} << -1LL << -1LL
        << QStringList{"Msg 3262 (severity 0, state 1)", "The backup set on file 2 is valid."}
        << QStringList{"file 1", "(severity 1"};
    QTest::newRow("yarım yazılmış yedek") << kalip << "Stok.bak" << QStringList{"Stok_2024"} << -1LL << -1LL << kisa
                                          << gecerliDegil;
    QTest::newRow("ikinci kümesi yarım, FILE = 2") << ikinci << "Satis.bak" << QStringList{"Satis", "Stok_2024"}
                                                   << -1LL << -1LL << kisa << gecerliDegil;
    QTest::newRow("ikinci kümesi yarım, FILE yoksa birincisi geçerli")
        << kalip << "Satis.bak" << QStringList{"Satis", "Stok_2024"} << -1LL << -1LL << gecerli1 << hatasiz;
    QTest::newRow("boş dosya") << kalip << "Satis.bak" << satis << -1LL << 0LL << kisa << gecerliDegil;
    QTest::newRow("son baytı değişmiş") << kalip << "Satis.bak" << satis << 99999LL << -1LL << hasar
                                        << gecerliDegil;
    QTest::newRow("ikinci kümenin ortasında bir bayt, FILE = 2")
        << ikinci << "Satis.bak" << QStringList{"Satis", "Satis"} << 150000LL << -1LL << hasar << gecerliDegil;
    QTest::newRow("olmayan küme") << kalip + QStringLiteral(" WITH FILE = 2") << "Satis.bak" << satis << -1LL << -1LL
                                  << QStringList{"Msg 4038 (severity 16, state 1)",
                                                 "Cannot find file ID 2 on device '{yol}'.", sonlandi, sonlandiMetni}
                                  << gecerliDegil;
    QTest::newRow("dosya yok") << kalip << "Satis.bak" << QStringList{} << -1LL << -1LL
                               << QStringList{"Msg 3201 (severity 16, state 2)",
                                              "Cannot open backup device '{yol}'. Operating system error 2(The system "
                                              "cannot find the file specified.).",
                                              sonlandi, sonlandiMetni}
                               << gecerliDegil;
    QTest::newRow("klasör yok") << kalip << "yok/Satis.bak" << QStringList{} << -1LL << -1LL
                                << QStringList{"Msg 3201 (severity 16, state 2)",
                                               "Operating system error 3(The system cannot find the path specified.).",
                                               sonlandi}
                                << gecerliDegil;
    QTest::newRow("RESTORE DATABASE desteklenmiyor")
        << "RESTORE DATABASE [Satis] FROM DISK = %1" << "Satis.bak" << satis << -1LL << -1LL
        << QStringList{"Msg 50000 (severity 16", "tdsstandin cannot answer this statement: RESTORE DATABASE [Satis]"}
        << QStringList{"is valid.", "3013"};
    QTest::newRow("eşittir işareti yok") << "RESTORE VERIFYONLY FROM DISK %1" << "Satis.bak" << satis << -1LL << -1LL
                                         << QStringList{"Msg 102 (severity 15", "Incorrect syntax near 'N'"}
                                         << QStringList{"is valid.", "3013"};
}

void TestTdsStandin::tsqlDogrulama()
{
    QFETCH(QString, kalip);
    QFETCH(QString, dosyaAdi);
    QFETCH(QStringList, yedekler);
    QFETCH(qint64, bozulan);
    QFETCH(qint64, kesilen);
    QFETCH(QStringList, mesajlar);
    QFETCH(QStringList, olmamali);
    QTemporaryDir klasor;
    TdsSunucu sunucu(secenekler());
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    const QString yol = klasor.filePath(dosyaAdi);
    QString girdi;
    for (const QString &vt : yedekler)
        girdi += QStringLiteral("BACKUP DATABASE [%1] TO DISK = %2\ngo\n").arg(vt, literal(yol));
    if (!girdi.isEmpty()) {
        const TsqlCiktisi yedek =
            tsql(sunucu, QStringLiteral("sa"), QStringLiteral("Parola.1"), girdi + QStringLiteral("exit\n"));
        QVERIFY2(!yedek.hatalar.contains(QStringLiteral("(severity 16")), qPrintable(yedek.hatalar));
    }
    if (kesilen >= 0 || bozulan >= 0) {
        QFile f(yol);
        QVERIFY(f.open(QIODevice::ReadWrite));
        char bayt = 0;
        QVERIFY(kesilen < 0 || f.resize(kesilen));
        QVERIFY(bozulan < 0 || (f.seek(bozulan) && f.getChar(&bayt) && f.seek(bozulan) && f.putChar(char(bayt ^ 1))));
    }

    const TsqlCiktisi c = tsql(sunucu, QStringLiteral("sa"), QStringLiteral("Parola.1"),
                               kalip.arg(literal(yol)) + QStringLiteral("\ngo\nexit\n"));

    for (QString &m : mesajlar)
        m.replace(QStringLiteral("{yol}"), yol);
    const QString eksik = siradaOlmayan(c.hatalar, mesajlar);
    QVERIFY2(eksik.isEmpty(), qPrintable(QStringLiteral("'%1' missing or out of order in:\n%2").arg(eksik, c.hatalar)));
    for (const QString &m : olmamali)
        QVERIFY2(!c.hatalar.contains(m), qPrintable(QStringLiteral("'%1' unexpected in:\n%2").arg(m, c.hatalar)));
}

void TestTdsStandin::odbcBaglanti_data()
{
    QTest::addColumn<QString>("sunucuParolasi");
    QTest::addColumn<QString>("parola");
    QTest::addColumn<bool>("reddet");
    QTest::addColumn<bool>("girer");

    QTest::newRow("doğru parola") << "Parola.1" << "Parola.1" << false << true;
    QTest::newRow("ayraç karakterli parola") << "a;b}c{d='e\"" << "a;b}c{d='e\"" << false << true;
    QTest::newRow("süslü parantezle biten parola") << "Parola}" << "Parola}" << false << true;
    QTest::newRow("Türkçe harfli parola") << "Şifre.ğüı" << "Şifre.ğüı" << false << true;
    QTest::newRow("yanlış parola") << "Parola.1" << "Parola.2" << false << false;
    QTest::newRow("sunucu her girişi reddeder") << "Parola.1" << "Parola.1" << true << false;
}

void TestTdsStandin::odbcBaglanti()
{
    QFETCH(QString, sunucuParolasi);
    QFETCH(QString, parola);
    QFETCH(bool, reddet);
    QFETCH(bool, girer);
    TdsSecenekler s = secenekler();
    s.parola = sunucuParolasi;
    s.girisleriReddet = reddet;
    TdsSunucu sunucu(s);
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    Odbc odbc;

    const SQLRETURN r = odbc.baglan(sunucu.baglantiDizesi(QStringLiteral("sa"), parola));

    if (!girer) {
        QCOMPARE(r, SQLRETURN(SQL_ERROR));
        QVERIFY2(odbc.baglantiTanilari().contains(QStringLiteral("18456 [FreeTDS][SQL Server]Login failed for user 'sa'.")),
                 qPrintable(odbc.baglantiTanilari()));
        return;
    }
    QVERIFY2(SQL_SUCCEEDED(r), qPrintable(odbc.baglantiTanilari()));
    const Yanit y = odbc.calistir(QStringLiteral("SELECT name, filename FROM master.dbo.sysdatabases WHERE name LIKE N'M%'"));
    QVERIFY2(!y.hata, qPrintable(y.mesajlar));
    const QList<QStringList> beklenen{{"master", "C:\\Program Files\\Microsoft SQL Server\\MSSQL15.MSSQLSERVER\\MSSQL\\DATA\\master.mdf"},
                                      {"model", "C:\\Program Files\\Microsoft SQL Server\\MSSQL15.MSSQLSERVER\\MSSQL\\DATA\\model.mdf"},
                                      {"msdb", "C:\\Program Files\\Microsoft SQL Server\\MSSQL15.MSSQLSERVER\\MSSQL\\DATA\\MSDBData.mdf"},
                                      {"Müşteri Kayıt", "/srv/veri/Musteri Kayit.mdf"}};
    QCOMPARE(y.satirlar, beklenen);
}

void TestTdsStandin::odbcParametreliKatalog_data()
{
    QTest::addColumn<QString>("desen");
    QTest::addColumn<QStringList>("haric");
    QTest::addColumn<QStringList>("adlar");

    QTest::newRow("boş arama, iş listesi boş") << "%%" << QStringList{"", ""}
                                               << QStringList{"Satis", "Stok_2024", "Müşteri Kayıt", "O'Brien", "Ar]şiv", "Bozuk"};
    QTest::newRow("iş listesindekiler hariç") << "%%" << QStringList{"satis", "Müşteri Kayıt"}
                                              << QStringList{"Stok_2024", "O'Brien", "Ar]şiv", "Bozuk"};
    QTest::newRow("tırnaklı arama") << "%'%" << QStringList{"", ""} << QStringList{"O'Brien"};
    QTest::newRow("alt çizgi joker kalır") << "%k_2%" << QStringList{"", ""} << QStringList{"Stok_2024"};
    QTest::newRow("köşeli parantezle düz alt çizgi") << "%[_]%" << QStringList{"", ""} << QStringList{"Stok_2024"};
    QTest::newRow("Türkçe harf, büyük küçük ayırmaz") << "%MÜŞTER%" << QStringList{"", ""} << QStringList{"Müşteri Kayıt"};
}

void TestTdsStandin::odbcParametreliKatalog()
{
    QFETCH(QString, desen);
    QFETCH(QStringList, haric);
    QFETCH(QStringList, adlar);
    TdsSunucu sunucu(secenekler());
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    Odbc odbc;
    QVERIFY2(SQL_SUCCEEDED(odbc.baglan(sunucu.baglantiDizesi())), qPrintable(odbc.baglantiTanilari()));

    const QString sql = QStringLiteral("SELECT name FROM master.dbo.sysdatabases WHERE name LIKE ? AND name NOT IN "
                                       "(N'master', N'model', N'msdb', N'tempdb', ?, ?)");
    odbc.metinParametreleri(QStringList{desen} + haric);
    const Yanit y = odbc.calistir(sql);

    QVERIFY2(!y.hata, qPrintable(y.mesajlar));
    QStringList bulunan;
    for (const QStringList &satir : y.satirlar)
        bulunan << satir.value(0);
    QCOMPARE(bulunan, adlar);
    const QJsonObject istek = sunucu.istekler().last();
    QCOMPARE(istek.value(QStringLiteral("proc")).toString(), QStringLiteral("sp_executesql"));
    QCOMPARE(istek.value(QStringLiteral("params")).toArray().size(), 2 + 1 + haric.size());
}

void TestTdsStandin::odbcParametreSiniri_data()
{
    QTest::addColumn<int>("adet");
    QTest::addColumn<bool>("kabul");

    // sp_executesql's own statement and declaration count too: 2098 values make 2100 parameters.
    QTest::newRow("2098 değer") << 2098 << true;
    QTest::newRow("2099 değer") << 2099 << false;
    QTest::newRow("2101 değer") << 2101 << false;
}

void TestTdsStandin::odbcParametreSiniri()
{
    QFETCH(int, adet);
    QFETCH(bool, kabul);
    TdsSunucu sunucu(secenekler());
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    Odbc odbc;
    QVERIFY2(SQL_SUCCEEDED(odbc.baglan(sunucu.baglantiDizesi())), qPrintable(odbc.baglantiTanilari()));

    QStringList yerler;
    for (int i = 0; i < adet; ++i)
        yerler << QStringLiteral("?");
    odbc.sayiParametreleri(adet);
    const Yanit y = odbc.calistir(QStringLiteral("SELECT name FROM master.dbo.sysdatabases WHERE dbid NOT IN (%1)")
                                      .arg(yerler.join(QLatin1Char(','))));

    QCOMPARE(y.hata, !kabul);
    if (kabul) {
        QCOMPARE(y.satirlar.size(), 4 + veritabanlari.size());
    } else {
        QVERIFY2(y.mesajlar.contains(QStringLiteral(
                     "8003 [FreeTDS][SQL Server]The incoming request has too many parameters. The server supports a "
                     "maximum of 2100 parameters. Reduce the number of parameters and resend the request.")),
                 qPrintable(y.mesajlar));
    }
}

void TestTdsStandin::odbcYedek_data()
{
    QTest::addColumn<QString>("veritabani");
    QTest::addColumn<bool>("basarili");
    QTest::addColumn<QStringList>("numaralar");

    QTest::newRow("başarılı, yalnız bilgi mesajları") << "Satis" << true << QStringList{"01000 4035", "01000 3014"};
    QTest::newRow("bilinmeyen veritabanı") << "Yok" << false << QStringList{" 911 ", "42000 3013"};
    QTest::newRow("bilgi mesajlarından sonra hata") << "Bozuk" << false
                                                    << QStringList{"01000 4035", "42000 3202", "42000 3013"};
}

void TestTdsStandin::odbcYedek()
{
    QFETCH(QString, veritabani);
    QFETCH(bool, basarili);
    QFETCH(QStringList, numaralar);
    QTemporaryDir klasor;
    TdsSunucu sunucu(secenekler());
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    Odbc odbc;
    QVERIFY2(SQL_SUCCEEDED(odbc.baglan(sunucu.baglantiDizesi())), qPrintable(odbc.baglantiTanilari()));
    const QString yol = klasor.filePath(veritabani + QStringLiteral(".bak"));

    const Yanit y = odbc.calistir(QStringLiteral("BACKUP DATABASE [%1] TO DISK = %2").arg(veritabani, literal(yol)));

    QCOMPARE(y.hata, !basarili);
    for (const QString &n : numaralar)
        QVERIFY2(y.mesajlar.contains(n), qPrintable(QStringLiteral("'%1' missing from:\n%2").arg(n, y.mesajlar)));
    QCOMPARE(QFileInfo(yol).size(), basarili ? yedekBoyutu : 0);
}

void TestTdsStandin::odbcDogrulama_data()
{
    QTest::addColumn<QString>("veritabani");
    QTest::addColumn<bool>("parametreli");  // the path goes as a parameter, through sp_executesql
    QTest::addColumn<qint64>("boyut");      // the file the backup leaves; 0: the backup fails
    QTest::addColumn<bool>("basarili");
    QTest::addColumn<QStringList>("mesajlar");  // {yol} stands for the path

    const QStringList gecerli{"01000 3262 [FreeTDS][SQL Server]The backup set on file 1 is valid."};
    QTest::newRow("yedeğin ardından aynı bağlantıda") << "Satis" << false << yedekBoyutu << true << gecerli;
    QTest::newRow("yol parametreyle") << "Satis" << true << yedekBoyutu << true << gecerli;
    QTest::newRow("yarım yazılan yedek başarılı görünür, doğrulanamaz")
        << "Stok_2024" << false << 49152LL << false
        << QStringList{" 3203 [FreeTDS][SQL Server]Read on \"{yol}\" failed: 38(Reached the end of the file.)",
                       " 3013 [FreeTDS][SQL Server]VERIFY DATABASE is terminating abnormally."};
    QTest::newRow("alınamayan yedeğin dosyası yok")
        << "Bozuk" << false << 0LL << false
        << QStringList{" 3201 [FreeTDS][SQL Server]Cannot open backup device '{yol}'. Operating system error 2(The "
                       "system cannot find the file specified.).",
                       " 3013 [FreeTDS][SQL Server]VERIFY DATABASE is terminating abnormally."};
}

void TestTdsStandin::odbcDogrulama()
{
    QFETCH(QString, veritabani);
    QFETCH(bool, parametreli);
    QFETCH(qint64, boyut);
    QFETCH(bool, basarili);
    QFETCH(QStringList, mesajlar);
    QTemporaryDir klasor;
    TdsSunucu sunucu(secenekler());
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    Odbc odbc;
    QVERIFY2(SQL_SUCCEEDED(odbc.baglan(sunucu.baglantiDizesi())), qPrintable(odbc.baglantiTanilari()));
    const QString yol = klasor.filePath(veritabani + QStringLiteral(".bak"));
    const Yanit yedek = odbc.calistir(QStringLiteral("BACKUP DATABASE [%1] TO DISK = %2").arg(veritabani, literal(yol)));
    QCOMPARE(yedek.hata, boyut == 0);
    QCOMPARE(QFileInfo(yol).size(), boyut);

    if (parametreli)
        odbc.metinParametreleri({yol});
    const Yanit y = odbc.calistir(QStringLiteral("RESTORE VERIFYONLY FROM DISK = %1")
                                      .arg(parametreli ? QStringLiteral("?") : literal(yol)));

    QCOMPARE(y.hata, !basarili);
    for (QString &m : mesajlar) {
        m.replace(QStringLiteral("{yol}"), yol);
        QVERIFY2(y.mesajlar.contains(m), qPrintable(QStringLiteral("'%1' missing from:\n%2").arg(m, y.mesajlar)));
    }
    if (parametreli)
        QCOMPARE(sunucu.istekler().last().value(QStringLiteral("proc")).toString(), QStringLiteral("sp_executesql"));
}

void TestTdsStandin::odbcSorguZamanAsimiIptalEder_data()
{
    QTest::addColumn<QString>("kalip");

    QTest::newRow("yedek") << "BACKUP DATABASE [Satis] TO DISK = %1";
    QTest::newRow("doğrulama") << "RESTORE VERIFYONLY FROM DISK = %1";
}

void TestTdsStandin::odbcSorguZamanAsimiIptalEder()
{
    QFETCH(QString, kalip);
    TdsSecenekler s = secenekler();
    s.yedekGecikmesiMs = 60000;
    TdsSunucu sunucu(s);
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    QTemporaryDir klasor;
    Odbc odbc;
    QVERIFY2(SQL_SUCCEEDED(odbc.baglan(sunucu.baglantiDizesi())), qPrintable(odbc.baglantiTanilari()));
    const QString yol = klasor.filePath(QStringLiteral("Satis.bak"));

    odbc.sorguZamanAsimi(1);
    const Yanit y = odbc.calistir(kalip.arg(literal(yol)));

    QVERIFY(y.hata);
    QVERIFY2(y.mesajlar.contains(QStringLiteral("HYT00")), qPrintable(y.mesajlar));
    QVERIFY(!QFileInfo::exists(yol));
    bool iptalGeldi = false;
    for (const QJsonObject &istek : sunucu.istekler())
        iptalGeldi = iptalGeldi || istek.value(QStringLiteral("kind")).toString() == QStringLiteral("attention");
    QVERIFY(iptalGeldi);
    // The cancel was acknowledged, so the connection is in step and answers the next statement.
    odbc.sorguZamanAsimi(0);
    const Yanit sonraki = odbc.calistir(QStringLiteral("SELECT name FROM master.dbo.sysdatabases WHERE name = N'Satis'"));
    QVERIFY2(!sonraki.hata, qPrintable(sonraki.mesajlar));
    QCOMPARE(sonraki.satirlar, QList<QStringList>{{QStringLiteral("Satis")}});
}

void TestTdsStandin::odbcSurenYedekIkinciBaglantiyiBekletmez()
{
    // The program queries the catalogue on one connection and backs up on another.
    TdsSecenekler s = secenekler();
    s.yedekGecikmesiMs = 600000;
    TdsSunucu sunucu(s);
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(QStringLiteral("Satis.bak"));
    Odbc yedek, katalog;
    QVERIFY2(SQL_SUCCEEDED(yedek.baglan(sunucu.baglantiDizesi())), qPrintable(yedek.baglantiTanilari()));
    const QString komut = QStringLiteral("BACKUP DATABASE [Satis] TO DISK = %1").arg(literal(yol));
    auto suren = std::async(std::launch::async, [&] { return yedek.calistir(komut); });
    // Whatever happens below, the backup is cancelled before the future waits for it.
    const auto iptalEt = qScopeGuard([&] { yedek.iptal(); });
    QVERIFY(QTest::qWaitFor([&] { return sunucu.komutlar().contains(komut); }, 60000));

    QVERIFY2(SQL_SUCCEEDED(katalog.baglan(sunucu.baglantiDizesi())), qPrintable(katalog.baglantiTanilari()));
    const Yanit y = katalog.calistir(QStringLiteral("SELECT name FROM master.dbo.sysdatabases WHERE name = N'Bozuk'"));
    QVERIFY2(!y.hata, qPrintable(y.mesajlar));
    QCOMPARE(y.satirlar, QList<QStringList>{{QStringLiteral("Bozuk")}});

    QVERIFY(suren.wait_for(std::chrono::seconds(0)) == std::future_status::timeout);
    yedek.iptal();
    if (suren.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        sunucu.durdur();
        QFAIL("the cancelled backup did not return");
    }
    const Yanit iptalEdilen = suren.get();
    QVERIFY(iptalEdilen.hata);
    QVERIFY2(iptalEdilen.mesajlar.contains(QStringLiteral("HY008")), qPrintable(iptalEdilen.mesajlar));
    QVERIFY(!QFileInfo::exists(yol));
}

void TestTdsStandin::odbcCevapsizSunucudaGirisZamanAsimi()
{
    TdsSecenekler s;
    s.cevapVerme = true;
    TdsSunucu sunucu(s);
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    Odbc odbc;

    auto baglanti = std::async(std::launch::async, [&] { return odbc.baglan(sunucu.baglantiDizesi(), 2); });
    // Only a guard against hanging for ever; stopping the server releases a stuck client.
    if (baglanti.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        sunucu.durdur();
        QFAIL("SQLDriverConnect did not give up on a server that never answers");
    }

    QCOMPARE(baglanti.get(), SQLRETURN(SQL_ERROR));
    QVERIFY2(odbc.baglantiTanilari().contains(QStringLiteral("HYT00")), qPrintable(odbc.baglantiTanilari()));
}

QTEST_GUILESS_MAIN(TestTdsStandin)
#include "tst_tdsstandin.moc"
