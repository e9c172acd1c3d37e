#include "store/Database.h"

#include "platform/Hata.h"
#include "platform/PrivateFile.h"
#include "store/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QUuid>

namespace {
// Another process (a second copy, a backup tool, the user's viewer) may hold the file; wait for it.
constexpr int BusyTimeoutMs = 5000;

QString sqlHatasi(const QString &dosya, const QSqlError &e)
{
    QString ayrinti = e.driverText();
    if (!e.databaseText().isEmpty())
        ayrinti += QStringLiteral(": ") + e.databaseText();
    return QStringLiteral("Ayar veritabanı kullanılamadı: %1. Dosyanın bozulmadığını, diskte yer olduğunu ve dosyaya "
                          "yazma izniniz olduğunu denetleyin. Teknik ayrıntı: %2")
        .arg(QDir::toNativeSeparators(dosya), ayrinti);
}
} // namespace

Database::Database(QObject *parent)
    : QObject(parent)
    , connectionName_(QStringLiteral("ZuzorAzuvir-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

Database::~Database()
{
    close();
    db_ = QSqlDatabase();
    if (QSqlDatabase::contains(connectionName_))
        QSqlDatabase::removeDatabase(connectionName_);
}

QString Database::filePath() const
{
    return QDir::current().absoluteFilePath(QLatin1String(DosyaAdi));
}

bool Database::isOpen() const
{
    return db_.isValid() && db_.isOpen();
}

void Database::close()
{
    if (db_.isValid())
        db_.close();
}

QSqlDatabase &Database::db()
{
    ensureOpen();
    return db_;
}

void Database::ensureOpen()
{
    if (isOpen())
        return;
    const QString yol = filePath();
    if (!QFileInfo(yol).isFile())
        throw Hata(QStringLiteral("Ayar veritabanı bulunamadı: %1. Dosya silinmiş ya da taşınmış olabilir: yedeğinden "
                                  "geri koyun ya da klasörü yeniden hazırlayıp (zuzorazuvir-kur <klasör>) ayarları "
                                  "yeniden girin.")
                       .arg(QDir::toNativeSeparators(yol)));
    PrivateFile::requireTrusted(yol);
    if (!db_.isValid())
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    // mode=rw: SQLite must never make an empty file in place of a missing one.
    db_.setDatabaseName(QUrl::fromLocalFile(yol).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    db_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    if (!db_.open())
        throw Hata(QStringLiteral("Ayar veritabanı açılamadı: %1. Dosyanın bozulmadığını ve ona okuma ve yazma izniniz "
                                  "olduğunu denetleyin. Teknik ayrıntı: %2")
                       .arg(QDir::toNativeSeparators(yol), db_.lastError().text()));
    try {
        checkSchema();
    } catch (...) {
        db_.close();
        throw;
    }
    emit connectComplete();
}

void Database::checkSchema()
{
    for (const Table *t : {&Ayar(), &Islem()}) {
        QSqlQuery q(db_);
        if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(t->name)))
            throw Hata(sqlHatasi(filePath(), q.lastError()));
        QStringList var;
        while (q.next())
            var << q.value(1).toString();
        if (var.isEmpty())
            throw Hata(QStringLiteral("%1 bu programın ayar veritabanı değil: içinde %2 tablosu yok. Dosyayı kimin "
                                      "koyduğunu denetleyin; klasörü yeniden hazırlamak için dosyayı kaldırıp "
                                      "zuzorazuvir-kur <klasör> çalıştırın.")
                           .arg(QDir::toNativeSeparators(filePath()), t->name));
        for (const Column &c : t->columns)
            if (!var.contains(c.name, Qt::CaseInsensitive))
                throw Hata(QStringLiteral("%1 bu programın ayar veritabanı değil ya da eksik: %2 tablosunun %3 alanı "
                                          "yok. Dosyayı kimin koyduğunu denetleyin; klasörü yeniden hazırlamak için "
                                          "dosyayı kaldırıp zuzorazuvir-kur <klasör> çalıştırın.")
                               .arg(QDir::toNativeSeparators(filePath()), t->name, c.name));
    }
}

void Database::execute(const QString &sql, const QVariantList &values)
{
    ensureOpen();
    QSqlQuery q(db_);
    if (!q.prepare(sql))
        throw Hata(sqlHatasi(filePath(), q.lastError()));
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw Hata(sqlHatasi(filePath(), q.lastError()));
}
