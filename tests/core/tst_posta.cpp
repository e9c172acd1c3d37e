// The log mail against a local relay: STARTTLS always, AUTH LOGIN when offered, the addresses and
// subject of the settings row, the run log as the body, and relays that refuse.
#include "FtpSunucu.h"
#include "OturumOrtami.h"
#include "SmtpSunucu.h"
#include "TestSertifikalari.h"

#include "platform/Hata.h"
#include "remote/PostaGonderici.h"
#include "store/InstallSettings.h"

#include <QJsonDocument>
#include <QProcess>
#include <QTest>

#include <memory>

namespace {
// This one account is the relay login, the envelope sender, the From and the Reply-To that the
// first test checks.
const QString Hesap = QStringLiteral("yedek@orvel.example");
const QString HesapParolasi = QStringLiteral("Posta.Parola1");

// What an independent reader (Python's email package) makes of the message.
QJsonObject ayristir(const QByteArray &ham)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QStringLiteral(R"(
import sys, json, email, email.policy
m = email.message_from_bytes(sys.stdin.buffer.read(), policy=email.policy.default)
print(json.dumps({"from": str(m["From"]), "reply_to": str(m["Reply-To"]), "to": str(m["To"]),
                  "subject": str(m["Subject"]), "bcc": m["Bcc"] is not None,
                  "body": m.get_content(), "type": m.get_content_type(),
                  "charset": m.get_content_charset()}))
)")});
    p.write(ham);
    // The script reads its standard input to the end, so it prints nothing until this channel is
    // closed.
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}
} // namespace

// A test starts a relay with relayBaslat, which points the install settings at it, then writes the
// EPosta row, sends through gonder or hataIle, and looks at what the relay recorded. The relay has
// to come first, because its port is known only once it runs.
class TestPosta : public QObject {
    Q_OBJECT

    OturumOrtami ortam;
    // Null until relayBaslat runs. A second call within one test replaces the relay, so messages
    // counted afterwards are those of the new one alone.
    std::unique_ptr<SmtpSunucu> smtp;

    Oturum &oturum() { return *ortam.oturum; }

    // Loads the stored settings and changes only the mail fields, so the rest of the test
    // environment stays as it was. The account is written even when the relay offers no login; a
    // test that wants a wrong port or password must therefore change it after this call.
    bool relayBaslat(SmtpSecenekler secenekler)
    {
        smtp = std::make_unique<SmtpSunucu>(secenekler);
        if (!smtp->calisiyor()) {
            qWarning() << smtp->hata();
            return false;
        }
        InstallSettings k = InstallSettings::load(ortam.klasor->yol());
        k.PostaSunucu = QStringLiteral("localhost");
        k.PostaPort = smtp->port();
        k.PostaKullanici = Hesap;
        k.PostaParola = HesapParolasi;
        k.GuvenilirCA = TestSertifikalari::caDosyasi();
        k.save(ortam.klasor->yol());
        return true;
    }
    // Options for a relay that expects the same account relayBaslat stores, so login succeeds
    // unless a test changes the stored password.
    static SmtpSecenekler girisli()
    {
        SmtpSecenekler s;
        s.kullanici = Hesap;
        s.parola = HesapParolasi;
        return s;
    }
    // Sends whatever the log memo holds at this moment. A failure comes out as a Hata, so tests
    // call this directly only where the mail must go.
    void gonder() { ortam.oturumPostasi().Gonder(ortam.Memo1().text(), false); }
    // Turns the expected Hata into its message. An empty result means the mail went, so a check
    // for words in the message also fails when no error was raised.
    QString hataIle()
    {
        try {
            gonder();
        } catch (const Hata &h) {
            return h.mesaj();
        }
        return {};
    }

private slots:
    void initTestCase() { QVERIFY2(TestSertifikalari::hazir(), qPrintable(TestSertifikalari::hata())); }

    void init()
    {
        ortam.kur(true);
        oturum().ayarlariOku();
        // The time limits bound how long the silent relay test waits. The cast is unchecked: it
        // relies on kur(true) having set up a real PostaGonderici.
        static_cast<PostaGonderici &>(ortam.oturumPostasi()).setZamanAsimi({5, 5});
    }
    void cleanup()
    {
        // The environment goes before the relay, so nothing in it is left running against a relay
        // already destroyed.
        ortam.kaldir();
        smtp.reset();
    }

