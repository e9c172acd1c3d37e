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

// The user databases every test's server starts from. Order is part of the contract: a catalogue
// query without ORDER BY must list them in this order, and the first one gets number 5, after the
// four system databases, which is how DBCC CHECKDB (5) comes to mean Satis. The names are picked
// to strain quoting: a space and Turkish letters, a quote that must be doubled in a literal, and a
// ']' that must be doubled inside brackets.
const QList<TdsVeritabani> veritabanlari{
    {QStringLiteral("Satis"), QStringLiteral("/srv/veri/Satis.mdf")},
    {QStringLiteral("Stok_2024"), QStringLiteral("/srv/veri/Stok_2024.mdf")},
    {QStringLiteral("Müşteri Kayıt"), QStringLiteral("/srv/veri/Musteri Kayit.mdf")},
    {QStringLiteral("O'Brien"), QStringLiteral("/srv/veri/OBrien.mdf")},
    {QStringLiteral("Ar]şiv"), QStringLiteral("/srv/veri/Arsiv.mdf")},
    {QStringLiteral("Bozuk"), QStringLiteral("/srv/veri/Bozuk.mdf")},
};

// 100000 bytes are 12 full pages (98304 bytes) and 1696 bytes of a thirteenth, so page counts must
// round up: messages say 13 pages, and the file list gives 13 * 8192 = 106496. The last byte is at
// offset 99999, on page 12 counted from 0. A second set appended to the same file starts at offset
// 100000. The corruption rows below rest on these offsets.
constexpr qint64 yedekBoyutu = 100000;  // not a whole number of 8 KiB pages, on purpose

// Builds the usual configuration and returns it by value, so a test can change its own copy before
// it starts a server with it. Options have to be set before the TdsSunucu is constructed, since
// the tests hand them to its constructor.
TdsSecenekler secenekler()
{
    TdsSecenekler s;
    s.veritabanlari = veritabanlari;
    s.yedekBoyutu = yedekBoyutu;
    // A backup of Bozuk sends its progress messages first and then fails with 3202 and 3013,
    // leaving no file. It is the case of a client that must not take early informational messages
    // for success.
    s.basarisizYedekler = {QStringLiteral("Bozuk")};
    // A backup of Stok_2024 reports success but leaves a file shorter than the 100000 bytes of a
    // whole set, so only a later RESTORE VERIFYONLY finds it out, with error 3203.
    s.kisaYedekler = {QStringLiteral("Stok_2024")};  // 6 whole pages: 49152 bytes
    return s;
}

// Turns text into a T-SQL Unicode literal, doubling each quote: O'Brien becomes N'O''Brien'. The N
// prefix keeps letters such as ş, which a plain literal could lose in the server's code page. The
// argument is copied first because QString::replace works in place.
QString literal(const QString &metin)
{
    return QStringLiteral("N'") + QString(metin).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The first of the parts that does not come after the ones before it in the text; empty when all do.
QString siradaOlmayan(const QString &metin, const QStringList &parcalar)
{
    // Where the next search begins. Each part is looked for only after the end of the one before,
    // which turns a plain containment check into a check of order.
    qsizetype konum = 0;
    for (const QString &p : parcalar) {
        konum = metin.indexOf(p, konum);
        if (konum < 0)
            return p;
        // Stepping over the whole match keeps one stretch of text from counting for two parts: two
        // equal parts in the list need two occurrences in the text.
        konum += p.size();
    }
    // An empty string means success, and callers put the returned part into their failure message
    // otherwise. For that reason the lists should hold no empty part, which could not be told from
    // success.
    return {};
}

// The first of the parts the text lacks; empty when it has them all. ODBC hands a statement's errors
// out before its informational messages, so their order there says nothing.
QString olmayan(const QString &metin, const QStringList &parcalar)
{
    for (const QString &p : parcalar)
        if (!metin.contains(p))
            return p;
    return {};
}

// ---- tsql ------------------------------------------------------------------------------------

struct TsqlCiktisi {
    // Stays -1 when tsql did not start, and is set to -1 when it crashed, so a test that wants 0
    // fails in both cases.
    int cikisKodu = -1;
    QString cikti;  // standard output: result rows
    QString hatalar;  // standard error: server messages and connection errors
};

// Runs one whole tsql session: the script goes to standard input in one piece, and the call blocks
// until the process ends. In girdi each statement needs a "go" line of its own to be sent. Because
// output is read only at the end, a test that must watch messages arrive has to drive its own
// QProcess, as tsqlGeriYuklemeYuzdeleriSurerkenGelir does.
TsqlCiktisi tsql(const TdsSunucu &sunucu, const QString &kullanici, const QString &parola, const QString &girdi)
{
    QProcess p;
    // The child's environment starts from the test's own, so that PATH still finds tsql; only the
    // variables below are overridden.
    QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
    // TDSVER makes FreeTDS speak this protocol version whatever a freetds.conf on the machine
    // says.
    ortam.insert(QStringLiteral("TDSVER"), QStringLiteral("7.4"));
    ortam.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));  // names with Turkish letters
    p.setProcessEnvironment(ortam);
    // Host and port are given directly with -H and -p, so no server entry in freetds.conf is
    // needed. The port is asked from the running server, since each test starts its own.
    p.start(QStringLiteral("tsql"), {QStringLiteral("-o"), QStringLiteral("q"), QStringLiteral("-H"),
                                     QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(sunucu.port()),
                                     QStringLiteral("-U"), kullanici, QStringLiteral("-P"), parola});
    TsqlCiktisi c;
    // When tsql is not installed the result keeps exit code -1 and two empty texts. Tests that
    // look for a message in hatalar then fail at once instead of waiting for the timeout.
    if (!p.waitForStarted())
        return c;
    p.write(girdi.toUtf8());
    // Closing the channel gives tsql the end of its input after the last line, so it does not sit
    // waiting for more statements.
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        p.kill();
    // Qt gives a meaningful exitCode() only for a normal exit, so a crash is mapped to -1 rather
    // than passed on as whatever number is there.
    c.cikisKodu = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    c.cikti = QString::fromUtf8(p.readAllStandardOutput());
    c.hatalar = QString::fromUtf8(p.readAllStandardError());
    return c;
}

// The rows tsql printed under its column header, each as "name<TAB>filename".
QStringList tsqlSatirlari(const QString &cikti)
{
    // Empty lines are dropped, so the position of the header and the rows after it do not depend
    // on blank lines tsql prints between results.
    QStringList satirlar = cikti.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const qsizetype baslik = satirlar.indexOf(QStringLiteral("name\tfilename"));
    // The marker keeps two outcomes apart: a header with nothing under it gives an empty list,
    // which a search without matches expects, while an answer without any header gives one odd row
    // that cannot equal an expected list.
    return baslik < 0 ? QStringList{QStringLiteral("<no header>")} : satirlar.mid(baslik + 1);
}

// ---- ODBC ------------------------------------------------------------------------------------

const SQLWCHAR *w(const QString &s)
{
    // The pointer refers to the string's own buffer, so the QString must outlive the ODBC call
    // that uses it. Qt keeps a terminating null after the text, which is what lets callers pass
    // SQL_NTS for the length. The cast relies on SQLWCHAR being a 16-bit unit, as in unixODBC's
    // usual build.
    return reinterpret_cast<const SQLWCHAR *>(s.utf16());
}

// Collects a handle's diagnostic records, one a line, as "SQLSTATE number text", for example
// "42000 3013 [FreeTDS][SQL Server]...". The tests match on exactly this form, including the
// spaces around the number. ODBC discards a handle's records at the next ordinary call on it, so
// this has to run right after the call whose outcome it explains.
QString tanilar(SQLSMALLINT tur, SQLHANDLE h)
{
    QStringList sonuc;
    // A SQLSTATE has five characters; the sixth place is for the terminating null, which is why
    // only 5 units are converted below.
    SQLWCHAR durum[6];
    SQLWCHAR mesaj[1024];
    SQLINTEGER numara = 0;
    SQLSMALLINT uzunluk = 0;
    // Records are numbered from 1. The server's text is filled in last, so a '%' sequence inside a
    // message cannot be taken for one of the placeholders.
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
    // Sticks once set: calistir() ORs into it for each result, so a success that follows an error
    // does not hide the error.
    bool hata = false;
    // The diagnostics of every result, in the order the results were walked. Within one result the
    // driver decides the order, so tests on this text check for presence, not sequence.
    QString mesajlar;
    // Rows of all result sets one after another, each value as text. A NULL is a null QString,
    // which compares equal to an empty one, so expected lists can use either form.
    QList<QStringList> satirlar;
    QStringList sutunlar;  // of the first result set: "name type", as SQLDescribeCol gives them
};

// Names an ODBC type the way T-SQL does, so expected column lists read like SQL Server's
// documentation. Several ODBC codes are not covered on purpose of clarity in failures: an unlisted
// type comes out as its number and shows up in the comparison.
QString sqlTuru(SQLSMALLINT tur)
{
    switch (tur) {
    case SQL_WVARCHAR:
        return QStringLiteral("nvarchar");
    case SQL_WCHAR:
        return QStringLiteral("nchar");
    case SQL_NUMERIC:
        return QStringLiteral("numeric");
    case SQL_BIGINT:
        return QStringLiteral("bigint");
    case SQL_INTEGER:
        return QStringLiteral("int");
    case SQL_GUID:
        return QStringLiteral("uniqueidentifier");
    case SQL_BIT:
        return QStringLiteral("bit");
    case SQL_VARBINARY:
        return QStringLiteral("varbinary");
    case SQL_SMALLINT:
        return QStringLiteral("smallint");
    case SQL_TINYINT:
        return QStringLiteral("tinyint");
    case SQL_TYPE_TIMESTAMP:
        return QStringLiteral("datetime");
    default:
        return QString::number(tur);
    }
}

// One ODBC environment, connection and statement, freed in reverse order.
class Odbc {
public:
    // The order is fixed by ODBC: the version must be declared on the environment before a
    // connection handle can be allocated from it. The statement handle comes later, in baglan(),
    // because it needs an open connection.
    Odbc()
    {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
        // Integer attributes are passed as the pointer value itself, not as the address of a
        // variable; the same holds for the two timeouts further down.
        SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
    }
    ~Odbc()
    {
        // No statement exists unless baglan() succeeded, so an object that never connected skips
        // this step and the next one.
        if (stmt_)
            SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
        // ODBC refuses to free a connection handle that is still connected, so the disconnect has
        // to come first.
        if (bagli_)
            SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        SQLFreeHandle(SQL_HANDLE_ENV, env_);
    }
    // Two copies would both free the same handles in their destructors.
    Odbc(const Odbc &) = delete;
    Odbc &operator=(const Odbc &) = delete;

    // Opens the connection and, when that works, the one statement handle that every later call
    // uses. So calistir(), the parameter methods and sorguZamanAsimi() need a successful baglan()
    // before them. On failure the reason is in baglantiTanilari(), which should be read before
    // anything else is done with the connection.
    SQLRETURN baglan(const QString &dize, SQLULEN girisZamanAsimi = 15)
    {
        // Has to be set before connecting, since it bounds the login itself. The unit is seconds:
        // odbcCevapsizSunucudaGirisZamanAsimi passes 2 to see the driver give up.
        SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(girisZamanAsimi), 0);
        // The const_cast is there because ODBC declares its input strings non-const.
        // SQL_DRIVER_NOPROMPT makes an incomplete connection string an error instead of a dialog,
        // which an unattended test could not answer.
        const SQLRETURN r = SQLDriverConnectW(dbc_, nullptr, const_cast<SQLWCHAR *>(w(dize)), SQL_NTS, nullptr, 0,
                                              nullptr, SQL_DRIVER_NOPROMPT);
        // SQL_SUCCEEDED also accepts SQL_SUCCESS_WITH_INFO, so a login that brings informational
        // messages counts as connected.
        bagli_ = SQL_SUCCEEDED(r);
        if (bagli_)
            SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt_);
        return r;
    }
    QString baglantiTanilari() const { return tanilar(SQL_HANDLE_DBC, dbc_); }

    // Callable from another thread while calistir() waits: the driver sends the server a cancel.
    void iptal() { SQLCancel(stmt_); }

    // Stays in force for every later statement on this handle until it is set again; what
    // calistir() cleans up does not touch it. Zero means no limit, so the tests that provoke a
    // timeout set it back to 0 before their follow-up query.
    void sorguZamanAsimi(SQLULEN saniye)
    {
        SQLSetStmtAttr(stmt_, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(saniye), 0);
    }

    // Each value becomes a parameter, so that FreeTDS sends the statement through sp_executesql.
    void metinParametreleri(const QStringList &degerler)
    {
        // Binding only hands the driver addresses, which it reads when the statement is executed.
        // The texts and lengths therefore live in members that last until calistir() has run, not
        // in locals.
        metinler_.clear();
        for (const QString &d : degerler)
            metinler_.emplace_back(d.toStdU16String());
        // All lengths are in place before the first bind, so the vector does not reallocate under
        // addresses already given out; metinler_ is likewise complete by then. SQL_NTS tells the
        // driver to find each text's end at its terminating null.
        uzunluklar_.assign(metinler_.size(), SQL_NTS);
        // ODBC numbers parameters from 1 while the vectors count from 0, hence the i + 1. The
        // order of the values is the order of the question marks in the statement.
        for (size_t i = 0; i < metinler_.size(); ++i)
            SQLBindParameter(stmt_, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 255, 0,
                             metinler_[i].data(), 0, &uzunluklar_[i]);
    }
    void sayiParametreleri(int adet)
    {
        // Sized once before any address is taken, for the same reason as with the text parameters.
        // The lengths are zero because a fixed-size integer needs none; they only must not say
        // SQL_NULL_DATA, which would send NULL.
        sayilar_.resize(size_t(adet));
        uzunluklar_.assign(size_t(adet), 0);
        for (int i = 0; i < adet; ++i) {
            // Numbers from 1000 up match none of the few database ids in the server, so a NOT IN
            // over them removes no row and the test can count the full catalogue.
            sayilar_[size_t(i)] = 1000 + i;
            SQLBindParameter(stmt_, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_LONG, SQL_INTEGER, 0, 0,
                             &sayilar_[size_t(i)], 0, &uzunluklar_[size_t(i)]);
        }
    }

    // Executes one batch and walks everything it answers: for each result first the diagnostics,
    // then the rows, then on to the next one until SQL_NO_DATA. A BACKUP that sends progress and
    // fails only at the end is reported as failed because the walk goes to the end. The sql string
    // must stay alive during the call, which the reference parameter ensures.
    Yanit calistir(const QString &sql)
    {
        Yanit y;
        SQLRETURN r = SQLExecDirectW(stmt_, const_cast<SQLWCHAR *>(w(sql)), SQL_NTS);
        // Bounded, in case a driver kept answering SQLMoreResults with the same error.
        for (int sonuc = 0; r != SQL_NO_DATA && sonuc < 100; ++sonuc) {
            // Only SQL_ERROR counts as failure; SQL_SUCCESS_WITH_INFO, which informational
            // messages bring, does not.
            y.hata = y.hata || r == SQL_ERROR;
            // Must come before oku(): its calls on the same statement handle would replace the
            // records of this result.
            const QString t = tanilar(SQL_HANDLE_STMT, stmt_);
            if (!t.isEmpty())
                y.mesajlar += t + QLatin1Char('\n');
            // After an error the loop does not stop, since a batch can still have further results
            // or messages behind it. Codes that are neither success nor SQL_ERROR, such as an
            // invalid handle, end the walk.
            if (SQL_SUCCEEDED(r))
                oku(y);
            else if (r != SQL_ERROR)
                break;
            // Moves to the next result of the batch; its return code is judged at the top of the
            // loop like that of the first one.
            r = SQLMoreResults(stmt_);
        }
        // Leaves the handle ready for the next statement: the cursor is closed and the bindings
        // are dropped. A statement with question marks thus needs its parameter method called
        // again before each calistir().
        SQLFreeStmt(stmt_, SQL_CLOSE);
        SQLFreeStmt(stmt_, SQL_RESET_PARAMS);
        return y;
    }

private:
    // Reads the current result into y. Results that consist only of messages have no columns and
    // pass through without adding anything.
    void oku(Yanit &y)
    {
        SQLSMALLINT sutun = 0;
        SQLNumResultCols(stmt_, &sutun);
        // Columns are recorded while none have been seen yet, so message-only results in front do
        // not use up the chance, and a later result set does not add its columns to the first
        // one's.
        const bool ilkSonuc = y.sutunlar.isEmpty();
        for (SQLUSMALLINT i = 1; ilkSonuc && i <= sutun; ++i) {
            // 128 characters is SQL Server's limit for an identifier, plus one for the terminating
            // null.
            SQLWCHAR ad[129];
            SQLSMALLINT uzunluk = 0, tur = 0, ondalik = 0, bos = 0;
            SQLULEN boyut = 0;
            SQLDescribeColW(stmt_, i, ad, 129, &uzunluk, &tur, &boyut, &ondalik, &bos);
            // A column without a name comes out as " nvarchar", with a leading space; the
            // SERVERPROPERTY rows without an alias expect exactly that.
            y.sutunlar << QString::fromUtf16(reinterpret_cast<const char16_t *>(ad), uzunluk) + QLatin1Char(' ')
                    + sqlTuru(tur);
        }
        // Fetching from a result without columns would be an error in ODBC, hence the check on the
        // count first.
        while (sutun > 0 && SQL_SUCCEEDED(SQLFetch(stmt_))) {
            QStringList satir;
            for (SQLUSMALLINT i = 1; i <= sutun; ++i) {
                char16_t tampon[600];
                SQLLEN uzunluk = 0;
                // Asking for SQL_C_WCHAR makes the driver convert every type to text, so numbers
                // and dates are compared in the tests as strings such as "8388608" or "2026-03-14
                // 10:00:00.000".
                SQLGetData(stmt_, i, SQL_C_WCHAR, tampon, sizeof tampon, &uzunluk);
                // The length comes back in bytes, two for each UTF-16 unit. SQL_NULL_DATA is a
                // negative marker and has to be tested before it is used as a length.
                satir << (uzunluk == SQL_NULL_DATA ? QString() : QString::fromUtf16(tampon, uzunluk / 2));
            }
            y.satirlar << satir;
        }
    }

    SQLHENV env_ = SQL_NULL_HANDLE;
    SQLHDBC dbc_ = SQL_NULL_HANDLE;
    SQLHSTMT stmt_ = SQL_NULL_HANDLE;
    // Set only by baglan(). It tells the destructor whether there is a connection to close, which
    // the handle alone cannot show, since dbc_ is allocated from the start.
    bool bagli_ = false;
    // The buffers behind the bound parameters. The driver holds addresses into these three vectors
    // from SQLBindParameter until calistir() resets the bindings, so they must not be resized in
    // between.
    std::vector<std::u16string> metinler_;
    std::vector<SQLINTEGER> sayilar_;
    std::vector<SQLLEN> uzunluklar_;
};

