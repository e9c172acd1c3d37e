#include "backup/OdbcBaglanti.h"

#include "platform/GizliSil.h"
#include "platform/Hata.h"

#include <sql.h>
#include <sqlext.h>

#include <vector>

namespace {
// One ODBC environment for the whole process, made on first use.
SQLHENV ortam()
{
    static SQLHENV env = [] {
        SQLHENV e = SQL_NULL_HENV;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &e)))
            return SQLHENV(SQL_NULL_HENV);
        SQLSetEnvAttr(e, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return e;
    }();
    if (env == SQL_NULL_HENV)
        throw BaglantiHatasi(QStringLiteral("ODBC ortamı hazırlanamadı (unixODBC kurulu mu?). Paketi yeniden kurun: "
                                            "sudo apt install --reinstall unixodbc"));
    return env;
}

const SQLWCHAR *genis(const QString &s)
{
    static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC's SQLWCHAR is UTF-16");
    return reinterpret_cast<const SQLWCHAR *>(s.utf16());
}

// Every diagnostic record of a handle, one per line, without the password; with numaralar, each
// record's native error (SQL Server's message number) as well.
QStringList tanilar(SQLSMALLINT tur, SQLHANDLE handle, QList<int> *numaralar = nullptr)
{
    QStringList satirlar;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLWCHAR durum[6] = {};
        SQLINTEGER yerel = 0;
        SQLWCHAR metin[2048];
        SQLSMALLINT uzunluk = 0;
        const SQLRETURN r = SQLGetDiagRecW(tur, handle, i, durum, &yerel, metin, SQLSMALLINT(std::size(metin)), &uzunluk);
        if (!SQL_SUCCEEDED(r))
            break;
        if (numaralar)
            *numaralar << int(yerel);
        satirlar << QString::fromUtf16(reinterpret_cast<const char16_t *>(metin),
                                       std::min<qsizetype>(uzunluk, qsizetype(std::size(metin)) - 1));
    }
    return satirlar;
}

QString temiz(QString metin, const QString &gizli)
{
    // Short passwords would blank out ordinary words; drivers do not echo them anyway.
    if (gizli.size() >= 3)
        metin.replace(gizli, QStringLiteral("***"));
    return metin;
}

struct Komut {
    SQLHSTMT h = SQL_NULL_HSTMT;
    explicit Komut(SQLHDBC dbc)
    {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h)))
            throw BaglantiHatasi(QStringLiteral("SQL Server komutu hazırlanamadı; bağlantı kopmuş olabilir. Yeniden "
                                                "deneyin. Sunucunun iletisi: %1")
                                     .arg(tanilar(SQL_HANDLE_DBC, dbc).join(u'\n')));
    }
    ~Komut() { SQLFreeHandle(SQL_HANDLE_STMT, h); }
    Komut(const Komut &) = delete;
    Komut &operator=(const Komut &) = delete;
};
} // namespace

OdbcBaglanti::OdbcBaglanti() = default;

OdbcBaglanti::~OdbcBaglanti()
{
    kapat();
}

bool OdbcBaglanti::acikMi() const
{
    return acik_;
}

void OdbcBaglanti::kapat()
{
    gizliSil(gizli_); // kept only to keep it out of the connection's messages
    if (!dbc_)
        return;
    auto dbc = static_cast<SQLHDBC>(dbc_);
    if (acik_)
        SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    dbc_ = nullptr;
    acik_ = false;
}

void OdbcBaglanti::ac(const QString &baglantiMetni, int girisSaniye, const QString &gizli)
{
    kapat();
    gizli_ = gizli;
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, ortam(), &dbc)))
        throw BaglantiHatasi(QStringLiteral("ODBC bağlantısı hazırlanamadı. Paketi yeniden kurun: sudo apt install "
                                            "--reinstall unixodbc"));
    dbc_ = dbc;
    SQLSetConnectAttrW(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(girisSaniye)), 0);
    SQLSetConnectAttrW(dbc, SQL_ATTR_CONNECTION_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(girisSaniye)), 0);
    const SQLRETURN r = SQLDriverConnectW(dbc, nullptr, const_cast<SQLWCHAR *>(genis(baglantiMetni)), SQL_NTS,
                                          nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(r)) {
        const QString neden = temiz(tanilar(SQL_HANDLE_DBC, dbc).join(u'\n'), gizli_);
        kapat();
        throw BaglantiHatasi(neden.isEmpty()
                                 ? QStringLiteral("SQL Server'a bağlanılamadı; sürücü bir neden bildirmedi. Ayarlar "
                                                  "penceresinde SQL Sunucu, Kullanıcı ve Şifre'yi denetleyip Test'e "
                                                  "basın; SQL Server hizmetinin çalıştığını da denetleyin (systemctl "
                                                  "status mssql-server).")
                                 : neden);
    }
    acik_ = true;
}

void OdbcBaglanti::calistir(const QString &sql, int zamanAsimiSaniye, const QStringList &parametreler)
{
    yurut(sql, zamanAsimiSaniye, parametreler, false);
}

