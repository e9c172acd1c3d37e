#include "store/Kurulum.h"

#include "platform/Hata.h"
#include "store/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {
void calistir(QSqlQuery &q, const QString &sql)
{
    if (!q.exec(sql))
        throw Hata(QStringLiteral("Veritabanı oluşturulamadı: %1").arg(q.lastError().text()));
}

void tablolariKur(const QString &path)
{
    const QString ad = QStringLiteral("kurulum-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ad);
        db.setDatabaseName(path);
        if (!db.open())
            throw Hata(QStringLiteral("Veritabanı oluşturulamadı: %1 (%2)").arg(path, db.lastError().text()));
        QSqlQuery q(db);
        for (const Table *t : {&Ayar(), &Islem()})
            for (const QString &sql : t->createStatements())
                calistir(q, sql);
        calistir(q, QStringLiteral("INSERT INTO Ayarlar DEFAULT VALUES"));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(ad);
}
} // namespace

void veritabaniOlustur(const QString &path)
{
    const QString hedef = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (QFileInfo::exists(path))
        throw Hata(QStringLiteral("%1 zaten var; üzerine yazılmadı.").arg(hedef));
    const QString gecici = path + QStringLiteral(".kur.tmp");
    QFile::remove(gecici);
    try {
        tablolariKur(gecici);
    } catch (...) {
        QFile::remove(gecici);
        throw;
    }
    // The settings row holds the power-off choice and passwords: the owner's alone, as every file of
    // the program's that SQL Server's account could otherwise change.
    if (!QFile::setPermissions(gecici, QFile::ReadOwner | QFile::WriteOwner)) {
        QFile::remove(gecici);
        throw Hata(QStringLiteral("Veritabanının izinleri ayarlanamadı: %1").arg(hedef));
    }
    if (QFileInfo::exists(path) || !QFile::rename(gecici, path)) {
        QFile::remove(gecici);
        throw Hata(QStringLiteral("Veritabanı yerine konamadı: %1").arg(hedef));
    }
}