// Leaves out the four system databases, as a client listing user databases would. Also used as one
// half of an AND in several rows below.
const QString sistemHaric = QStringLiteral("name NOT IN (N'master', N'model', N'msdb', N'tempdb')");

// Placeholders in the tables below: {yol} the backup file, {klasor} the test's own folder, {veri} and
// {gunluk} the server's default data and log folders (each ending in '/').
struct Yerler {
    // Tests fill these by position, so the order of the four matters. The last two come from the
    // running server, which means a Yerler can only be built after the server has started.
    QString yol, klasor, veri, gunluk;

    // Puts the path in as it is, without quotes, which is right for messages. Where a statement
    // needs {yol} as a literal, the test replaces it with literal(...) first, and this call then
    // finds no {yol} left.
    QString operator()(QString metin) const
    {
        return metin.replace(QStringLiteral("{yol}"), yol)
            .replace(QStringLiteral("{klasor}"), klasor)
            .replace(QStringLiteral("{veri}"), veri)
            .replace(QStringLiteral("{gunluk}"), gunluk);
    }
    QStringList operator()(QStringList metinler) const
    {
        // Works on its own copy of the list and runs each element through the single-text version,
        // so the table's lists stay as they were.
        for (QString &m : metinler)
            m = (*this)(m);
        return metinler;
    }
};

// The database's sysdatabases row (name, filename) as that connection sees it; none when it is not there.
QList<QStringList> katalogSatiri(Odbc &odbc, const QString &ad)
{
    return odbc
        .calistir(QStringLiteral("SELECT name, filename FROM master.dbo.sysdatabases WHERE name = %1").arg(literal(ad)))
        .satirlar;
}

// The same, as a new connection sees it.
QList<QStringList> katalogSatiri(const TdsSunucu &sunucu, const QString &ad)
{
    Odbc odbc;
    // A failed connection must not look like a missing database: an empty list is what the DROP
    // tests hope for, so this returns a row that equals no expected one.
    if (!SQL_SUCCEEDED(odbc.baglan(sunucu.baglantiDizesi())))
        return {{QStringLiteral("<no connection>")}};
    return katalogSatiri(odbc, ad);
}

// Flips one bit of the byte at that offset, as a disk that damaged the file would.
bool baytBoz(const QString &yol, qint64 konum)
{
    QFile f(yol);
    // Reading the byte moves the file position on by one, so it has to seek back before writing.
    // Flipping one bit always gives a different value, whereas writing a fixed byte might match
    // what was there. At or past the end getChar() fails and the result is false, so the file is
    // not grown by accident.
    char bayt = 0;
    return f.open(QIODevice::ReadWrite) && f.seek(konum) && f.getChar(&bayt) && f.seek(konum)
        && f.putChar(char(bayt ^ 1));
}

}  // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". Every test starts its own server and, where files are involved, its own temporary
// folder, for each row anew, so rows and tests do not depend on each other's databases, files or
// clock. The tsql tests judge by printed text, the ODBC ones by diagnostics, rows and column
// types.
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
    void odbcSunucuOzellikleri_data();
    void odbcSunucuOzellikleri();
    void odbcDosyaListesi_data();
    void odbcDosyaListesi();
    void odbcGeriYukleme_data();
    void odbcGeriYukleme();
    void odbcGeriYuklemeIptalEdilir();
    void odbcGeriYuklemeninBiraktigi_data();
    void odbcGeriYuklemeninBiraktigi();
    void tsqlGeriYuklemeYuzdeleriSurerkenGelir();
    void odbcDenetim_data();
    void odbcDenetim();
    void odbcVeritabaniSilme_data();
    void odbcVeritabaniSilme();
    void odbcCevapsizSunucudaGirisZamanAsimi();

    void odbcYedekZinciri_data();
    void odbcYedekZinciri();
    void odbcBaslikListesi();
    void tsqlBaslikListesi();
    void odbcYedekGecmisi();
    void odbcSunucuSaati();
};

void TestTdsStandin::tsqlGiris_data()
{
    QTest::addColumn<QString>("kullanici");
    QTest::addColumn<QString>("parola");
    QTest::addColumn<bool>("reddet");
    QTest::addColumn<bool>("girer");

    // The rows fix two rules: the login name ignores case, the password does not. In the last row
    // the credentials are right and the server refuses all the same, because of girisleriReddet.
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
    // All other options keep their defaults, including the user and password the server accepts,
    // so the credentials in the table have to agree with those defaults.
    s.girisleriReddet = reddet;
    TdsSunucu sunucu(s);
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));

    // DB_NAME() also shows where a login lands: the session starts in master.
    const TsqlCiktisi c = tsql(sunucu, kullanici, parola, QStringLiteral("SELECT DB_NAME()\ngo\nexit\n"));

    if (girer) {
        QCOMPARE(c.cikisKodu, 0);
        QVERIFY2(c.cikti.split(QLatin1Char('\n')).contains(QStringLiteral("master")), qPrintable(c.cikti + c.hatalar));
    } else {
        // A refused login must end tsql with a non-zero code and bring message 18456. It reads the
        // same for a wrong password and an unknown user, and repeats the name as the client typed
        // it.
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
    // Expected names stand in the order the server was given its databases, not alphabetically;
    // only the ORDER BY row differs.
    QTest::newRow("sistem veritabanları hariç") << sistemHaric
                                                << QStringList{"Satis", "Stok_2024", mu, "O'Brien", "Ar]şiv", "Bozuk"};
    // The comparison ignores case, and a name qualifies with a t anywhere: Satis, Stok_2024 and
    // Müşteri Kayıt do, O'Brien, Ar]şiv and Bozuk do not.
    QTest::newRow("LIKE yüzde") << QStringLiteral("name LIKE N'%t%' AND ") + sistemHaric
                                << QStringList{"Satis", "Stok_2024", mu};
    // The pattern is an S and exactly four more characters. Satis has five letters and fits;
    // Stok_2024 has nine and does not.
    QTest::newRow("LIKE alt çizgi tek karakter") << QStringLiteral("name LIKE N'S____'") << QStringList{"Satis"};
    QTest::newRow("LIKE ve eşitlik büyük küçük harf ayırmaz")
        << QStringLiteral("name LIKE N'%SATIS%' OR name = N'stok_2024'") << QStringList{"Satis", "Stok_2024"};
    // The doubled quote inside the literal stands for a single one, so the pattern the server sees
    // is %'%.
    QTest::newRow("tırnak iki kez yazılır") << QStringLiteral("name LIKE N'%''%'") << QStringList{"O'Brien"};
    QTest::newRow("N öneki olmayan metin") << QStringLiteral("name = 'Bozuk'") << QStringList{"Bozuk"};
    QTest::newRow("Türkçe harfler") << QStringLiteral("name LIKE N'%Kayıt'") << QStringList{mu};
    QTest::newRow("iş listesindekiler de hariç")
        << sistemHaric + QStringLiteral(" AND name NOT IN (N'Satis', N'O''Brien', N'Müşteri Kayıt')")
        << QStringList{"Stok_2024", "Ar]şiv", "Bozuk"};
    // No match must still give a result set with its header, which tsqlSatirlari() turns into an
    // empty list.
    QTest::newRow("hiçbiri") << QStringLiteral("name LIKE N'%yok%'") << QStringList{};
    // Ignoring case does not mean ignoring marks on letters: the ş in Müşteri Kayıt and in Ar]şiv
    // does not match an s.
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

    // Any server message on standard error would be printed with "Msg ", so its absence means the
    // query ran without one. Other output there is tolerated.
    QVERIFY2(c.hatalar.isEmpty() || !c.hatalar.contains(QStringLiteral("Msg ")), qPrintable(c.hatalar));
    QStringList beklenen;
    // The outer loop runs over the expected names, so the expected lines keep the row's order; the
    // inner one only looks up each name's file. The comparison at the end then checks contents and
    // order together.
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

    // %1 is the database as it appears in the statement, brackets included, and %2 the path as a
    // quoted literal, which the test builds from the temporary folder.
    const QString kalip = QStringLiteral("BACKUP DATABASE %1 TO DISK = %2");
    // 100000 bytes are 13 data pages; the log adds 2.
    QTest::newRow("bilinen veritabanı")
        << kalip << "[Satis]" << "Satis_05_03_2025.bak" << 1 << 1
        << QStringList{"Processed 13 pages for database 'Satis', file 'Satis' on file 1.",
                       "Processed 2 pages for database 'Satis', file 'Satis_log' on file 1.",
                       "BACKUP DATABASE successfully processed 15 pages in "};
    // Without INIT a second backup to the same file is appended as set 2, so the file ends up with
    // 2 * 100000 bytes.
    QTest::newRow("var olan dosyaya eklenir")
        << kalip << "[Satis]" << "Satis.bak" << 2 << 2
        << QStringList{"on file 1.", "Processed 13 pages for database 'Satis', file 'Satis' on file 2."};
    // Inside brackets a ']' is written twice, so [Ar]]şiv] names Ar]şiv. The path has a bracket
    // and a quote as well, and there only the quote needs doubling.
    QTest::newRow("köşeli parantez ve tırnak kaçışları")
        << kalip << "[Ar]]şiv]" << "Ar]şiv O'Brien.bak" << 1 << 1
        << QStringList{"Processed 13 pages for database 'Ar]şiv', file 'Ar]şiv' on file 1."};
    // Keywords and database name are accepted in any case, but the messages give the name as the
    // server has it: Satis, not satis.
    QTest::newRow("küçük harf anahtar sözcükler")
        << "backup database %1 to disk = %2" << "[satis]" << "satis.bak" << 1 << 1
        << QStringList{"for database 'Satis'"};
    // The cause comes first, 911, and then 3013, the general message with which BACKUP and RESTORE
    // end when they fail. No file may be left.
    QTest::newRow("bilinmeyen veritabanı")
        << kalip << "[Yok]" << "Yok.bak" << 1 << 0
        << QStringList{"Msg 911 (severity 16",
                       "Database 'Yok' does not exist. Make sure that the name is entered correctly.",
                       "Msg 3013 (severity 16", "BACKUP DATABASE is terminating abnormally."};
    // "Processed" must be there along with the errors, which shows that progress went out before
    // the failure.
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
    // Both texts go in through one arg() call, which does not look for placeholders inside the
    // text it has just inserted. A '%' in a database name or path therefore stays as it is.
    const QString komut = kalip.arg(veritabani, literal(yol));

    QString girdi;
    for (int i = 0; i < tekrar; ++i)
        girdi += komut + QStringLiteral("\ngo\n");
    const TsqlCiktisi c = tsql(sunucu, QStringLiteral("sa"), QStringLiteral("Parola.1"), girdi + QStringLiteral("exit\n"));

    for (const QString &m : mesajlar)
        QVERIFY2(c.hatalar.contains(m), qPrintable(QStringLiteral("'%1' missing from:\n%2").arg(m, c.hatalar)));
    // Zero sets means the file must not exist at all, not merely be empty. The size check below
    // also holds in that case, because QFileInfo gives 0 for a missing file.
    QCOMPARE(QFileInfo(yol).exists(), kumeler > 0);
    QCOMPARE(QFileInfo(yol).size(), kumeler * yedekBoyutu);
    // The server's log must hold the statement as it was sent. trimmed() removes only the white
    // space at the ends, such as the line break tsql may send along with a batch.
    QCOMPARE(sunucu.komutlar().value(0).trimmed(), komut);
}

void TestTdsStandin::tsqlAnlasilmayanKomut()
{
    TdsSunucu sunucu(secenekler());
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));

    // Neither hangs nor ends the session: the next statement is still answered.
    const TsqlCiktisi c = tsql(sunucu, QStringLiteral("sa"), QStringLiteral("Parola.1"),
                               QStringLiteral(
                                   "DBCC SHRINKDATABASE (Satis)\ngo\nSELECT name, filename FROM sysdatabases "
                                   "WHERE name = N'Satis'\ngo\nexit\n"));

    // The refusal names the statement that was not understood, so that whoever reads a failing
    // client's log sees which one it was.
    QVERIFY2(c.hatalar.contains(QStringLiteral("(severity 16")), qPrintable(c.hatalar));
    QVERIFY2(c.hatalar.contains(QStringLiteral("DBCC SHRINKDATABASE")), qPrintable(c.hatalar));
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
    // Names the second set and adds options that change nothing in the outcome, so the rows using
    // it also cover reading a list of WITH options with FILE in the middle.
    const QString ikinci = kalip + QStringLiteral(" WITH CHECKSUM, FILE = 2, STOP_ON_ERROR");
    const QStringList satis{"Satis"};
    const QStringList gecerli1{"Msg 3262 (severity 0, state 1)", "The backup set on file 1 is valid."};
    // Matches severities 10 to 19 by their first digit. The success message has severity 0 and is
    // not caught, so this excludes errors without listing them.
    const QStringList hatasiz{"(severity 1"};
    const QStringList gecerliDegil{"is valid."};
    const QString sonlandi = QStringLiteral("Msg 3013 (severity 16, state 1)");
    const QString sonlandiMetni = QStringLiteral("VERIFY DATABASE is terminating abnormally.");
    // What a set shorter than its header promises brings: the read runs into the end of the file,
    // and the verification ends with 3013. {yol} is filled in by the test.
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
    // The file is short without the test touching it, because the server is configured to write
    // only part of this database's backup while calling it a success.
    QTest::newRow("yarım yazılmış yedek") << kalip << "Stok.bak" << QStringList{"Stok_2024"} << -1LL << -1LL << kisa
                                          << gecerliDegil;
    // The first set is whole and takes bytes 0 to 99999; the short one starts at 100000. Only a
    // verification that names FILE = 2 comes upon it, as the row after this one shows.
    QTest::newRow("ikinci kümesi yarım, FILE = 2") << ikinci << "Satis.bak" << QStringList{"Satis", "Stok_2024"}
                                                   << -1LL << -1LL << kisa << gecerliDegil;
    QTest::newRow("ikinci kümesi yarım, FILE yoksa birincisi geçerli")
        << kalip << "Satis.bak" << QStringList{"Satis", "Stok_2024"} << -1LL << -1LL << gecerli1 << hatasiz;
    // The file exists but has been cut to nothing. This must be reported as a read past the end,
    // 3203, and not as a missing file, 3201.
    QTest::newRow("boş dosya") << kalip << "Satis.bak" << satis << -1LL << 0LL << kisa << gecerliDegil;
    // The set fills offsets 0 to 99999, so this is its very last byte: a check that covered only
    // whole pages would miss it, as the set ends in a part-filled page.
    QTest::newRow("son baytı değişmiş") << kalip << "Satis.bak" << satis << 99999LL << -1LL << hasar
                                        << gecerliDegil;
    // The second set spans 100000 to 199999, so 150000 lies in its middle while the first stays
    // intact.
    QTest::newRow("ikinci kümenin ortasında bir bayt, FILE = 2")
        << ikinci << "Satis.bak" << QStringList{"Satis", "Satis"} << 150000LL << -1LL << hasar << gecerliDegil;
    QTest::newRow("olmayan küme") << kalip + QStringLiteral(" WITH FILE = 2") << "Satis.bak" << satis << -1LL << -1LL
                                  << QStringList{"Msg 4038 (severity 16, state 1)",
                                                 "Cannot find file ID 2 on device '{yol}'.", sonlandi, sonlandiMetni}
                                  << gecerliDegil;
    // A missing file is operating system error 2, a missing folder, in the row below, is error 3.
    // Both carry message 3201, so the text is what tells them apart.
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
    // The file is fine but of the wrong kind for the statement, which gives 3135. The closing 3013
    // names RESTORE LOG, not VERIFY DATABASE, since its text follows the statement that failed.
    QTest::newRow("RESTORE LOG tam yedek kümesini almaz")
        << "RESTORE LOG [Satis] FROM DISK = %1"
        << "Satis.bak" << satis << -1LL << -1LL
        << QStringList{"Msg 3135 (severity 16, state 2)",
                       "The backup set in file '{yol}' was created by BACKUP DATABASE and cannot be used for this "
                       "restore operation.",
                       sonlandi, "RESTORE LOG is terminating abnormally."}
        << QStringList{"is valid.", "50000"};
    // A syntax error has severity 15 and stops the statement before it runs, so the closing 3013
    // must not appear.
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
    // All backups go into one tsql session as separate batches. They share one path, so each
    // becomes the next set in the file.
    for (const QString &vt : yedekler)
        girdi += QStringLiteral("BACKUP DATABASE [%1] TO DISK = %2\ngo\n").arg(vt, literal(yol));
    if (!girdi.isEmpty()) {
        const TsqlCiktisi yedek =
            tsql(sunucu, QStringLiteral("sa"), QStringLiteral("Parola.1"), girdi + QStringLiteral("exit\n"));
        // The backups only prepare the ground; if one fails, the row stops here rather than
        // failing later with a misleading verification message. A short backup passes, because the
        // server reports it as a success.
        QVERIFY2(!yedek.hatalar.contains(QStringLiteral("(severity 16")), qPrintable(yedek.hatalar));
    }
    // Changes the file behind the server's back, between the sessions. Rows that use this always
    // have a backup first, since opening for reading and writing would otherwise create the file.
    // A length of -1 or an offset of -1 skips that step.
    if (kesilen >= 0 || bozulan >= 0) {
        QFile f(yol);
        QVERIFY(f.open(QIODevice::ReadWrite));
        char bayt = 0;
        QVERIFY(kesilen < 0 || f.resize(kesilen));
        QVERIFY(bozulan < 0 || (f.seek(bozulan) && f.getChar(&bayt) && f.seek(bozulan) && f.putChar(char(bayt ^ 1))));
    }

    // The check runs in a new session, so its result depends on the file on disk and not on
    // anything a connection remembers.
    const TsqlCiktisi c = tsql(sunucu, QStringLiteral("sa"), QStringLiteral("Parola.1"),
                               kalip.arg(literal(yol)) + QStringLiteral("\ngo\nexit\n"));

    for (QString &m : mesajlar)
        m.replace(QStringLiteral("{yol}"), yol);
    // tsql prints messages in the order the server sent them, so here the order can be checked as
    // well: the cause before 3013.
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

    // The server's password is a column of its own, so each odd password is right on the server's
    // side and the row tests only whether it survives the connection string. There a ';' ends a
    // value, braces enclose one, and a '}' inside braces has to be doubled; a password ending in
    // '}' is the hardest of these to get right.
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
        // SQL_ERROR is required exactly, since SQL_INVALID_HANDLE, for example, would also mean no
        // connection but have nothing to do with the login.
        QCOMPARE(r, SQLRETURN(SQL_ERROR));
        QVERIFY2(odbc.baglantiTanilari().contains(QStringLiteral("18456 [FreeTDS][SQL Server]Login failed for user 'sa'.")),
                 qPrintable(odbc.baglantiTanilari()));
        return;
    }
    QVERIFY2(SQL_SUCCEEDED(r), qPrintable(odbc.baglantiTanilari()));
    // A real query shows that the login leads to a usable session. M% ignores case and so finds
    // three system databases and Müşteri Kayıt; tempdb and the others do not begin with an M.
    const Yanit y = odbc.calistir(QStringLiteral("SELECT name, filename FROM master.dbo.sysdatabases WHERE name LIKE N'M%'"));
    QVERIFY2(!y.hata, qPrintable(y.mesajlar));
    // System databases come before the configured ones, and their paths look like a Windows
    // installation although nothing has to exist there.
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

    // The statement has a fixed number of question marks, so an empty exclusion list is sent as
    // empty strings, which equal no database name. "%%" matches everything, as a search box left
    // empty would.
    QTest::newRow("boş arama, iş listesi boş") << "%%" << QStringList{"", ""}
                                               << QStringList{"Satis", "Stok_2024", "Müşteri Kayıt", "O'Brien", "Ar]şiv", "Bozuk"};
    // NOT IN ignores case as well: satis takes Satis off the list.
    QTest::newRow("iş listesindekiler hariç") << "%%" << QStringList{"satis", "Müşteri Kayıt"}
                                              << QStringList{"Stok_2024", "O'Brien", "Ar]şiv", "Bozuk"};
    QTest::newRow("tırnaklı arama") << "%'%" << QStringList{"", ""} << QStringList{"O'Brien"};
    // An underscore that the client does not escape is a wildcard for one character; here k_2
    // finds the stretch "k_2" in Stok_2024.
    QTest::newRow("alt çizgi joker kalır") << "%k_2%" << QStringList{"", ""} << QStringList{"Stok_2024"};
    // In brackets the underscore stands for itself, and Stok_2024 is the only name that has one.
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
    // The pattern goes first and the exclusions after it, in the order of the question marks in
    // the statement.
    odbc.metinParametreleri(QStringList{desen} + haric);
    const Yanit y = odbc.calistir(sql);

    QVERIFY2(!y.hata, qPrintable(y.mesajlar));
    QStringList bulunan;
    for (const QStringList &satir : y.satirlar)
        bulunan << satir.value(0);
    QCOMPARE(bulunan, adlar);
    // The request log shows how the driver sent the statement, which the rows alone cannot: as a
    // call of sp_executesql with the values as real parameters.
    const QJsonObject istek = sunucu.istekler().last();
    QCOMPARE(istek.value(QStringLiteral("proc")).toString(), QStringLiteral("sp_executesql"));
    // The statement text and the parameter declaration make two, the pattern one, and the
    // exclusions two more: 5 in all.
    QCOMPARE(istek.value(QStringLiteral("params")).toArray().size(), 2 + 1 + haric.size());
}

