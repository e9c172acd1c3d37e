// The local FTP, SMTP and HTTPS servers that other tests start, checked with the curl command
// (libcurl's own client, as the program uses libcurl): each does what its options say.
#include "FtpSunucu.h"
#include "HttpsSunucu.h"
#include "SmtpSunucu.h"
#include "TestSertifikalari.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What one run of curl left behind. cikis stays -1 when curl did not start, crashed or was killed;
// no table row expects -1, so such a run fails its test.
struct CurlSonucu {
    int cikis = -1;
    QByteArray cikti;
    QString hatalar;

    // hatalar goes in last, so a percent sequence in curl's own text is not taken for a
    // placeholder.
    QByteArray ozet() const { return QStringLiteral("curl %1: %2").arg(cikis).arg(hatalar).toUtf8(); }
};

// Plain-text arguments, so the tables stay readable.
QStringList argler(std::initializer_list<const char *> parcalar)
{
    QStringList sonuc;
    for (const char *parca : parcalar)
        sonuc.append(QString::fromUtf8(parca));
    return sonuc;
}

// Runs curl to its end, blocking the calling thread; the caller judges the result by cikis first,
// then by what the server recorded.
CurlSonucu curl(const QStringList &arg)
{
    // -q: no ~/.curlrc; no proxy from the environment; -m only a guard against a hang (a later -m
    // in arg wins).
    const QStringList tum = argler({"-q", "-sS", "--noproxy", "*", "-m", "30"}) + arg;
    QProcess p;
    // Started directly, without a shell: the * after --noproxy reaches curl as it is, and
    // arguments with spaces or Turkish letters need no quoting.
    p.start(QStringLiteral("curl"), tum);
    CurlSonucu s;
    // The defaults go back as they are: cikis -1 and no text.
    if (!p.waitForStarted())
        return s;
    // Twice curl's own 30 seconds, so curl normally gives up first with its time-out code; the
    // kill is for a curl that does not even do that. The second wait collects the killed process
    // before p is destroyed.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    // After a crash or a kill the exit code means nothing, so -1 takes its place.
    s.cikis = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.cikti = p.readAllStandardOutput();
    s.hatalar = QString::fromUtf8(p.readAllStandardError());
    return s;
}

// Makes curl trust the test CA. A row that talks TLS without these arguments expects exit code 60,
// certificate not verified.
QStringList caIle()
{
    return {QStringLiteral("--cacert"), TestSertifikalari::caDosyasi()};
}

// An unreadable file and an empty one both give an empty array. The caller compares with content
// that is not empty, so a missing file still fails there.
QByteArray dosyaOku(const QString &yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces what an earlier row left under the same name. No text mode, so CRLF stays as given; the
// destructor flushes and closes the file before curl is started on it.
bool dosyaYaz(const QString &yol, const QByteArray &veri)
{
    QFile f(yol);
    return f.open(QIODevice::WriteOnly) && f.write(veri) == veri.size();
}

// An odd size: "half" is checked to the byte, rounded down as the server rounds it.
QByteArray yuklenecek()
{
    QByteArray veri;
    // The same bytes on each call, as the source file and the later comparison are made by
    // separate calls. i / 251 breaks the repetition every 256 bytes: i = 0 gives 0, i = 256 gives
    // (1792 + 1) & 0xff = 1, so a lost or shifted block shows.
    for (int i = 0; i < 100001; ++i)
        veri.append(char((i * 7 + i / 251) & 0xff));
    return veri;
}

} // namespace

// Qt Test runs each test once per row of its _data function. A row starts its own server, so the
// logs and stored files it checks come from that row's curl runs alone.
class TestYerelSunucular : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void ftpYukleme_data();
    void ftpYukleme();
    void ftpHazirListeVeMlst_data();
    void ftpHazirListeVeMlst();
    void ftpCevapsizSunucular_data();
    void ftpCevapsizSunucular();
    void smtpGonderim_data();
    void smtpGonderim();
    void httpsIstek_data();
    void httpsIstek();

private:
    // Holds the files curl uploads, under fixed names that each row writes anew; deleted with the
    // test object.
    QTemporaryDir klasor_;
};

void TestYerelSunucular::initTestCase()
{
    // A skip here skips every test of the class, and a failed check below likewise keeps them from
    // running.
    if (QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty())
        QSKIP("the curl command is not installed");
    QVERIFY2(TestSertifikalari::hazir(), qPrintable(TestSertifikalari::hata()));
    QVERIFY(klasor_.isValid());
}

