// How the last night stands, as the tray shows it: from the state file's record of the last
// completed day, what the run's last invocation left in memory, and what the working folder's log
// says of it after a restart.
#include "session/GeceDurumu.h"
#include "session/Yedekleyici.h"
#include "store/DurumKaydi.h"
#include "store/IniFile.h"
#include "store/RunLog.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Makes the enum known to Qt's meta-type system, which a test data column of that type relies on.
Q_DECLARE_METATYPE(Gosterge::Durum)

namespace {
const QString Baslik = QStringLiteral("Orvel Yazılım -vRD");
const QString GunBitti = QStringLiteral(" BULUT Gönderim tamamlandı.");
const QString SqlYok = QStringLiteral(" HATA: SQL Server'a bağlanılamadı: [FreeTDS][SQL Server]Unable to connect");

// The state file of a working folder with the last completed day ("gün|saat|iş", empty: none
// recorded) and the folder's log, as the program (this version or an earlier one) writes them.
DurumKaydi klasorHazirla(const QTemporaryDir &dizin, const QString &tamamlanan, const QStringList &gunluk)
{
    const IniFile ini(dizin.filePath(QStringLiteral("ZuzorAzuvir.ini")));
    if (!tamamlanan.isEmpty()) {
        const QStringList p = tamamlanan.split(u'|');
        ini.writeString(QStringLiteral("Durum"), QStringLiteral("TamamlananGun"), p[0]);
        if (!p[1].isEmpty())
            ini.writeString(QStringLiteral("Durum"), QStringLiteral("TamamlananSaat"), p[1]);
        if (!p[2].isEmpty())
            ini.writeString(QStringLiteral("Durum"), QStringLiteral("TamamlananIs"), p[2]);
    }
    if (!gunluk.isEmpty()) {
        RunLog log;
        for (const QString &satir : gunluk)
            log.addLine(satir);
        log.save(dizin.filePath(QLatin1String(RunLog::DosyaAdi)));
    }
    return DurumKaydi(ini);
}
} // namespace

