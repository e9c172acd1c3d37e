#include "Katalog.h"

#include "LikeDeseni.h"
#include "Saat.h"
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
    return Saat::sunucuBicimi(an);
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
void saatiYaz(sqlite3_context *ctx, const QString &ek)
{
    const auto *ayarlar = static_cast<const Ayarlar *>(sqlite3_user_data(ctx));
    try {
        const QString simdi = sunucuSaati(Saat::simdi(ayarlar->saatDosyasi)) + ek;
        sqlite3_result_text16(ctx, simdi.utf16(), int(simdi.size() * 2), SQLITE_TRANSIENT);
    } catch (const SqlHatasi &h) {
        const QByteArray metin = h.metin.toUtf8();
        sqlite3_result_error(ctx, metin.constData(), int(metin.size()));
    }
}

void getdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    saatiYaz(ctx, QString());
}

void sysdatetime(sqlite3_context *ctx, int, sqlite3_value **)
{
    saatiYaz(ctx, QStringLiteral("0000"));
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
    if (!(s.tur == Sozcuk::Kelime || s.tur == Sozcuk::Koseli))
        return false;
    for (const char *onek : {"master", "msdb", "dbo", "sys"})
        if (s.deger.compare(QLatin1String(onek), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

struct KatalogAdi {
    qsizetype uzunluk = 0;  // tokens the name spans; 0: no catalogue table
    QString tablo;          // the SQLite table behind it
};

// master.dbo.sysdatabases, [master]..[sysdatabases], sys.databases, msdb.dbo.backupset ...: the
// catalogue table whose qualified name starts at i. msdb's tables need msdb named, or to be the
// session's database.
KatalogAdi katalogAdi(const Sozcukler &s, qsizetype i, const QString &oturumVeritabani)
{
    qsizetype j = i;
    bool msdb = false;
    while (j < s.size() && (katalogOneki(s[j]) || s[j].isaret("."))) {
        msdb = msdb || s[j].deger.compare(QLatin1String("msdb"), Qt::CaseInsensitive) == 0;
        ++j;
    }
    if (j >= s.size() || !s[j].tanimlayici() || (j > i && !s[j - 1].isaret(".")))
        return {};
    const QString ad = s[j].deger.toLower();
    if (ad == u"sysdatabases" || ad == u"databases")
        return j == i ? KatalogAdi{} : KatalogAdi{j - i + 1, ad};
    if ((ad == u"backupset" || ad == u"backupmediafamily")
        && (msdb || oturumVeritabani.compare(QLatin1String("msdb"), Qt::CaseInsensitive) == 0))
        return {j - i + 1, QStringLiteral("msdb_") + ad};
    return {};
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
             " create_date NVARCHAR(23), recovery_model TINYINT, recovery_model_desc NVARCHAR(60) COLLATE SQLCI);"
             "CREATE VIEW sysdatabases AS SELECT name, dbid, filename FROM veritabanlari;"
             "CREATE VIEW databases AS SELECT name, dbid AS database_id, create_date, state_desc, recovery_model,"
             " recovery_model_desc FROM veritabanlari;");
    // msdb's history in SQL Server 2019's columns and order; type is nchar(1) here, char(1) there.
    calistir("CREATE TABLE msdb_backupset(backup_set_id INT, backup_set_uuid UNIQUEIDENTIFIER, media_set_id INT,"
             " first_family_number TINYINT, first_media_number SMALLINT, last_family_number TINYINT,"
             " last_media_number SMALLINT, catalog_family_number TINYINT, catalog_media_number SMALLINT,"
             " position INT, expiration_date DATETIME, software_vendor_id INT, name NVARCHAR(128) COLLATE SQLCI,"
             " description NVARCHAR(255) COLLATE SQLCI, user_name NVARCHAR(128) COLLATE SQLCI,"
             " software_major_version TINYINT, software_minor_version TINYINT, software_build_version SMALLINT,"
             " time_zone SMALLINT, mtf_minor_version TINYINT, first_lsn NUMERIC(25,0), last_lsn NUMERIC(25,0),"
             " checkpoint_lsn NUMERIC(25,0), database_backup_lsn NUMERIC(25,0), database_creation_date DATETIME,"
             " backup_start_date DATETIME, backup_finish_date DATETIME, type NCHAR(1) COLLATE SQLCI,"
             " sort_order SMALLINT, code_page SMALLINT, compatibility_level TINYINT, database_version INT,"
             " backup_size NUMERIC(20,0), database_name NVARCHAR(128) COLLATE SQLCI,"
             " server_name NVARCHAR(128) COLLATE SQLCI, machine_name NVARCHAR(128) COLLATE SQLCI, flags INT,"
             " unicode_locale INT, unicode_compare_style INT, collation_name NVARCHAR(128) COLLATE SQLCI,"
             " is_password_protected BIT, recovery_model NVARCHAR(60) COLLATE SQLCI, has_bulk_logged_data BIT,"
             " is_snapshot BIT, is_readonly BIT, is_single_user BIT, has_backup_checksums BIT, is_damaged BIT,"
             " begins_log_chain BIT, has_incomplete_metadata BIT, is_force_offline BIT, is_copy_only BIT,"
             " first_recovery_fork_guid UNIQUEIDENTIFIER, last_recovery_fork_guid UNIQUEIDENTIFIER,"
             " fork_point_lsn NUMERIC(25,0), database_guid UNIQUEIDENTIFIER, family_guid UNIQUEIDENTIFIER,"
             " differential_base_lsn NUMERIC(25,0), differential_base_guid UNIQUEIDENTIFIER,"
             " compressed_backup_size NUMERIC(20,0), key_algorithm NVARCHAR(32) COLLATE SQLCI,"
             " encryptor_thumbprint VARBINARY(20), encryptor_type NVARCHAR(32) COLLATE SQLCI);"
             "CREATE TABLE msdb_backupmediafamily(media_set_id INT, family_sequence_number TINYINT,"
             " media_family_id UNIQUEIDENTIFIER, media_count INT, logical_device_name NVARCHAR(128) COLLATE SQLCI,"
             " physical_device_name NVARCHAR(260) COLLATE SQLCI, device_type TINYINT, physical_block_size INT,"
             " mirror TINYINT);");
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
    sqlite3_create_function(db_, "getdate", 0, SQLITE_UTF8, const_cast<Ayarlar *>(&ayarlar_), getdate, nullptr, nullptr);
    sqlite3_create_function(db_, "sysdatetime", 0, SQLITE_UTF8, const_cast<Ayarlar *>(&ayarlar_), sysdatetime, nullptr,
                            nullptr);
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
    sqlite3_prepare_v2(db_, "INSERT INTO veritabanlari VALUES(?, ?, ?, ?, ?, ?, ?)", -1, &ekle, nullptr);
    for (const VeritabaniKaydi &v : liste) {
        const QString olusturma = sunucuSaati(v.olusturma);
        sqlite3_bind_text16(ekle, 1, v.ad.utf16(), int(v.ad.size() * 2), SQLITE_TRANSIENT);
        sqlite3_bind_int(ekle, 2, v.dbid);
        sqlite3_bind_text16(ekle, 3, v.veriDosyasi.utf16(), int(v.veriDosyasi.size() * 2), SQLITE_TRANSIENT);
        sqlite3_bind_text16(ekle, 4, v.durum.utf16(), int(v.durum.size() * 2), SQLITE_TRANSIENT);
        sqlite3_bind_text16(ekle, 5, olusturma.utf16(), int(olusturma.size() * 2), SQLITE_TRANSIENT);
        // sys.databases.recovery_model: 1 FULL, 2 BULK_LOGGED, 3 SIMPLE
        sqlite3_bind_int(ekle, 6, v.kurtarmaModeli == u"SIMPLE" ? 3 : v.kurtarmaModeli == u"BULK_LOGGED" ? 2 : 1);
        sqlite3_bind_text16(ekle, 7, v.kurtarmaModeli.utf16(), int(v.kurtarmaModeli.size() * 2), SQLITE_TRANSIENT);
        sqlite3_step(ekle);
        sqlite3_reset(ekle);
    }
    sqlite3_finalize(ekle);
    tablodakiSurum_ = surum;
}

void Katalog::gecmisiDoldur()
{
    const auto [liste, surum] = veritabanlari_.gecmis().liste();
    if (gecmisSurumu_ == surum)
        return;
    calistir("DELETE FROM msdb_backupset; DELETE FROM msdb_backupmediafamily");
    sqlite3_stmt *kume = nullptr;
    sqlite3_prepare_v2(db_,
                       "INSERT INTO msdb_backupset(backup_set_id, backup_set_uuid, media_set_id, first_family_number,"
                       " first_media_number, last_family_number, last_media_number, position, software_vendor_id,"
                       " name, description, user_name, software_major_version, software_minor_version,"
                       " software_build_version, first_lsn, last_lsn, checkpoint_lsn, database_backup_lsn,"
                       " database_creation_date, backup_start_date, backup_finish_date, type, compatibility_level,"
                       " database_version, backup_size, database_name, server_name, machine_name, flags,"
                       " collation_name, is_password_protected, recovery_model, has_bulk_logged_data, is_snapshot,"
                       " is_readonly, is_single_user, has_backup_checksums, is_damaged, begins_log_chain,"
                       " has_incomplete_metadata, is_force_offline, is_copy_only, differential_base_lsn,"
                       " differential_base_guid, compressed_backup_size) VALUES(?1, ?2, ?3, 1, 1, 1, 1, ?4, 4608,"
                       " ?5, ?6, ?7, 15, 0, 2000, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, 150, 904, ?16, ?17, ?18, ?18,"
                       " ?19, 'SQL_Latin1_General_CP1_CI_AS', 0, ?20, 0, 0, 0, 0, 0, 0, ?21, 0, ?22, ?23, ?24, ?25,"
                       " ?16)",
                       -1, &kume, nullptr);
    sqlite3_stmt *ortam = nullptr;
    sqlite3_prepare_v2(db_,
                       "INSERT INTO msdb_backupmediafamily VALUES(?1, 1, ?2, 1, NULL, ?3, 2, 512, 0)", -1, &ortam,
                       nullptr);
    const auto metin = [](sqlite3_stmt *st, int i, const QString &m) {
        if (m.isNull())
            sqlite3_bind_null(st, i);
        else
            sqlite3_bind_text16(st, i, m.utf16(), int(m.size() * 2), SQLITE_TRANSIENT);
    };
    const auto an = [&](sqlite3_stmt *st, int i, const QDateTime &t) {
        metin(st, i, t.isValid() ? sunucuSaati(t) : QString());
    };
    QList<int> ortamlar;
    for (const YedekKaydi &y : liste) {
        const KumeBasligi &b = y.baslik;
        sqlite3_bind_int(kume, 1, y.kimlik);
        metin(kume, 2, b.kimlik.toString(QUuid::WithoutBraces));
        sqlite3_bind_int(kume, 3, y.ortamKimligi);
        sqlite3_bind_int64(kume, 4, y.konum);
        metin(kume, 5, b.ad.isEmpty() ? QString() : b.ad);
        metin(kume, 6, b.aciklama.isEmpty() ? QString() : b.aciklama);
        metin(kume, 7, b.kullanici.isEmpty() ? QString() : b.kullanici);
        sqlite3_bind_int64(kume, 8, b.ilkLsn);
        sqlite3_bind_int64(kume, 9, b.sonLsn);
        sqlite3_bind_int64(kume, 10, b.checkpointLsn);
        sqlite3_bind_int64(kume, 11, b.tamYedekLsn);
        an(kume, 12, b.olusturma);
        an(kume, 13, b.baslangic);
        an(kume, 14, b.bitis);
        metin(kume, 15, b.turHarfi());
        sqlite3_bind_int64(kume, 16, y.boyut);
        metin(kume, 17, b.veritabani);
        metin(kume, 18, QString::fromLatin1(TokenYazici::SunucuAdi));
        sqlite3_bind_int(kume, 19, b.kuyruk ? 64 | 256 : 0);
        metin(kume, 20, b.gecmisModeli());
        sqlite3_bind_int(kume, 21, b.zincirBaslar ? 1 : 0);
        sqlite3_bind_int(kume, 22, b.kuyruk ? 1 : 0);
        sqlite3_bind_int(kume, 23, b.kopya ? 1 : 0);
        if (b.farkTabanLsn)
            sqlite3_bind_int64(kume, 24, *b.farkTabanLsn);
        else
            sqlite3_bind_null(kume, 24);
        metin(kume, 25, b.farkTabanKimligi.isNull() ? QString() : b.farkTabanKimligi.toString(QUuid::WithoutBraces));
        sqlite3_step(kume);
        sqlite3_reset(kume);
        if (ortamlar.contains(y.ortamKimligi))
            continue;
        ortamlar.append(y.ortamKimligi);
        sqlite3_bind_int(ortam, 1, y.ortamKimligi);
        metin(ortam, 2, QUuid::createUuidV5(b.kimlik, y.yol).toString(QUuid::WithoutBraces));
        metin(ortam, 3, y.yol);
        sqlite3_step(ortam);
        sqlite3_reset(ortam);
    }
    sqlite3_finalize(kume);
    sqlite3_finalize(ortam);
    gecmisSurumu_ = surum;
}

QString Katalog::sqliteIcin(const Sozcukler &s, const OturumBilgisi &oturum) const
{
    QStringList cikti;
    QString limit;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const Sozcuk &x = s[i];
        if (const KatalogAdi ad = katalogAdi(s, i, oturum.veritabani); ad.uzunluk > 0) {
            cikti.append(ad.tablo);
            i += ad.uzunluk - 1;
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
    case QMetaType::QDateTime: {
        // compared with the catalogue's datetimes, which are written so
        const QString s = sunucuSaati(v.toDateTime());
        sqlite3_bind_text16(st, i, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
        break;
    }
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
    static const QRegularExpression uzunluklu(QStringLiteral("^(NVARCHAR|NCHAR|VARBINARY|NUMERIC)\\((\\d+)(,0)?\\)$"));
    if (const auto m = uzunluklu.match(tur); m.hasMatch()) {
        const QString ad = s.ad;
        const int n = m.captured(2).toInt();
        if (m.captured(1) == u"NUMERIC")
            return Sutun::sayisal(ad, n);
        if (m.captured(1) == u"VARBINARY")
            return Sutun::turde(ad, Sutun::VarBinary, n);
        return Sutun::turde(ad, m.captured(1) == u"NCHAR" ? Sutun::NChar : Sutun::NVarchar, n * 2);
    }
    static const QList<std::pair<QString, Sutun>> sabitler{
        {QStringLiteral("TINYINT"), Sutun::tamsayi({}, 1)},    {QStringLiteral("SMALLINT"), Sutun::tamsayi({}, 2)},
        {QStringLiteral("INT"), Sutun::tamsayi({}, 4)},        {QStringLiteral("BIGINT"), Sutun::tamsayi({}, 8)},
        {QStringLiteral("BIT"), Sutun::turde({}, Sutun::Bit, 1)},
        {QStringLiteral("DATETIME"), Sutun::turde({}, Sutun::DateTime, 8)},
        {QStringLiteral("UNIQUEIDENTIFIER"), Sutun::turde({}, Sutun::Guid, 16)},
    };
    for (const auto &[ad, sutun] : sabitler) {
        if (tur == ad) {
            Sutun x = sutun;
            x.ad = s.ad;
            return x;
        }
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
    gecmisiDoldur();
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