void TestYerelSunucular::ftpYukleme_data()
{
    // Each row must give its values in the order and with the exact types of these columns; QFETCH
    // finds them by name.
    QTest::addColumn<bool>("tls");
    QTest::addColumn<bool>("tlsZorunlu");
    QTest::addColumn<bool>("kes");
    QTest::addColumn<QString>("parola");  // what the client sends; empty: the right one
    QTest::addColumn<QStringList>("ekArg");
    QTest::addColumn<int>("cikis");
    QTest::addColumn<qint64>("boyut");  // stored on the server; -1: nothing stored

    // Declared qint64 because a row's value must have exactly the column's type, which size() does
    // not promise on every platform.
    const qint64 tam = yuklenecek().size();
    const qint64 yok = -1;
    const QString dogru;
    // --ssl-reqd makes curl fail where it would otherwise go on in clear text.
    const QStringList duz, ftps = argler({"--ssl-reqd"}) + caIle();
    QTest::newRow("düz") << false << false << false << dogru << duz << 0 << tam;
    // curl ends with 0 although half is lost, so only the stored size shows it: 100001 / 2 =
    // 50000.
    QTest::newRow("yarısını kaybeden") << false << false << true << dogru << duz << 0 << tam / 2;
    // 67 is curl's code for a refused login.
    QTest::newRow("yanlış parola") << false << false << false << QStringLiteral("yanlis") << duz << 67 << yok;
    QTest::newRow("ftps zorunlu") << true << true << false << dogru << ftps << 0 << tam;
    // 550 to USER before AUTH TLS
    QTest::newRow("ftps zorunlu, düz istemci") << true << true << false << dogru << duz << 67 << yok;
    // curl stops at the handshake, before it sends a name or a password.
    QTest::newRow("ftps, test CA'sını tanımayan") << true << false << false << dogru << argler({"--ssl-reqd"})
                                                  << 60 << yok;
}

void TestYerelSunucular::ftpYukleme()
{
    QFETCH(bool, tls);
    QFETCH(bool, tlsZorunlu);
    QFETCH(bool, kes);
    QFETCH(QString, parola);
    QFETCH(QStringList, ekArg);
    QFETCH(int, cikis);
    QFETCH(qint64, boyut);

    FtpSecenekler s;
    s.kullanici = QStringLiteral("müşteri7");
    // curl splits -u at the first colon, so the colon inside this password survives; the user name
    // must not have one.
    s.parola = QStringLiteral("Ön:ek@Şifre 1");
    s.tls = tls;
    s.tlsZorunlu = tlsZorunlu;
    s.kes = kes;
    FtpSunucu sunucu(s);
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    const QString hedef = sunucu.kokKlasor() + QStringLiteral("/web/") + s.kullanici;
    // curl changes into this folder and does not create it, so it has to be there before the
    // upload.
    QVERIFY(QDir().mkpath(hedef));
    const QString kaynak = klasor_.filePath(QStringLiteral("yuklenecek.bin"));
    QVERIFY(dosyaYaz(kaynak, yuklenecek()));

    const QString gonderilen = parola.isEmpty() ? s.parola : parola;
    // + binds tighter than <<, so name, colon and password become one argument, as do the address
    // and the path.
    const CurlSonucu c = curl(ekArg + argler({"-u"}) << s.kullanici + QLatin1Char(':') + gonderilen
                              << QStringLiteral("-T") << kaynak
                              << sunucu.adres() + QStringLiteral("web/müşteri7/a.bin"));
    QVERIFY2(c.cikis == cikis, c.ozet());

    const QString yuklenen = hedef + QStringLiteral("/a.bin");
    // A refused upload must not leave even an empty file.
    if (boyut < 0) {
        QVERIFY(!QFileInfo::exists(yuklenen));
        return;
    }
    QCOMPARE(dosyaOku(yuklenen), yuklenecek().left(boyut));
    // The log has every command in order, the password in clear, and which of them went over TLS.
    const QStringList komutlar = sunucu.komutlar();
    // Only rows with the right password get this far. indexOf gives -1 for a missing command, so
    // pass > 0 says that PASS was found and that something came before it; a missing STOR fails
    // the second comparison the same way.
    const qsizetype pass = komutlar.indexOf(QStringLiteral("PASS ") + s.parola);
    QVERIFY2(pass > 0 && komutlar.indexOf(QStringLiteral("STOR a.bin")) > pass,
             qPrintable(komutlar.join(u'|')));
    // The TLS rows that reach this line use --ssl-reqd, so curl asks for TLS before it names the
    // user.
    QCOMPARE(komutlar.first().startsWith(QStringLiteral("AUTH ")), tls);
    // An FTP server's log has one line per command and nothing else.
    QCOMPARE(sunucu.gunluk().at(pass).value(QStringLiteral("tls")).toBool(), tls);
}

