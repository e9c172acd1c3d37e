#include "store/Schema.h"

#include "platform/Hata.h"

namespace {
Column text(const char *name, int width, const QString &label = {})
{
    return {QString::fromLatin1(name), ColumnType::Text, width, false, label};
}
Column secret(const char *name, int width, const QString &label)
{
    return {QString::fromLatin1(name), ColumnType::Text, width, true, label};
}
Column of(const char *name, ColumnType type, const QString &label = {})
{
    return {QString::fromLatin1(name), type, 0, false, label};
}
Column withAdvice(Column c, const QString &advice)
{
    c.tooLongAdvice = advice;
    return c;
}
Column withoutControls(Column c, const QString &advice)
{
    c.controlAdvice = advice;
    return c;
}

QString columnDefinition(const Column &c)
{
    const QString n = c.name;
    switch (c.type) {
    case ColumnType::AutoNumber:
        return n + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    case ColumnType::Text: {
        const int stored = c.secret ? SecretStoredWidth : c.width;
        return QStringLiteral("%1 VARCHAR(%2) CHECK (%1 IS NULL OR length(%1) <= %2)").arg(n).arg(stored);
    }
    case ColumnType::LongInt:
        return QStringLiteral("%1 INTEGER CHECK (%1 IS NULL OR %1 BETWEEN -2147483648 AND 2147483647)").arg(n);
    case ColumnType::YesNo:
        return QStringLiteral("%1 BOOLEAN NOT NULL DEFAULT 0 CHECK (%1 IN (0, 1))").arg(n);
    case ColumnType::Currency:
        // Ten-thousandths as an integer: exact, never binary floating point.
        return QStringLiteral("%1 CURRENCY CHECK (%1 IS NULL OR typeof(%1) = 'integer')").arg(n);
    case ColumnType::DateTime:
        return QStringLiteral("%1 DATETIME").arg(n);
    }
    return n;
}
} // namespace

int Table::indexOf(const QString &columnName) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(columnName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const Column &Table::column(const QString &columnName) const
{
    const int i = indexOf(columnName);
    if (i < 0)
        throw Hata(QStringLiteral("%1 tablosunda '%2' adında bir alan yok.").arg(name, columnName));
    return columns[i];
}

QStringList Table::createStatements() const
{
    QStringList defs;
    for (const Column &c : columns)
        defs << columnDefinition(c);
    return {QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(name, defs.join(QStringLiteral(",\n  ")))};
}

const Table &Ayar()
{
    static const Table t{
        QStringLiteral("Ayarlar"),
        QStringLiteral("Kimlik"),
        {
            of("Kimlik", ColumnType::AutoNumber),
            text("SQLSunucu", 50, QStringLiteral("SQL Sunucu")),
            of("SQLPort", ColumnType::LongInt, QStringLiteral("SQL Sunucu Port")),
            text("SQLKullanici", 50, QStringLiteral("SQL Server Kullanıcı")),
            secret("SQLParola", 50, QStringLiteral("SQL Server Şifre")),
            text("FtpSunucu", 50, QStringLiteral("Bulut Sunucu")),
            of("FtpPort", ColumnType::LongInt),
            text("FtpKullanici", 50, QStringLiteral("bulut Kullanıcı")),
            secret("FtpParola", 50, QStringLiteral("bulut Şifre")),
            of("Zips", ColumnType::YesNo),
            text("YedekYol", 200, QStringLiteral("Hedef (Path)")),
            text("YedekSaat", 50, QStringLiteral("Başlangıç")),
            text("SistemKapat", 50, QStringLiteral("Sistem Kapat")),
            text("KapatSaat", 50),
            // Several addresses soon pass 50 characters; one list address that the business's own
            // mail server hands on to them all fits.
            withAdvice(text("EPosta", 50, QStringLiteral("Log E-Posta")),
                       QStringLiteral("Birden çok adres yerine tek bir dağıtım adresi girin: posta sunucunuzda, gelen "
                                      "postayı bu adreslerin hepsine ileten bir adres (örneğin yedek@firmaniz.example) "
                                      "tanımlatın.")),
            text("PaketBilgi", 50),
            text("Mesaj", 255),
            of("ExtZIP", ColumnType::YesNo),
            text("HaftaSonu", 20, QStringLiteral("Hafta Sonu")),
        },
        QStringLiteral("Ayarlar"),
        QStringLiteral("ayarlar")};
    return t;
}

const Table &Islem()
{
    static const Table t{
        QStringLiteral("Islemler"),
        QStringLiteral("Id"),
        {
            of("Id", ColumnType::AutoNumber),
            of("Bas_Tarih", ColumnType::DateTime),
            of("Bas_Saat", ColumnType::DateTime),
            of("Bit_Tarih", ColumnType::DateTime),
            of("Bit_Saat", ColumnType::DateTime),
            text("Konu", 50),
            text("Aciklama", 255),
            of("Onay", ColumnType::YesNo),
            of("Durum", ColumnType::LongInt),
            of("Tutar", ColumnType::Currency),
            of("TarOnay", ColumnType::YesNo),
            of("SatOnay", ColumnType::YesNo),
            of("SistemKapat", ColumnType::YesNo),
            of("Yedekle", ColumnType::YesNo),
            text("Hedef", 255),
            text("Kaynak", 255),
            text("Joker", 50),
            of("TarihliYedek", ColumnType::YesNo),
            text("Onek", 50),
            text("Sonek", 50),
            // A NUL cuts the backup statement and the journal's lines short, a line break splits them.
            withoutControls(text("SQLDB", 255),
                            QStringLiteral("Böyle bir veritabanı adı SQL Server'a ve günlüğe olduğu gibi yazılamaz; "
                                           "ayar veritabanı elle değiştirilmiş olabilir. Satırı silin (ana pencerede "
                                           "satırına çift tıklayıp Kayıt Form'da Sil'e basın), sonra veritabanını "
                                           "Yeni › MSSQL Yedek ile yeniden ekleyin.")),
            of("SQLOnay", ColumnType::YesNo),
            of("BAK", ColumnType::YesNo),
            of("FTP", ColumnType::YesNo),
            of("ZIP", ColumnType::YesNo),
        },
        {},
        QStringLiteral("yedekleme listesi"),
        QStringLiteral("Aciklama")};
    return t;
}
