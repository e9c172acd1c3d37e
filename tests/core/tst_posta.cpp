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
// Login name and sender in one: the tests expect it as the account, the envelope sender, From and
// Reply-To.
const QString Hesap = QStringLiteral("yedek@orvel.example");
const QString HesapParolasi = QStringLiteral("Posta.Parola1");

// What an independent reader (Python's email package) makes of the message.
QJsonObject ayristir(const QByteArray &ham)
{
    // The raw message goes in on standard input and a JSON object comes back. If Python does not
    // run or cannot read the message, the object is empty, and its fields read as empty text or
    // false.
    QProcess p;
    // The default policy hands back decoded headers and body, so the tests compare readable text
    // and do not depend on how the mailer encoded it. A missing header would come out as the word
    // None; Bcc is reported only as present or not.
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
    // Python reads until the end of its input, so without this it would wait and the test would
    // lose the full thirty seconds.
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}
} // namespace

// A test starts a relay, which also writes the relay's port and account into the installation
// settings, then puts the recipient into the settings row and sends. gonder() goes by the saved
// settings and raises on failure; denemePostasi() goes by the settings handed to it and returns
// the reason as text, empty on success. What happened is read from the relay: the messages it took
// and the commands it heard.
class TestPosta : public QObject {
    Q_OBJECT

    OturumOrtami ortam;
    std::unique_ptr<SmtpSunucu> smtp;

    Oturum &oturum() { return *ortam.oturum; }

