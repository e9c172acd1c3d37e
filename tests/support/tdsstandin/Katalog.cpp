#include "Katalog.h"

#include "LikeDeseni.h"
#include "SqlHatasi.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cstdlib>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// A datetime as SQL Server's client libraries write it: "2026-12-14 02:31:05.123".
QString sunucuSaati(const QDateTime &an)
{
    return an.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QString metin16(const void *veri, int bayt)
{
    return QString(static_cast<const QChar *>(veri), bayt / 2);
}

QString sqliteMetni(sqlite3_value *v)
{
    return metin16(sqlite3_value_text16(v), sqlite3_value_bytes16(v));
}

// SQL Server's default collation ignores case and trailing blanks when comparing.
QString karsilastirmaIcin(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

int harmanla(void *, int n1, const void *v1, int n2, const void *v2)
{
    return karsilastirmaIcin(metin16(v1, n1)).compare(karsilastirmaIcin(metin16(v2, n2)), Qt::CaseInsensitive);
}

void like(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    const QString kacis = argc == 3 ? sqliteMetni(argv[2]) : QString();
    const LikeDeseni desen(sqliteMetni(argv[0]), kacis.isEmpty() ? QChar() : kacis[0]);
    sqlite3_result_int(ctx, desen.uyar(sqliteMetni(argv[1])) ? 1 : 0);
}

void len(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int(ctx, int(karsilastirmaIcin(sqliteMetni(argv[0])).size()));
}

void isnull(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[1] : argv[0]);
}

void dbName(sqlite3_context *ctx, int, sqlite3_value **)
{
    const auto *oturum = static_cast<const OturumBilgisi *>(sqlite3_user_data(ctx));
    sqlite3_result_text16(ctx, oturum->veritabani.utf16(), int(oturum->veritabani.size() * 2), SQLITE_TRANSIENT);
}

// SERVERPROPERTY: the values a client may ask a SQL Server 2019 on Linux about; NULL for the rest,
// as for a name SQL Server does not know.
void serverProperty(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const auto *ayarlar = static_cast<const Ayarlar *>(sqlite3_user_data(ctx));
    const QString ad = sqlite3_value_type(argv[0]) == SQLITE_NULL ? QString() : sqliteMetni(argv[0]).toLower();
    QString deger;
    if (ad == QLatin1String("instancedefaultdatapath"))
        deger = ayarlar->veriKlasoru;
    else if (ad == QLatin1String("instancedefaultlogpath"))
        deger = ayarlar->gunlukKlasoru;
    else if (ad == QLatin1String("productversion"))
        deger = QStringLiteral("15.0.2000.5");
    else if (ad == QLatin1String("productlevel"))
        deger = QStringLiteral("RTM");
    else if (ad == QLatin1String("edition"))
        deger = QStringLiteral("Developer Edition (64-bit)");
    else if (ad == QLatin1String("machinename") || ad == QLatin1String("servername"))
        deger = QLatin1String(TokenYazici::SunucuAdi);
    else if (ad == QLatin1String("collation"))
        deger = QStringLiteral("SQL_Latin1_General_CP1_CI_AS");
    else if (ad == QLatin1String("engineedition")) {
        sqlite3_result_int(ctx, 3);
        return;
    }
    if (deger.isEmpty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text16(ctx, deger.utf16(), int(deger.size() * 2), SQLITE_TRANSIENT);
}

// GETDATE() and SYSDATETIME(): the server's clock as a client reads a datetime or datetime2(7) as text.
void getdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    const QString simdi = sunucuSaati(QDateTime::currentDateTime());
    sqlite3_result_text16(ctx, simdi.utf16(), int(simdi.size() * 2), SQLITE_TRANSIENT);
}

void sysdatetime(sqlite3_context *ctx, int, sqlite3_value **)
{
    const QString simdi = sunucuSaati(QDateTime::currentDateTime()) + QStringLiteral("0000");
    sqlite3_result_text16(ctx, simdi.utf16(), int(simdi.size() * 2), SQLITE_TRANSIENT);
}

// @@ functions a client may ask about at connect; the rest are unknown as on a real server.
QString globalDegisken(const QString &ad, const OturumBilgisi &oturum)
{
    const QString a = ad.toUpper();
    if (a == QLatin1String("@@VERSION"))
        return QStringLiteral("'Microsoft SQL Server 2019 (RTM) - 15.0.2000.5 (X64) (tdsstandin for tests)'");
    if (a == QLatin1String("@@SERVERNAME"))
        return QStringLiteral("'%1'").arg(QLatin1String(TokenYazici::SunucuAdi));
    if (a == QLatin1String("@@SERVICENAME"))
        return QStringLiteral("'MSSQLSERVER'");
    if (a == QLatin1String("@@LANGUAGE"))
        return QStringLiteral("'us_english'");
    if (a == QLatin1String("@@SPID"))
        return QString::number(oturum.spid);
    if (a == QLatin1String("@@MICROSOFTVERSION"))
        return QString::number(0x0F0007D0);
    if (a == QLatin1String("@@MAX_PRECISION"))
        return QStringLiteral("38");
    if (a == QLatin1String("@@TEXTSIZE"))
        return QStringLiteral("2147483647");
    if (a == QLatin1String("@@LOCK_TIMEOUT"))
        return QStringLiteral("-1");
    if (a == QLatin1String("@@TRANCOUNT") || a == QLatin1String("@@ROWCOUNT") || a == QLatin1String("@@ERROR"))
        return QStringLiteral("0");
    throw SqlHatasi{137, 2, 15, QStringLiteral("Must declare the scalar variable \"%1\".").arg(ad)};
}

bool katalogOneki(const Sozcuk &s)
{
    return s.kelime("master") || s.kelime("dbo") || s.kelime("sys")
           || (s.tur == Sozcuk::Koseli
               && (s.deger.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0
                   || s.deger.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0
                   || s.deger.compare(QLatin1String("sys"), Qt::CaseInsensitive) == 0));
}

bool katalogTablosu(const Sozcuk &s)
{
    return s.tanimlayici()
           && (s.deger.compare(QLatin1String("sysdatabases"), Qt::CaseInsensitive) == 0
               || s.deger.compare(QLatin1String("databases"), Qt::CaseInsensitive) == 0);
}

// master.dbo.sysdatabases, [master]..[sysdatabases], sys.databases ...: the catalogue table's
// qualified name starting at i, and how many tokens it spans; 0 when i starts no such name.
qsizetype katalogAdi(const Sozcukler &s, qsizetype i)
{
    qsizetype j = i;
    while (j < s.size() && (katalogOneki(s[j]) || s[j].isaret(".")))
        ++j;
    if (j == i || j >= s.size() || !katalogTablosu(s[j]) || !s[j - 1].isaret("."))
        return 0;
    return j - i + 1;
}

bool metinGibi(const Sozcuk &s)
{
    return s.tur == Sozcuk::Metin || s.tur == Sozcuk::Degisken || s.tanimlayici();
}

}  // namespace

