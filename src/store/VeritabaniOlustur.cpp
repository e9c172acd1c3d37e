/*
 * Builds a new settings database under a temporary name and moves it into place only when it is
 * complete. The tables come from the schema's own statements, followed by one settings row; then
 * the file's permissions are narrowed and it is renamed. A failure on the way removes the
 * temporary file and raises a Hata.
 */
#include "store/VeritabaniOlustur.h"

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
Hata olusturulamadi(const QString &path, const QSqlError &e)
{
    // path is the file made beside the final one: the folder is what the user can look at.
    return Hata(QStringLiteral("Ayar veritabanı %1 klasöründe oluşturulamadı. Klasöre yazma izniniz olduğunu ve diskte yer "
                               "olduğunu denetleyin. Teknik ayrıntı: %2")
                    .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()), e.text()));
}

void calistir(QSqlQuery &q, const QString &path, const QString &sql)
{
    if (!q.exec(sql))
        throw olusturulamadi(path, q.lastError());
}

void tablolariKur(const QString &path)
{
    // Qt's connection names are shared by the whole process; a random one cannot replace a
    // connection in use elsewhere.
    const QString ad = QStringLiteral("kurulum-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ad);
        db.setDatabaseName(path);
        if (!db.open())
            throw olusturulamadi(path, db.lastError());
        QSqlQuery q(db);
        for (const Table *t : {&Ayar(), &Islem()})
            for (const QString &sql : t->createStatements())
                calistir(q, path, sql);
        // Works because every column is nullable, has a default or is the assigned key: YesNo
        // fields become 0, the rest NULL.
        calistir(q, path, QStringLiteral("INSERT INTO Ayarlar DEFAULT VALUES"));
        q.finish();
        db.close();
    }
    // Called after the inner block, once db and q are gone; Qt warns of a connection still in use
    // if any object holds it.
    QSqlDatabase::removeDatabase(ad);
}
} // namespace

void veritabaniOlustur(const QString &path)
{
    const QString hedef = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (QFileInfo::exists(path))
        throw Hata(QStringLiteral("%1 zaten var; üzerine yazılmadı.").arg(hedef));
    // Beside the final file, so the rename stays within one folder and file system.
    const QString gecici = path + QStringLiteral(".kur.tmp");
    // Clears what an interrupted run left; its tables would make CREATE TABLE fail.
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
        throw Hata(QStringLiteral("Veritabanının izinleri ayarlanamadı: %1. Klasörün bulunduğu dosya sisteminin "
                                  "Linux izinlerini desteklediğini denetleyin (FAT ya da NTFS bir disk desteklemez).")
                       .arg(hedef));
    }
    // Checked again because another run may have finished meanwhile. QFile::rename does not
    // overwrite an existing file either.
    if (QFileInfo::exists(path) || !QFile::rename(gecici, path)) {
        QFile::remove(gecici);
        throw Hata(QStringLiteral("Ayar veritabanı yerine konamadı: %1. Klasöre yazma izniniz olduğunu denetleyin; aynı "
                                  "klasörde ikinci bir zuzorazuvir-kur çalışıyorsa onun bitmesini bekleyin.")
                       .arg(hedef));
    }
}