void TestTdsStandin::odbcParametreSiniri_data()
{
    QTest::addColumn<int>("adet");
    QTest::addColumn<bool>("kabul");

    // sp_executesql's own statement and declaration count too: 2098 values make 2100 parameters.
    QTest::newRow("2098 değer") << 2098 << true;
    // One value more gives 2099 + 2 = 2101 parameters, the first count over the limit of 2100.
    QTest::newRow("2099 değer") << 2099 << false;
    // Here the values alone are already over the limit, without the two that sp_executesql adds.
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
    // The number of bound values must equal the number of question marks joined into the
    // statement, so both come from adet.
    odbc.sayiParametreleri(adet);
    const Yanit y = odbc.calistir(QStringLiteral("SELECT name FROM master.dbo.sysdatabases WHERE dbid NOT IN (%1)")
                                      .arg(yerler.join(QLatin1Char(','))));

    QCOMPARE(y.hata, !kabul);
    if (kabul) {
        // None of the bound numbers is a database id, so everything is listed: the 4 system
        // databases and the 6 configured ones.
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

    // SQLSTATE 01000 marks an informational message and 42000 an error, so these strings check the
    // severity the driver saw along with the number.
    QTest::newRow("başarılı, yalnız bilgi mesajları") << "Satis" << true << QStringList{"01000 4035", "01000 3014"};
    // The spaces around 911 keep it from matching inside a longer number; its SQLSTATE is left
    // open.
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

    // The main point of the test: 4035 and 3014 alone must leave the statement a success, while an
    // error after 4035 must make it a failure.
    QCOMPARE(y.hata, !basarili);
    for (const QString &n : numaralar)
        QVERIFY2(y.mesajlar.contains(n), qPrintable(QStringLiteral("'%1' missing from:\n%2").arg(n, y.mesajlar)));
    // A missing file has size 0 for QFileInfo, so the failing rows check with the same line that
    // nothing was left behind.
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
    // The backup itself reports no error, and only its size of 49152 bytes and the verification
    // show that it is incomplete. This is why a client should verify after a backup.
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
    // A size of 0 in the table stands for a failed backup, so one column settles both the error
    // expected here and the size below.
    QCOMPARE(yedek.hata, boyut == 0);
    QCOMPARE(QFileInfo(yol).size(), boyut);

    // Parameters must be bound again for this statement, because the BACKUP before it ended by
    // dropping all bindings.
    if (parametreli)
        odbc.metinParametreleri({yol});
    const Yanit y = odbc.calistir(QStringLiteral("RESTORE VERIFYONLY FROM DISK = %1")
                                      .arg(parametreli ? QStringLiteral("?") : literal(yol)));

    QCOMPARE(y.hata, !basarili);
    for (QString &m : mesajlar) {
        m.replace(QStringLiteral("{yol}"), yol);
        QVERIFY2(y.mesajlar.contains(m), qPrintable(QStringLiteral("'%1' missing from:\n%2").arg(m, y.mesajlar)));
    }
    // A check that the question mark was not filled in on the client's side: the last request has
    // to be the procedure call.
    if (parametreli)
        QCOMPARE(sunucu.istekler().last().value(QStringLiteral("proc")).toString(), QStringLiteral("sp_executesql"));
}

void TestTdsStandin::odbcSorguZamanAsimiIptalEder_data()
{
    QTest::addColumn<QString>("kalip");

    QTest::newRow("yedek") << "BACKUP DATABASE [Satis] TO DISK = %1";
    // No file exists in this row, yet a timeout is expected and not error 3201. The delay
    // therefore has to come before the server looks at the file.
    QTest::newRow("doğrulama") << "RESTORE VERIFYONLY FROM DISK = %1";
}

void TestTdsStandin::odbcSorguZamanAsimiIptalEder()
{
    QFETCH(QString, kalip);
    TdsSecenekler s = secenekler();
    // A minute against a one-second limit: the timeout strikes first by a wide margin, and a
    // cancel that did nothing would show as a long wait.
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
    // HYT00 is ODBC's state for an expired timeout, distinct from HY008, which an explicit
    // SQLCancel brings.
    QVERIFY2(y.mesajlar.contains(QStringLiteral("HYT00")), qPrintable(y.mesajlar));
    // A cancelled backup leaves no file, not even a started one.
    QVERIFY(!QFileInfo::exists(yol));
    bool iptalGeldi = false;
    // An attention is the TDS packet with which a client cancels a running request. Finding it in
    // the log proves that the driver told the server, rather than only giving up on its own side.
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
    // Ten minutes, far longer than the test may take, so the backup is certain to be still running
    // while the second connection works.
    s.yedekGecikmesiMs = 600000;
    TdsSunucu sunucu(s);
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(QStringLiteral("Satis.bak"));
    Odbc yedek, katalog;
    QVERIFY2(SQL_SUCCEEDED(yedek.baglan(sunucu.baglantiDizesi())), qPrintable(yedek.baglantiTanilari()));
    const QString komut = QStringLiteral("BACKUP DATABASE [Satis] TO DISK = %1").arg(literal(yol));
    // calistir() blocks, so it runs on a thread of its own. The lambda refers to yedek and komut,
    // both declared before the future and so destroyed after it. While it runs, iptal() is the
    // only method of yedek that may be called from here.
    auto suren = std::async(std::launch::async, [&] { return yedek.calistir(komut); });
    // Whatever happens below, the backup is cancelled before the future waits for it.
    const auto iptalEt = qScopeGuard([&] { yedek.iptal(); });
    // Waits until the server has logged the BACKUP. Without this the catalogue query could finish
    // before the backup had even begun, and the test would prove nothing.
    QVERIFY(QTest::qWaitFor([&] { return sunucu.komutlar().contains(komut); }, 60000));

    QVERIFY2(SQL_SUCCEEDED(katalog.baglan(sunucu.baglantiDizesi())), qPrintable(katalog.baglantiTanilari()));
    const Yanit y = katalog.calistir(QStringLiteral("SELECT name FROM master.dbo.sysdatabases WHERE name = N'Bozuk'"));
    QVERIFY2(!y.hata, qPrintable(y.mesajlar));
    QCOMPARE(y.satirlar, QList<QStringList>{{QStringLiteral("Bozuk")}});

    // The backup is still running after the catalogue has answered, which is the whole claim: the
    // two overlapped. Had it ended early, the query might have been queued behind it unnoticed.
    QVERIFY(suren.wait_for(std::chrono::seconds(0)) == std::future_status::timeout);
    yedek.iptal();
    // The future's destructor waits for its thread, so failing straight away could hang. Stopping
    // the server breaks the connection and lets the blocked call return before QFAIL leaves the
    // function.
    if (suren.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        sunucu.durdur();
        QFAIL("the cancelled backup did not return");
    }
    const Yanit iptalEdilen = suren.get();
    QVERIFY(iptalEdilen.hata);
    // HY008 is the state for an operation cancelled by the client, as opposed to the HYT00 of a
    // timeout.
    QVERIFY2(iptalEdilen.mesajlar.contains(QStringLiteral("HY008")), qPrintable(iptalEdilen.mesajlar));
    QVERIFY(!QFileInfo::exists(yol));
}

void TestTdsStandin::odbcCevapsizSunucudaGirisZamanAsimi()
{
    TdsSecenekler s;
    // The server takes the connection but does not answer the login, so the connect itself works
    // and only the login timeout can end the attempt.
    s.cevapVerme = true;
    TdsSunucu sunucu(s);
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    Odbc odbc;

    // Runs on another thread so that the test can stop waiting if the driver ignores its 2-second
    // limit. The server and odbc are declared earlier and outlive the future.
    auto baglanti = std::async(std::launch::async, [&] { return odbc.baglan(sunucu.baglantiDizesi(), 2); });
    // Only a guard against hanging for ever; stopping the server releases a stuck client.
    if (baglanti.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        sunucu.durdur();
        QFAIL("SQLDriverConnect did not give up on a server that never answers");
    }

    // get() also joins the work done on the other thread, so reading odbc's diagnostics afterwards
    // does not race with it.
    QCOMPARE(baglanti.get(), SQLRETURN(SQL_ERROR));
    QVERIFY2(odbc.baglantiTanilari().contains(QStringLiteral("HYT00")), qPrintable(odbc.baglantiTanilari()));
}

void TestTdsStandin::odbcSunucuOzellikleri_data()
{
    QTest::addColumn<bool>("klasorlerVerilir");  // the test names both folders; else the server's default
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("sutunlar");
    QTest::addColumn<QStringList>("degerler");

    const QString ikisi = QStringLiteral(
        "SELECT SERVERPROPERTY('InstanceDefaultDataPath'), SERVERPROPERTY('InstanceDefaultLogPath')");
    // An expression without an alias has no column name, hence the entry that begins with a space.
    QTest::newRow("ikisi, verilen klasörler")
        << true << ikisi << QStringList{" nvarchar", " nvarchar"} << QStringList{"{klasor}/veri/", "{klasor}/gunluk/"};
    // Without configured folders both properties give the data folder, so the expected log path
    // here is {veri}, not {gunluk}.
    QTest::newRow("ikisi, varsayılan: ikisi de sunucunun veri klasörü")
        << false << ikisi << QStringList{" nvarchar", " nvarchar"} << QStringList{"{veri}", "{veri}"};
    QTest::newRow("yalnız veri, takma adla")
        << true << "SELECT SERVERPROPERTY(N'InstanceDefaultDataPath') AS VeriKlasoru"
        << QStringList{"VeriKlasoru nvarchar"} << QStringList{"{klasor}/veri/"};
    // Function, property and keywords are accepted in lower case, and the alias may stand in
    // brackets, which are not part of the column's name.
    QTest::newRow("yalnız günlük, büyük küçük harf ayırmaz")
        << true << "select serverproperty('instancedefaultlogpath') as [GunlukKlasoru]"
        << QStringList{"GunlukKlasoru nvarchar"} << QStringList{"{klasor}/gunluk/"};
    // An unknown property is not an error: it gives one row with NULL, in a column that is still
    // nvarchar.
    QTest::newRow("bilinmeyen özellik NULL")
        << true << "SELECT SERVERPROPERTY('Yok') AS Yok" << QStringList{"Yok nvarchar"} << QStringList{QString()};
}

void TestTdsStandin::odbcSunucuOzellikleri()
{
    QFETCH(bool, klasorlerVerilir);
    QFETCH(QString, sql);
    QFETCH(QStringList, sutunlar);
    QFETCH(QStringList, degerler);
    QTemporaryDir klasor;
    TdsSecenekler s = secenekler();
    if (klasorlerVerilir) {
        // Not there yet and without the final '/': the server creates them and reports them with it.
        s.veriKlasoru = klasor.filePath(QStringLiteral("veri"));
        s.gunlukKlasoru = klasor.filePath(QStringLiteral("gunluk"));
    }
    TdsSunucu sunucu(s);
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    // The folders are asked from the server instead of assumed, since the defaults are its own
    // choice. The first field stays empty because no backup file is involved.
    const Yerler yer{{}, klasor.path(), sunucu.veriKlasoru(), sunucu.gunlukKlasoru()};
    Odbc odbc;
    QVERIFY2(SQL_SUCCEEDED(odbc.baglan(sunucu.baglantiDizesi())), qPrintable(odbc.baglantiTanilari()));

    const Yanit y = odbc.calistir(sql);

    QVERIFY2(!y.hata, qPrintable(y.mesajlar));
    QCOMPARE(y.sutunlar, sutunlar);
    QCOMPARE(y.satirlar, QList<QStringList>{yer(degerler)});
    // A client will put files into these folders, so they have to exist by the time they are
    // reported. The NULL of the unknown property reads as empty and is passed over.
    for (const QString &d : y.satirlar.value(0))
        QVERIFY2(d.isEmpty() || QFileInfo(d).isDir(), qPrintable(d));
}

void TestTdsStandin::odbcDosyaListesi_data()
{
    QTest::addColumn<QStringList>("yedekler");         // backed up into {yol} first, in this order
    QTest::addColumn<QByteArray>("icerik");            // else {yol} holds these bytes; empty: no file
    QTest::addColumn<qint64>("bozulan");               // the byte the test then changes; -1: none
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("parametreli");             // {yol} goes as a parameter in place of ?
    QTest::addColumn<QList<QStringList>>("satirlar");  // LogicalName, PhysicalName, Type, FileGroupName, Size, FileId
    QTest::addColumn<QStringList>("mesajlar");

    const QString kalip = QStringLiteral("RESTORE FILELISTONLY FROM DISK = {yol}");
    // 13 pages of data; the log as SQL Server makes it by default, 8 MB.
    const QList<QStringList> satis{{"Satis", "/srv/veri/Satis.mdf", "D", "PRIMARY", "106496", "1"},
                                   {"Satis_log", "{gunluk}Satis_log.ldf", "L", "", "8388608", "2"}};
    const QString sonlandi = QStringLiteral(" 3013 [FreeTDS][SQL Server]RESTORE FILELIST is terminating abnormally.");
    QTest::newRow("tek küme") << QStringList{"Satis"} << QByteArray() << -1LL << kalip << false << satis
                              << QStringList{};
    QTest::newRow("yol parametreyle") << QStringList{"Satis"} << QByteArray() << -1LL
                                      << "RESTORE FILELISTONLY FROM DISK = ?" << true << satis << QStringList{};
    // The second set is of another database, so an answer taken from the first set would show at
    // once. Logical names follow the database: its name for the data file, and the name with _log
    // for the log.
    QTest::newRow("FILE = 2 ikinci kümenin veritabanını listeler")
        << QStringList{"Satis", "Müşteri Kayıt"} << QByteArray() << -1LL << kalip + " WITH FILE = 2, NOUNLOAD" << false
        << QList<QStringList>{{"Müşteri Kayıt", "/srv/veri/Musteri Kayit.mdf", "D", "PRIMARY", "106496", "1"},
                              {"Müşteri Kayıt_log", "{gunluk}Müşteri Kayıt_log.ldf", "L", "", "8388608", "2"}}
        << QStringList{};
    // Only the set's header is read, as SQL Server reads it for the list.
    QTest::newRow("verisi bozuk küme de listelenir")
        << QStringList{"Satis"} << QByteArray() << 50000LL << kalip << false << satis << QStringList{};
    // A statement that fails this way returns no rows, which the empty list stands for; the
    // messages decide that an error is expected.
    QTest::newRow("dosya yok")
        << QStringList{} << QByteArray() << -1LL << kalip << false << QList<QStringList>{}
        << QStringList{"42000 3201 [FreeTDS][SQL Server]Cannot open backup device '{yol}'. Operating system error "
                       "2(The system cannot find the file specified.).",
                       sonlandi};
    // 20000 bytes are more than enough for a header, so the refusal is about the contents and not
    // about a file that is too short. Hence 3241 and not the 3203 of a cut file.
    QTest::newRow("yedek olmayan dosya")
        << QStringList{} << QByteArray(20000, 'x') << -1LL << kalip << false << QList<QStringList>{}
        << QStringList{" 3241 [FreeTDS][SQL Server]The media family on device '{yol}' is incorrectly formed. SQL "
                       "Server cannot process this media family.",
                       sonlandi};
    QTest::newRow("olmayan küme") << QStringList{"Satis"} << QByteArray() << -1LL << kalip + " WITH FILE = 2" << false
                                  << QList<QStringList>{}
                                  << QStringList{" 4038 [FreeTDS][SQL Server]Cannot find file ID 2 on device '{yol}'.",
                                                 sonlandi};
}

void TestTdsStandin::odbcDosyaListesi()
{
    QFETCH(QStringList, yedekler);
    QFETCH(QByteArray, icerik);
    QFETCH(qint64, bozulan);
    QFETCH(QString, sql);
    QFETCH(bool, parametreli);
    QFETCH(QList<QStringList>, satirlar);
    QFETCH(QStringList, mesajlar);
    QTemporaryDir klasor;
    TdsSunucu sunucu(secenekler());
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    // The file is called Satis.bak in every row, whatever database is backed up into it; the list
    // must come from the sets, not from the file's name.
    const Yerler yer{klasor.filePath(QStringLiteral("Satis.bak")), klasor.path(), sunucu.veriKlasoru(),
                     sunucu.gunlukKlasoru()};
    Odbc odbc;
    QVERIFY2(SQL_SUCCEEDED(odbc.baglan(sunucu.baglantiDizesi())), qPrintable(odbc.baglantiTanilari()));
    for (const QString &vt : yedekler) {
        const Yanit yedek = odbc.calistir(
            QStringLiteral("BACKUP DATABASE [%1] TO DISK = %2").arg(vt, literal(yer.yol)));
        QVERIFY2(!yedek.hata, qPrintable(yedek.mesajlar));
    }
    // Only the row that has no backups gives contents, so this writes a new file rather than
    // replacing a real backup.
    if (!icerik.isEmpty()) {
        QFile f(yer.yol);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(icerik) == icerik.size());
    }
    QVERIFY(bozulan < 0 || baytBoz(yer.yol, bozulan));

    if (parametreli)
        odbc.metinParametreleri({yer.yol});
    // The statement gets the path as a quoted literal, while the expected messages further down
    // get it bare. In the parameter row the text has no {yol}, so the replacement changes nothing.
    const Yanit y = odbc.calistir(sql.replace(QStringLiteral("{yol}"), literal(yer.yol)));

    QCOMPARE(y.hata, !mesajlar.isEmpty());
    const QString eksik = olmayan(y.mesajlar, yer(mesajlar));
    QVERIFY2(eksik.isEmpty(), qPrintable(QStringLiteral("'%1' missing from:\n%2").arg(eksik, y.mesajlar)));
    if (satirlar.isEmpty()) {
        QVERIFY(y.satirlar.isEmpty());
        return;
    }
    // Clients may read this result by position as well as by name, so the full list with order and
    // types is compared, not just the columns the rows check.
    QCOMPARE(y.sutunlar,
             (QStringList{"LogicalName nvarchar",
                          "PhysicalName nvarchar",
                          "Type nchar",
                          "FileGroupName nvarchar",
                          "Size numeric",
                          "MaxSize numeric",
                          "FileId bigint",
                          "CreateLSN numeric",
                          "DropLSN numeric",
                          "UniqueId uniqueidentifier",
                          "ReadOnlyLSN numeric",
                          "ReadWriteLSN numeric",
                          "BackupSizeInBytes bigint",
                          "SourceBlockSize int",
                          "FileGroupId int",
                          "LogGroupGUID uniqueidentifier",
                          "DifferentialBaseLSN numeric",
                          "DifferentialBaseGUID uniqueidentifier",
                          "IsReadOnly bit",
                          "IsPresent bit",
                          "TDEThumbprint varbinary",
                          "SnapshotUrl nvarchar"}));
    QList<QStringList> bulunan;
    for (const QStringList &satir : y.satirlar) {
        // Picks the columns the table gives expectations for. Index 5 is MaxSize and is skipped,
        // which is why FileId comes from index 6.
        bulunan << QStringList{satir.value(0), satir.value(1), satir.value(2),
                               satir.value(3), satir.value(4), satir.value(6)};
        QCOMPARE(satir.value(19), QStringLiteral("1"));  // IsPresent
        // The UniqueId at index 9 is not predictable, so it is only checked for being a GUID at
        // all.
        QVERIFY2(QUuid::fromString(satir.value(9)).isNull() == false, qPrintable(satir.value(9)));
    }
    for (QStringList &satir : satirlar)
        satir = yer(satir);
    QCOMPARE(bulunan, satirlar);
}