Katalog::Katalog(const Ayarlar &ayarlar, const Veritabanlari &veritabanlari)
    : ayarlar_(ayarlar), veritabanlari_(veritabanlari)
{
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK)
        throw std::runtime_error("cannot open an in-memory SQLite database");
    fonksiyonlariKaydet();
    // One table behind both catalogue views: the old sysdatabases shows no state.
    calistir("CREATE TABLE veritabanlari(name NVARCHAR(128) COLLATE SQLCI, dbid SMALLINT,"
             " filename NVARCHAR(260) COLLATE SQLCI, state_desc NVARCHAR(60) COLLATE SQLCI,"
             " create_date NVARCHAR(23));"
             "CREATE VIEW sysdatabases AS SELECT name, dbid, filename FROM veritabanlari;"
             "CREATE VIEW databases AS SELECT name, dbid AS database_id, state_desc, create_date FROM veritabanlari;");
}

Katalog::~Katalog()
{
    sqlite3_close(db_);
}

void Katalog::calistir(const char *sql)
{
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db_));
}

void Katalog::fonksiyonlariKaydet()
{
    constexpr int bayrak = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_collation_v2(db_, "SQLCI", SQLITE_UTF16, nullptr, harmanla, nullptr);
    sqlite3_create_function(db_, "like", 2, bayrak, nullptr, like, nullptr, nullptr);
    sqlite3_create_function(db_, "like", 3, bayrak, nullptr, like, nullptr, nullptr);
    sqlite3_create_function(db_, "len", 1, bayrak, nullptr, len, nullptr, nullptr);
    sqlite3_create_function(db_, "isnull", 2, bayrak, nullptr, isnull, nullptr, nullptr);
    sqlite3_create_function(db_, "db_name", 0, SQLITE_UTF8, &oturum_, dbName, nullptr, nullptr);
    sqlite3_create_function(db_, "getdate", 0, SQLITE_UTF8, nullptr, getdate, nullptr, nullptr);
    sqlite3_create_function(db_, "sysdatetime", 0, SQLITE_UTF8, nullptr, sysdatetime, nullptr, nullptr);
    sqlite3_create_function(db_, "serverproperty", 1, bayrak, const_cast<Ayarlar *>(&ayarlar_), serverProperty, nullptr,
                            nullptr);
}

