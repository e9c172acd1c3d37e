// The local FTP, SMTP, HTTPS, SFTP and S3 servers that other tests start, checked with the curl
// command (libcurl's own client, as the program uses libcurl): each does what its options say.
#include "FtpSunucu.h"
#include "HttpsSunucu.h"
#include "S3Sunucu.h"
#include "SftpSunucu.h"
#include "SmtpSunucu.h"
#include "TestSertifikalari.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The outcome of one curl run. cikis stays -1 when curl did not start, crashed or had to be
// killed, a value no table expects, so such a run cannot pass as an expected failure. cikti stays
// raw bytes because downloads are compared byte by byte.
struct CurlSonucu {
    int cikis = -1;
    QByteArray cikti;
    QString hatalar;

    // A QByteArray, because QVERIFY2 wants a const char * and this converts to one without
    // qPrintable. The error text is filled in last, so a percent sign in it is not taken for a
    // place marker.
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

// -q: no ~/.curlrc; no proxy from the environment; -m only a guard against a hang (a later -m in
// arg wins). An empty HOME: for SFTP the curl command also trusts ~/.ssh/known_hosts, which the
// program's libcurl is never given, so only the fingerprint a test passes counts.
void curlBaslat(QProcess &p, const QStringList &arg)
{
    // Static, so one empty folder serves each curl started by this process and outlives them; a
    // local one would be deleted on return, while curl is still running.
    static const QTemporaryDir bosEv;
    QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
    ortam.insert(QStringLiteral("HOME"), bosEv.path());
    p.setProcessEnvironment(ortam);
    // curl honours -q only as its first argument, so the defaults come before arg; that order also
    // lets a later -m replace the 30 seconds. -sS drops the progress meter but keeps error
    // messages, which end up in hatalar. start() returns at once, so a caller can act while the
    // transfer is under way.
    p.start(QStringLiteral("curl"), argler({"-q", "-sS", "--noproxy", "*", "-m", "30"}) + arg);
}

// Waits for a process that curlBaslat started and collects its result. A curl that cannot be
// started gives the untouched defaults, with cikis at -1.
CurlSonucu curlSonucu(QProcess &p)
{
    CurlSonucu s;
    if (!p.waitForStarted())
        return s;
    // Twice curl's own 30-second limit, so the kill is only for a curl that does not keep to it.
    // The second wait lets the killed process end, so that its exit status is known below.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    // The exit code means something only after a normal exit; a crash or the kill above gives -1
    // instead.
    s.cikis = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.cikti = p.readAllStandardOutput();
    s.hatalar = QString::fromUtf8(p.readAllStandardError());
    return s;
}

// Runs curl to its end. The waiting blocks this thread without running its event loop, so a server
// under test has to answer from elsewhere.
CurlSonucu curl(const QStringList &arg)
{
    QProcess p;
    curlBaslat(p, arg);
    return curlSonucu(p);
}

// With --cacert curl trusts this file instead of its default CA bundle. The rows that leave it out
// of a TLS connection expect exit 60, certificate not verified.
QStringList caIle()
{
    return {QStringLiteral("--cacert"), TestSertifikalari::caDosyasi()};
}

// A file that cannot be opened reads as empty, the same as an empty file. The tests compare the
// result with data that is not empty, so a missing file still fails them.
QByteArray dosyaOku(const QString &yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates, so a row may write the same name as the row before it. The file is flushed
// and closed when f goes out of scope, before the caller starts curl on it.
bool dosyaYaz(const QString &yol, const QByteArray &veri)
{
    QFile f(yol);
    return f.open(QIODevice::WriteOnly) && f.write(veri) == veri.size();
}

// An odd size: "half" is checked to the byte, rounded down as the server rounds it.
QByteArray yuklenecek()
{
    QByteArray veri;
    // i * 7 alone repeats every 256 bytes; i / 251 shifts the pattern by one more every 251, so a
    // lost, doubled or swapped block changes the content. Byte 250 is 1750 & 0xff = 214 and byte
    // 251 is (1757 + 1) & 0xff = 222, not 221. The same bytes come out on each call, so tests
    // build the expected data anew instead of keeping it.
    for (int i = 0; i < 100001; ++i)
        veri.append(char((i * 7 + i / 251) & 0xff));
    return veri;
}

// The size an SFTP long listing ("-rw-r--r-- 1 user group 100001 Jan 04 05:18 a name") gives the
// named file; -1 when it is not listed.
qint64 listedekiBoyut(const QByteArray &liste, const QString &ad)
{
    for (const QByteArray &satir : liste.split('\n')) {
        const QStringList alanlar = QString::fromUtf8(satir).split(u' ', Qt::SkipEmptyParts);
        // Fields 0 to 7 are mode, links, user, group, size and three for the date; the name is the
        // rest, split at its spaces and joined again. "Yedek ç 1.zip" is fields 8, 9 and 10. A run
        // of several spaces in a name would come back as one and not match. Lines with fewer than
        // nine fields, such as the empty one after the last newline, are skipped.
        if (alanlar.size() > 8 && alanlar.mid(8).join(u' ') == ad)
            return alanlar.at(4).toLongLong();
    }
    return -1;
}

// The fingerprint as libcurl takes it: the base64 part of "SHA256:...".
QStringList sunucuAnahtari(const QString &parmakIzi)
{
    // Everything after the first colon: "SHA256:AAAA" gives "AAAA". With the prefix left on, the
    // value would not match the key's hash.
    return {QStringLiteral("--hostpubsha256"), parmakIzi.section(u':', 1)};
}

// Signed as libcurl's CURLOPT_AWS_SIGV4 signs; Debian 12's libcurl (7.88) neither sends
// x-amz-content-sha256, which S3 requires, nor canonicalises the path or the query: the caller
// sends the header itself and URLs already encoded and sorted.
QStringList s3Imzasi(const QString &bolge, const QString &kimlik)
{
    // The order is relied on: s3Reddeder_data cuts this list by position. Items 0 to 3 are the
    // signature and the user, 4 and 5 the header, 6 and 7 the CA. UNSIGNED-PAYLOAD leaves the body
    // out of the signature, so the same arguments serve an upload, a download and a delete.
    return QStringList{QStringLiteral("--aws-sigv4"), QStringLiteral("aws:amz:%1:s3").arg(bolge),
                       QStringLiteral("--user"), kimlik}
           + argler({"-H", "x-amz-content-sha256: UNSIGNED-PAYLOAD"}) + caIle();
}

QStringList s3Imzasi(const S3Sunucu &s)
{
    // Region and keys come from the running server, so the signature fits whatever it was started
    // with.
    return s3Imzasi(s.bolge(), s.erisimAnahtari() + QLatin1Char(':') + s.gizliAnahtar());
}

// curl's output, then a line with the HTTP status.
struct S3Yaniti {
    // The result of one S3 request. durum is 0 when no HTTP answer came, for instance after a
    // refused certificate or connection; cikis then tells why. An HTTP error such as 403 leaves
    // cikis at 0, since curl is run without -f.
    int cikis = -1;
    int durum = 0;
    QByteArray govde;
    QByteArray ozet;
};

S3Yaniti s3(const QStringList &arg)
{
    // -w writes its text after the body, so the status is always on the last line, even when the
    // body has no newline at its end.
    const CurlSonucu c = curl(arg + argler({"-w", "\n%{http_code}"}));
    S3Yaniti y;
    y.cikis = c.cikis;
    // The last newline is the one from -w; the body may hold others. "abc\n200" splits at 3 into
    // the body "abc" and the status 200. If curl wrote nothing, son is -1: the status is read from
    // an empty string as 0, and max makes the body's length 0.
    const qsizetype son = c.cikti.lastIndexOf('\n');
    y.durum = c.cikti.mid(son + 1).toInt();
    y.govde = c.cikti.left(std::max<qsizetype>(son, 0));
    y.ozet = c.ozet() + " HTTP " + QByteArray::number(y.durum) + ": " + y.govde;
    return y;
}

} // namespace

// Qt Test runs initTestCase first and then the slots in the order declared, each once per row of
// its _data function. Each test starts its own server as a local object, so no server state passes
// from one row to the next; only klasor_ is shared.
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
    void sftpAktarim_data();
    void sftpAktarim();
    void sftpDurdurulurVeBaglantilariKesilir();
    void s3Islemler();
    void s3Reddeder_data();
    void s3Reddeder();
    void s3DurdurulurVeNesneleriKalir();

private:
    // Holds the files curl uploads. Tests write their source file again before using it, so
    // nothing depends on what an earlier row left; the folder is deleted with the test object.
    QTemporaryDir klasor_;
};