void TestTdsStandin::odbcGeriYukleme_data()
{
    QTest::addColumn<QString>("sql");               // run after BACKUP DATABASE [Satis] TO DISK = {yol}
    QTest::addColumn<QStringList>("parametreler");
    QTest::addColumn<QString>("okunan");            // the file the statement reads, if not {yol}
    QTest::addColumn<qint64>("bozulan");            // the byte of {yol} the test changes first; -1: none
    QTest::addColumn<QString>("artik");             // a file left over where the restore would write; empty: none
    QTest::addColumn<QString>("hedef");             // the database restored into
    QTest::addColumn<QStringList>("mesajlar");
    QTest::addColumn<QStringList>("olmamali");
    QTest::addColumn<QList<QStringList>>("satir");  // its sysdatabases row afterwards, as every connection sees it
    QTest::addColumn<QStringList>("dosyalar");      // the files it then has; none when it failed

    // Begins with a comma so it can follow another option. Where the moves are the first thing
    // after WITH, the rows use tasi.mid(2), which cuts off the comma and the space.
    const QString tasi = QStringLiteral(
        ", MOVE N'Satis' TO N'{klasor}/Kopya.mdf', MOVE N'Satis_log' TO N'{klasor}/Kopya_log.ldf'");
    const QStringList kopyaDosyalari{"{klasor}/Kopya.mdf", "{klasor}/Kopya_log.ldf"};
    const QList<QStringList> kopyaSatiri{{"Satis_Kopya", "{klasor}/Kopya.mdf"}};
    const QList<QStringList> stokSatiri{{"Stok_2024", "/srv/veri/Stok_2024.mdf"}};
    const QString sonlandi = QStringLiteral(" 3013 [FreeTDS][SQL Server]RESTORE DATABASE is terminating abnormally.");
    const QString planlama = QStringLiteral(" 3119 [FreeTDS][SQL Server]Problems were identified while planning for "
                                            "the RESTORE statement. Previous messages provide details.");
    // The message that follows each file-specific cause. It names the logical file and the place
    // it was meant for, so a failure over two files brings it twice.
    const auto yerlesemez = [](const QString &mantiksal, const QString &yol) {
        return QStringLiteral(" 3156 [FreeTDS][SQL Server]File '%1' cannot be restored to '%2'. Use WITH MOVE to "
                              "identify a valid location for the file.")
            .arg(mantiksal, yol);
    };
    // The messages name the database restored into but the logical files of the one backed up,
    // because a restore under a new name does not rename the files inside.
    const QStringList tamamlandi{
        "01000 4035 [FreeTDS][SQL Server]Processed 13 pages for database 'Satis_Kopya', file 'Satis' on file 1.",
        "01000 4035 [FreeTDS][SQL Server]Processed 2 pages for database 'Satis_Kopya', file 'Satis_log' on file 1.",
        "01000 3014 [FreeTDS][SQL Server]RESTORE DATABASE successfully processed 15 pages in "};
    // What a failed restore must not say: the success message, any percentage, any processed
    // pages. Problems found while planning have to be reported before the copying starts.
    const QStringList basarisiz{"01000 3014", "3211", "4035"};
    const QString kopyaya = QStringLiteral("RESTORE DATABASE [Satis_Kopya] FROM DISK = {yol} WITH ");

    // STATS = 25 gives steps at 25, 50, 75 and 100; a "10 percent" would mean that the value had
    // been ignored and the default used.
    QTest::newRow("yeni ada, MOVE ile, yüzde mesajları")
        << kopyaya + "FILE = 1" + tasi + ", STATS = 25, NOUNLOAD, RECOVERY" << QStringList{} << QString() << -1LL
        << QString() << "Satis_Kopya"
        << QStringList{"01000 3211 [FreeTDS][SQL Server]25 percent processed.",
                       "01000 3211 [FreeTDS][SQL Server]50 percent processed.",
                       "01000 3211 [FreeTDS][SQL Server]75 percent processed.",
                       "01000 3211 [FreeTDS][SQL Server]100 percent processed."}
            + tamamlandi
        << QStringList{"10 percent"} << kopyaSatiri << kopyaDosyalari;
    // STATS without a number means steps of ten. The row also mixes the options and writes the
    // logical name as satis, so it shows that their order does not matter and that MOVE finds the
    // file without regard to case.
    QTest::newRow("seçenekler başka sırada, STATS değersiz: onar onar")
        << "RESTORE DATABASE [Satis_Kopya] FROM DISK = {yol} WITH RECOVERY, STATS, MOVE N'Satis_log' TO "
           "N'{klasor}/Kopya_log.ldf', REPLACE, MOVE N'satis' TO N'{klasor}/Kopya.mdf'"
        << QStringList{} << QString() << -1LL << QString() << "Satis_Kopya"
        << QStringList{"10 percent processed.", "20 percent processed.", "90 percent processed.",
                       "100 percent processed."}
            + tamamlandi
        << QStringList{"25 percent"} << kopyaSatiri << kopyaDosyalari;
    QTest::newRow("STATS olmadan yüzde yok")
        << kopyaya + tasi.mid(2) << QStringList{} << QString() << -1LL << QString() << "Satis_Kopya" << tamamlandi
        << QStringList{"3211"} << kopyaSatiri << kopyaDosyalari;
    // Six question marks take the six values from left to right: the target, the path, then a
    // logical name and a destination for each file.
    QTest::newRow("ad, yol ve taşımalar parametreyle")
        << "RESTORE DATABASE ? FROM DISK = ? WITH MOVE ? TO ?, MOVE ? TO ?"
        << QStringList{"Satis_Kopya", "{yol}", "Satis", "{klasor}/Kopya.mdf", "Satis_log", "{klasor}/Kopya_log.ldf"}
        << QString() << -1LL << QString() << "Satis_Kopya" << tamamlandi << QStringList{} << kopyaSatiri
        << kopyaDosyalari;
    // The existing database must survive untouched: its row still shows the old path, and no files
    // are expected at the new places.
    QTest::newRow("başka veritabanının üstüne, REPLACE olmadan")
        << "RESTORE DATABASE [Stok_2024] FROM DISK = {yol} WITH " + tasi.mid(2) << QStringList{} << QString() << -1LL
        << QString() << "Stok_2024"
        << QStringList{"42000 3154 [FreeTDS][SQL Server]The backup set holds a backup of a database other than the "
                       "existing 'Stok_2024' database.",
                       sonlandi}
        << basarisiz << stokSatiri << QStringList{};
    // With REPLACE the database of another name is overwritten, and its catalogue row now points
    // to the moved data file.
    QTest::newRow("başka veritabanının üstüne, REPLACE ile")
        << "RESTORE DATABASE [Stok_2024] FROM DISK = {yol} WITH REPLACE" + tasi << QStringList{} << QString() << -1LL
        << QString() << "Stok_2024"
        << QStringList{"Processed 13 pages for database 'Stok_2024', file 'Satis' on file 1.", "01000 3014"}
        << QStringList{"3154"} << QList<QStringList>{{"Stok_2024", "{klasor}/Kopya.mdf"}} << kopyaDosyalari;
    // Over itself the message is a different one, 3159: the set does belong to this database, but
    // its log since the backup would be lost.
    QTest::newRow("kendi üstüne, REPLACE olmadan: günlüğün kuyruğu")
        << "RESTORE DATABASE [Satis] FROM DISK = {yol} WITH " + tasi.mid(2) << QStringList{} << QString() << -1LL
        << QString() << "Satis"
        << QStringList{"42000 3159 [FreeTDS][SQL Server]The tail of the log for the database \"Satis\" has not been "
                       "backed up.",
                       sonlandi}
        << basarisiz << QList<QStringList>{{"Satis", "/srv/veri/Satis.mdf"}} << QStringList{};
    // Without MOVE the data file goes back to /srv/veri, a folder the test expects not to exist.
    // The log's default folder is the server's own and does exist, so nothing may be said about
    // Satis_log.
    QTest::newRow("kendi üstüne REPLACE ile, MOVE olmadan: klasörü yok")
        << "RESTORE DATABASE [Satis] FROM DISK = {yol} WITH REPLACE" << QStringList{} << QString() << -1LL << QString()
        << "Satis"
        << QStringList{"42000 5133 [FreeTDS][SQL Server]Directory lookup for the file \"/srv/veri/Satis.mdf\" failed "
                       "with the operating system error 2(The system cannot find the file specified.).",
                       yerlesemez("Satis", "/srv/veri/Satis.mdf"), planlama, sonlandi}
        << QStringList{"Satis_log"} + basarisiz << QList<QStringList>{{"Satis", "/srv/veri/Satis.mdf"}}
        << QStringList{};
    // Both files would land on those of Satis, which is in use. Each file brings its own 1834 and
    // 3156, and only then come 3119 for the plan and 3013 for the statement.
    QTest::newRow("MOVE olmadan yeni ada: dosyalar Satis'in")
        << "RESTORE DATABASE [Satis_Kopya] FROM DISK = {yol}" << QStringList{} << QString() << -1LL << QString()
        << "Satis_Kopya"
        << QStringList{"42000 1834 [FreeTDS][SQL Server]The file '/srv/veri/Satis.mdf' cannot be overwritten.  It is "
                       "being used by database 'Satis'.",
                       yerlesemez("Satis", "/srv/veri/Satis.mdf"),
                       "42000 1834 [FreeTDS][SQL Server]The file '{gunluk}Satis_log.ldf' cannot be overwritten.  It "
                       "is being used by database 'Satis'.",
                       yerlesemez("Satis_log", "{gunluk}Satis_log.ldf"),
                       planlama,
                       sonlandi}
        << basarisiz << QList<QStringList>{} << QStringList{};
    // Only the data file's folder is missing. The log could be placed, so its name with the
    // closing quote of the 3156 message must not turn up.
    QTest::newRow("MOVE hedefinin klasörü yok")
        << kopyaya + "MOVE N'Satis' TO N'{klasor}/yok/Kopya.mdf', MOVE N'Satis_log' TO N'{klasor}/Kopya_log.ldf'"
        << QStringList{} << QString() << -1LL << QString() << "Satis_Kopya"
        << QStringList{"42000 5133 [FreeTDS][SQL Server]Directory lookup for the file \"{klasor}/yok/Kopya.mdf\" "
                       "failed with the operating system error 2(The system cannot find the file specified.).",
                       yerlesemez("Satis", "{klasor}/yok/Kopya.mdf"), planlama, sonlandi}
        << QStringList{"Satis_log'"} + basarisiz << QList<QStringList>{} << QStringList{};
    // Names in MOVE must be among the logical files of the set. This is found before any file is
    // planned, so 3119 does not appear in the list.
    QTest::newRow("bilinmeyen mantıksal ad")
        << kopyaya + "MOVE N'Satis_Data' TO N'{klasor}/Kopya.mdf'" << QStringList{} << QString() << -1LL << QString()
        << "Satis_Kopya"
        << QStringList{"42000 3234 [FreeTDS][SQL Server]Logical file 'Satis_Data' is not part of database "
                       "'Satis_Kopya'. Use RESTORE FILELISTONLY to list the logical file names.",
                       sonlandi}
        << basarisiz << QList<QStringList>{} << QStringList{};
    // A file that belongs to no database but lies where the log should go. The data file's place
    // is free, so no complaint may name Kopya.mdf.
    QTest::newRow("yerinde kalmış dosya, REPLACE olmadan")
        << kopyaya + tasi.mid(2) << QStringList{} << QString() << -1LL << "{klasor}/Kopya_log.ldf" << "Satis_Kopya"
        << QStringList{"42000 3142 [FreeTDS][SQL Server]File \"Satis_log\" cannot be restored over the existing "
                       "\"{klasor}/Kopya_log.ldf\". Reissue the RESTORE statement using WITH REPLACE to overwrite "
                       "pre-existing files, or WITH MOVE to identify an alternate location.",
                       planlama, sonlandi}
        << QStringList{"Kopya.mdf\""} + basarisiz << QList<QStringList>{} << QStringList{};
    QTest::newRow("yerinde kalmış dosya, REPLACE ile üstüne yazılır")
        << kopyaya + "REPLACE" + tasi << QStringList{} << QString() << -1LL << "{klasor}/Kopya_log.ldf"
        << "Satis_Kopya" << tamamlandi << QStringList{"3142"} << kopyaSatiri << kopyaDosyalari;
    // USE comes in the same batch, so the session is inside the database by the time the RESTORE
    // runs. Even REPLACE does not help then.
    QTest::newRow("oturumun kendi veritabanı")
        << "USE [Stok_2024]; RESTORE DATABASE [Stok_2024] FROM DISK = {yol} WITH REPLACE" + tasi << QStringList{}
        << QString() << -1LL << QString() << "Stok_2024"
        << QStringList{"42000 3102 [FreeTDS][SQL Server]RESTORE cannot process database 'Stok_2024' because it is in "
                       "use by this session. It is recommended that the master database be used when performing "
                       "this operation.",
                       sonlandi}
        << basarisiz << stokSatiri << QStringList{};
    // The backup is taken as usual, but the statement reads another file: okunan takes the place
    // of {yol} both in the SQL and in the messages.
    QTest::newRow("dosya yok")
        << kopyaya + tasi.mid(2) << QStringList{} << "{klasor}/Yok.bak" << -1LL << QString() << "Satis_Kopya"
        << QStringList{"42000 3201 [FreeTDS][SQL Server]Cannot open backup device '{klasor}/Yok.bak'. Operating "
                       "system error 2(The system cannot find the file specified.).",
                       sonlandi}
        << basarisiz << QList<QStringList>{} << QStringList{};
    // Byte 50000 is on page 6 of 13: the copy gets as far as 46 percent.
    QTest::newRow("bir baytı bozuk küme, bozukluğa kadar ilerler")
        << kopyaya + "STATS = 10" + tasi << QStringList{} << QString() << 50000LL << QString() << "Satis_Kopya"
        << QStringList{"01000 3211 [FreeTDS][SQL Server]10 percent processed.",
                       "01000 3211 [FreeTDS][SQL Server]40 percent processed.",
                       "42000 3183 [FreeTDS][SQL Server]RESTORE detected an error on page (1:6) in database "
                       "\"Satis_Kopya\" as read from the backup set.",
                       sonlandi}
        << QStringList{"50 percent", "01000 3014", "4035"} << QList<QStringList>{} << QStringList{};
    // 99999 / 8192 is 12.2, which is the last page, 12. Without STATS no percentage is due even
    // though almost everything was read.
    QTest::newRow("son baytı bozuk küme")
        << kopyaya + tasi.mid(2) << QStringList{} << QString() << 99999LL << QString() << "Satis_Kopya"
        << QStringList{"42000 3183 [FreeTDS][SQL Server]RESTORE detected an error on page (1:12) in database "
                       "\"Satis_Kopya\" as read from the backup set.",
                       sonlandi}
        << basarisiz << QList<QStringList>{} << QStringList{};
}