void Katalog::tabloyuDoldur()
{
    const auto [liste, surum] = veritabanlari_.liste();
    if (tablodakiSurum_ == surum)
        return;
    calistir("DELETE FROM veritabanlari");
    sqlite3_stmt *ekle = nullptr;
    sqlite3_prepare_v2(db_, "INSERT INTO veritabanlari VALUES(?, ?, ?, ?, ?)", -1, &ekle, nullptr);
    for (const VeritabaniKaydi &v : liste) {
        const QString olusturma = sunucuSaati(v.olusturma);
        sqlite3_bind_text16(ekle, 1, v.ad.utf16(), int(v.ad.size() * 2), SQLITE_TRANSIENT);
        sqlite3_bind_int(ekle, 2, v.dbid);
        sqlite3_bind_text16(ekle, 3, v.veriDosyasi.utf16(), int(v.veriDosyasi.size() * 2), SQLITE_TRANSIENT);
        sqlite3_bind_text16(ekle, 4, v.durum.utf16(), int(v.durum.size() * 2), SQLITE_TRANSIENT);
        sqlite3_bind_text16(ekle, 5, olusturma.utf16(), int(olusturma.size() * 2), SQLITE_TRANSIENT);
        sqlite3_step(ekle);
        sqlite3_reset(ekle);
    }
    sqlite3_finalize(ekle);
    tablodakiSurum_ = surum;
}

QString Katalog::sqliteIcin(const Sozcukler &s, const OturumBilgisi &oturum) const
{
    QStringList cikti;
    QString limit;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const Sozcuk &x = s[i];
        if (const qsizetype n = katalogAdi(s, i)) {
            cikti.append(s[i + n - 1].deger.toLower());
            i += n - 1;
        } else if (x.kelime("TOP") && i + 1 < s.size()) {
            // TOP n / TOP (n) becomes a LIMIT at the end.
            const bool parantez = s[i + 1].isaret("(");
            limit = s.value(i + (parantez ? 2 : 1)).deger;
            i += parantez ? 3 : 1;
        } else if (x.kelime("COLLATE") && i + 1 < s.size()) {
            ++i;
        } else if (x.kelime("WITH") && i + 3 < s.size() && s[i + 1].isaret("(") && s[i + 2].kelime("NOLOCK")) {
            i += 3;
        } else if (x.tur == Sozcuk::Degisken && x.deger.startsWith(QLatin1String("@@"))) {
            cikti.append(globalDegisken(x.deger, oturum));
        } else if (x.tur == Sozcuk::Metin) {
            cikti.append(Sozcuk{Sozcuk::Metin, x.deger, false}.yazim());
        } else if (x.tur == Sozcuk::Koseli) {
            cikti.append(Sozcuk{Sozcuk::Tirnakli, x.deger, false}.yazim());
        } else if (x.isaret("+") && i > 0 && i + 1 < s.size() && (metinGibi(s[i - 1]) || metinGibi(s[i + 1]))) {
            cikti.append(QStringLiteral("||"));  // T-SQL joins strings with +
        } else {
            cikti.append(x.yazim());
        }
    }
    if (!limit.isEmpty())
        cikti.append(QStringLiteral("LIMIT ") + limit);
    return cikti.join(QLatin1Char(' '));
}

SqlHatasi Katalog::hataCevir() const
{
    const QString ileti = QString::fromUtf8(sqlite3_errmsg(db_));
    static const QRegularExpression tablo(QStringLiteral("^no such table: (?:\\w+\\.)?(.*)$"));
    static const QRegularExpression sutun(QStringLiteral("^no such column: (.*)$"));
    static const QRegularExpression yakin(QStringLiteral("^near \"(.*)\": syntax error$"));
    if (const auto m = tablo.match(ileti); m.hasMatch())
        return {208, 1, 16, QStringLiteral("Invalid object name '%1'.").arg(m.captured(1))};
    if (const auto m = sutun.match(ileti); m.hasMatch())
        return {207, 1, 16, QStringLiteral("Invalid column name '%1'.").arg(m.captured(1))};
    if (const auto m = yakin.match(ileti); m.hasMatch())
        return SqlHatasi::sozdizimi(m.captured(1));
    return {50000, 1, 16, QStringLiteral("tdsstandin cannot answer this query: ") + ileti};
}