    // The subject is the FtpKullanici value followed by " Zuzorazuvir Yedeklendi". With an empty
    // value the leading space stays, and the second row checks that it survives the trip.
    void theLogGoesToEveryAddressUnderTlsWithLogin_data()
    {
        QTest::addColumn<QString>("kullanici");
        QTest::addColumn<QString>("konu");
        QTest::newRow("bulut kullanıcısıyla") << QStringLiteral("Şirket") << QStringLiteral("Şirket Zuzorazuvir Yedeklendi");
        QTest::newRow("boş bulut kullanıcısı") << QString() << QStringLiteral(" Zuzorazuvir Yedeklendi");
    }
    void theLogGoesToEveryAddressUnderTlsWithLogin()
    {
        QFETCH(QString, kullanici);
        QFETCH(QString, konu);
        QVERIFY(relayBaslat(girisli()));
        ortam.ayarYaz(QStringLiteral("EPosta"), QStringLiteral("muhasebe@m.example, Ayşe Yılmaz <ayse@m.example>"));
        ortam.ayarYaz(QStringLiteral("FtpKullanici"), kullanici);
        // The log as it is before any run of the program's life.

        gonder();

        const QList<SmtpMesaji> mesajlar = smtp->mesajlar();
        // Two addresses still make one message: both recipients share a single delivery.
        QCOMPARE(mesajlar.size(), 1);
        const SmtpMesaji &m = mesajlar.first();
        QVERIFY(m.tls);
        QCOMPARE(m.mekanizma, QStringLiteral("LOGIN"));
        QCOMPARE(m.kullanici, Hesap);
        QCOMPARE(m.gonderen, Hesap);
        // The envelope takes bare addresses only, while the To header checked below keeps the name
        // "Ayşe Yılmaz".
        QCOMPARE(m.alicilar, (QStringList{QStringLiteral("muhasebe@m.example"), QStringLiteral("ayse@m.example")}));
        const QJsonObject o = ayristir(m.ham);
        QCOMPARE(o[u"subject"].toString(), konu);
        // The address is also the display name, and it appears in quotes because an unquoted name
        // may not contain "@".
        QCOMPARE(o[u"from"].toString(), QStringLiteral("\"%1\" <%1>").arg(Hesap));
        QCOMPARE(o[u"reply_to"].toString(), Hesap);
        QCOMPARE(o[u"to"].toString(), QStringLiteral("muhasebe@m.example, Ayşe Yılmaz <ayse@m.example>"));
        QCOMPARE(o[u"type"].toString(), QStringLiteral("text/plain"));
        QCOMPARE(o[u"charset"].toString(), QStringLiteral("utf-8"));
        // Four log lines, each closed by a line end, split into five parts: two texts, two empty
        // lines and the empty piece after the last end. The space after "Zuzorazuvir" must survive
        // too.
        QCOMPARE(o[u"body"].toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n'),
                 (QStringList{QStringLiteral("Zuzorazuvir "), QStringLiteral("yedekleme..."), {}, {}, {}}));
    }

    // The advanced settings' test mail goes through the settings in the window, not yet saved, and
    // says why it did not go instead of raising.
    void theTestMailUsesTheUnsavedSettingsAndSaysWhy()
    {
        QVERIFY(relayBaslat(girisli()));
        InstallSettings formdaki = InstallSettings::load(ortam.klasor->yol());
        // Differs from the stored settings in the port alone, so the failure below can only come
        // from the settings passed in.
        InstallSettings kirik = formdaki;
        kirik.PostaPort = 1; // nobody listens there
        ortam.ayarYaz(QStringLiteral("EPosta"), QStringLiteral("patron@m.example"));
        // An empty string means that the test mail was sent.
        QCOMPARE(oturum().denemePostasi(formdaki), QString());
        QCOMPARE(smtp->mesajlar().size(), 1);
        QCOMPARE(ayristir(smtp->mesajlar().first().ham)[u"subject"].toString(), QStringLiteral(" Zuzorazuvir Deneme"));
        const QString neden = oturum().denemePostasi(kirik);
        QVERIFY2(neden.startsWith(QStringLiteral("Deneme e-postası gönderilemedi: ")), qPrintable(neden));
        // Without an address the test mail gives a reason, unlike the log mail, which is skipped
        // silently in noAddressSendsNothing.
        ortam.ayarYaz(QStringLiteral("EPosta"), QString());
        QVERIFY(oturum().denemePostasi(formdaki).contains(QStringLiteral("Log E-Posta adresi girilmemiş")));
        QCOMPARE(smtp->mesajlar().size(), 1);
    }

    void noAddressSendsNothing()
    {
        QVERIFY(relayBaslat(girisli()));
        ortam.ayarYaz(QStringLiteral("EPosta"), QString());
        gonder();
        // No command at all arrived, so the missing address stops the mail before any SMTP talk;
        // gonder raises nothing either.
        QVERIFY(smtp->komutlar().isEmpty());
    }

    void aRelayWithoutStarttlsGetsNothingAndTheNextMailConnectsAfresh()
    {
        SmtpSecenekler duz;
        duz.starttls = false;
        QVERIFY(relayBaslat(duz));
        ortam.ayarYaz(QStringLiteral("EPosta"), QStringLiteral("a@musteri.example"));

        const QString hata = hataIle();
        QVERIFY2(hata.contains(QStringLiteral("TLS")), qPrintable(hata));
        QVERIFY(smtp->mesajlar().isEmpty());
        // Greeting commands may have arrived, but neither the login nor any part of the envelope
        // or text may go out unencrypted.
        QVERIFY(smtp->komutlar().filter(QRegularExpression(QStringLiteral("^(AUTH|MAIL|RCPT|DATA)"))).isEmpty());

        // The first relay is destroyed here and the settings name the new one's port, so a sender
        // still holding its old connection could not deliver.
        QVERIFY(relayBaslat(girisli()));
        gonder();
        QCOMPARE(smtp->mesajlar().size(), 1);
    }