void TestTdsStandin::odbcGeriYukleme()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, parametreler);
    QFETCH(QString, okunan);
    QFETCH(qint64, bozulan);
    QFETCH(QString, artik);
    QFETCH(QString, hedef);
    QFETCH(QStringList, mesajlar);
    QFETCH(QStringList, olmamali);
    QFETCH(QList<QStringList>, satir);
    QFETCH(QStringList, dosyalar);
    QTemporaryDir klasor;
    TdsSunucu sunucu(secenekler());
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    const Yerler yer{klasor.filePath(QStringLiteral("Satis.bak")), klasor.path(), sunucu.veriKlasoru(),
                     sunucu.gunlukKlasoru()};
    Odbc odbc, izleyen;
    QVERIFY2(SQL_SUCCEEDED(odbc.baglan(sunucu.baglantiDizesi())), qPrintable(odbc.baglantiTanilari()));
    // Another connection that has read the catalogue before: it must see the change too.
    QVERIFY2(SQL_SUCCEEDED(izleyen.baglan(sunucu.baglantiDizesi())), qPrintable(izleyen.baglantiTanilari()));
    // Makes sure this connection has already seen the catalogue, so a server that kept a snapshot
    // for each connection would be caught when the same one asks again at the end.
    QCOMPARE(katalogSatiri(izleyen, QStringLiteral("Satis")).size(), 1);
    const Yanit yedek = odbc.calistir(QStringLiteral("BACKUP DATABASE [Satis] TO DISK = %1").arg(literal(yer.yol)));
    QVERIFY2(!yedek.hata, qPrintable(yedek.mesajlar));
    QVERIFY(bozulan < 0 || baytBoz(yer.yol, bozulan));
    // Puts the leftover file in place before the restore. Its short contents cannot be mistaken
    // for a restored file, which the check at the end recognises by its text.
    if (!artik.isEmpty()) {
        QFile f(yer(artik));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("artik") == 5);
    }

    if (!parametreler.isEmpty())
        odbc.metinParametreleri(yer(parametreler));
    // The same places, except that {yol} becomes the file the statement reads. The backup and the
    // damage above used yer.yol itself, so the two differ only in the row for a missing file.
    const Yerler okunanYer{okunan.isEmpty() ? yer.yol : yer(okunan), yer.klasor, yer.veri, yer.gunluk};
    // {yol} is replaced by a quoted literal first; the remaining placeholders stand inside quotes
    // in the table's SQL already and get the bare paths.
    const Yanit y = odbc.calistir(yer(sql.replace(QStringLiteral("{yol}"), literal(okunanYer.yol))));

    // An empty file list is the table's sign for a failed restore, so error and files cannot
    // contradict each other in a row.
    QCOMPARE(y.hata, dosyalar.isEmpty());
    const QString eksik = olmayan(y.mesajlar, okunanYer(mesajlar));
    QVERIFY2(eksik.isEmpty(), qPrintable(QStringLiteral("'%1' missing from:\n%2").arg(eksik, y.mesajlar)));
    for (const QString &m : okunanYer(olmamali))
        QVERIFY2(!y.mesajlar.contains(m), qPrintable(QStringLiteral("'%1' unexpected in:\n%2").arg(m, y.mesajlar)));
    for (QStringList &s : satir)
        s = yer(s);
    // Asked over the connection that was open all along and then over a new one: the change, or
    // its absence, must be the same for both.
    QCOMPARE(katalogSatiri(izleyen, hedef), satir);
    QCOMPARE(katalogSatiri(sunucu, hedef), satir);
    for (const QString &d : yer(dosyalar)) {
        QFile f(d);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(d));
        // A restored file names its database, so this also shows that a leftover or an older file
        // was really overwritten for the right target.
        QVERIFY2(QString::fromUtf8(f.readAll()).contains(QStringLiteral("database '%1'").arg(hedef)), qPrintable(d));
    }
    // A failed restore leaves nothing of its own: no data file, and a log file only if the test
    // itself had put one there, which then has to survive.
    if (dosyalar.isEmpty()) {
        QVERIFY(!QFileInfo::exists(klasor.filePath(QStringLiteral("Kopya.mdf"))));
        QCOMPARE(QFileInfo::exists(klasor.filePath(QStringLiteral("Kopya_log.ldf"))), !artik.isEmpty());
    }
}

// What a RESTORE DATABASE into a new name leaves in sys.databases: the state a restore stopped
// halfway or in its recovery leaves, and a database another connection made meanwhile, which the
// restore finds taken (3154 before its plan, 1801 after it) and leaves as it is. create_date is the
// server's clock, which GETDATE() reads.
void TestTdsStandin::odbcGeriYuklemeninBiraktigi_data()
{
    QTest::addColumn<QString>("ariza");
    QTest::addColumn<QStringList>("mesajlar");
    QTest::addColumn<QString>("durum");
    QTest::addColumn<bool>("dosyalar"); // whether the restore wrote its files
    const QString sonlandi = QStringLiteral(" 3013 [FreeTDS][SQL Server]RESTORE DATABASE is terminating abnormally.");
    // The case without a fault gives the baseline. Each row further down names one fault, and the
    // test turns it into the matching server option.
    QTest::newRow("olağan") << QString() << QStringList{" 3014 [FreeTDS][SQL Server]RESTORE DATABASE successfully"}
                            << "ONLINE" << true;
    // The copy stops midway: the files are there, the statement failed, and the database stays in
    // RESTORING instead of vanishing.
    QTest::newRow("yarıda kalır") << "yarim" << QStringList{" 3203 [FreeTDS][SQL Server]Read on ", sonlandi} << "RESTORING"
                                  << true;
    // All data was copied, and only the recovery after it fails. The state differs from a stopped
    // copy, so a client can tell the two apart by state_desc.
    QTest::newRow("kurtarmada kalır")
        << "kurtarma"
        << QStringList{" 3313 [FreeTDS][SQL Server]During redoing of a logged operation in database 'Satis_Kopya'",
                       sonlandi}
        << "RECOVERY_PENDING" << true;
    // The name was taken before the restore planned anything. The database that is found belongs
    // to someone else, so it is ONLINE and none of the restore's files are written.
    QTest::newRow("başkası önce açar")
        << "once"
        << QStringList{" 3154 [FreeTDS][SQL Server]The backup set holds a backup of a database other than the existing "
                       "'Satis_Kopya' database.",
                       sonlandi}
        << "ONLINE" << false;
    // Here the name was free during planning and taken just after, which changes the error to
    // 1801. A client that checked the name beforehand can still meet this.
    QTest::newRow("başkası planla yazma arasında açar")
        << "sirasinda"
        << QStringList{" 1801 [FreeTDS][SQL Server]Database 'Satis_Kopya' already exists. Choose a different database "
                       "name.",
                       sonlandi}
        << "ONLINE" << false;
}

void TestTdsStandin::odbcGeriYuklemeninBiraktigi()
{
    QFETCH(QString, ariza);
    QFETCH(QStringList, mesajlar);
    QFETCH(QString, durum);
    QFETCH(bool, dosyalar);
    const QString kopya = QStringLiteral("Satis_Kopya");
    TdsSecenekler s = secenekler();
    // Only one of the four applies in a row; an empty fault matches none of them and leaves the
    // server as usual.
    if (ariza == u"yarim")
        s.yarimGeriYuklemeler = {kopya};
    if (ariza == u"kurtarma")
        s.kurtarilamayanlar = {kopya};
    if (ariza == u"once")
        s.oncedenOlusanlar = {kopya};
    if (ariza == u"sirasinda")
        s.sirasindaOlusanlar = {kopya};
    QTemporaryDir klasor;
    TdsSunucu sunucu(s);
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    Odbc odbc;
    QVERIFY2(SQL_SUCCEEDED(odbc.baglan(sunucu.baglantiDizesi())), qPrintable(odbc.baglantiTanilari()));
    const QString yol = klasor.filePath(QStringLiteral("Satis.bak"));
    const Yanit yedek = odbc.calistir(QStringLiteral("BACKUP DATABASE [Satis] TO DISK = %1").arg(literal(yol)));
    QVERIFY2(!yedek.hata, qPrintable(yedek.mesajlar));
    const Yanit saat = odbc.calistir(QStringLiteral("SELECT GETDATE(), SYSDATETIME()"));
    QVERIFY2(!saat.hata && saat.satirlar.size() == 1, qPrintable(saat.mesajlar));
    // The server's time before the restore. Comparing create_date with this value, and not with
    // the test machine's clock, keeps both sides on one clock.
    const QString baslangic = saat.satirlar[0].value(0);
    // The text form of a datetime, with three digits of fraction. All parts have a fixed width
    // from year to millisecond, so comparing two such texts compares the times.
    static const QRegularExpression tarih(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"));
    QVERIFY2(tarih.match(baslangic).hasMatch(), qPrintable(baslangic));
    // SYSDATETIME() has seven digits of fraction: 19 characters up to the second, a point and 7
    // more make 27. Both functions stand in one statement and have to agree to the second.
    QVERIFY2(saat.satirlar[0].value(1).startsWith(baslangic.left(19)) && saat.satirlar[0].value(1).size() == 27,
             qPrintable(saat.satirlar[0].value(1)));

    // The same statement for all faults, with both files moved into the test's folder, so whatever
    // differs comes from the server's options alone.
    const Yanit y = odbc.calistir(
        QStringLiteral("RESTORE DATABASE [Satis_Kopya] FROM DISK = %1 WITH MOVE N'Satis' TO %2, MOVE N'Satis_log' TO %3")
            .arg(literal(yol), literal(klasor.filePath(QStringLiteral("Kopya.mdf"))),
                 literal(klasor.filePath(QStringLiteral("Kopya_log.ldf")))));

    QCOMPARE(y.hata, !ariza.isEmpty());
    const QString eksik = olmayan(y.mesajlar, mesajlar);
    QVERIFY2(eksik.isEmpty(), qPrintable(QStringLiteral("'%1' missing from:\n%2").arg(eksik, y.mesajlar)));
    // Sorted by name so that master is always the first row and the copy the second; the checks
    // below go by position.
    const Yanit kayit = odbc.calistir(QStringLiteral(
        "SELECT name, state_desc, create_date FROM sys.databases WHERE name IN (N'master', N'Satis_Kopya') ORDER BY name"));
    QVERIFY2(!kayit.hata && kayit.satirlar.size() == 2, qPrintable(kayit.mesajlar));
    QCOMPARE(kayit.satirlar[0].mid(0, 2), (QStringList{QStringLiteral("master"), QStringLiteral("ONLINE")}));
    // master was there before the test began, so its date must lie before the moment read above. A
    // server that gave every database the current time would fail here.
    QVERIFY2(kayit.satirlar[0].value(2) < baslangic, qPrintable(kayit.satirlar[0].value(2)));
    QCOMPARE(kayit.satirlar[1].mid(0, 2), (QStringList{kopya, durum}));
    // Made or restored after the moment the client read, on the same clock.
    QVERIFY2(tarih.match(kayit.satirlar[1].value(2)).hasMatch() && kayit.satirlar[1].value(2) >= baslangic,
             qPrintable(kayit.satirlar[1].value(2) + QStringLiteral(" < ") + baslangic));
    // In the two rows where another connection took the name, the restore must not have put its
    // data file down.
    QCOMPARE(QFileInfo::exists(klasor.filePath(QStringLiteral("Kopya.mdf"))), dosyalar);
    // The old catalogue shows no state.
    QCOMPARE(odbc.calistir(QStringLiteral("SELECT state_desc FROM master.dbo.sysdatabases")).hata, true);
}

void TestTdsStandin::odbcGeriYuklemeIptalEdilir()
{
    // The progress messages already went out when the cancel comes; the answer must still end in
    // step with the client, and nothing is restored.
    TdsSecenekler s = secenekler();
    s.geriYuklemeGecikmesiMs = 3000;  // FreeTDS's query timeout counts from the last packet it received
    TdsSunucu sunucu(s);
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(QStringLiteral("Satis.bak"));
    Odbc odbc;
    QVERIFY2(SQL_SUCCEEDED(odbc.baglan(sunucu.baglantiDizesi())), qPrintable(odbc.baglantiTanilari()));
    const Yanit yedek = odbc.calistir(QStringLiteral("BACKUP DATABASE [Satis] TO DISK = %1").arg(literal(yol)));
    QVERIFY2(!yedek.hata, qPrintable(yedek.mesajlar));

    // One second is shorter than the wait between progress steps, so the timeout strikes during a
    // step even though messages have been arriving.
    odbc.sorguZamanAsimi(1);
    const Yanit y = odbc.calistir(QStringLiteral("RESTORE DATABASE [Satis_Kopya] FROM DISK = %1 WITH STATS = 50, "
                                                 "MOVE N'Satis' TO %2, MOVE N'Satis_log' TO %3")
                                      .arg(literal(yol), literal(klasor.filePath(QStringLiteral("Kopya.mdf"))),
                                           literal(klasor.filePath(QStringLiteral("Kopya_log.ldf")))));

    QVERIFY(y.hata);
    QVERIFY2(y.mesajlar.contains(QStringLiteral("HYT00")), qPrintable(y.mesajlar));
    // No success message may slip out after the cancel, or a client reading the messages would
    // believe the database was restored.
    QVERIFY2(!y.mesajlar.contains(QStringLiteral("3014")), qPrintable(y.mesajlar));
    odbc.sorguZamanAsimi(0);
    // If the server had ended the cancelled answer wrongly, the driver would read leftovers of it
    // here, and this plain query would fail or show strange rows.
    const Yanit sonraki = odbc.calistir(
        QStringLiteral("SELECT name FROM master.dbo.sysdatabases WHERE name = N'Satis'"));
    QVERIFY2(!sonraki.hata, qPrintable(sonraki.mesajlar));
    QCOMPARE(sonraki.satirlar, QList<QStringList>{{QStringLiteral("Satis")}});
    // Neither the catalogue nor the disk may show the copy, as with a restore that was never asked
    // for.
    QCOMPARE(katalogSatiri(sunucu, QStringLiteral("Satis_Kopya")), QList<QStringList>{});
    QVERIFY(!QFileInfo::exists(klasor.filePath(QStringLiteral("Kopya.mdf"))));
}

void TestTdsStandin::tsqlGeriYuklemeYuzdeleriSurerkenGelir()
{
    // A client that prints messages as they come (tsql, SSMS) sees each step while the restore runs.
    TdsSecenekler s = secenekler();
    // Long enough to see the 50 percent message while the statement is still running, and short
    // enough for the restore to finish soon after.
    s.geriYuklemeGecikmesiMs = 1500;
    TdsSunucu sunucu(s);
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(QStringLiteral("Satis.bak"));
    // The backup can use the blocking helper, since nothing has to be observed while it runs.
    const TsqlCiktisi yedek = tsql(sunucu, QStringLiteral("sa"), QStringLiteral("Parola.1"),
                                   QStringLiteral("BACKUP DATABASE [Satis] TO DISK = %1\ngo\nexit\n")
                                       .arg(literal(yol)));
    QVERIFY2(!yedek.hatalar.contains(QStringLiteral("(severity 16")), qPrintable(yedek.hatalar));

    // Started by hand because tsql() returns its output only after the process has ended, and this
    // test is about when the messages come.
    QProcess p;
    QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
    ortam.insert(QStringLiteral("TDSVER"), QStringLiteral("7.4"));
    p.setProcessEnvironment(ortam);
    p.start(QStringLiteral("tsql"),
            {QStringLiteral("-o"), QStringLiteral("q"), QStringLiteral("-H"), QStringLiteral("127.0.0.1"),
             QStringLiteral("-p"), QString::number(sunucu.port()), QStringLiteral("-U"), QStringLiteral("sa"),
             QStringLiteral("-P"), QStringLiteral("Parola.1")});
    QVERIFY(p.waitForStarted());
    // A failed check leaves the function early, and the guard then ends the process and waits for
    // it. After a normal run it finds a process that has already finished.
    const auto bitir = qScopeGuard([&] {
        p.kill();
        p.waitForFinished();
    });
    p.write(QStringLiteral("RESTORE DATABASE [Satis_Kopya] FROM DISK = %1 WITH STATS = 50, MOVE N'Satis' TO %2, "
                           "MOVE N'Satis_log' TO %3\ngo\nexit\n")
                .arg(literal(yol), literal(klasor.filePath(QStringLiteral("Kopya.mdf"))),
                     literal(klasor.filePath(QStringLiteral("Kopya_log.ldf"))))
                .toUtf8());
    p.closeWriteChannel();
    // Collects standard error over many reads. A message may arrive in pieces, so the search
    // always runs over everything received so far.
    QString cikti;
    QVERIFY(QTest::qWaitFor(
        [&] {
            // Gives the process up to 50 ms to deliver something before looking, so the loop
            // neither spins nor lags far behind the messages.
            p.waitForReadyRead(50);
            cikti += QString::fromUtf8(p.readAllStandardError());
            return cikti.contains(QStringLiteral("50 percent processed."));
        },
        60000));

    // The next step is a whole wait away, so the statement cannot have ended yet.
    QVERIFY2(!cikti.contains(QStringLiteral("100 percent")), qPrintable(cikti));
    // Together with the missing 100 percent this proves that the first step was delivered during
    // the restore and not with the final answer.
    QCOMPARE(p.state(), QProcess::Running);
    QVERIFY(p.waitForFinished(60000));
    cikti += QString::fromUtf8(p.readAllStandardError());
    // Over the whole session the steps still have to come in order, with the success message after
    // both.
    const QString eksik = siradaOlmayan(cikti,
                                        {"50 percent processed.", "100 percent processed.",
                                         "RESTORE DATABASE successfully processed"});
    QVERIFY2(eksik.isEmpty(), qPrintable(QStringLiteral("'%1' missing or out of order in:\n%2").arg(eksik, cikti)));
}

void TestTdsStandin::odbcDenetim_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("hata");
    QTest::addColumn<QStringList>("mesajlar");  // none at all when empty

    // The three errors of a corrupt database. The object and page numbers are the same for every
    // database; only the last message, with the count of errors, carries the name.
    const auto bozuk = [](const QString &ad) {
        return QStringList{
            "42000 8939 [FreeTDS][SQL Server]Table error: Object ID 2073058421, index ID 1, partition ID "
            "72057594038321152, alloc unit ID 72057594043236352 (type In-row data), page (1:296). Test (IS_OFF "
            "(BUF_IOERR, pBUF->bstat)) failed. Values are 2057 and -4.",
            "42000 8928 [FreeTDS][SQL Server]Object ID 2073058421, index ID 1, partition ID 72057594038321152, alloc "
            "unit ID 72057594043236352 (type In-row data): Page (1:296) could not be processed.  See other errors "
            "for details.",
            QStringLiteral("42000 8989 [FreeTDS][SQL Server]CHECKDB found 0 allocation errors and 2 consistency "
                           "errors in database '%1'.")
                .arg(ad)};
    };
    const QString tamamlandi = QStringLiteral("01000 2528 [FreeTDS][SQL Server]DBCC execution completed. If DBCC "
                                              "printed error messages, contact your system administrator.");
    // With NO_INFOMSGS a sound database gives no message at all, so silence is the sign of
    // success. The name only begins like the corrupt one, with no underscore after it.
    QTest::newRow("temiz, NO_INFOMSGS: hiç mesaj yok")
        << "DBCC CHECKDB (N'SatisArsiv') WITH NO_INFOMSGS" << false << QStringList{};
    // Without that option a sound check also uses number 8989, but as an informational message
    // with zero errors. A client must therefore go by severity and not by the number.
    QTest::newRow("temiz, bilgi mesajlarıyla")
        << "DBCC CHECKDB ([Stok_2024])" << false
        << QStringList{"01000 8989 [FreeTDS][SQL Server]CHECKDB found 0 allocation errors and 0 consistency errors "
                       "in database 'Stok_2024'.",
                       tamamlandi};
    // A name without brackets or quotes is accepted too, in any case; the report gives it as
    // configured.
    QTest::newRow("bozuk, tırnaksız adla")
        << "DBCC CHECKDB (satis) WITH NO_INFOMSGS, ALL_ERRORMSGS" << true << bozuk("Satis");
    // A database named like a corrupt one plus an underscore and more counts as a copy of it and
    // is corrupt as well. That lets a test restore under a trial name and find the damage there.
    QTest::newRow("bozuk olanın '_' ile adlanmış kopyası da bozuk")
        << "DBCC CHECKDB ([Satis_ZuzorDeneme]) WITH NO_INFOMSGS" << true << bozuk("Satis_ZuzorDeneme");
    // System databases have the numbers 1 to 4, so 5 is the first configured database, Satis.
    // Changing the order of the list at the top would break this row.
    QTest::newRow("numarasıyla") << "DBCC CHECKDB (5) WITH NO_INFOMSGS" << true << bozuk("Satis");
    // The session is in master, which is sound, so leaving out the name gives silence.
    QTest::newRow("adsız: oturumun veritabanı") << "DBCC CHECKDB WITH NO_INFOMSGS" << false << QStringList{};
    QTest::newRow("bilinmeyen veritabanı")
        << "DBCC CHECKDB (N'Yok') WITH NO_INFOMSGS" << true
        << QStringList{"42000 2520 [FreeTDS][SQL Server]Could not find database 'Yok'. The database either does not "
                       "exist, or was dropped before a statement tried to use it. Verify if the database name has "
                       "been entered correctly."};
}