void TestYerelSunucular::ftpHazirListeVeMlst_data()
{
    QTest::addColumn<bool>("mlsdYok");
    QTest::addColumn<int>("mlstCikis");

    QTest::newRow("MLST var") << false << 0;
    QTest::newRow("MLST yok") << true << 21;  // curl: a quote command failed
}

void TestYerelSunucular::ftpHazirListeVeMlst()
{
    QFETCH(bool, mlsdYok);
    QFETCH(int, mlstCikis);

    FtpSecenekler s;
    // The byte 0xfe never occurs in UTF-8, so a listing decoded and encoded again on its way would
    // not compare equal.
    s.hazirListe = QByteArray("-rw-r--r-- 1 ftp ftp 12 Jan 01 2024 yedek.zip\r\nçöp \xfe\r\n");
    s.mlsdYok = mlsdYok;
    FtpSunucu sunucu(s);
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    const QString kimlik = s.kullanici + QLatin1Char(':') + s.parola;

    const CurlSonucu liste = curl(argler({"-u"}) << kimlik << sunucu.adres());
    QVERIFY2(liste.cikis == 0, liste.ozet());
    // curl turns CRLF into LF in an ASCII listing; every other byte arrives as it was given.
    QCOMPARE(liste.cikti, QByteArray(s.hazirListe).replace("\r\n", "\n"));

    // -Q sends the command after the login and before the listing; a refusal ends curl with 21.
    const CurlSonucu mlst = curl(argler({"-Q", "MLST /", "-u"}) << kimlik << sunucu.adres());
    QVERIFY2(mlst.cikis == mlstCikis, mlst.ozet());
}

void TestYerelSunucular::ftpCevapsizSunucular_data()
{
    QTest::addColumn<bool>("sessiz");
    QTest::addColumn<qint64>("takilmaBayti");
    QTest::addColumn<QStringList>("ekArg");

    // -v: whatever the server says shows in curl's trace
    QTest::newRow("hiç konuşmayan") << true << qint64(-1)
                                   << argler({"-v", "--connect-timeout", "2", "-m", "3"});
    // curl gives up once it has moved less than 1 byte a second for 2 seconds, well before the
    // general limit of 30.
    QTest::newRow("yüklemede takılan") << false << qint64(70000)
                                      << argler({"--speed-limit", "1", "--speed-time", "2"});
}

void TestYerelSunucular::ftpCevapsizSunucular()
{
    QFETCH(bool, sessiz);
    QFETCH(qint64, takilmaBayti);
    QFETCH(QStringList, ekArg);

    FtpSecenekler s;
    s.sessiz = sessiz;
    s.takilmaBayti = takilmaBayti;
    FtpSunucu sunucu(s);
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    // Far more than the socket buffers of both ends hold, and sparse, so it costs no disk.
    QFile buyuk(klasor_.filePath(QStringLiteral("buyuk.bin")));
    // 64 << 20 is 67108864 bytes: curl must still have data to send when the server stops at
    // 70000, or the upload would not hang.
    QVERIFY(buyuk.open(QIODevice::WriteOnly) && buyuk.resize(qint64(64) << 20));
    buyuk.close();

    const CurlSonucu c = curl(ekArg + argler({"-u"}) << s.kullanici + QLatin1Char(':') + s.parola
                              << QStringLiteral("-T") << buyuk.fileName()
                              << sunucu.adres() + QStringLiteral("buyuk.bin"));
    QVERIFY2(c.cikis == 28, c.ozet());  // time-out

    if (sessiz) {
        // curl -v puts "< " before each line it receives; the line break in front keeps other text
        // from matching.
        QVERIFY2(!c.hatalar.contains(QStringLiteral("\n< ")), qPrintable(c.hatalar));  // not even a greeting
        QCOMPARE(sunucu.komutlar(), QStringList());
        QVERIFY(!sunucu.gunluk().isEmpty());  // the connection itself was logged
    } else {
        QCOMPARE(QFileInfo(sunucu.kokKlasor() + QStringLiteral("/buyuk.bin")).size(), takilmaBayti);
        QVERIFY(sunucu.komutlar().contains(QStringLiteral("STOR buyuk.bin")));
    }
}