    void aRefusedRecipientRaisesWithTheRelaysWords()
    {
        SmtpSecenekler s = girisli();
        s.reddedilenAlici = QStringLiteral("yok@");
        QVERIFY(relayBaslat(s));
        ortam.ayarYaz(QStringLiteral("EPosta"), QStringLiteral("yok@musteri.example"));

        const QString hata = hataIle();
        QVERIFY2(hata.contains(QStringLiteral("Sunucu isteği reddetti. Sunucunun yanıtı: 550")), qPrintable(hata));
        QVERIFY(smtp->mesajlar().isEmpty());

        // Same relay and same sender as the refused mail: the failed attempt must not spoil the
        // next one.
        ortam.ayarYaz(QStringLiteral("EPosta"), QStringLiteral("var@musteri.example"));
        gonder();
        QCOMPARE(smtp->mesajlar().size(), 1);
    }

    void aRelayOfferingNoAuthGetsTheMailWithoutLogin()
    {
        QVERIFY(relayBaslat({}));
        ortam.ayarYaz(QStringLiteral("EPosta"), QStringLiteral("a@musteri.example"));
        gonder();
        QCOMPARE(smtp->mesajlar().size(), 1);
        // The settings still hold a user and password, so it is the relay's offer that decides
        // whether a login takes place. TLS is used all the same.
        QCOMPARE(smtp->mesajlar().first().mekanizma, QString());
        QVERIFY(smtp->mesajlar().first().tls);
    }

    void aSilentRelayNeverHangsTheProgram()
    {
        // This relay only serves to fill in the mail settings; the port is then turned to the
        // silent server.
        QVERIFY(relayBaslat({}));
        // A server that accepts and never says a word, not even a greeting.
        FtpSecenekler s;
        // In SMTP the server speaks first, so a client waits for the greeting right after
        // connecting. An FTP test server that stays silent is enough to hold it there until the
        // time limit.
        s.sessiz = true;
        FtpSunucu sessiz(s);
        QVERIFY2(sessiz.calisiyor(), qPrintable(sessiz.hata()));
        InstallSettings k = InstallSettings::load(ortam.klasor->yol());
        k.PostaPort = sessiz.port();
        k.save(ortam.klasor->yol());
        ortam.ayarYaz(QStringLiteral("EPosta"), QStringLiteral("a@musteri.example"));
        const QString hata = hataIle();
        QVERIFY2(hata.contains(QStringLiteral("zamanında")), qPrintable(hata));
    }

    void aWrongPasswordRaises()
    {
        QVERIFY(relayBaslat(girisli()));
        InstallSettings k = InstallSettings::load(ortam.klasor->yol());
        // The relay still expects HesapParolasi, so its 535 reply to the login must reach the
        // error text.
        k.PostaParola = QStringLiteral("yanlış");
        k.save(ortam.klasor->yol());
        ortam.ayarYaz(QStringLiteral("EPosta"), QStringLiteral("a@musteri.example"));
        const QString hata = hataIle();
        QVERIFY2(hata.contains(QStringLiteral("535")), qPrintable(hata));
        QVERIFY(smtp->mesajlar().isEmpty());
    }

    void outsideTextNeverAddsAHeader()
    {
        QVERIFY(relayBaslat(girisli()));
        // The store itself refuses line breaks in a value; the mail must not depend on it.
        ortam.store().qAyar().edit();
        try {
            // FtpKullanici ends up in the subject, so a line break kept there would start a Bcc
            // header of its own.
            ortam.store().qAyar().setValue(QStringLiteral("FtpKullanici"), QStringLiteral("x\r\nBcc: gizli@kotu.example"));
            ortam.store().qAyar().post();
        } catch (const Hata &) {
            // Leaves edit mode before the test is skipped, so the row is not left half changed.
            ortam.store().qAyar().cancel();
            QSKIP("the settings row refuses line breaks already");
        }
        ortam.ayarYaz(QStringLiteral("EPosta"), QStringLiteral("a@musteri.example"));
        gonder();
        QCOMPARE(smtp->mesajlar().size(), 1);
        // The extra address must be missing from the envelope as well as from the headers.
        QCOMPARE(smtp->mesajlar().first().alicilar, QStringList{QStringLiteral("a@musteri.example")});
        QCOMPARE(ayristir(smtp->mesajlar().first().ham)[u"bcc"].toBool(), false);
    }
};

QTEST_GUILESS_MAIN(TestPosta)
#include "tst_posta.moc"