void TestTdsStandin::odbcDenetim()
{
    QFETCH(QString, sql);
    QFETCH(bool, hata);
    QFETCH(QStringList, mesajlar);
    TdsSecenekler s = secenekler();
    // "SatisArsiv" shares the corrupt one's name but not as "Satis_...", so it stays clean.
    s.veritabanlari += {{QStringLiteral("Satis_ZuzorDeneme"), QStringLiteral("/srv/veri/Satis_ZuzorDeneme.mdf")},
                        {QStringLiteral("SatisArsiv"), QStringLiteral("/srv/veri/SatisArsiv.mdf")}};
    // Only the original is listed as corrupt; the copy in the rows above is recognised by the
    // server through its name.
    s.bozukVeritabanlari = {QStringLiteral("Satis")};
    TdsSunucu sunucu(s);
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    Odbc odbc;
    QVERIFY2(SQL_SUCCEEDED(odbc.baglan(sunucu.baglantiDizesi())), qPrintable(odbc.baglantiTanilari()));

    const Yanit y = odbc.calistir(sql);

    QCOMPARE(y.hata, hata);
    // An empty list asks for complete silence, which the search for missing parts below could not
    // check, since it finds nothing missing in an empty list.
    if (mesajlar.isEmpty())
        QVERIFY2(y.mesajlar.isEmpty(), qPrintable(y.mesajlar));
    const QString eksik = olmayan(y.mesajlar, mesajlar);
    QVERIFY2(eksik.isEmpty(), qPrintable(QStringLiteral("'%1' missing from:\n%2").arg(eksik, y.mesajlar)));
}

void TestTdsStandin::odbcVeritabaniSilme_data()
{
    QTest::addColumn<bool>("geriYukle");        // Satis_Kopya is restored from Satis first, its files in {klasor}
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("silinen");       // the database that should be gone for every connection afterwards
    QTest::addColumn<QStringList>("mesajlar");  // an error when not empty

    QTest::newRow("geri yüklenmiş: satırı ve dosyaları gider") << true << "DROP DATABASE [Satis_Kopya]"
                                                               << "Satis_Kopya" << QStringList{};
    QTest::newRow("IF EXISTS ile") << true << "DROP DATABASE IF EXISTS Satis_Kopya"
                                   << "Satis_Kopya" << QStringList{};
    // This database comes from the configuration and its files exist only as paths, so dropping it
    // has to work without anything on disk to delete.
    QTest::newRow("yapılandırılmış veritabanı") << false << "DROP DATABASE [Stok_2024]"
                                                << "Stok_2024" << QStringList{};
    QTest::newRow("bilinmeyen veritabanı")
        << false << "DROP DATABASE [Yok]"
        << "Yok"
        << QStringList{" 3701 [FreeTDS][SQL Server]Cannot drop the database 'Yok', because it does not exist or you "
                       "do not have permission."};
    // IF EXISTS turns the error of the row before into silence, and the name is still checked to
    // be absent afterwards.
    QTest::newRow("bilinmeyen, IF EXISTS ile sessiz") << false << "DROP DATABASE IF EXISTS [Yok]"
                                                      << "Yok" << QStringList{};
    // silinen is left empty because nothing should be gone; the test checks at the end that master
    // is still listed.
    QTest::newRow("sistem veritabanı")
        << false << "DROP DATABASE [master]" << QString()
        << QStringList{" 3708 [FreeTDS][SQL Server]Cannot drop the database 'master' because it is a system database."};
}

void TestTdsStandin::odbcVeritabaniSilme()
{
    QFETCH(bool, geriYukle);
    QFETCH(QString, sql);
    QFETCH(QString, silinen);
    QFETCH(QStringList, mesajlar);
    QTemporaryDir klasor;
    TdsSunucu sunucu(secenekler());
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    Odbc odbc, izleyen;
    QVERIFY2(SQL_SUCCEEDED(odbc.baglan(sunucu.baglantiDizesi())), qPrintable(odbc.baglantiTanilari()));
    QVERIFY2(SQL_SUCCEEDED(izleyen.baglan(sunucu.baglantiDizesi())), qPrintable(izleyen.baglantiTanilari()));
    const QStringList dosyalar{klasor.filePath(QStringLiteral("Kopya.mdf")),
                               klasor.filePath(QStringLiteral("Kopya_log.ldf"))};
    if (geriYukle) {
        const QString yol = klasor.filePath(QStringLiteral("Satis.bak"));
        // Backup and restore travel in one batch, and %1 appears twice in it: arg() fills both
        // with the same path.
        const Yanit y = odbc.calistir(QStringLiteral("BACKUP DATABASE [Satis] TO DISK = %1; RESTORE DATABASE "
                                                     "[Satis_Kopya] FROM DISK = %1 WITH MOVE N'Satis' TO %2, MOVE "
                                                     "N'Satis_log' TO %3")
                                          .arg(literal(yol), literal(dosyalar[0]), literal(dosyalar[1])));
        QVERIFY2(!y.hata, qPrintable(y.mesajlar));
        // The files and the row must be there before the DROP, otherwise their absence afterwards
        // would say nothing.
        QVERIFY(QFileInfo::exists(dosyalar[0]) && QFileInfo::exists(dosyalar[1]));
        QCOMPARE(katalogSatiri(izleyen, QStringLiteral("Satis_Kopya")).size(), 1);
    }
    // Another connection that has read the catalogue before: it must see the change too.
    QCOMPARE(katalogSatiri(izleyen, QStringLiteral("master")).size(), 1);

    const Yanit y = odbc.calistir(sql);

    QCOMPARE(y.hata, !mesajlar.isEmpty());
    const QString eksik = olmayan(y.mesajlar, mesajlar);
    QVERIFY2(eksik.isEmpty(), qPrintable(QStringLiteral("'%1' missing from:\n%2").arg(eksik, y.mesajlar)));
    // A successful DROP is silent, with and without IF EXISTS.
    if (mesajlar.isEmpty())
        QVERIFY2(y.mesajlar.isEmpty(), qPrintable(y.mesajlar));
    if (!silinen.isEmpty()) {
        QCOMPARE(katalogSatiri(izleyen, silinen), QList<QStringList>{});
        QCOMPARE(katalogSatiri(sunucu, silinen), QList<QStringList>{});
    }
    // Holds in every row: after a DROP of the restored copy its files must be deleted, and in the
    // other rows they were not made.
    for (const QString &d : dosyalar)
        QVERIFY2(!QFileInfo::exists(d), qPrintable(d));
    // The others are still there.
    QCOMPARE(katalogSatiri(sunucu, QStringLiteral("Satis")),
             (QList<QStringList>{{QStringLiteral("Satis"), QStringLiteral("/srv/veri/Satis.mdf")}}));
    QCOMPARE(katalogSatiri(sunucu, QStringLiteral("master")).size(), 1);
}

namespace {

// The backups of a day on the server's clock: 14 March 2026.
QDateTime gunun(const QString &saat)
{
    // The length picks the format: "10:30" has five characters and is read as hours and minutes,
    // "10:01:30" has eight and includes seconds. Anything else gives an invalid time.
    return QDateTime(QDate(2026, 3, 14), QTime::fromString(saat, saat.size() > 5 ? QStringLiteral("HH:mm:ss")
                                                                                   : QStringLiteral("HH:mm")));
}

// A server for the log chain: Satis in FULL (as model has it), Basit in SIMPLE and Toplu in
// BULK_LOGGED from the start; its clock in a file of the test's folder.
TdsSecenekler zincirSecenekleri(const QTemporaryDir &klasor)
{
    TdsSecenekler s = secenekler();
    // Appended behind the usual databases, so the numbers and order of the earlier ones do not
    // change.
    s.veritabanlari += {{QStringLiteral("Basit"), QStringLiteral("/srv/veri/Basit.mdf")},
                        {QStringLiteral("Toplu"), QStringLiteral("/srv/veri/Toplu.mdf")}};
    s.kurtarmaModelleri = {{QStringLiteral("Basit"), QStringLiteral("SIMPLE")},
                           {QStringLiteral("Toplu"), QStringLiteral("BULK_LOGGED")}};
    // Only names the file here; the tests write it through saatiAyarla(). Time stands still
    // between two such calls, so a backup's start and finish are equal and dates can be compared
    // exactly. The folder has to outlive the server, which reads the file there.
    s.saatDosyasi = klasor.filePath(QStringLiteral("saat"));
    return s;
}

// The columns of a result row by name.
QMap<QString, QString> adlariyla(const Yanit &y, qsizetype satir)
{
    QMap<QString, QString> sonuc;
    // Each entry of sutunlar is "name type", and the part before the first space is the name. A
    // missing row gives null texts rather than a crash, so a wrong row count shows up as a failed
    // comparison.
    for (qsizetype i = 0; i < y.sutunlar.size(); ++i)
        sonuc.insert(y.sutunlar[i].section(QLatin1Char(' '), 0, 0), y.satirlar.value(satir).value(i));
    return sonuc;
}

}  // namespace