void TestYerelSunucular::smtpGonderim_data()
{
    QTest::addColumn<bool>("starttls");
    QTest::addColumn<QString>("kullanici");  // the server's; empty: no AUTH
    QTest::addColumn<QStringList>("ekArg");
    QTest::addColumn<QString>("alici");
    QTest::addColumn<int>("cikis");
    QTest::addColumn<QString>("mekanizma");  // of the stored message; its absence: nothing stored

    const QStringList tls = argler({"--ssl-reqd"}) + caIle();
    // Ends in -u, so the next item added must be the name and password. AUTH=LOGIN fixes the
    // mechanism that the test later looks for.
    const QStringList login = argler({"--login-options", "AUTH=LOGIN", "-u"});
    const QStringList giris = QStringList(login) << QStringLiteral("posta@ornek.com.tr:Gizli Şifre");
    const QStringList yanlisGiris = QStringList(login) << QStringLiteral("posta@ornek.com.tr:yanlis");
    const QString alici = QStringLiteral("destek@ornek.com.tr");
    const QString kullanici = QStringLiteral("posta@ornek.com.tr");
    // An empty mechanism means a message stored without login, so "nothing stored" needs a mark of
    // its own.
    const QString girissiz, yok = QStringLiteral("-");

    QTest::newRow("starttls") << true << girissiz << tls << alici << 0 << QString();
    QTest::newRow("auth login") << true << kullanici << tls + giris << alici << 0 << QStringLiteral("LOGIN");
    QTest::newRow("yanlış parola: 535") << true << kullanici << tls + yanlisGiris << alici << 67 << yok;
    // AUTH is offered only after STARTTLS: a client that skips STARTTLS cannot log in.
    QTest::newRow("tls'siz giriş: 530") << true << kullanici << giris << alici << 55 << yok;
    QTest::newRow("girişsiz gönderim: 530") << true << kullanici << tls << alici << 55 << yok;
    // curl ends with 55 when the server refuses the sender or the recipient.
    QTest::newRow("alıcı reddedilir") << true << girissiz << tls << QStringLiteral("yok@ornek.com.tr") << 55
                                      << yok;
    // No AUTH offered: curl then sends without logging in.
    QTest::newRow("auth sunulmaz") << true << girissiz << tls + giris << alici << 0 << QString();
    // 64: TLS was demanded and the server did not offer it.
    QTest::newRow("starttls sunulmaz") << false << girissiz << tls << alici << 64 << yok;
    QTest::newRow("düz") << false << QString() << QStringList() << alici << 0 << QString();
}

void TestYerelSunucular::smtpGonderim()
{
    QFETCH(bool, starttls);
    QFETCH(QString, kullanici);
    QFETCH(QStringList, ekArg);
    QFETCH(QString, alici);
    QFETCH(int, cikis);
    QFETCH(QString, mekanizma);

    SmtpSecenekler s;
    s.starttls = starttls;
    s.kullanici = kullanici;
    s.parola = QStringLiteral("Gizli Şifre");
    s.reddedilenAlici = QStringLiteral("yok@");
    SmtpSunucu sunucu(s);
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));

    // 8-bit text, a line that needs dot-stuffing on the wire, CRLF throughout.
    const QByteArray ileti = QStringLiteral("From: <zuzor@ornek.com.tr>\r\nSubject: Yedek\r\n\r\n"
                                            "Yedekleme tamamlandı: çğış ÖÜ\r\n.nokta ile başlayan\r\n")
                                 .toUtf8();
    const QString kaynak = klasor_.filePath(QStringLiteral("ileti.eml"));
    QVERIFY(dosyaYaz(kaynak, ileti));
    // The path in the address is the name curl gives in its EHLO.
    const CurlSonucu c = curl(ekArg + argler({"--mail-from", "zuzor@ornek.com.tr", "--mail-rcpt"}) << alici
                              << QStringLiteral("-T") << kaynak
                              << QStringLiteral("smtp://127.0.0.1:%1/istemci.example").arg(sunucu.port()));
    QVERIFY2(c.cikis == cikis, c.ozet());

    const QList<SmtpMesaji> mesajlar = sunucu.mesajlar();
    if (mekanizma == u'-') {
        QCOMPARE(mesajlar.size(), 0);
        return;
    }
    QCOMPARE(mesajlar.size(), 1);
    const SmtpMesaji &m = mesajlar.first();
    // curl doubles the dot at the start of ".nokta" for the wire; equality here means the server
    // took it off again.
    QCOMPARE(m.ham, ileti);
    QCOMPARE(m.gonderen, QStringLiteral("zuzor@ornek.com.tr"));
    QCOMPARE(m.alicilar, QStringList{alici});
    QCOMPARE(m.tls, starttls);
    QCOMPARE(m.mekanizma, mekanizma);
    QCOMPARE(m.kullanici, mekanizma.isEmpty() ? QString() : kullanici);
    QCOMPARE(sunucu.komutlar().contains(QStringLiteral("STARTTLS")), starttls);
    // In the row where AUTH is not offered curl has a password, yet the command must not appear.
    QCOMPARE(sunucu.komutlar().contains(QStringLiteral("AUTH LOGIN")), !mekanizma.isEmpty());
}

