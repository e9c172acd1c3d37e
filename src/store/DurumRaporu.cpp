#include "store/DurumRaporu.h"

#include "platform/Hata.h"
#include "platform/MetinDosyasi.h"
#include "platform/PrivateFile.h"
#include "store/Database.h"
#include "store/Donusum.h"
#include "store/DurumKaydi.h"
#include "store/RunLog.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

namespace {
QString gun(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("yok");
}

// A stage's moment as the state file keeps it (the system's own date format, "2 Jan 2027 14:06:57"
// without a Turkish locale), said the Turkish way; a text that does not read is shown as it is.
QString deger(const QString &metin)
{
    if (metin.isEmpty())
        return QStringLiteral("yok");
    const QDateTime an = tarihSaatOku(metin);
    return an.isValid() ? an.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : metin;
}

QString isaret(bool var)
{
    return var ? QStringLiteral("+") : QStringLiteral("-");
}

Hata okunamadi(const QString &veritabani, const QSqlError &e)
{
    return Hata(QStringLiteral("Ayar veritabanı okunamadı: %1. Dosyanın bozulmadığını ve okuma izniniz olduğunu "
                               "denetleyin. Teknik ayrıntı: %2")
                    .arg(QDir::toNativeSeparators(veritabani), e.text()));
}

// The job list, read through a connection of its own that may not write.
QStringList isler(const QString &veritabani)
{
    PrivateFile::requireTrusted(veritabani);
    if (!QFile::exists(veritabani))
        throw Hata(QStringLiteral("Ayar veritabanı bulunamadı: %1. Bu bir çalışma klasörü değil; klasörü doğru yazdığınızı "
                                  "denetleyin ya da hazırlayın: zuzorazuvir-kur <klasör> (hizmet için: sudo zuzorazuvir-kur --servis-klasoru)").arg(QDir::toNativeSeparators(veritabani)));
    const QString ad = QStringLiteral("durum-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QStringList satirlar;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ad);
        db.setDatabaseName(QUrl::fromLocalFile(veritabani).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=ro"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open())
            throw okunamadi(veritabani, db.lastError());
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT SQLDB, BAK, ZIP, FTP FROM Islemler ORDER BY Id")))
            throw okunamadi(veritabani, q.lastError());
        while (q.next())
            satirlar << QStringLiteral("  %1  %2   %3   %4")
                            .arg(isaret(q.value(1).toBool()), isaret(q.value(2).toBool()), isaret(q.value(3).toBool()),
                                 q.value(0).toString());
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(ad);
    return satirlar;
}

QStringList gunlukSonu(const QString &yol, int n)
{
    const QStringList s = MetinDosyasi::satirlar(yol);
    return s.mid(std::max<qsizetype>(0, s.size() - n));
}
} // namespace

QString durumRaporu(const QString &klasor, int gunlukSatiri)
{
    const QDir d(klasor);
    const DurumKaydi durum(IniFile(d.filePath(QStringLiteral("ZuzorAzuvir.ini"))));
    using A = DurumKaydi::Asama;
    QStringList r;
    r << QStringLiteral("Çalışma klasörü: %1").arg(QDir::toNativeSeparators(d.absolutePath()));
    r << QStringLiteral("Günün son sıfırlanması: %1").arg(gun(durum.sonSifirlama()));
    r << QStringLiteral("Son tamamlanan gün: %1").arg(gun(durum.tamamlanan().gun));
    r << QStringLiteral("Yedekleme başladı: %1").arg(deger(durum.asamaMetni(A::YedekStart)));
    r << QStringLiteral("Yedekleme bitti: %1").arg(deger(durum.asamaMetni(A::YedekEnd)));
    r << QStringLiteral("Bulut gönderimi başladı: %1").arg(deger(durum.asamaMetni(A::BulutStart)));
    r << QStringLiteral("Bulut gönderimi bitti: %1").arg(deger(durum.asamaMetni(A::BulutEnd)));
    const QStringList satirlar = isler(d.filePath(QLatin1String(Database::DosyaAdi)));
    r << QStringLiteral("Veritabanları (BAK ZIP BULUT; + alındı, - alınmadı):");
    if (satirlar.isEmpty())
        r << QStringLiteral("  (yedeklenecek veritabanı yok)");
    r << satirlar;
    const QStringList gunluk = gunlukSonu(d.filePath(QLatin1String(RunLog::DosyaAdi)), gunlukSatiri);
    r << QStringLiteral("Çalışma günlüğünün son satırları (%1):").arg(QLatin1String(RunLog::DosyaAdi));
    if (gunluk.isEmpty())
        r << QStringLiteral("  (çalışma günlüğü yok)");
    for (const QString &s : gunluk)
        r << QStringLiteral("  ") + s;
    return r.join(u'\n') + u'\n';
}