QList<QStringList> OdbcBaglanti::sorgula(const QString &sql, int zamanAsimiSaniye, const QStringList &parametreler)
{
    return yurut(sql, zamanAsimiSaniye, parametreler, true);
}

namespace {
QStringList satirOku(SQLHSTMT h, SQLSMALLINT sutunSayisi)
{
    QStringList satir;
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(sutunSayisi); ++c) {
        QString deger;
        std::vector<SQLWCHAR> tampon(1024);
        for (;;) {
            SQLLEN uzunluk = 0;
            const SQLRETURN r = SQLGetData(h, c, SQL_C_WCHAR, tampon.data(), SQLLEN(tampon.size() * sizeof(SQLWCHAR)), &uzunluk);
            if (r == SQL_NO_DATA || uzunluk == SQL_NULL_DATA)
                break;
            if (!SQL_SUCCEEDED(r))
                throw Hata(QStringLiteral("SQL Server'ın yanıtı okunamadı; bağlantı kopmuş olabilir. Yeniden deneyin. "
                                          "Sunucunun iletisi: %1")
                               .arg(tanilar(SQL_HANDLE_STMT, h).join(u'\n')));
            const qsizetype sigan = qsizetype(tampon.size()) - 1;
            const qsizetype n = (uzunluk == SQL_NO_TOTAL || uzunluk / qsizetype(sizeof(SQLWCHAR)) > sigan)
                ? sigan
                : uzunluk / qsizetype(sizeof(SQLWCHAR));
            deger += QString::fromUtf16(reinterpret_cast<const char16_t *>(tampon.data()), n);
            if (r == SQL_SUCCESS)
                break;
        }
        satir << deger;
    }
    return satir;
}
} // namespace

QList<QStringList> OdbcBaglanti::yurut(const QString &sql, int zamanAsimiSaniye, const QStringList &parametreler, bool satirlar)
{
    if (!acik_)
        throw BaglantiHatasi(QStringLiteral("SQL Server'a bağlı değil: bağlantı kurulamadı. Nedenini görmek için Ayarlar "
                                            "penceresinde SQL Sunucu, Kullanıcı ve Şifre'yi denetleyip Test'e basın."));
    bilgiler_.clear();
    Komut k(static_cast<SQLHDBC>(dbc_));
    SQLSetStmtAttrW(k.h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(zamanAsimiSaniye)), 0);
    // The parameters' texts and lengths must live until the statement has run.
    QStringList metinler = parametreler;
    std::vector<SQLLEN> uzunluklar(size_t(metinler.size()));
    for (qsizetype i = 0; i < metinler.size(); ++i) {
        uzunluklar[size_t(i)] = SQLLEN(metinler[i].size() * qsizetype(sizeof(SQLWCHAR)));
        const SQLULEN boyut = SQLULEN(std::max<qsizetype>(metinler[i].size(), 1));
        const SQLRETURN r = SQLBindParameter(k.h, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, boyut, 0,
                                             const_cast<ushort *>(metinler[i].utf16()), SQLLEN(uzunluklar[size_t(i)]),
                                             &uzunluklar[size_t(i)]);
        if (!SQL_SUCCEEDED(r))
            throw Hata(temiz(tanilar(SQL_HANDLE_STMT, k.h).join(u'\n'), gizli_));
    }
    QList<QStringList> sonuc;
    bool ilkSonuc = true;
    SQLRETURN r = SQLExecDirectW(k.h, const_cast<SQLWCHAR *>(genis(sql)), SQL_NTS);
    // Walk every result: an error may come after rows or informational messages.
    while (r != SQL_NO_DATA) {
        QList<int> numaralar;
        const QStringList tani = tanilar(SQL_HANDLE_STMT, k.h, &numaralar);
        if (!SQL_SUCCEEDED(r))
            throw KomutHatasi(temiz(tani.isEmpty() ? QStringLiteral("SQL Server komutu başarısız oldu; sunucu bir neden "
                                                                "bildirmedi. SQL Server'ın hata kayıtlarına bakın "
                                                                "(/var/opt/mssql/log/errorlog).") : tani.join(u'\n'), gizli_),
                              numaralar);
        bilgiler_ << tani;
        if (bilgiIzleyici_)
            for (const QString &bilgi : tani)
                bilgiIzleyici_(bilgi);
        SQLSMALLINT sutun = 0;
        SQLNumResultCols(k.h, &sutun);
        if (sutun > 0) {
            SQLRETURN f;
            while ((f = SQLFetch(k.h)) != SQL_NO_DATA) {
                if (!SQL_SUCCEEDED(f)) {
                    QList<int> satirHatalari;
                    const QString neden = temiz(tanilar(SQL_HANDLE_STMT, k.h, &satirHatalari).join(u'\n'), gizli_);
                    throw KomutHatasi(neden, satirHatalari);
                }
                const QStringList satir = satirOku(k.h, sutun);
                if (satirlar && ilkSonuc)
                    sonuc << satir;
            }
            ilkSonuc = false;
        }
        r = SQLMoreResults(k.h);
    }
    return sonuc;
}