    // Loads the settings before changing them, so fields not named here keep their values. It may
    // be called again within a test: the new relay is built before the old one is destroyed, and
    // the saved port then points to the new one.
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
        // The mailer has to trust the test authority, or it would refuse the relay's certificate
        // before any mail is sent.
        k.GuvenilirCA = TestSertifikalari::caDosyasi();
        k.save(ortam.klasor->yol());
        return true;
    }
    // Options for a relay that offers a login and accepts this account only. Default options offer
    // no login at all.
    static SmtpSecenekler girisli()
    {
        SmtpSecenekler s;
        s.kullanici = Hesap;
        s.parola = HesapParolasi;
        return s;
    }
    // Sends the run log as it stands, as a day with nothing missing; the false goes with the
    // subject that ends in "Yedeklendi".
    void gonder() { ortam.oturumPostasi().Gonder(ortam.Memo1().text(), false); }
    // Empty text means that the mail went out. Only Hata is caught, so an exception of another
    // kind still fails the test.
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
    // If the certificates cannot be made, this fails and QtTest runs none of the tests.
    void initTestCase() { QVERIFY2(TestSertifikalari::hazir(), qPrintable(TestSertifikalari::hata())); }

    void init()
    {
        ortam.kur(true);
        oturum().ayarlariOku();
        // The cast holds only because kur(true) puts the real mailer into the session. The short
        // limits keep the silent relay's test brief.
        static_cast<PostaGonderici &>(ortam.oturumPostasi()).setZamanAsimi({5, 5});
    }
    void cleanup()
    {
        // The session goes first, while the relay is still there, so a connection it may hold is
        // not cut from the other side.
        ortam.kaldir();
        smtp.reset();
    }

    void theLogGoesToEveryAddressUnderTlsWithLogin_data()
    {
        QTest::addColumn<QString>("kullanici");
        QTest::addColumn<QString>("konu");
        QTest::newRow("bulut kullanıcısıyla") << QStringLiteral("Şirket") << QStringLiteral("Şirket Zuzorazuvir Yedeklendi");
        // The subject is the cloud user followed by a fixed text that begins with a blank, so an
        // empty user leaves that blank in front.
        QTest::newRow("boş bulut kullanıcısı") << QString() << QStringLiteral(" Zuzorazuvir Yedeklendi");
    }
    void theLogGoesToEveryAddressUnderTlsWithLogin()
    {
        QFETCH(QString, kullanici);
        QFETCH(QString, konu);
        QVERIFY(relayBaslat(girisli()));
        // One bare address and one with a name. The relay must be given both as bare addresses,
        // while the To header keeps the name as it was typed.
        ortam.ayarYaz(QStringLiteral("EPosta"), QStringLiteral("muhasebe@m.example, Ayşe Yılmaz <ayse@m.example>"));
        ortam.ayarYaz(QStringLiteral("FtpKullanici"), kullanici);
        // The log as it is before any run of the program's life.

        gonder();

        const QList<SmtpMesaji> mesajlar = smtp->mesajlar();
        QCOMPARE(mesajlar.size(), 1);
        const SmtpMesaji &m = mesajlar.first();
        QVERIFY(m.tls);
        QCOMPARE(m.mekanizma, QStringLiteral("LOGIN"));
        QCOMPARE(m.kullanici, Hesap);
        QCOMPARE(m.gonderen, Hesap);
        QCOMPARE(m.alicilar, (QStringList{QStringLiteral("muhasebe@m.example"), QStringLiteral("ayse@m.example")}));
        const QJsonObject o = ayristir(m.ham);
        QCOMPARE(o[u"subject"].toString(), konu);
        // arg() fills both places at once, so the account is the display name and the address.
        QCOMPARE(o[u"from"].toString(), QStringLiteral("\"%1\" <%1>").arg(Hesap));
        QCOMPARE(o[u"reply_to"].toString(), Hesap);
        QCOMPARE(o[u"to"].toString(), QStringLiteral("muhasebe@m.example, Ayşe Yılmaz <ayse@m.example>"));
        QCOMPARE(o[u"type"].toString(), QStringLiteral("text/plain"));
        QCOMPARE(o[u"charset"].toString(), QStringLiteral("utf-8"));
        // The line ends are made equal first, because mail carries CRLF. The five pieces are the
        // two opening lines and the three empty ones after them; the blank behind the first word
        // must survive the encoding.
        QCOMPARE(o[u"body"].toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n'),
                 (QStringList{QStringLiteral("Zuzorazuvir "), QStringLiteral("yedekleme..."), {}, {}, {}}));
    }

    // The advanced settings' test mail goes through the settings in the window, not yet saved, and
    // says why it did not go instead of raising.
    void theTestMailUsesTheUnsavedSettingsAndSaysWhy()
    {
        QVERIFY(relayBaslat(girisli()));
        InstallSettings formdaki = InstallSettings::load(ortam.klasor->yol());
        InstallSettings kirik = formdaki;
        // The change is made in this copy and never saved, so a failure on this port shows that
        // the test mail used the settings it was given.
        kirik.PostaPort = 1; // nobody listens there
        ortam.ayarYaz(QStringLiteral("EPosta"), QStringLiteral("patron@m.example"));
        QCOMPARE(oturum().denemePostasi(formdaki), QString());
        QCOMPARE(smtp->mesajlar().size(), 1);
        QCOMPARE(ayristir(smtp->mesajlar().first().ham)[u"subject"].toString(), QStringLiteral(" Zuzorazuvir Deneme"));
        const QString neden = oturum().denemePostasi(kirik);
        QVERIFY2(neden.startsWith(QStringLiteral("Deneme e-postası gönderilemedi: ")), qPrintable(neden));
        ortam.ayarYaz(QStringLiteral("EPosta"), QString());
        QVERIFY(oturum().denemePostasi(formdaki).contains(QStringLiteral("Log E-Posta adresi girilmemiş")));
        // Still the one message from the first attempt: neither the wrong port nor the missing
        // address delivered anything.
        QCOMPARE(smtp->mesajlar().size(), 1);
    }

    // A new installation's test mail says what is missing, the relay first, then its account, in the
    // words of Gelişmiş Ayarlar, and reaches no relay; never an empty field taken for a wrong one.
    void theTestMailSaysWhatIsMissingTheServerFirst_data()
    {
        QTest::addColumn<QString>("sunucu");
        QTest::addColumn<QString>("hesap");
        QTest::addColumn<QString>("beklenen");
        const QString bas = QStringLiteral("Deneme e-postası gönderilemedi: ");
        QTest::newRow("yeni kurulum: ikisi de boş")
            << QString() << QString()
            << bas
                + QStringLiteral(
                    "posta sunucusu girilmemiş. Gelişmiş Ayarlar › Posta sunucusu alanına postayı gönderecek "
                    "sunucunun adını (örneğin smtp.ornek.example), Gönderen / kullanıcı ve Posta parolası "
                    "alanlarına da o sunucudaki hesabı girin.");
        // Blanks alone count as no server. The account is filled in here, yet the message is the
        // same as for a wholly new installation.
        QTest::newRow("yalnız boşluk") << QStringLiteral("  ") << Hesap
                                       << bas
                + QStringLiteral("posta sunucusu girilmemiş. Gelişmiş Ayarlar › Posta sunucusu "
                                 "alanına postayı gönderecek sunucunun adını (örneğin "
                                 "smtp.ornek.example), Gönderen / kullanıcı ve Posta parolası "
                                 "alanlarına da o sunucudaki hesabı girin.");
        QTest::newRow("sunucu var, hesap yok")
            << QStringLiteral("localhost") << QString()
            << bas
                + QStringLiteral(
                    "posta hesabı girilmemiş. Gelişmiş Ayarlar › Gönderen / kullanıcı alanına postayı gönderen "
                    "hesabın adresini (örneğin yedek@ornek.example), Posta parolası alanına da parolasını "
                    "girin.");
        // The account is empty too, but the server's name is judged first, so only that is
        // reported.
        QTest::newRow("sunucunun adı bir adres") << QStringLiteral("smtp://posta.example") << QString()
                                                 << bas
                + QStringLiteral("posta sunucusunun adı geçersiz: 'smtp://posta.example'. "
                                 "Gelişmiş Ayarlar › Posta sunucusu alanına yalnızca "
                                 "sunucunun adını girin (örneğin smtp.ornek.example).");
        QTest::newRow("iki hesap") << QStringLiteral("localhost") << QStringLiteral("a@m.example, b@m.example")
                                   << bas
                + QStringLiteral("posta hesabı tek bir adres değil: 'a@m.example, b@m.example'. "
                                 "Gelişmiş Ayarlar › Gönderen / kullanıcı alanına postayı gönderen "
                                 "tek hesabın adresini girin.");
    }
    void theTestMailSaysWhatIsMissingTheServerFirst()
    {
        QFETCH(QString, sunucu);
        QFETCH(QString, hesap);
        QFETCH(QString, beklenen);
        QVERIFY(relayBaslat(girisli()));
        ortam.ayarYaz(QStringLiteral("EPosta"), QStringLiteral("patron@m.example"));
        InstallSettings formdaki = InstallSettings::load(ortam.klasor->yol());
        formdaki.PostaSunucu = sunucu;
        formdaki.PostaKullanici = hesap;
        // The password is empty in every row and still never what the message complains of: server
        // and account come before it.
        formdaki.PostaParola.clear();
        QCOMPARE(oturum().denemePostasi(formdaki), beklenen);
        // The checks come before any connection. The rows that name localhost carry the running
        // relay's port, so an attempt would have been heard.
        QVERIFY(smtp->komutlar().isEmpty());
    }

    // A relay's refusal names the relay with its port, then where to mend it, the relay's own words
    // (or libcurl's) last.
    void aRelaysRefusalNamesItAndWhereToMendIt_data()
    {
        QTest::addColumn<QString>("ariza");
        QTest::addColumn<QString>("neden");  // the Turkish words after the relay's name
        QTest::addColumn<QString>("ipucu");  // where to mend it
        QTest::addColumn<QString>("sozler"); // the start of the last part
        QTest::newRow("yanlış parola")
            << "parola"
            << "kullanıcı adını ya da parolayı kabul etmedi."
            << "Gelişmiş Ayarlar'daki Gönderen / kullanıcı ve Posta parolası alanlarını denetleyin."
            << "Sunucunun iletisi: 535";
        // Only the opening of the technical detail is expected, because the words after it are the
        // library's own.
        QTest::newRow("kimse dinlemiyor")
            << "port"
            << "bağlantıyı kabul etmedi."
            << "Bilgisayarın İnternet bağlantısını ve Gelişmiş Ayarlar'daki Posta sunucusu ile "
               "Port alanlarını denetleyin."
            << "Teknik ayrıntı: ";
        // Empty means no particular wording is expected; the general check on how the last part
        // begins still applies.
        QTest::newRow("STARTTLS yok") << "tls"
                                      << "şifreli bağlantı (TLS) sunmuyor."
                                      << "Program postayı yalnızca şifreli bağlantıyla (STARTTLS) gönderir: posta "
                                         "sağlayıcınızdan bunu isteyin ya da Gelişmiş Ayarlar › Posta sunucusu alanına "
                                         "şifreli bağlantı sunan bir sunucu girin."
                                      << "";
        QTest::newRow("alıcı yok")
            << "alici"
            << "isteği reddetti."
            << "Ayarlar › Log E-Posta adresini ve Gelişmiş Ayarlar'daki posta ayarlarını denetleyin."
            << "Sunucunun iletisi: 550";
    }
    void aRelaysRefusalNamesItAndWhereToMendIt()
    {
        QFETCH(QString, ariza);
        QFETCH(QString, neden);
        QFETCH(QString, ipucu);
        QFETCH(QString, sozler);
        SmtpSecenekler s = girisli();
        s.starttls = ariza != u"tls";
        if (ariza == u"alici")
            s.reddedilenAlici = QStringLiteral("patron@");
        QVERIFY(relayBaslat(s));
        ortam.ayarYaz(QStringLiteral("EPosta"), QStringLiteral("patron@m.example"));
        InstallSettings formdaki = InstallSettings::load(ortam.klasor->yol());
        // Only the copy in the window gets the wrong password; the relay keeps the right one and
        // answers with 535.
        if (ariza == u"parola")
            formdaki.PostaParola = QStringLiteral("yanlış");
        if (ariza == u"port")
            formdaki.PostaPort = 1; // nobody listens there

        const QString mesaj = oturum().denemePostasi(formdaki);
        // The port is filled in first and the two texts together in one pass. It differs from
        // relay to relay, so it is taken from the settings used; in the "port" row the name reads
        // localhost:1.
        const QString basi = QStringLiteral("Deneme e-postası gönderilemedi: Posta sunucusu (localhost:%1) %2 %3 ")
                                 .arg(formdaki.PostaPort)
                                 .arg(neden, ipucu);
        QVERIFY2(mesaj.startsWith(basi), qPrintable(mesaj));
        const QString son = mesaj.mid(basi.size());
        QVERIFY2(son.startsWith(QStringLiteral("Sunucunun iletisi: "))
                     || son.startsWith(QStringLiteral("Teknik ayrıntı: ")),
                 qPrintable(son));
        QVERIFY2(son.startsWith(sozler), qPrintable(son));
        QVERIFY(smtp->mesajlar().isEmpty());
    }

    // Without a recipient the day's mail is left out quietly, with no exception and no command to
    // the relay. The test mail, in contrast, says that the address is missing.
    void noAddressSendsNothing()
    {
        QVERIFY(relayBaslat(girisli()));
        ortam.ayarYaz(QStringLiteral("EPosta"), QString());
        gonder();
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
        // Greeting the relay is allowed; what must not happen without encryption is a login, an
        // address or any text of the mail.
        QVERIFY(smtp->komutlar().filter(QRegularExpression(QStringLiteral("^(AUTH|MAIL|RCPT|DATA)"))).isEmpty());

        // The second relay has its own port, so this mail goes through only if the settings are
        // read again and the failed connection is not used again.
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
        // The expected piece begins at the bracket after the port, which keeps the changing number
        // out of the comparison.
        QVERIFY2(hata.contains(QStringLiteral(") isteği reddetti. Ayarlar › Log E-Posta adresini"))
                     && hata.contains(QStringLiteral(" Sunucunun iletisi: 550")),
                 qPrintable(hata));
        QVERIFY(smtp->mesajlar().isEmpty());

        // The same relay and the same mailer: a refused recipient must not spoil the next mail.
        ortam.ayarYaz(QStringLiteral("EPosta"), QStringLiteral("var@musteri.example"));
        gonder();
        QCOMPARE(smtp->mesajlar().size(), 1);
    }

    // The settings hold an account and a password here too, but the relay offers no login, so none
    // is tried. The encryption is still required.
    void aRelayOfferingNoAuthGetsTheMailWithoutLogin()
    {
        QVERIFY(relayBaslat({}));
        ortam.ayarYaz(QStringLiteral("EPosta"), QStringLiteral("a@musteri.example"));
        gonder();
        QCOMPARE(smtp->mesajlar().size(), 1);
        QCOMPARE(smtp->mesajlar().first().mekanizma, QString());
        QVERIFY(smtp->mesajlar().first().tls);
    }

    void aSilentRelayNeverHangsTheProgram()
    {
        // This relay only serves to fill in the settings; the port is turned to the silent server
        // below.
        QVERIFY(relayBaslat({}));
        // A server that accepts and never says a word, not even a greeting.
        FtpSecenekler s;
        s.sessiz = true;
        FtpSunucu sessiz(s);
        QVERIFY2(sessiz.calisiyor(), qPrintable(sessiz.hata()));
        InstallSettings k = InstallSettings::load(ortam.klasor->yol());
        k.PostaPort = sessiz.port();
        k.save(ortam.klasor->yol());
        ortam.ayarYaz(QStringLiteral("EPosta"), QStringLiteral("a@musteri.example"));
        const QString hata = hataIle();
        // The limits set in init end the wait, and the message must say that the answer did not
        // come in time.
        QVERIFY2(hata.contains(QStringLiteral("zamanında")), qPrintable(hata));
    }

    void aWrongPasswordRaises()
    {
        QVERIFY(relayBaslat(girisli()));
        // Saved this time, unlike in the test mail's rows, because gonder() reads the installation
        // settings from disk.
        InstallSettings k = InstallSettings::load(ortam.klasor->yol());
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
            // The cloud user's name goes into the subject. If its line break were written as it
            // is, the text after it would start a header line of its own.
            ortam.store().qAyar().setValue(QStringLiteral("FtpKullanici"), QStringLiteral("x\r\nBcc: gizli@kotu.example"));
            ortam.store().qAyar().post();
        } catch (const Hata &) {
            // Takes the row out of editing before the test is skipped, so the refused value is not
            // left pending.
            ortam.store().qAyar().cancel();
            QSKIP("the settings row refuses line breaks already");
        }
        ortam.ayarYaz(QStringLiteral("EPosta"), QStringLiteral("a@musteri.example"));
        gonder();
        QCOMPARE(smtp->mesajlar().size(), 1);
        // Checks both ways in which a recipient could be added: the envelope the relay was given
        // and, below, the headers of the message.
        QCOMPARE(smtp->mesajlar().first().alicilar, QStringList{QStringLiteral("a@musteri.example")});
        QCOMPARE(ayristir(smtp->mesajlar().first().ham)[u"bcc"].toBool(), false);
    }
};

// The session, the mailer and the local relay run here on a QCoreApplication, without a window.
QTEST_GUILESS_MAIN(TestPosta)
#include "tst_posta.moc"