void TestYerelSunucular::httpsIstek_data()
{
    QTest::addColumn<bool>("yanlisAd");
    QTest::addColumn<int>("durum");
    QTest::addColumn<QString>("konum");
    QTest::addColumn<QString>("ana");
    QTest::addColumn<QStringList>("ekArg");
    QTest::addColumn<int>("cikis");
    QTest::addColumn<QByteArray>("cikti");  // the body, then the status and the Location curl saw
    QTest::addColumn<QString>("surum");     // of the request the server logged; empty: none came

    const QString ip = QStringLiteral("127.0.0.1");
    const QByteArray govde = QByteArray("ftp.ornek.com.tr");
    const QString yok, h11 = QStringLiteral("HTTP/1.1");
    const QString baska = QStringLiteral("https://baska.example/fb/vrd1.html");
    // The expected output ends in a space because the redirect address after it is empty.
    QTest::newRow("iyi sertifika") << false << 200 << yok << ip << caIle() << 0 << govde + "\n200 " << h11;
    QTest::newRow("localhost") << false << 200 << yok << QStringLiteral("localhost") << caIle() << 0
                               << govde + "\n200 " << h11;
    QTest::newRow("HTTP/1.0") << false << 200 << yok << ip << caIle() + argler({"-0"}) << 0
                              << govde + "\n200 " << QStringLiteral("HTTP/1.0");
    // Without -L curl only reports the Location, so nothing is sent to the other host and the exit
    // code is 0.
    QTest::newRow("yönlendirme izlenmez") << false << 302 << baska << ip << caIle() << 0
                                          << govde + "\n302 " + baska.toUtf8() << h11;
    // The CA is known here, so it is the name alone that fails the check; the handshake breaks off
    // before a request is sent.
    QTest::newRow("yanlış ad") << true << 200 << yok << ip << caIle() << 60 << QByteArray() << yok;
    QTest::newRow("CA tanınmaz") << false << 200 << yok << ip << QStringList() << 60 << QByteArray() << yok;
}

void TestYerelSunucular::httpsIstek()
{
    QFETCH(bool, yanlisAd);
    QFETCH(int, durum);
    QFETCH(QString, konum);
    QFETCH(QString, ana);
    QFETCH(QStringList, ekArg);
    QFETCH(int, cikis);
    QFETCH(QByteArray, cikti);
    QFETCH(QString, surum);

    HttpsSecenekler s;
    s.govde = "ftp.ornek.com.tr";
    s.durum = durum;
    s.konum = konum;
    s.yanlisAd = yanlisAd;
    HttpsSunucu sunucu(s);
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));

    const CurlSonucu c = curl(ekArg + argler({"-w", "\n%{http_code} %{redirect_url}"}) << sunucu.adres(ana));
    QVERIFY2(c.cikis == cikis, c.ozet());
    // curl writes the -w text after a failure too, so the output is compared for successful rows
    // only.
    if (cikis == 0)
        QCOMPARE(c.cikti, cikti);

    const QList<QJsonObject> istekler = sunucu.istekler();
    if (surum.isEmpty()) {
        QCOMPARE(istekler.size(), 0);
        return;
    }
    QCOMPARE(istekler.size(), 1);
    const QJsonObject istek = istekler.first();
    QCOMPARE(istek.value(QStringLiteral("method")).toString(), QStringLiteral("GET"));
    QCOMPARE(istek.value(QStringLiteral("path")).toString(), QStringLiteral("/fb/vrd1.html"));
    QCOMPARE(istek.value(QStringLiteral("request_version")).toString(), surum);
    // The port belongs in Host because it is not the default one, and the name must be the one
    // from the address: localhost stays localhost.
    QCOMPARE(istek.value(QStringLiteral("headers")).toObject().value(QStringLiteral("Host")).toString(),
             QStringLiteral("%1:%2").arg(ana).arg(sunucu.port()));
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestYerelSunucular)
#include "tst_yerelsunucular.moc"
