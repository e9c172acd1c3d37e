// Notices through the desktop's notification service, against a stand-in of it on a private session
// bus: a short notice expires, the first run's lasting one stays and its click comes back; a body
// goes escaped to a service that reads markup and as it is to one that does not.
#include "app/MasaustuBildirimi.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTest>

namespace {
const QString Servis = QStringLiteral("org.freedesktop.Notifications");
const QString Yol = QStringLiteral("/org/freedesktop/Notifications");
// A failed power-off's notice: the command's output is anybody's words.
const QString KomutCiktisi = QStringLiteral("Bilgisayar kapatılamadı: KapatKomutu (sh) 1 çıkış koduyla bitti (komutun "
                                            "çıktısı: <a href=\"http://x.example\">tıklayın</a> <img "
                                            "src=\"file:///etc/shadow\"/> Ar-Ge & Satış)");

class SahteBildirimServisi : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Bildirim {
        QString baslik, metin;
        QStringList eylemler;
        QVariantMap ipuclari;
        int sure = 0;
    };
    QList<Bildirim> gelenler;
    QStringList yetenekler{QStringLiteral("actions"), QStringLiteral("body")};
    int yetenekSorulari = 0;

public slots:
    QStringList GetCapabilities()
    {
        ++yetenekSorulari;
        return yetenekler;
    }
    uint Notify(const QString &, uint, const QString &, const QString &baslik, const QString &metin,
                const QStringList &eylemler, const QVariantMap &ipuclari, int sure)
    {
        gelenler.append({baslik, metin, eylemler, ipuclari, sure});
        return uint(gelenler.size());
    }
};
} // namespace

class TestMasaustuBildirimi : public QObject {
    Q_OBJECT

    QProcess bus_;
    SahteBildirimServisi servis_;

private slots:
    void initTestCase()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            QSKIP("dbus-daemon is not installed");
        bus_.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QVERIFY(bus_.waitForReadyRead(10000));
        const QByteArray adres = bus_.readLine().trimmed();
        QVERIFY(!adres.isEmpty());
        // Before the first use of the session bus in this process.
        qputenv("DBUS_SESSION_BUS_ADDRESS", adres);
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY2(bus.isConnected(), qPrintable(bus.lastError().message()));
        QVERIFY(bus.registerObject(Yol, &servis_, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(Servis));
    }
    void cleanupTestCase()
    {
        bus_.kill();
        bus_.waitForFinished();
    }

    void aShortNoticeAndALastingOneThatComesBackWhenClicked()
    {
        QSystemTrayIcon tepsi;
        MasaustuBildirimi bildirim(tepsi);
        QSignalSpy tiklandi(&bildirim, &MasaustuBildirimi::tiklandi);

        bildirim.goster(QStringLiteral("vRD "), QStringLiteral("Yedekleme Başladı"));
        QCOMPARE(servis_.gelenler.size(), 1);
        QCOMPARE(servis_.gelenler[0].metin, QStringLiteral("Yedekleme Başladı"));
        QVERIFY(servis_.gelenler[0].sure > 0);
        QVERIFY(servis_.gelenler[0].eylemler.isEmpty());

        bildirim.goster(QStringLiteral("vRD "), QStringLiteral("Kurulumu tamamlamak için buraya tıklayın"), true);
        QCOMPARE(servis_.gelenler.size(), 2);
        QCOMPARE(servis_.gelenler[1].sure, 0); // never expires
        QVERIFY(servis_.gelenler[1].eylemler.contains(QStringLiteral("default")));
        QVERIFY(servis_.gelenler[1].ipuclari.value(QStringLiteral("resident")).toBool());

        // A click on another notice, or another action, is not this one's.
        for (const auto &[kimlik, eylem] : {std::pair{1u, QStringLiteral("default")}, std::pair{2u, QStringLiteral("kapat")},
                                            std::pair{2u, QStringLiteral("default")}}) {
            QDBusMessage sinyal = QDBusMessage::createSignal(Yol, Servis, QStringLiteral("ActionInvoked"));
            sinyal << kimlik << eylem;
            QVERIFY(QDBusConnection::sessionBus().send(sinyal));
        }
        QTRY_COMPARE(tiklandi.size(), 1);
        QTest::qWait(200);
        QCOMPARE(tiklandi.size(), 1);
    }

    // A failed KapatKomutu's output, a server's words: text, never links, pictures or a body the
    // service drops for a bare "&".
    void theBodyIsEscapedWhereTheServiceReadsMarkup_data()
    {
        QTest::addColumn<bool>("imler");
        QTest::addColumn<QString>("giden");
        QTest::newRow("body-markup") << true
                                     << QStringLiteral("Bilgisayar kapatılamadı: KapatKomutu (sh) 1 çıkış koduyla bitti "
                                                       "(komutun çıktısı: &lt;a href=&quot;http://x.example&quot;&gt;"
                                                       "tıklayın&lt;/a&gt; &lt;img src=&quot;file:///etc/shadow&quot;/&gt; "
                                                       "Ar-Ge &amp; Satış)");
        QTest::newRow("düz metin") << false << KomutCiktisi;
    }
    void theBodyIsEscapedWhereTheServiceReadsMarkup()
    {
        QFETCH(bool, imler);
        QFETCH(QString, giden);
        servis_.gelenler.clear();
        servis_.yetenekSorulari = 0;
        servis_.yetenekler = QStringList{QStringLiteral("actions"), QStringLiteral("body")};
        if (imler)
            servis_.yetenekler << QStringLiteral("body-markup") << QStringLiteral("body-hyperlinks");
        QSystemTrayIcon tepsi;
        MasaustuBildirimi bildirim(tepsi);
        bildirim.goster(QStringLiteral("vRD "), KomutCiktisi);
        bildirim.goster(QStringLiteral("vRD & Yedek"), QStringLiteral("1 < 2"), true);

        QCOMPARE(servis_.gelenler.size(), 2);
        QCOMPARE(servis_.gelenler[0].metin, giden);
        QCOMPARE(servis_.gelenler[1].metin, imler ? QStringLiteral("1 &lt; 2") : QStringLiteral("1 < 2"));
        QCOMPARE(servis_.gelenler[1].baslik, QStringLiteral("vRD & Yedek")); // the summary is always plain text
        QCOMPARE(servis_.yetenekSorulari, 1);
    }
};

QTEST_MAIN(TestMasaustuBildirimi)
#include "tst_masaustubildirimi.moc"