class TestGeceDurumu : public QObject {
    Q_OBJECT

private slots:
    void theLineAndTheIcon_data()
    {
        QTest::addColumn<QString>("yedekSaati");
        QTest::addColumn<bool>("calisiyor");
        QTest::addColumn<QString>("sonHata");
        QTest::addColumn<int>("isHatalari");
        QTest::addColumn<QString>("tamamlanan"); // "gün|saat|iş", empty: none recorded
        QTest::addColumn<QStringList>("gunluk");  // the working folder's log
        QTest::addColumn<Gosterge::Durum>("durum");
        QTest::addColumn<QString>("metin");
        const QString tamam = QStringLiteral("2026-12-14|02:31|4/4");
        using D = Gosterge::Durum;
        QTest::newRow("saat girilmemiş") << QString() << false << QString() << 0 << tamam << QStringList() << D::Normal
                                         << QStringLiteral("Yedekleme saati girilmedi: Ayarlar'da Başlangıç saatini girin");
        QTest::newRow("yalnız boşluk") << QStringLiteral("  ") << false << QString() << 0 << tamam << QStringList() << D::Normal
                                       << QStringLiteral("Yedekleme saati girilmedi: Ayarlar'da Başlangıç saatini girin");
        QTest::newRow("çalışıyor") << QStringLiteral("02:30") << true << QString() << 0 << tamam << QStringList() << D::Calisiyor
                                   << QStringLiteral("Yedekleme sürüyor");
        QTest::newRow("son yedekleme hatayla bitti")
            << QStringLiteral("02:30") << false << QStringLiteral("SQL Server bağlantısı kurulamadı.") << 0 << tamam << QStringList()
            << D::Hata << QStringLiteral("Son yedekleme hatayla bitti: SQL Server bağlantısı kurulamadı.");
        QTest::newRow("bir veritabanı alınamadı")
            << QStringLiteral("02:30") << false << QString() << 1 << tamam << QStringList() << D::Hata
            << QStringLiteral("1 veritabanının yedeği alınamadı; nedeni çalışma günlüğünde (log).");
        QTest::newRow("hiç tamamlanmış gün yok")
            << QStringLiteral("02:30") << false << QString() << 0 << QString() << QStringList() << D::Normal
            << QStringLiteral("Henüz tamamlanmış bir yedekleme günü yok");
        QTest::newRow("iyi bir gün") << QStringLiteral("02:30") << false << QString() << 0 << tamam << QStringList() << D::Normal
                                     << QStringLiteral("Son yedek: 14.12.2026 02:31, 4 veritabanı, buluta gönderildi");
        QTest::newRow("eksik bir gün")
            << QStringLiteral("02:30") << false << QString() << 0 << QStringLiteral("2026-12-14|02:31|3/4") << QStringList() << D::Hata
            << QStringLiteral(
                   "Son yedek: 14.12.2026 02:31, 4 veritabanından 3 tanesi buluta gönderildi; eksikler çalışma günlüğünde");
        // A day completed by an earlier version, which kept only the date.
        QTest::newRow("yalnız tarih") << QStringLiteral("02:30") << false << QString() << 0
                                      << QStringLiteral("2026-12-14||") << QStringList() << D::Normal
                                      << QStringLiteral("Son yedek: 14.12.2026");

        // After a restart memory holds nothing; the log says how the last invocation ended.
        const QString sqlYokMetni =
            QStringLiteral("Son yedekleme hatayla bitti: SQL Server'a bağlanılamadı: [FreeTDS][SQL Server]Unable to connect");
        QTest::newRow("yeniden başlatıldı: son yedekleme hatayla bitti")
            << QStringLiteral("02:30") << false << QString() << 0 << tamam << QStringList{Baslik, GunBitti, SqlYok}
            << D::Hata << sqlYokMetni;
        QTest::newRow("yeniden başlatıldı: hiç tamamlanmış gün yok, hata")
            << QStringLiteral("02:30") << false << QString() << 0 << QString() << QStringList{SqlYok} << D::Hata
            << sqlYokMetni;
        QTest::newRow("yeniden başlatıldı: hatadan sonra gün tamamlandı")
            << QStringLiteral("02:30") << false << QString() << 0 << tamam << QStringList{Baslik, SqlYok, GunBitti}
            << D::Normal << QStringLiteral("Son yedek: 14.12.2026 02:31, 4 veritabanı, buluta gönderildi");
        // A database that failed in a pass that went on to the day's end: the day's record tells it.
        QTest::newRow("yeniden başlatıldı: bir veritabanı alınamadı, gün tamamlandı")
            << QStringLiteral("02:30") << false << QString() << 0 << QStringLiteral("2026-12-14|02:31|3/4")
            << QStringList{Baslik, QStringLiteral(" HATA: Silinmis veritabanının yedeği alınamadı: 911"), GunBitti}
            << D::Hata
            << QStringLiteral(
                   "Son yedek: 14.12.2026 02:31, 4 veritabanından 3 tanesi buluta gönderildi; eksikler çalışma günlüğünde");
        QTest::newRow("yeniden başlatıldı: hatadan sonra başka satırlar")
            << QStringLiteral("02:30") << false << QString() << 0 << tamam
            << QStringList{GunBitti, SqlYok, QStringLiteral(" Hata e-postası gönderilemedi: bağlantı reddedildi")}
            << D::Hata << sqlYokMetni;
        // What this program run knows comes first; a run under way or a missing time, before either.
        QTest::newRow("bellekteki hata günlüktekinden önce")
            << QStringLiteral("02:30") << false << QStringLiteral("Günün klasörü oluşturulamadı.") << 0 << tamam
            << QStringList{SqlYok} << D::Hata << QStringLiteral("Son yedekleme hatayla bitti: Günün klasörü oluşturulamadı.");
        QTest::newRow("çalışıyor, günlükte hata") << QStringLiteral("02:30") << true << QString() << 0 << tamam
                                                 << QStringList{SqlYok} << D::Calisiyor
                                                 << QStringLiteral("Yedekleme sürüyor");
        QTest::newRow("saat girilmemiş, günlükte hata") << QString() << false << QString() << 0 << tamam
                                                       << QStringList{SqlYok} << D::Normal
                                                       << QStringLiteral("Yedekleme saati girilmedi: Ayarlar'da Başlangıç saatini girin");
    }
    void theLineAndTheIcon()
    {
        QFETCH(QString, yedekSaati);
        QFETCH(bool, calisiyor);
        QFETCH(QString, sonHata);
        QFETCH(int, isHatalari);
        QFETCH(QString, tamamlanan);
        QFETCH(QStringList, gunluk);
        QTemporaryDir dizin;
        const DurumKaydi ini = klasorHazirla(dizin, tamamlanan, gunluk);
        const GeceDurumu d = GeceDurumu::hesapla(ini, {yedekSaati, calisiyor, sonHata, isHatalari, {}, true});
        QTEST(d.durum, "durum");
        QTEST(d.metin, "metin");
    }

    // A setting that stops the backups is what the tray says, over a good last day or an old error:
    // nothing will run until it is mended.
    void aSettingThatStopsTheBackupsComesFirst()
    {
        QTemporaryDir dizin;
        const DurumKaydi ini = klasorHazirla(dizin, QStringLiteral("2026-12-14|02:31|4/4"), {GunBitti});
        for (const QString &sonHata : {QString(), QStringLiteral("Günün klasörü oluşturulamadı.")}) {
            const GeceDurumu d = GeceDurumu::hesapla(ini, {QStringLiteral("25:99"), false, sonHata, 0,
                                                           QStringLiteral("Ayarlar'daki Başlangıç saati okunamadı: ..."), true});
            QCOMPARE(d.durum, Gosterge::Durum::Hata);
            QCOMPARE(d.metin, QStringLiteral("Yedekleme yapılmıyor: bir ayar okunamadı; nedeni çalışma günlüğünde (log)."));
        }
    }

    // A log others could have written is not read (it is not the program's word); the state file's
    // day stands.
    void aLogOthersCouldWriteTellsNothing()
    {
        QTemporaryDir dizin;
        const DurumKaydi ini = klasorHazirla(dizin, QStringLiteral("2026-12-14|02:31|4/4"), {GunBitti, SqlYok});
        QFile log(dizin.filePath(QLatin1String(RunLog::DosyaAdi)));
        QVERIFY(log.setPermissions(log.permissions() | QFile::WriteOther));
        const GeceDurumu d = GeceDurumu::hesapla(ini, {QStringLiteral("02:30"), false, QString(), 0, {}, true});
        QCOMPARE(d.durum, Gosterge::Durum::Normal);
        QCOMPARE(d.metin, QStringLiteral("Son yedek: 14.12.2026 02:31, 4 veritabanı, buluta gönderildi"));
    }
};

QTEST_GUILESS_MAIN(TestGeceDurumu)
#include "tst_gecedurumu.moc"
