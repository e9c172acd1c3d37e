// How the last night stands, as the tray shows it: from the state file's record of the last
// completed day and what the run's last invocation left.
#include "session/GeceDurumu.h"
#include "session/Yedekleyici.h"
#include "store/IniFile.h"

#include <QTemporaryDir>
#include <QTest>

// Makes the enum known to Qt's meta-type system, which a test data column of that type relies on.
Q_DECLARE_METATYPE(Gosterge::Durum)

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
        QTest::addColumn<Gosterge::Durum>("durum");
        QTest::addColumn<QString>("metin");
        // A complete day, used in the early rows too: a missing hour, a running backup or a failed
        // run must each win over it.
        const QString tamam = QStringLiteral("2026-12-14|02:31|4/4");
        using D = Gosterge::Durum;
        QTest::newRow("saat girilmemiş") << QString() << false << QString() << 0 << tamam << D::Normal
                                         << QStringLiteral("Yedekleme saati girilmedi");
        // An hour made of spaces only counts as not entered.
        QTest::newRow("yalnız boşluk") << QStringLiteral("  ") << false << QString() << 0 << tamam << D::Normal
                                       << QStringLiteral("Yedekleme saati girilmedi");
        QTest::newRow("çalışıyor") << QStringLiteral("02:30") << true << QString() << 0 << tamam << D::Calisiyor
                                   << QStringLiteral("Yedekleme sürüyor");
        QTest::newRow("son çalışma hatayla bitti")
            << QStringLiteral("02:30") << false << QStringLiteral("SQL Server bağlantısı kurulamadı.") << 0 << tamam
            << D::Hata << QStringLiteral("Son çalışma hatayla bitti: SQL Server bağlantısı kurulamadı.");
        // A failed database sets the error state even though the run left no error text and the
        // last completed day was 4/4.
        QTest::newRow("bir veritabanı alınamadı")
            << QStringLiteral("02:30") << false << QString() << 1 << tamam << D::Hata
            << QStringLiteral("1 veritabanının yedeği alınamadı; nedeni günlükte.");
        // Having no completed day yet is not an error, so the icon stays normal.
        QTest::newRow("hiç tamamlanmış gün yok")
            << QStringLiteral("02:30") << false << QString() << 0 << QString() << D::Normal
            << QStringLiteral("Henüz tamamlanmış bir yedekleme günü yok");
        QTest::newRow("iyi bir gün") << QStringLiteral("02:30") << false << QString() << 0 << tamam << D::Normal
                                     << QStringLiteral("Son yedek: 14.12.2026 02:31, 4 veritabanı, buluta gönderildi");
        // 3/4 means that three of four databases were sent. The shortfall alone sets the error
        // state, as the run itself reports no error here.
        QTest::newRow("eksik bir gün")
            << QStringLiteral("02:30") << false << QString() << 0 << QStringLiteral("2026-12-14|02:31|3/4") << D::Hata
            << QStringLiteral(
                   "Son yedek: 14.12.2026 02:31, 4 veritabanından 3 tanesi buluta gönderildi; eksikler günlükte");
        // A day completed by an earlier version, which kept only the date.
        QTest::newRow("yalnız tarih") << QStringLiteral("02:30") << false << QString() << 0
                                      << QStringLiteral("2026-12-14||") << D::Normal
                                      << QStringLiteral("Son yedek: 14.12.2026");
    }
    // Builds a state file from the row's record, passes it to hesapla with the four values of the
    // last run, and checks the icon state and the text.
    void theLineAndTheIcon()
    {
        QFETCH(QString, yedekSaati);
        QFETCH(bool, calisiyor);
        QFETCH(QString, sonHata);
        QFETCH(int, isHatalari);
        QFETCH(QString, tamamlanan);
        // A fresh folder for each row, so no key from an earlier row is left. It is declared
        // before ini and so outlives it.
        QTemporaryDir dizin;
        const IniFile ini(dizin.filePath(QStringLiteral("ZuzorAzuvir.ini")));
        // With no record the keys are never written, so hesapla has to cope with a file that lacks
        // them.
        if (!tamamlanan.isEmpty()) {
            // split keeps empty parts, so 2026-12-14|| still gives three and both p[1] and p[2]
            // exist.
            const QStringList p = tamamlanan.split(u'|');
            ini.writeString(QStringLiteral("Durum"), QLatin1String(Yedekleyici::TamamlananAnahtari), p[0]);
            // An empty part leaves its key out instead of writing an empty value, so the date-only
            // row has just the date key.
            if (!p[1].isEmpty())
                ini.writeString(QStringLiteral("Durum"), QLatin1String(Yedekleyici::TamamlananSaatAnahtari), p[1]);
            if (!p[2].isEmpty())
                ini.writeString(QStringLiteral("Durum"), QLatin1String(Yedekleyici::TamamlananIsAnahtari), p[2]);
        }
        const GeceDurumu d = GeceDurumu::hesapla(ini, {yedekSaati, calisiyor, sonHata, isHatalari});
        QTEST(d.durum, "durum");
        QTEST(d.metin, "metin");
    }
};

QTEST_GUILESS_MAIN(TestGeceDurumu)
#include "tst_gecedurumu.moc"
