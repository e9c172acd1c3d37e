#include "CalismaKlasoru.h"

#include "store/VeritabaniOlustur.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QUuid>

CalismaKlasoru::CalismaKlasoru(bool veritabaniIle)
    : eskiKlasor_(QDir::currentPath()), eskiConfig_(qgetenv("XDG_CONFIG_HOME"))
{
    if (!dir_.isValid())
        qFatal("temporary folder");
    QDir().mkpath(yol(QStringLiteral(".config")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(yol(QStringLiteral(".config"))));
    QDir::setCurrent(dir_.path());
    if (veritabaniIle)
        veritabaniOlustur(veritabani());
}

CalismaKlasoru::~CalismaKlasoru()
{
    QDir::setCurrent(eskiKlasor_);
    if (eskiConfig_.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", eskiConfig_);
}

QString CalismaKlasoru::yol(const QString &ad) const
{
    return ad.isEmpty() ? dir_.path() : dir_.filePath(ad);
}

QList<QVariantList> CalismaKlasoru::sorgu(const QString &sql) const
{
    const QString ad = QUuid::createUuid().toString();
    QList<QVariantList> sonuc;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ad);
        db.setDatabaseName(veritabani());
        if (!db.open())
            qFatal("test database open");
        QSqlQuery q(db);
        if (!q.exec(sql))
            qFatal("test query failed: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        while (q.next()) {
            QVariantList satir;
            for (int i = 0; i < q.record().count(); ++i)
                satir << q.value(i);
            sonuc << satir;
        }
    }
    QSqlDatabase::removeDatabase(ad);
    return sonuc;
}

void CalismaKlasoru::calistir(const QString &sql) const
{
    sorgu(sql);
}

QByteArray CalismaKlasoru::oku(const QString &ad) const
{
    QFile f(yol(ad));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