namespace {

void bagla(sqlite3_stmt *st, int i, const QVariant &v)
{
    if (v.isNull()) {
        sqlite3_bind_null(st, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
        sqlite3_bind_int64(st, i, v.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(st, i, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QString s = v.toString();
        sqlite3_bind_text16(st, i, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
    }
    }
}

QVariant oku(sqlite3_stmt *st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return sqlite3_column_double(st, i);
    default: {
        const void *p = sqlite3_column_text16(st, i);
        return metin16(p, sqlite3_column_bytes16(st, i));
    }
    }
}

// The column's SQL Server type: from the table's declaration, else from the values it holds.
Sutun sutunTuru(sqlite3_stmt *st, int i, const QList<QVariantList> &satirlar)
{
    Sutun s;
    s.ad = QString::fromUtf8(sqlite3_column_name(st, i));
    static const QRegularExpression adGibi(QStringLiteral("^[\\w@#$]+$"));
    if (!adGibi.match(s.ad).hasMatch())
        s.ad.clear();  // an expression without an alias has no name on SQL Server
    const QString tur = QString::fromUtf8(sqlite3_column_decltype(st, i)).toUpper();
    static const QRegularExpression nvarchar(QStringLiteral("^NVARCHAR\\((\\d+)\\)$"));
    if (const auto m = nvarchar.match(tur); m.hasMatch()) {
        s.uzunluk = m.captured(1).toInt() * 2;
        return s;
    }
    if (tur == QLatin1String("SMALLINT")) {
        s.tur = Sutun::Int;
        s.uzunluk = 2;
        return s;
    }
    bool tamsayi = true, ondalik = true, hepsiBos = true;
    qint64 enBuyuk = 0;
    for (const QVariantList &satir : satirlar) {
        const QVariant &v = satir[i];
        if (v.isNull())
            continue;
        hepsiBos = false;
        tamsayi = tamsayi && v.typeId() == QMetaType::LongLong;
        ondalik = ondalik && (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double);
        if (v.typeId() == QMetaType::LongLong)
            enBuyuk = std::max(enBuyuk, std::abs(v.toLongLong()));
    }
    if (!hepsiBos && tamsayi) {
        s.tur = Sutun::Int;
        s.uzunluk = enBuyuk > 0x7FFFFFFF ? 8 : 4;
    } else if (!hepsiBos && ondalik) {
        s.tur = Sutun::Float;
        s.uzunluk = 8;
    }
    return s;
}

}  // namespace

SonucKumesi Katalog::sorgula(const Sozcukler &komut, const Parametreler &parametreler, const OturumBilgisi &oturum)
{
    oturum_ = oturum;
    tabloyuDoldur();
    const QString sql = sqliteIcin(komut, oturum);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare16_v2(db_, sql.utf16(), int(sql.size() * 2), &st, nullptr) != SQLITE_OK)
        throw hataCevir();
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> sahip(st, sqlite3_finalize);

    for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i) {
        const QString ad = QString::fromUtf8(sqlite3_bind_parameter_name(st, i));
        const std::optional<QVariant> deger = parametreBul(parametreler, ad);
        if (!deger)
            throw SqlHatasi{137, 2, 15, QStringLiteral("Must declare the scalar variable \"%1\".").arg(ad)};
        bagla(st, i, *deger);
    }

    SonucKumesi sonuc;
    const int sutunSayisi = sqlite3_column_count(st);
    int r;
    while ((r = sqlite3_step(st)) == SQLITE_ROW) {
        QVariantList satir;
        for (int i = 0; i < sutunSayisi; ++i)
            satir.append(oku(st, i));
        sonuc.satirlar.append(satir);
    }
    if (r != SQLITE_DONE)
        throw hataCevir();
    for (int i = 0; i < sutunSayisi; ++i)
        sonuc.sutunlar.append(sutunTuru(st, i, sonuc.satirlar));
    return sonuc;
}