void TestYerelSunucular::initTestCase()
{
    // A skip here skips all the tests, while a failed check below fails the run: a machine without
    // curl is not an error, certificates that could not be made are.
    if (QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty())
        QSKIP("the curl command is not installed");
    QVERIFY2(TestSertifikalari::hazir(), qPrintable(TestSertifikalari::hata()));
    QVERIFY(klasor_.isValid());
}

void TestYerelSunucular::ftpYukleme_data()
{
    QTest::addColumn<bool>("tls");
    QTest::addColumn<bool>("tlsZorunlu");
    QTest::addColumn<bool>("kes");
    QTest::addColumn<QString>("parola");  // what the client sends; empty: the right one
    QTest::addColumn<QStringList>("ekArg");
    QTest::addColumn<int>("cikis");
    QTest::addColumn<qint64>("boyut");  // stored on the server; -1: nothing stored

    const qint64 tam = yuklenecek().size();
    const qint64 yok = -1;
    const QString dogru;
    const QStringList duz, ftps = argler({"--ssl-reqd"}) + caIle();
    QTest::newRow("düz") << false << false << false << dogru << duz << 0 << tam;
    // curl still exits with 0 here: the server reports success, so the loss shows only in the
    // stored size, 100001 / 2 = 50000 bytes.
    QTest::newRow("yarısını kaybeden") << false << false << true << dogru << duz << 0 << tam / 2;
    // 67 is curl's "login denied". It is also the code when the server refuses USER, as in the row
    // for a plain client below.
    QTest::newRow("yanlış parola") << false << false << false << QStringLiteral("yanlis") << duz << 67 << yok;
    QTest::newRow("ftps zorunlu") << true << true << false << dogru << ftps << 0 << tam;
    // 550 to USER before AUTH TLS
    QTest::newRow("ftps zorunlu, düz istemci") << true << true << false << dogru << duz << 67 << yok;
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
    // curl splits -u at the first colon, so the password may contain one but the user name may
    // not. The @, the space and the Turkish letters check that both sides handle the password as
    // UTF-8 without changing it.
    s.parola = QStringLiteral("Ön:ek@Şifre 1");
    s.tls = tls;
    s.tlsZorunlu = tlsZorunlu;
    s.kes = kes;
    FtpSunucu sunucu(s);
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    // The folder is made beforehand because curl is not asked to create it; the upload's path ends
    // in the same user name.
    const QString hedef = sunucu.kokKlasor() + QStringLiteral("/web/") + s.kullanici;
    QVERIFY(QDir().mkpath(hedef));
    const QString kaynak = klasor_.filePath(QStringLiteral("yuklenecek.bin"));
    QVERIFY(dosyaYaz(kaynak, yuklenecek()));

    const QString gonderilen = parola.isEmpty() ? s.parola : parola;
    // The + is applied before the <<, so the values after "-u" are appended to the joined list, in
    // the order written. adres() has to end in a slash, since the path is added straight to it.
    const CurlSonucu c = curl(ekArg + argler({"-u"}) << s.kullanici + QLatin1Char(':') + gonderilen
                              << QStringLiteral("-T") << kaynak
                              << sunucu.adres() + QStringLiteral("web/müşteri7/a.bin"));
    QVERIFY2(c.cikis == cikis, c.ozet());

    const QString yuklenen = hedef + QStringLiteral("/a.bin");
    // Each row that expects no file is done here, so the log checks below see only successful
    // logins.
    if (boyut < 0) {
        QVERIFY(!QFileInfo::exists(yuklenen));
        return;
    }
    QCOMPARE(dosyaOku(yuklenen), yuklenecek().left(boyut));
    // The log has every command in order, the password in clear, and which of them went over TLS.
    const QStringList komutlar = sunucu.komutlar();
    // Index 0 would mean that no USER came before PASS, so it counts as a failure, as does -1 for
    // not found. STOR has the bare file name because curl changes into the folders one by one
    // first. The check also guarantees that the log is not empty for first() below.
    const qsizetype pass = komutlar.indexOf(QStringLiteral("PASS ") + s.parola);
    QVERIFY2(pass > 0 && komutlar.indexOf(QStringLiteral("STOR a.bin")) > pass,
             qPrintable(komutlar.join(u'|')));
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
    // The byte 0xfe never occurs in UTF-8, so a server that decoded the listing to text and
    // encoded it again would send something else.
    s.hazirListe = QByteArray("-rw-r--r-- 1 ftp ftp 12 Jan 01 2024 yedek.zip\r\nçöp \xfe\r\n");
    s.mlsdYok = mlsdYok;
    FtpSunucu sunucu(s);
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    const QString kimlik = s.kullanici + QLatin1Char(':') + s.parola;

    const CurlSonucu liste = curl(argler({"-u"}) << kimlik << sunucu.adres());
    QVERIFY2(liste.cikis == 0, liste.ozet());
    // curl turns CRLF into LF in an ASCII listing; every other byte arrives as it was given.
    QCOMPARE(liste.cikti, QByteArray(s.hazirListe).replace("\r\n", "\n"));

    // -Q sends MLST after the login and before the listing; if the server refuses it, curl stops
    // there with 21.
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
    // No limit on the connection here: curl gives up once less than 1 byte a second has moved for
    // 2 seconds. The server takes 70000 bytes and then stops reading, while the connection stays
    // open.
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
    QVERIFY(buyuk.open(QIODevice::WriteOnly) && buyuk.resize(qint64(64) << 20));
    buyuk.close();

    const CurlSonucu c = curl(ekArg + argler({"-u"}) << s.kullanici + QLatin1Char(':') + s.parola
                              << QStringLiteral("-T") << buyuk.fileName()
                              << sunucu.adres() + QStringLiteral("buyuk.bin"));
    QVERIFY2(c.cikis == 28, c.ozet());  // time-out

    if (sessiz) {
        // In curl's -v trace the lines a server sent start with "< ". Looking for the newline
        // before it keeps a "< " inside some other line from counting.
        QVERIFY2(!c.hatalar.contains(QStringLiteral("\n< ")), qPrintable(c.hatalar));  // not even a greeting
        QCOMPARE(sunucu.komutlar(), QStringList());
        QVERIFY(!sunucu.gunluk().isEmpty());  // the connection itself was logged
    } else {
        // The bytes taken before the stall are kept, exactly 70000 of them, so the file shows
        // where the server stopped.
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
    // Without AUTH=LOGIN curl would choose among the mechanisms offered, and the one expected in
    // the table could not be fixed. "-u" has to stay last, because the name and password are
    // appended right after it.
    const QStringList login = argler({"--login-options", "AUTH=LOGIN", "-u"});
    const QStringList giris = QStringList(login) << QStringLiteral("posta@ornek.com.tr:Gizli Şifre");
    const QStringList yanlisGiris = QStringList(login) << QStringLiteral("posta@ornek.com.tr:yanlis");
    const QString alici = QStringLiteral("destek@ornek.com.tr");
    const QString kullanici = QStringLiteral("posta@ornek.com.tr");
    // Two different results: an empty mechanism means a message stored without a login, "-" means
    // that no message was stored.
    const QString girissiz, yok = QStringLiteral("-");

    QTest::newRow("starttls") << true << girissiz << tls << alici << 0 << QString();
    QTest::newRow("auth login") << true << kullanici << tls + giris << alici << 0 << QStringLiteral("LOGIN");
    QTest::newRow("yanlış parola: 535") << true << kullanici << tls + yanlisGiris << alici << 67 << yok;
    // AUTH is offered only after STARTTLS: a client that skips STARTTLS cannot log in.
    QTest::newRow("tls'siz giriş: 530") << true << kullanici << giris << alici << 55 << yok;
    // 55 is what curl returns when the server refuses the sender or the recipient; a refused login
    // is 67.
    QTest::newRow("girişsiz gönderim: 530") << true << kullanici << tls << alici << 55 << yok;
    QTest::newRow("alıcı reddedilir") << true << girissiz << tls << QStringLiteral("yok@ornek.com.tr") << 55
                                      << yok;
    // No AUTH offered: curl then sends without logging in.
    QTest::newRow("auth sunulmaz") << true << girissiz << tls + giris << alici << 0 << QString();
    // 64: --ssl-reqd makes curl stop when the server does not offer STARTTLS, instead of sending
    // in clear.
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
    // Equal to the byte only if the dot curl doubles at the start of a line was taken off again
    // and the 8-bit letters came through unchanged.
    QCOMPARE(m.ham, ileti);
    QCOMPARE(m.gonderen, QStringLiteral("zuzor@ornek.com.tr"));
    QCOMPARE(m.alicilar, QStringList{alici});
    QCOMPARE(m.tls, starttls);
    QCOMPARE(m.mekanizma, mekanizma);
    QCOMPARE(m.kullanici, mekanizma.isEmpty() ? QString() : kullanici);
    QCOMPARE(sunucu.komutlar().contains(QStringLiteral("STARTTLS")), starttls);
    // Also covers the row where curl has a password but the server offers no AUTH: the message
    // arrives and no AUTH LOGIN was sent.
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
    // The expected output ends in a space: the -w text is the status, a space and the redirect
    // target, which is empty without a Location.
    QTest::newRow("iyi sertifika") << false << 200 << yok << ip << caIle() << 0 << govde + "\n200 " << h11;
    QTest::newRow("localhost") << false << 200 << yok << QStringLiteral("localhost") << caIle() << 0
                               << govde + "\n200 " << h11;
    QTest::newRow("HTTP/1.0") << false << 200 << yok << ip << caIle() + argler({"-0"}) << 0
                              << govde + "\n200 " << QStringLiteral("HTTP/1.0");
    // curl follows a redirect only with -L, so the other host is never contacted; %{redirect_url}
    // merely shows where it would have gone.
    QTest::newRow("yönlendirme izlenmez") << false << 302 << baska << ip << caIle() << 0
                                          << govde + "\n302 " + baska.toUtf8() << h11;
    // The name in the certificate does not match, so curl breaks off in the TLS handshake with 60
    // and no request is sent. That is why the last column is empty, here and in the next row.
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
    // Compared only on success: -w writes its line after a failure too, with 000 as the status, so
    // the output is not empty then as the table has it.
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
    // curl adds the port to Host because it is not 443, and keeps the host as written in the URL:
    // the localhost row gives "localhost:" and the port, the others 127.0.0.1.
    QCOMPARE(istek.value(QStringLiteral("headers")).toObject().value(QStringLiteral("Host")).toString(),
             QStringLiteral("%1:%2").arg(ana).arg(sunucu.port()));
}

void TestYerelSunucular::sftpAktarim_data()
{
    QTest::addColumn<bool>("anahtarIle");   // the server's methods
    QTest::addColumn<bool>("parolaIle");
    QTest::addColumn<QString>("anahtarParolasi");
    QTest::addColumn<QString>("kimlik");    // what the client shows: anahtar, parola, yanlış parola, yabancı anahtar
    QTest::addColumn<bool>("dogruParmakIzi");
    QTest::addColumn<int>("cikis");
    QTest::addColumn<QString>("yontem");    // "Accepted <yontem>" in sshd's log; "-": no login; "": not even tried

    const QString anahtar = QStringLiteral("anahtar"), parola = QStringLiteral("parola"), yok = QStringLiteral("-");
    const QString bos;
    QTest::newRow("anahtar") << true << true << bos << anahtar << true << 0 << QStringLiteral("publickey");
    QTest::newRow("parola") << true << true << bos << parola << true << 0 << QStringLiteral("password");
    QTest::newRow("parolalı anahtar") << true << true << QStringLiteral("anahtarın şifresi") << anahtar << true << 0
                                      << QStringLiteral("publickey");
    QTest::newRow("yanlış parola") << true << true << bos << QStringLiteral("yanlış parola") << true << 67 << yok;
    QTest::newRow("tanınmayan anahtar") << true << true << bos << QStringLiteral("yabancı anahtar") << true << 67
                                        << yok;
    QTest::newRow("parola kapalı") << true << false << bos << parola << true << 67 << yok;
    QTest::newRow("anahtar kapalı") << false << true << bos << anahtar << true << 67 << yok;
    // curl compares the host key before it sends a name or a key.
    QTest::newRow("yanlış parmak izi") << true << true << bos << anahtar << false << 60 << bos;
}

void TestYerelSunucular::sftpAktarim()
{
    QFETCH(bool, anahtarIle);
    QFETCH(bool, parolaIle);
    QFETCH(QString, anahtarParolasi);
    QFETCH(QString, kimlik);
    QFETCH(bool, dogruParmakIzi);
    QFETCH(int, cikis);
    QFETCH(QString, yontem);

    SftpSecenekler s;
    s.anahtarIle = anahtarIle;
    s.parolaIle = parolaIle;
    s.anahtarParolasi = anahtarParolasi;
    SftpSunucu sunucu(s);
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    QVERIFY(sunucu.parmakIzi().startsWith(QStringLiteral("SHA256:")));

    QStringList giris{QStringLiteral("-u")};
    // The words have to match the table's exactly; any other one ends in the last branch, the
    // wrong password. With a key the colon after the name stays, with nothing behind it: without a
    // colon curl would ask for a password.
    if (kimlik == QStringLiteral("anahtar"))
        giris << s.kullanici + QLatin1Char(':') << QStringLiteral("--key") << sunucu.anahtarDosyasi()
              << QStringLiteral("--pass") << anahtarParolasi;
    else if (kimlik == QStringLiteral("yabancı anahtar"))
        giris << s.kullanici + QLatin1Char(':') << QStringLiteral("--key") << sunucu.yabanciAnahtarDosyasi();
    else if (kimlik == QStringLiteral("parola"))
        giris << s.kullanici + QLatin1Char(':') + s.parola;
    else
        giris << s.kullanici + QStringLiteral(":yanlis");
    // 32 zero bytes: a well-formed fingerprint of some other key.
    giris << sunucuAnahtari(dogruParmakIzi ? sunucu.parmakIzi() : QStringLiteral("SHA256:") + QString(43, u'A'));

    const QString kaynak = klasor_.filePath(QStringLiteral("sftp.bin"));
    QVERIFY(dosyaYaz(kaynak, yuklenecek()));
    // The remote path is the absolute one on the server, percent-encoded in the URL.
    const QString ad = QStringLiteral("Yedek ç 1.zip");
    // The encoded form of the folder in yerel: %C3%BC is "ü" in UTF-8 and %20 a space, giving "gün
    // 1". The slash at the end makes curl list it as a folder; without it curl would try to
    // download a file of that name.
    const QString klasor = sunucu.adres() + QStringLiteral("g%C3%BCn%201/");
    const QString uzak = klasor + QStringLiteral("Yedek%20%C3%A7%201.zip");
    const QString yerel = sunucu.kokKlasor() + QStringLiteral("/gün 1/") + ad;
    // The folder does not exist on the server yet, and --ftp-create-dirs works for SFTP too. Its
    // absence after a refused login shows below that nothing at all was done.
    const CurlSonucu yukleme = curl(giris + argler({"--ftp-create-dirs", "-T"}) << kaynak << uzak);
    QVERIFY2(yukleme.cikis == cikis, yukleme.ozet() + sunucu.gunluk().toUtf8());

    const QString gunluk = sunucu.gunluk();
    if (cikis != 0) {
        QVERIFY(!QFileInfo::exists(sunucu.kokKlasor() + QStringLiteral("/gün 1")));
        QVERIFY2(!gunluk.contains(QStringLiteral("Accepted ")), qPrintable(gunluk));
        // sshd writes a "Failed" line for a login it refuses. Only the row with the wrong
        // fingerprint demands that there is none: curl has to hang up before it tries to log in.
        if (yontem.isEmpty())
            QVERIFY2(!gunluk.contains(QStringLiteral("Failed ")), qPrintable(gunluk));
        return;
    }
    QVERIFY2(gunluk.contains(QStringLiteral("Accepted %1 for %2").arg(yontem, s.kullanici)), qPrintable(gunluk));
    QCOMPARE(dosyaOku(yerel), yuklenecek());

    // The size check of an upload: SFTP has no SIZE, the long listing has the size.
    const CurlSonucu liste = curl(giris + QStringList{klasor});
    QVERIFY2(liste.cikis == 0, liste.ozet());
    QCOMPARE(listedekiBoyut(liste.cikti, ad), yuklenecek().size());
    // One name per line with -l, so the name has to equal a whole line; part of a longer name
    // would not do.
    const CurlSonucu adlar = curl(giris + argler({"-l"}) << klasor);
    QVERIFY2(adlar.cikti.split('\n').contains(ad.toUtf8()), adlar.cikti);

    const CurlSonucu indirme = curl(giris + QStringList{uzak});
    QVERIFY2(indirme.cikis == 0, indirme.ozet());
    QCOMPARE(indirme.cikti, yuklenecek());
    // "~/" is the same folder: the account's home is the root.
    const QString evdekiYol = QStringLiteral("sftp://127.0.0.1:%1/~/g%C3%BCn%201/Yedek%20%C3%A7%201.zip");
    // arg() replaces only the lowest-numbered marker, here %1 for the port. The %20 of an encoded
    // space also looks like a marker and stays only because arg() is called once; a second call
    // would overwrite it.
    const CurlSonucu evden = curl(giris + QStringList{evdekiYol.arg(sunucu.port())});
    QCOMPARE(evden.cikti, yuklenecek());
}

void TestYerelSunucular::sftpDurdurulurVeBaglantilariKesilir()
{
    quint16 port = 0;
    // Both outlive the block below, because the last check still connects after the server object
    // has been destroyed.
    QStringList giris;
    {
        SftpSunucu sunucu;
        QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
        port = sunucu.port();
        giris = QStringList{QStringLiteral("-u"), sunucu.kullanici() + QLatin1Char(':'), QStringLiteral("--key"),
                            sunucu.anahtarDosyasi()}
                + sunucuAnahtari(sunucu.parmakIzi());

        // An upload under way when the server goes down is cut, not carried on by sshd's
        // connection process.
        QFile buyuk(klasor_.filePath(QStringLiteral("sftp-buyuk.bin")));
        // 4 MiB at 200 KiB a second takes about 20 seconds: long enough to be still running when
        // the server is stopped, and below curl's own 30-second limit.
        QVERIFY(buyuk.open(QIODevice::WriteOnly) && buyuk.resize(qint64(4) << 20));
        buyuk.close();
        const QString yarim = sunucu.kokKlasor() + QStringLiteral("/buyuk.bin");
        QProcess yavas;
        // Started without waiting, unlike curl(), since the server has to be stopped in the middle
        // of the transfer.
        curlBaslat(yavas, giris + argler({"--limit-rate", "200k", "-T"}) << buyuk.fileName()
                                                                       << sunucu.adres() + QStringLiteral("buyuk.bin"));
        // Waits until the first bytes are on the disk, so that the stop hits an upload and not a
        // connection still being set up.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(yarim).size() > 0, 20000);
        sunucu.durdur();
        QVERIFY(!sunucu.calisiyor());
        const CurlSonucu kesilen = curlSonucu(yavas);
        QVERIFY2(kesilen.cikis != 0, kesilen.ozet());
        // The partial file stays after the stop; had the transfer run on to its end, it would have
        // the full size.
        QVERIFY(QFileInfo(yarim).size() < buyuk.size());

        const CurlSonucu kapali = curl(giris + QStringList{sunucu.adres()});
        QVERIFY2(kapali.cikis == 7, kapali.ozet());  // could not connect

        // Back on the same port with the same host key: the same settings reach it.
        QVERIFY2(sunucu.baslat(), qPrintable(sunucu.hata()));
        QCOMPARE(sunucu.port(), port);
        const CurlSonucu acik = curl(giris + QStringList{sunucu.adres()});
        QVERIFY2(acik.cikis == 0, acik.ozet());
        // The restarted server shows the same folder, with the cut file at the size it has on the
        // disk.
        QCOMPARE(listedekiBoyut(acik.cikti, QStringLiteral("buyuk.bin")), QFileInfo(yarim).size());
    }
    // The fixture gone, so is sshd.
    const CurlSonucu sonra = curl(giris + QStringList{QStringLiteral("sftp://127.0.0.1:%1/").arg(port)});
    // 7 again means that nothing listens on the port any more; curl fails at the connection,
    // before the key or the fingerprint matters.
    QVERIFY2(sonra.cikis == 7, sonra.ozet());
}

void TestYerelSunucular::s3Islemler()
{
    S3Sunucu sunucu;
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    QCOMPARE(sunucu.adres(), QStringLiteral("https://127.0.0.1:%1").arg(sunucu.port()));
    const QStringList imza = s3Imzasi(sunucu);
    const QString kova = sunucu.adres() + QLatin1Char('/') + sunucu.kova();
    // Every byte but A-Z a-z 0-9 - _ . ~ encoded, "/" between the parts kept.
    const QString nesne = kova + QStringLiteral("/2024-01-05/Stok%20%C3%A7%2B1.zip");
    const QString ad = QStringLiteral("2024-01-05/Stok ç+1.zip");
    const QString kaynak = klasor_.filePath(QStringLiteral("s3.bin"));
    QVERIFY(dosyaYaz(kaynak, yuklenecek()));
    const qint64 boyut = yuklenecek().size();

    const S3Yaniti koyma = s3(imza + argler({"-T"}) << kaynak << nesne);
    QVERIFY2(koyma.cikis == 0 && koyma.durum == 200, koyma.ozet);
    // The outer parentheses are needed: the preprocessor does not see braces as grouping, so the
    // comma between name and size would split the macro's arguments. The name is compared decoded,
    // %2B as "+" and %20 as a space.
    QCOMPARE(sunucu.nesneler(), (QList<S3Nesnesi>{{ad, boyut}}));

    const S3Yaniti bas = s3(imza + argler({"-I"}) << nesne);
    QVERIFY2(bas.durum == 200, bas.ozet);
    // With -I curl's output is the header block, so govde holds headers here. The "\r\n" at the
    // end makes the whole number count: 1000010 would not match 100001.
    QVERIFY2(bas.govde.contains("Content-Length: " + QByteArray::number(boyut) + "\r\n"), bas.govde);

    const S3Yaniti alma = s3(imza + QStringList{nesne});
    QVERIFY2(alma.durum == 200, alma.ozet);
    QCOMPARE(alma.govde, yuklenecek());

    // ListObjectsV2; the query's parameters in sorted order, '/' encoded.
    const S3Yaniti liste = s3(imza + QStringList{kova + QStringLiteral("?list-type=2&prefix=2024-01-05%2F")});
    QVERIFY2(liste.durum == 200, liste.ozet);
    QVERIFY2(liste.govde.contains("<Key>" + ad.toUtf8() + "</Key>"), liste.govde);
    QVERIFY2(liste.govde.contains("<Size>" + QByteArray::number(boyut) + "</Size>"), liste.govde);
    QVERIFY2(liste.govde.contains("<KeyCount>1</KeyCount>"), liste.govde);

    const S3Yaniti silme = s3(imza + argler({"-X", "DELETE"}) << nesne);
    QVERIFY2(silme.durum == 204, silme.ozet);
    QCOMPARE(sunucu.nesneler(), QList<S3Nesnesi>());
    // The object is gone for a client as well. HEAD is used because only the status matters.
    QCOMPARE(s3(imza + argler({"-I"}) << nesne).durum, 404);

    const QList<QJsonObject> istekler = sunucu.istekler();
    // The requests above, one each: PUT, HEAD, GET, the listing, DELETE and the HEAD that gets
    // 404. A request added to this test changes the number.
    QCOMPARE(istekler.size(), 6);
    for (const QJsonObject &istek : istekler)
        QCOMPARE(istek.value(QStringLiteral("authorization")).toString(), QStringLiteral("AWS4-HMAC-SHA256"));
    QCOMPARE(istekler.first().value(QStringLiteral("method")).toString(), QStringLiteral("PUT"));
}

void TestYerelSunucular::s3Reddeder_data()
{
    QTest::addColumn<QStringList>("arg");
    QTest::addColumn<int>("cikis");
    QTest::addColumn<int>("durum");
    QTest::addColumn<QString>("kod");  // S3's error code in the body

    // The rows are built before a server runs, so the keys come from the default settings.
    // s3Reddeder starts its server without options, and the two have to agree for a row to be
    // wrong in one point only.
    const S3Secenekler v;
    const QString kimlik = v.erisimAnahtari + QLatin1Char(':') + v.gizliAnahtar;
    const QStringList dogru = s3Imzasi(v.bolge, kimlik);
    // Exit 0 together with 403: to curl an answered request is a success, so the refusal shows in
    // the status and the code in the body.
    QTest::newRow("yanlış gizli anahtar") << s3Imzasi(v.bolge, v.erisimAnahtari + QStringLiteral(":yanlis")) << 0
                                          << 403 << QStringLiteral("SignatureDoesNotMatch");
    // s3rver's own built-in key is not let in.
    QTest::newRow("bilinmeyen erişim anahtarı") << s3Imzasi(v.bolge, QStringLiteral("S3RVER:S3RVER")) << 0 << 403
                                                << QStringLiteral("InvalidAccessKeyId");
    QTest::newRow("imzasız") << caIle() << 0 << 403 << QStringLiteral("AccessDenied");
    QTest::newRow("başka bölge") << s3Imzasi(QStringLiteral("eu-central-1"), kimlik) << 0 << 400
                                 << QStringLiteral("AuthorizationHeaderMalformed");
    // mid(0, 4) keeps the signature and the user and drops the header; the CA is added again so
    // that the request gets past TLS.
    QTest::newRow("x-amz-content-sha256 yok")
        << QStringList(dogru.mid(0, 4)) + caIle() << 0 << 400 << QStringLiteral("InvalidRequest");
    // mid(0, 6) leaves out only the CA at the end. curl stops in the handshake, so there is no
    // status and no error code to check.
    QTest::newRow("test CA'sı tanınmaz") << dogru.mid(0, 6) << 60 << 0 << QString();
}

void TestYerelSunucular::s3Reddeder()
{
    QFETCH(QStringList, arg);
    QFETCH(int, cikis);
    QFETCH(int, durum);
    QFETCH(QString, kod);

    S3Sunucu sunucu;
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    const QString kaynak = klasor_.filePath(QStringLiteral("s3-red.bin"));
    QVERIFY(dosyaYaz(kaynak, yuklenecek()));

    const S3Yaniti y = s3(arg + argler({"-T"}) << kaynak << sunucu.adres() + QLatin1Char('/') + sunucu.kova()
                                                                 + QStringLiteral("/a.zip"));
    QVERIFY2(y.cikis == cikis && y.durum == durum, y.ozet);
    if (!kod.isEmpty())
        QVERIFY2(y.govde.contains("<Code>" + kod.toUtf8() + "</Code>"), y.govde);
    // No refused upload may leave an object behind, whatever the reason for the refusal.
    QCOMPARE(sunucu.nesneler(), QList<S3Nesnesi>());
}

void TestYerelSunucular::s3DurdurulurVeNesneleriKalir()
{
    S3Sunucu sunucu;
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    const quint16 port = sunucu.port();
    const QStringList imza = s3Imzasi(sunucu);
    const QString nesne = sunucu.adres() + QLatin1Char('/') + sunucu.kova() + QStringLiteral("/a.zip");
    const QString kaynak = klasor_.filePath(QStringLiteral("s3-durur.bin"));
    QVERIFY(dosyaYaz(kaynak, yuklenecek()));
    QCOMPARE(s3(imza + argler({"-T"}) << kaynak << nesne).durum, 200);

    sunucu.durdur();
    QVERIFY(!sunucu.calisiyor());
    const S3Yaniti kapali = s3(imza + QStringList{nesne});
    QVERIFY2(kapali.cikis == 7, kapali.ozet);  // could not connect
    // nesneler() still answers while the server is stopped, so the list does not come from a
    // request to it.
    QCOMPARE(sunucu.nesneler(), (QList<S3Nesnesi>{{QStringLiteral("a.zip"), yuklenecek().size()}}));

    QVERIFY2(sunucu.baslat(), qPrintable(sunucu.hata()));
    QCOMPARE(sunucu.port(), port);
    // The old arguments and URL are used again on purpose: they work only if port, keys, region
    // and bucket are the same after the restart.
    const S3Yaniti acik = s3(imza + QStringList{nesne});
    QVERIFY2(acik.durum == 200, acik.ozet);
    QCOMPARE(acik.govde, yuklenecek());
}

// Guiless: a QCoreApplication is enough, so the test needs no display. The moc file is included
// because the class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestYerelSunucular)
#include "tst_yerelsunucular.moc"