// Restore sequences and the log chain, one scenario a row. A step is "saat 10:30" (the server's
// clock moves, on 14 March 2026), "durum Db STATE" or "model Db MODEL" (sys.databases says so), or a
// statement: on the test's connection, or after "2> " on another one (another tool). A statement
// succeeds unless " => " names what it brings: error numbers (it fails), "+n" an informational
// message (it succeeds), and after " | " the text of the first, '%' standing for a number. {d} is
// the test's folder, {m} the MOVE clauses that put a copy of Satis there. Every statement must reach
// the request log verbatim and in order.
void TestTdsStandin::odbcYedekZinciri_data()
{
    QTest::addColumn<QStringList>("adimlar");

    // The building blocks of the scenarios. %1 in the log templates is a file name without its
    // ending; {d} and {m} stay in until the test runs the step.
    const QString tam = QStringLiteral("BACKUP DATABASE [Satis] TO DISK = N'{d}/tam.bak'");
    const QString gunluk = QStringLiteral("BACKUP LOG [Satis] TO DISK = N'{d}/%1.trn'");
    const QString tamdan = QStringLiteral("RESTORE DATABASE [Satis_K] FROM DISK = N'{d}/tam.bak' WITH FILE = 1, {m}, "
                                          "NORECOVERY");
    // Has no recovery option at the end, so as it stands it applies the log and brings the
    // database online. Rows that go on to another log append NORECOVERY.
    const QString gunluktan = QStringLiteral("RESTORE LOG [Satis_K] FROM DISK = N'{d}/%1.trn' WITH FILE = 1");

    // The differential of 10:20 covers what g1 holds, so the sequence goes from it straight to g2.
    // g3 spans 10:30 to 10:40, and STOPAT 10:35 lies inside it. The model arrives with the backup:
    // the copy is in FULL.
    QTest::newRow("tam, fark, iki günlük; aradaki bir ana")
        << QStringList{"saat 10:00", tam + " WITH INIT, STATS = 10",
                       "saat 10:10", gunluk.arg("g1"),
                       "saat 10:20", "BACKUP DATABASE [Satis] TO DISK = N'{d}/fark.bak' WITH DIFFERENTIAL",
                       "saat 10:30", gunluk.arg("g2"),
                       "saat 10:40", gunluk.arg("g3"),
                       "saat 11:00", tamdan,
                       "durum Satis_K RESTORING",
                       "RESTORE DATABASE [Satis_K] FROM DISK = N'{d}/fark.bak' WITH FILE = 1, NORECOVERY",
                       "durum Satis_K RESTORING",
                       gunluktan.arg("g2") + ", NORECOVERY",
                       gunluktan.arg("g3") + ", STOPAT = N'2026-03-14T10:35:00', RECOVERY",
                       "durum Satis_K ONLINE", "model Satis_K FULL"};
    // g2 begins where g1 ended, which the copy has not reached. The refusal must do no harm: the
    // state stays RESTORING, and the right order then succeeds on the same copy.
    QTest::newRow("boşluk: bir günlük atlanır")
        << QStringList{tam, "saat 10:10", gunluk.arg("g1"), "saat 10:20", gunluk.arg("g2"), tamdan,
                       gunluktan.arg("g2") + " => 4305 3013 | The log in this backup set begins at LSN %, which is "
                                             "too recent to apply to the database. An earlier log backup that "
                                             "includes LSN % can be restored.",
                       "durum Satis_K RESTORING", gunluktan.arg("g1") + ", NORECOVERY", gunluktan.arg("g2"),
                       "durum Satis_K ONLINE"};
    // The log ends at the point the copy has already reached, so it has nothing to add and is
    // refused as too early; the database waits for the next one.
    QTest::newRow("uygulanmış günlük yeniden")
        << QStringList{tam, "saat 10:10", gunluk.arg("g1"), tamdan, gunluktan.arg("g1") + ", NORECOVERY",
                       gunluktan.arg("g1") + " => 4326 3013 | The log in this backup set terminates at LSN %, which "
                                             "is too early to apply to the database. A more recent log backup that "
                                             "includes LSN % can be restored.",
                       "durum Satis_K RESTORING"};
    // SIMPLE rules out log backups but not differentials. For master the refusal has a number of
    // its own, 4212, with no hint about the recovery model.
    QTest::newRow("SIMPLE ve master'da günlük yedeği yok")
        << QStringList{"model Basit SIMPLE", "BACKUP DATABASE [Basit] TO DISK = N'{d}/basit.bak'",
                       "BACKUP LOG [Basit] TO DISK = N'{d}/basit.trn' => 4208 3013 | The statement BACKUP LOG is "
                       "not allowed while the recovery model is SIMPLE. Use BACKUP DATABASE or change the recovery "
                       "model using ALTER DATABASE.",
                       "BACKUP DATABASE [Basit] TO DISK = N'{d}/basit.bak' WITH DIFFERENTIAL",
                       "BACKUP LOG [master] TO DISK = N'{d}/master.trn' => 4212 3013"};
    // Going back to FULL does not mend the chain by itself: 4214 shows that a log backup still has
    // nothing to start from. A differential on the earlier full is enough to start it again. The
    // changes come over the second connection, so the first must notice them.
    QTest::newRow("SIMPLE'a geçiş zinciri koparır, fark yedeği yeniden başlatır")
        << QStringList{tam, gunluk.arg("g1"), "2> ALTER DATABASE [Satis] SET RECOVERY SIMPLE", "model Satis SIMPLE",
                       gunluk.arg("g2") + " => 4208 3013", "2> ALTER DATABASE [Satis] SET RECOVERY FULL",
                       "model Satis FULL",
                       gunluk.arg("g2") + " => 4214 3013 | BACKUP LOG cannot be performed because there is no "
                                          "current database backup.",
                       "BACKUP DATABASE [Satis] TO DISK = N'{d}/fark.bak' WITH DIFFERENTIAL", gunluk.arg("g2")};
    // After a COPY_ONLY full, both the log and the differential backup are still refused, exactly
    // as before it.
    QTest::newRow("tam yedek yokken; kopya tam yedek zincir ve taban olmaz")
        << QStringList{gunluk.arg("g1") + " => 4214 3013",
                       "BACKUP DATABASE [Satis] TO DISK = N'{d}/fark.bak' WITH DIFFERENTIAL => 3035 3013 | Cannot "
                       "perform a differential backup for database \"Satis\", because a current database backup does "
                       "not exist. Perform a full database backup by reissuing BACKUP DATABASE, omitting the WITH "
                       "DIFFERENTIAL option.",
                       "BACKUP DATABASE [Satis] TO DISK = N'{d}/kopya.bak' WITH COPY_ONLY",
                       gunluk.arg("g1") + " => 4214 3013",
                       "BACKUP DATABASE [Satis] TO DISK = N'{d}/fark.bak' WITH DIFFERENTIAL => 3035 3013"};
    // The differential was made after the copy but rests on the full of 10:00, so over the
    // restored copy it gives 3136. The full is then restored over the same unfinished database,
    // without REPLACE, and the differential fits.
    QTest::newRow("kopya tam yedekten sonraki fark tam yedeğe dayanır")
        << QStringList{tam, "saat 10:10", "BACKUP DATABASE [Satis] TO DISK = N'{d}/kopya.bak' WITH COPY_ONLY, INIT",
                       "saat 10:20", "BACKUP DATABASE [Satis] TO DISK = N'{d}/fark.bak' WITH COPY_ONLY, DIFFERENTIAL",
                       "RESTORE DATABASE [Satis_K] FROM DISK = N'{d}/kopya.bak' WITH {m}, NORECOVERY",
                       "RESTORE DATABASE [Satis_K] FROM DISK = N'{d}/fark.bak' => 3136 3013 | This differential "
                       "backup cannot be restored because the database has not been restored to the correct earlier "
                       "state.",
                       tamdan, "RESTORE DATABASE [Satis_K] FROM DISK = N'{d}/fark.bak'", "durum Satis_K ONLINE"};
    // A log backup with COPY_ONLY was taken in between, yet g1 follows directly on the full. Had
    // the copy moved the chain on, this would fail with 4305.
    QTest::newRow("kopya günlük yedeği zinciri ilerletmez")
        << QStringList{tam, "saat 10:10", gunluk.arg("kopya") + " WITH COPY_ONLY", "saat 10:20", gunluk.arg("g1"),
                       tamdan, gunluktan.arg("g1"), "durum Satis_K ONLINE"};
    // The full was taken at 10:00, the clock's start, and 09:30 lies before it. No log can lead
    // back there, and the copy remains as it was.
    QTest::newRow("STOPAT günlüğün başlangıcından önce")
        << QStringList{tam, "saat 10:30", gunluk.arg("g1"), tamdan,
                       gunluktan.arg("g1") + ", STOPAT = N'2026-03-14T09:30:00' => 4335 3013 | The specified STOPAT "
                                             "time is too early. All or part of the database is already rolled "
                                             "forward beyond that point.",
                       "durum Satis_K RESTORING"};
    // The log ends at 10:30, before the requested 11:00. That is only an informational message, so
    // the statement succeeds, but in spite of RECOVERY the database stays in RESTORING. Recovery
    // without a file then opens it, and asking a second time is an error.
    QTest::newRow("STOPAT günlüğün sonundan sonra: geri yüklemede kalır")
        << QStringList{tam, "saat 10:30", gunluk.arg("g1"), tamdan,
                       gunluktan.arg("g1") + ", STOPAT = N'2026-03-14 11:00:00', RECOVERY => +4322 | This backup set "
                                             "contains records that were logged before the designated point in time. "
                                             "The database is being left in the restoring state so that more roll "
                                             "forward can be performed.",
                       "durum Satis_K RESTORING", "RESTORE DATABASE [Satis_K] WITH RECOVERY", "durum Satis_K ONLINE",
                       "RESTORE DATABASE [Satis_K] WITH RECOVERY => 3153 3013 | The database is already fully "
                       "recovered."};
    // Two refusals that differ: an online database cannot take a log, 3117, and one that does not
    // exist cannot be made from a log, 3118. A copy restored with recovery counts as online too.
    QTest::newRow("çevrimiçi ya da olmayan veritabanına günlük")
        << QStringList{tam, gunluk.arg("g1"),
                       "RESTORE LOG [Satis] FROM DISK = N'{d}/g1.trn' => 3117 3013 | The log or differential backup "
                       "cannot be restored because no files are ready to rollforward.",
                       "RESTORE LOG [Yok] FROM DISK = N'{d}/g1.trn' => 3118 3013 | The database \"Yok\" does not "
                       "exist. RESTORE can only create a database when restoring either a full backup or a file "
                       "backup of the primary file.",
                       "RESTORE DATABASE [Satis_K] FROM DISK = N'{d}/tam.bak' WITH {m}", "durum Satis_K ONLINE",
                       gunluktan.arg("g1") + " => 3117 3013"};
    // While restoring, a database exists in the catalogue but refuses to be opened, checked or
    // backed up with 927. Changing its model fails with other numbers, and the last steps confirm
    // that neither model nor state moved.
    QTest::newRow("geri yüklenmekte olan veritabanı açılmaz")
        << QStringList{tam, tamdan,
                       "USE [Satis_K] => 927 | Database 'Satis_K' cannot be opened. It is in the middle of a restore.",
                       "DBCC CHECKDB ([Satis_K]) WITH NO_INFOMSGS => 927",
                       "BACKUP DATABASE [Satis_K] TO DISK = N'{d}/k.bak' => 927 3013",
                       "BACKUP LOG [Satis_K] TO DISK = N'{d}/k.trn' => 927 3013",
                       "2> ALTER DATABASE [Satis_K] SET RECOVERY SIMPLE => 5052 5069 | ALTER DATABASE is not "
                       "permitted while a database is in the Restoring state.",
                       "model Satis_K FULL", "durum Satis_K RESTORING"};
    QTest::newRow("günlük kümesi RESTORE DATABASE ile açılmaz")
        << QStringList{tam, gunluk.arg("g1"),
                       "RESTORE DATABASE [Satis_K] FROM DISK = N'{d}/g1.trn' WITH {m} => 3135 3013 | The backup set "
                       "in file '{d}/g1.trn' was created by BACKUP LOG and cannot be used for this restore operation."};
    // The tail backup with NORECOVERY puts the original itself into RESTORING, and with its log
    // secured the restore over it no longer meets the 3159 of the second step and needs no
    // REPLACE. The final log backup shows that the chain goes on afterwards.
    QTest::newRow("günlüğün kuyruğu alınır, veritabanı kendi üstüne geri yüklenir")
        << QStringList{tam, "saat 10:30", "RESTORE DATABASE [Satis] FROM DISK = N'{d}/tam.bak' WITH {m} => 3159 3013",
                       gunluk.arg("kuyruk") + " WITH NORECOVERY, NAME = N'kuyruk'", "durum Satis RESTORING",
                       "RESTORE DATABASE [Satis] FROM DISK = N'{d}/tam.bak' WITH {m}, NORECOVERY",
                       "RESTORE LOG [Satis] FROM DISK = N'{d}/kuyruk.trn'", "durum Satis ONLINE", gunluk.arg("g2")};
    // ALTER DATABASE works by name and through CURRENT after a USE, and other SET options are
    // accepted without an error. An unknown database and tempdb are refused, each with its own
    // number followed by 5069.
    QTest::newRow("ALTER DATABASE kurtarma modeli")
        << QStringList{"model Toplu BULK_LOGGED", "BACKUP DATABASE [Toplu] TO DISK = N'{d}/toplu.bak'",
                       "BACKUP LOG [Toplu] TO DISK = N'{d}/toplu.trn'",
                       "2> ALTER DATABASE [Toplu] SET RECOVERY FULL WITH NO_WAIT", "model Toplu FULL",
                       "BACKUP LOG [Toplu] TO DISK = N'{d}/toplu.trn'",
                       "2> USE [Toplu]; ALTER DATABASE CURRENT SET RECOVERY SIMPLE", "model Toplu SIMPLE",
                       "2> ALTER DATABASE [Satis] SET SINGLE_USER WITH ROLLBACK IMMEDIATE",
                       "ALTER DATABASE [Yok] SET RECOVERY SIMPLE => 5011 5069 | User does not have permission to "
                       "alter database 'Yok', the database does not exist, or the database is not in a state that "
                       "allows access checks.",
                       "ALTER DATABASE [tempdb] SET RECOVERY FULL => 5058 5069", "model tempdb SIMPLE"};
}

void TestTdsStandin::odbcYedekZinciri()
{
    QFETCH(QStringList, adimlar);
    QTemporaryDir klasor;
    const TdsSecenekler s = zincirSecenekleri(klasor);
    TdsSunucu sunucu(s);
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    // Every scenario begins at 10:00, so a row without a first "saat" step still has a known time
    // for its full backup.
    QVERIFY(sunucu.saatiAyarla(gunun(QStringLiteral("10:00"))));
    Odbc odbc, baska;
    QVERIFY2(SQL_SUCCEEDED(odbc.baglan(sunucu.baglantiDizesi())), qPrintable(odbc.baglantiTanilari()));
    QVERIFY2(SQL_SUCCEEDED(baska.baglan(sunucu.baglantiDizesi())), qPrintable(baska.baglantiTanilari()));
    const QString tasi = QStringLiteral("MOVE N'Satis' TO N'{d}/K.mdf', MOVE N'Satis_log' TO N'{d}/K_log.ldf'");
    // {m} has to be replaced before {d}, because the MOVE clauses it brings contain {d}
    // themselves.
    const auto yer = [&](QString m) {
        return m.replace(QStringLiteral("{m}"), tasi).replace(QStringLiteral("{d}"), klasor.path());
    };

    QStringList gonderilen;
    for (const QString &adim : adimlar) {
        const QString a = yer(adim);
        const QStringList p = a.split(QLatin1Char(' '));
        if (p[0] == u"saat") {
            QVERIFY(sunucu.saatiAyarla(gunun(p[1])));
            continue;
        }
        // One query serves both kinds of step: the state is the first column and the model the
        // second. These queries also land in the request log but are not in gonderilen, and the
        // final check passes over them.
        if (p[0] == u"durum" || p[0] == u"model") {
            const Yanit y = odbc.calistir(
                QStringLiteral("SELECT state_desc, recovery_model_desc FROM sys.databases WHERE name = N'%1'").arg(p[1]));
            QVERIFY2(!y.hata && y.satirlar.size() == 1, qPrintable(a + u'\n' + y.mesajlar));
            QVERIFY2(y.satirlar[0].value(p[0] == u"durum" ? 0 : 1) == p[2],
                     qPrintable(a + QStringLiteral(": ") + y.satirlar[0].join(QLatin1Char(' '))));
            continue;
        }
        const bool ikinci = a.startsWith(QLatin1String("2> "));
        QString sql = ikinci ? a.mid(3) : a;
        // Splits the step at " => ": what stands before is sent, what stands after is expected.
        // Without the arrow the expectation is empty, and the statement has to succeed.
        const QString beklenen = sql.section(QStringLiteral(" => "), 1);
        sql = sql.section(QStringLiteral(" => "), 0, 0);
        const Yanit y = (ikinci ? baska : odbc).calistir(sql);
        gonderilen << sql;

        const QString baglam = a + u'\n' + y.mesajlar;
        // The numbers stand before the '|', separated by spaces. "4305 3013 | The log..." gives
        // 4305 and 3013, and "+4322 | ..." gives +4322.
        const QStringList numaralar = beklenen.section(QLatin1Char('|'), 0, 0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool hataBekleniyor = false;
        for (const QString &n : numaralar) {
            // One number without a plus is enough to expect failure. With none, or only
            // informational ones, the statement must succeed, which is compared after the loop.
            hataBekleniyor = hataBekleniyor || !n.startsWith(u'+');
            // The plus sign is cut off before the search: startsWith() gives 1 or 0, which is just
            // the number of characters to drop. The text around the number keeps it from matching
            // inside another number.
            QVERIFY2(y.mesajlar.contains(QStringLiteral(" %1 [FreeTDS][SQL Server]").arg(n.mid(n.startsWith(u'+')))),
                     qPrintable(baglam));
        }
        QVERIFY2(y.hata == hataBekleniyor, qPrintable(baglam));
        if (beklenen.contains(QLatin1Char('|'))) {
            // The text has to follow directly on the first number, so it is tied to that message
            // and not found in some other one.
            QString desen = QRegularExpression::escape(
                QStringLiteral(" %1 [FreeTDS][SQL Server]").arg(numaralar.value(0).remove(u'+'))
                + beklenen.section(QLatin1Char('|'), 1).trimmed());
            // escape() has turned each '%' into "\%", and this makes it match any run of digits.
            // It must come after escaping, or the "\d+" would be escaped as well.
            desen.replace(QStringLiteral("\\%"), QStringLiteral("\\d+"));
            QVERIFY2(QRegularExpression(desen).match(y.mesajlar).hasMatch(), qPrintable(baglam));
        }
    }
    // Checks that the statements of both connections reached the server unchanged and in the order
    // of the steps, failed ones included.
    const QString eksik = siradaOlmayan(sunucu.komutlar().join(QLatin1Char('\n')), gonderilen);
    QVERIFY2(eksik.isEmpty(), qPrintable(QStringLiteral("'%1' missing or out of order in the request log").arg(eksik)));
}

// RESTORE HEADERONLY over a file holding a full, a differential and a log backup: SQL Server's
// columns in its order and types, one row per set, what each set's header says.
void TestTdsStandin::odbcBaslikListesi()
{
    QTemporaryDir klasor;
    TdsSunucu sunucu(zincirSecenekleri(klasor));
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    Odbc odbc;
    QVERIFY2(SQL_SUCCEEDED(odbc.baglan(sunucu.baglantiDizesi())), qPrintable(odbc.baglantiTanilari()));
    const QString yol = literal(klasor.filePath(QStringLiteral("Satis.bak")));
    const QStringList yedekler{
        QStringLiteral("BACKUP DATABASE [Satis] TO DISK = %1 WITH NAME = N'Pazartesi', DESCRIPTION = N'Gün başı'"),
        QStringLiteral("BACKUP DATABASE [Satis] TO DISK = %1 WITH DIFFERENTIAL"),
        QStringLiteral("BACKUP LOG [Satis] TO DISK = %1")};
    // Backups are taken at 10:00:30, 10:01:30 and 10:02:30: i fills the minutes, padded to two
    // digits. All go to the same file and become sets 1, 2 and 3.
    for (int i = 0; i < yedekler.size(); ++i) {
        QVERIFY(sunucu.saatiAyarla(gunun(QStringLiteral("10:%1:30").arg(i, 2, 10, QLatin1Char('0')))));
        const Yanit y = odbc.calistir(yedekler[i].arg(yol));
        QVERIFY2(!y.hata, qPrintable(y.mesajlar));
    }

    const Yanit y = odbc.calistir(QStringLiteral("RESTORE HEADERONLY FROM DISK = %1").arg(yol));

    QVERIFY2(!y.hata && y.satirlar.size() == 3, qPrintable(y.mesajlar));
    // The complete list in SQL Server's order. Clients may fetch by position, so a column that was
    // missing or moved would shift all those behind it; tsqlBaslikListesi below relies on two of
    // these positions.
    const QStringList sutunlar{
        "BackupName nvarchar", "BackupDescription nvarchar", "BackupType smallint", "ExpirationDate datetime",
        "Compressed bit", "Position smallint", "DeviceType tinyint", "UserName nvarchar", "ServerName nvarchar",
        "DatabaseName nvarchar", "DatabaseVersion int", "DatabaseCreationDate datetime", "BackupSize numeric",
        "FirstLSN numeric", "LastLSN numeric", "CheckpointLSN numeric", "DatabaseBackupLSN numeric",
        "BackupStartDate datetime", "BackupFinishDate datetime", "SortOrder smallint", "CodePage smallint",
        "UnicodeLocaleId int", "UnicodeComparisonStyle int", "CompatibilityLevel tinyint", "SoftwareVendorId int",
        "SoftwareVersionMajor int", "SoftwareVersionMinor int", "SoftwareVersionBuild int", "MachineName nvarchar",
        "Flags int", "BindingID uniqueidentifier", "RecoveryForkID uniqueidentifier", "Collation nvarchar",
        "FamilyGUID uniqueidentifier", "HasBulkLoggedData bit", "IsSnapshot bit", "IsReadOnly bit",
        "IsSingleUser bit", "HasBackupChecksums bit", "IsDamaged bit", "BeginsLogChain bit",
        "HasIncompleteMetaData bit", "IsForceOffline bit", "IsCopyOnly bit", "FirstRecoveryForkID uniqueidentifier",
        "ForkPointLSN numeric", "RecoveryModel nvarchar", "DifferentialBaseLSN numeric",
        "DifferentialBaseGUID uniqueidentifier", "BackupTypeDescription nvarchar", "BackupSetGUID uniqueidentifier",
        "CompressedBackupSize bigint", "containment tinyint", "KeyAlgorithm nvarchar", "EncryptorThumbprint varbinary",
        "EncryptorType nvarchar"};
    QCOMPARE(y.sutunlar, sutunlar);
    const QMap<QString, QString> t = adlariyla(y, 0), f = adlariyla(y, 1), g = adlariyla(y, 2);
    // The first full backup has no earlier one to refer to, so its DatabaseBackupLSN is 0, and it
    // has no differential base, which is NULL and compares equal to the empty text.
    QCOMPARE((QStringList{t["BackupName"], t["BackupDescription"], t["BackupType"], t["Position"], t["DatabaseName"],
                          t["UserName"], t["BackupSize"], t["IsCopyOnly"], t["RecoveryModel"],
                          t["BackupTypeDescription"], t["DatabaseBackupLSN"], t["DifferentialBaseLSN"]}),
             (QStringList{"Pazartesi", "Gün başı", "1", "1", "Satis", "sa", "100000", "0", "FULL", "DATABASE", "0",
                          QString()}));
    QCOMPARE(t["BackupStartDate"], QStringLiteral("2026-03-14 10:00:30.000"));
    QCOMPARE(t["BackupFinishDate"], QStringLiteral("2026-03-14 10:00:30.000"));
    QCOMPARE(t["FirstLSN"], t["CheckpointLSN"]);
    // Sequence numbers are compared as integers, since as text "9" would come after "10". A backup
    // covers a stretch of the log, so its end lies beyond its start.
    QVERIFY2(t["FirstLSN"].toLongLong() > 0 && t["LastLSN"].toLongLong() > t["FirstLSN"].toLongLong(),
             qPrintable(t["FirstLSN"] + u' ' + t["LastLSN"]));
    // The differential rests on the full's checkpoint, and so does the log, which begins the chain there.
    QCOMPARE((QStringList{f["BackupType"], f["Position"], f["BackupTypeDescription"], f["BackupStartDate"]}),
             (QStringList{"5", "2", "DATABASE DIFFERENTIAL", "2026-03-14 10:01:30.000"}));
    QCOMPARE(f["DifferentialBaseLSN"], t["CheckpointLSN"]);
    QCOMPARE(f["DatabaseBackupLSN"], t["CheckpointLSN"]);
    // The differential starts no earlier than where the full ended, as the log only moves forward.
    QVERIFY(f["FirstLSN"].toLongLong() >= t["LastLSN"].toLongLong());
    QCOMPARE((QStringList{g["BackupType"], g["Position"], g["BackupTypeDescription"], g["BeginsLogChain"],
                          g["DifferentialBaseLSN"], g["BackupStartDate"]}),
             (QStringList{"2", "3", "TRANSACTION LOG", "1", QString(), "2026-03-14 10:02:30.000"}));
    // No log backup came before this one, so it reaches back to the start of the full, across the
    // differential, which does not cut the log.
    QCOMPARE(g["FirstLSN"], t["FirstLSN"]);
    QCOMPARE(g["DatabaseBackupLSN"], t["CheckpointLSN"]);
    // The last checkpoint before the log backup was the differential's, since a log backup makes
    // none of its own.
    QCOMPARE(g["CheckpointLSN"], f["CheckpointLSN"]);
    QVERIFY(g["LastLSN"].toLongLong() > f["LastLSN"].toLongLong());

    const Yanit ikinci = odbc.calistir(QStringLiteral("RESTORE HEADERONLY FROM DISK = %1 WITH FILE = 2").arg(yol));
    QVERIFY2(!ikinci.hata && ikinci.satirlar.size() == 1, qPrintable(ikinci.mesajlar));
    // Naming a set must give the same row as that set has in the full list, Position included.
    QCOMPARE(adlariyla(ikinci, 0), f);
    const Yanit yok = odbc.calistir(QStringLiteral("RESTORE HEADERONLY FROM DISK = %1 WITH FILE = 4").arg(yol));
    QVERIFY2(yok.hata && yok.mesajlar.contains(QStringLiteral(" 4038 [FreeTDS]"))
                 && yok.mesajlar.contains(QStringLiteral("RESTORE HEADERONLY is terminating abnormally.")),
             qPrintable(yok.mesajlar));
    // A changed byte in a header: the set is no longer one SQL Server can read.
    QVERIFY(baytBoz(klasor.filePath(QStringLiteral("Satis.bak")), yedekBoyutu + 300));
    const Yanit bozuk = odbc.calistir(QStringLiteral("RESTORE HEADERONLY FROM DISK = %1").arg(yol));
    QVERIFY2(bozuk.hata && bozuk.mesajlar.contains(QStringLiteral(" 3241 [FreeTDS]")), qPrintable(bozuk.mesajlar));
}

// The column names reach FreeTDS's own client too, in their order.
void TestTdsStandin::tsqlBaslikListesi()
{
    QTemporaryDir klasor;
    TdsSunucu sunucu(secenekler());
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    const QString yol = literal(klasor.filePath(QStringLiteral("Satis.bak")));

    // COPY_ONLY on the log backup gives the second row a flag the first does not have, so the
    // check of that column further down means something.
    const TsqlCiktisi c = tsql(sunucu, QStringLiteral("sa"), QStringLiteral("Parola.1"),
                               QStringLiteral("BACKUP DATABASE [Satis] TO DISK = %1\ngo\nBACKUP LOG [Satis] TO DISK = "
                                              "%1 WITH COPY_ONLY\ngo\nRESTORE HEADERONLY FROM DISK = %1\ngo\nexit\n")
                                   .arg(yol));

    QVERIFY2(!c.hatalar.contains(QStringLiteral("(severity 16")), qPrintable(c.hatalar));
    const QStringList satirlar = c.cikti.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The pattern must match a whole line, so this finds the header line and not a value that
    // happens to contain the word.
    const qsizetype baslik = satirlar.indexOf(QRegularExpression(QStringLiteral("BackupName\t.*")));
    // The header and two rows need three lines from baslik on; this is checked before the lines
    // are indexed.
    QVERIFY2(baslik >= 0 && satirlar.size() >= baslik + 3, qPrintable(c.cikti));
    QCOMPARE(satirlar[baslik].split(QLatin1Char('\t')).mid(0, 6),
             (QStringList{"BackupName", "BackupDescription", "BackupType", "ExpirationDate", "Compressed", "Position"}));
    // Counted from 0, the same place the column has in the list of odbcBaslikListesi. tsql
    // separates by tabs, and empty values between two tabs keep their place because split() keeps
    // empty parts here.
    QCOMPARE(satirlar[baslik].split(QLatin1Char('\t')).indexOf(QStringLiteral("DifferentialBaseLSN")), 47);
    // Column 2 is BackupType: 1 for the full backup, and 2 in the next line for the log backup.
    QCOMPARE(satirlar[baslik + 1].split(QLatin1Char('\t')).value(2), QStringLiteral("1"));
    QCOMPARE(satirlar[baslik + 2].split(QLatin1Char('\t')).value(2), QStringLiteral("2"));
    QCOMPARE(satirlar[baslik + 2].split(QLatin1Char('\t')).value(43), QStringLiteral("1"));  // IsCopyOnly
}

// msdb's history: every backup any client took, with what a client needs to rebuild the chain,
// found by a WHERE on the name (the server's collation ignores case) and in time order.
void TestTdsStandin::odbcYedekGecmisi()
{
    QTemporaryDir klasor;
    TdsSunucu sunucu(zincirSecenekleri(klasor));
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    Odbc odbc, baska;
    QVERIFY2(SQL_SUCCEEDED(odbc.baglan(sunucu.baglantiDizesi())), qPrintable(odbc.baglantiTanilari()));
    QVERIFY2(SQL_SUCCEEDED(baska.baglan(sunucu.baglantiDizesi())), qPrintable(baska.baglantiTanilari()));
    const auto yol = [&](const char *ad) { return klasor.filePath(QString::fromLatin1(ad)); };
    // Time, connection and statement of each backup. Two connections take turns, so the history
    // has to be the server's and not a session's. The differential goes into the same file as the
    // first full and becomes its second set.
    const QList<std::tuple<const char *, Odbc *, QString>> yedekler{
        {"10:00", &odbc, QStringLiteral("BACKUP DATABASE [Satis] TO DISK = %1").arg(literal(yol("tam.bak")))},
        {"10:05", &baska, QStringLiteral("BACKUP DATABASE [Satis] TO DISK = %1 WITH COPY_ONLY").arg(literal(yol("kopya.bak")))},
        {"10:06", &baska, QStringLiteral("BACKUP DATABASE [Stok_2024] TO DISK = %1").arg(literal(yol("stok.bak")))},
        {"10:10", &odbc, QStringLiteral("BACKUP DATABASE [Satis] TO DISK = %1 WITH DIFFERENTIAL").arg(literal(yol("tam.bak")))},
        {"10:20", &baska, QStringLiteral("BACKUP LOG [Satis] TO DISK = %1").arg(literal(yol("g.trn")))},
    };
    for (const auto &[saat, baglanti, sql] : yedekler) {
        QVERIFY(sunucu.saatiAyarla(gunun(QString::fromLatin1(saat))));
        const Yanit y = baglanti->calistir(sql);
        QVERIFY2(!y.hata, qPrintable(sql + u'\n' + y.mesajlar));
    }

    // Written in lower case on purpose, and sent as a parameter like a client would.
    odbc.metinParametreleri({QStringLiteral("satis")});
    // A set's file stands in the other table, linked by media_set_id, so the join is what gives a
    // client the path along with the sequence numbers.
    const Yanit y = odbc.calistir(QStringLiteral(
        "SELECT s.database_name, s.type, s.first_lsn, s.last_lsn, s.checkpoint_lsn, s.database_backup_lsn, "
        "s.differential_base_lsn, s.backup_start_date, s.backup_finish_date, s.is_copy_only, s.recovery_model, "
        "s.position, m.physical_device_name FROM msdb.dbo.backupset AS s JOIN msdb.dbo.backupmediafamily AS m ON "
        "m.media_set_id = s.media_set_id WHERE s.database_name = ? ORDER BY s.backup_finish_date"));

    // Of five backups four are of Satis. They come in the order they were taken, because the clock
    // was moved forward before each one.
    QVERIFY2(!y.hata && y.satirlar.size() == 4, qPrintable(y.mesajlar));
    QCOMPARE(y.sutunlar.mid(0, 10),
             (QStringList{"database_name nvarchar", "type nchar", "first_lsn numeric", "last_lsn numeric",
                          "checkpoint_lsn numeric", "database_backup_lsn numeric", "differential_base_lsn numeric",
                          "backup_start_date datetime", "backup_finish_date datetime", "is_copy_only bit"}));
    const auto satir = [&](int i) { return adlariyla(y, i); };
    const QMap<QString, QString> tam = satir(0), kopya = satir(1), fark = satir(2), gunluk = satir(3);
    // The fields a reader would look at first, in one list, so that a mismatch shows the whole
    // row. The position is 2 for the differential, the second set in tam.bak, and 1 for the
    // others.
    const auto ozet = [](const QMap<QString, QString> &r) {
        return QStringList{r["database_name"], r["type"],     r["is_copy_only"], r["recovery_model"],
                           r["position"],      r["backup_start_date"], r["physical_device_name"]};
    };
    QCOMPARE(ozet(tam), (QStringList{"Satis", "D", "0", "FULL", "1", "2026-03-14 10:00:00.000", yol("tam.bak")}));
    QCOMPARE(ozet(kopya), (QStringList{"Satis", "D", "1", "FULL", "1", "2026-03-14 10:05:00.000", yol("kopya.bak")}));
    QCOMPARE(ozet(fark), (QStringList{"Satis", "I", "0", "FULL", "2", "2026-03-14 10:10:00.000", yol("tam.bak")}));
    QCOMPARE(ozet(gunluk), (QStringList{"Satis", "L", "0", "FULL", "1", "2026-03-14 10:20:00.000", yol("g.trn")}));
    // The clock stands still during a backup, so both dates are the same moment.
    QCOMPARE(tam["backup_finish_date"], tam["backup_start_date"]);
    // The copy-only full in between changes neither the differential base nor the log chain.
    QCOMPARE(fark["differential_base_lsn"], tam["checkpoint_lsn"]);
    QCOMPARE(fark["database_backup_lsn"], tam["checkpoint_lsn"]);
    QCOMPARE(tam["database_backup_lsn"], QStringLiteral("0"));
    // The copy refers to the full before it and not to itself, which is how a client sees that it
    // starts nothing.
    QCOMPARE(kopya["database_backup_lsn"], tam["checkpoint_lsn"]);
    // The first log backup after the full reaches back to the full's start, so with its last_lsn a
    // client can tell that full and log join up.
    QCOMPARE(gunluk["first_lsn"], tam["first_lsn"]);
    QCOMPARE(gunluk["database_backup_lsn"], tam["checkpoint_lsn"]);
    QCOMPARE(tam["differential_base_lsn"], QString());
    for (const auto &r : {tam, kopya, fark, gunluk})
        QVERIFY2(r["last_lsn"].toLongLong() > r["first_lsn"].toLongLong(), qPrintable(r["first_lsn"]));
    // A set appended to a file joins its media set.
    const Yanit ortam = odbc.calistir(QStringLiteral(
        "SELECT COUNT(DISTINCT media_set_id) AS ortamlar, COUNT(*) AS kumeler FROM msdb..backupset"));
    // Five sets in four files: tam.bak holds two of them, which share one media_set_id. The
    // doubled dot in the query leaves the schema at its default.
    QCOMPARE(ortam.satirlar, (QList<QStringList>{{QStringLiteral("4"), QStringLiteral("5")}}));
    // msdb's tables are msdb's: from master they must be named so.
    const Yanit master = odbc.calistir(QStringLiteral("SELECT COUNT(*) FROM backupset"));
    // 208 is SQL Server's error for an object name it cannot find; the session is in master, where
    // there is no such table.
    QVERIFY2(master.hata && master.mesajlar.contains(QStringLiteral(" 208 [FreeTDS]")), qPrintable(master.mesajlar));
}

// The server's clock follows the file the test moves: GETDATE(), SYSDATETIME(), a restored
// database's create_date and a backup's dates; a clock that cannot be read is said.
void TestTdsStandin::odbcSunucuSaati()
{
    QTemporaryDir klasor;
    TdsSunucu sunucu(zincirSecenekleri(klasor));
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    Odbc odbc;
    QVERIFY2(SQL_SUCCEEDED(odbc.baglan(sunucu.baglantiDizesi())), qPrintable(odbc.baglantiTanilari()));
    const QString saat = QStringLiteral("SELECT GETDATE(), SYSDATETIME()");

    QVERIFY(sunucu.saatiAyarla(gunun(QStringLiteral("10:00"))));
    // The same moment in both types: three digits of fraction from GETDATE() and seven from
    // SYSDATETIME().
    QCOMPARE(odbc.calistir(saat).satirlar,
             (QList<QStringList>{{"2026-03-14 10:00:00.000", "2026-03-14 10:00:00.0000000"}}));
    // Moves the clock by months with a single call and adds half a second, so a server that
    // dropped the milliseconds would be noticed.
    QVERIFY(sunucu.saatiAyarla(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58, 500))));
    QCOMPARE(odbc.calistir(saat).satirlar.value(0).value(0), QStringLiteral("2026-12-31 23:59:58.500"));
    const QString yol = literal(klasor.filePath(QStringLiteral("Satis.bak")));
    // Backup and restore run in one batch while the clock stands still, so the dates of both must
    // equal the time set above, to the millisecond.
    const Yanit y = odbc.calistir(
        QStringLiteral("BACKUP DATABASE [Satis] TO DISK = %1; RESTORE DATABASE [Satis_K] FROM DISK = %1 WITH MOVE "
                       "N'Satis' TO %2, MOVE N'Satis_log' TO %3")
            .arg(yol, literal(klasor.filePath(QStringLiteral("K.mdf"))), literal(klasor.filePath(QStringLiteral("K.ldf")))));
    QVERIFY2(!y.hata, qPrintable(y.mesajlar));
    QCOMPARE(odbc.calistir(QStringLiteral("SELECT create_date FROM sys.databases WHERE name = N'Satis_K'")).satirlar,
             QList<QStringList>{{QStringLiteral("2026-12-31 23:59:58.500")}});
    QCOMPARE(odbc.calistir(QStringLiteral("SELECT backup_start_date, backup_finish_date FROM msdb.dbo.backupset"))
                 .satirlar,
             (QList<QStringList>{{"2026-12-31 23:59:58.500", "2026-12-31 23:59:58.500"}}));

    QFile dosya(klasor.filePath(QStringLiteral("saat")));
    // Replaces the time with a word that cannot be read as one. The file has to be closed before
    // the next query, so that the text is on disk when the server reads it.
    QVERIFY(dosya.open(QIODevice::WriteOnly) && dosya.write("yarın") > 0);
    dosya.close();
    const Yanit okunamaz = odbc.calistir(saat);
    // The statement must fail and say why; falling back to the machine's time would make a test
    // with a broken clock file pass or fail by chance.
    QVERIFY2(okunamaz.hata && okunamaz.mesajlar.contains(QStringLiteral("cannot read its clock")),
             qPrintable(okunamaz.mesajlar));
}

// Needs no display, so the test also runs on a machine without a desktop. The include after it
// brings in the code moc generates, which a class with Q_OBJECT in a .cpp file needs.
QTEST_GUILESS_MAIN(TestTdsStandin)
#include "tst_tdsstandin.moc"
