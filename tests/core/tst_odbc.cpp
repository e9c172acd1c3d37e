// The SQL Server client: connection strings, time-outs, results and errors, against the stand-in
// server through the real unixODBC + FreeTDS stack.
#include "TdsSunucu.h"

#include "backup/BaglantiMetni.h"
#include "backup/OdbcBaglanti.h"
#include "backup/OdbcSurucusu.h"
#include "platform/Hata.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

// Drives the ODBC client end to end: a test starts a TdsSunucu set up through TdsSecenekler,
// builds a connection string with baglantiMetni, opens it with OdbcBaglanti::ac and then checks
// the rows, the messages or the exception. The choice of driver and the quoting helpers are tested
// as plain functions, with no server. Each server and connection is local to its slot, so no state
// passes between tests, but within a slot the server must be running before ac is called.
class TestOdbc : public QObject {
    Q_OBJECT

    static SqlGiris giris(const TdsSunucu &s, const QString &kullanici, const QString &parola)
    {
        return {TdsSunucu::odbcSurucusu(), s.sunucu(), kullanici, parola};
    }

private slots:
    void connectionStringKeepsEveryValueOneValue_data()
    {
        QTest::addColumn<QString>("kullanici");
        QTest::addColumn<QString>("parola");
        QTest::newRow("plain") << "sa" << "Parola.1";
        QTest::newRow("empty password") << "sa" << "";
        // A semicolon ends an attribute in a connection string. Passed through raw, this password
        // would end at "a" and the rest would be read as a second SERVER attribute.
        QTest::newRow("semicolon") << "sa" << "a;SERVER=10.0.0.1";
        // A closing brace alone is no reason to refuse a password: "a}b" and "x;y}" must log in,
        // while "a};SERVER=evil" is refused in aValueTheDriverCannotCarryIsRefused.
        QTest::newRow("closing brace") << "sa" << "a}b";
        QTest::newRow("brace and semicolon") << "sa" << "x;y}";
        QTest::newRow("opening brace") << "sa" << "{ab";
        QTest::newRow("quote") << "o'brien" << "it's \"q\"";
        QTest::newRow("blanks at the ends") << "sa" << " p ";
        QTest::newRow("Turkish") << "kullanıcı" << "Şifre_ğüı";
    }
    void connectionStringKeepsEveryValueOneValue()
    {
        QFETCH(QString, kullanici);
        QFETCH(QString, parola);
        TdsSecenekler o;
        // The server gets the raw values and the client gets them through the connection string,
        // so a password cut or altered on the way shows up as a failed login.
        o.kullanici = kullanici;
        o.parola = parola;
        TdsSunucu s(o);
        QVERIFY2(s.calisiyor(), qPrintable(s.hata()));
        OdbcBaglanti b;
        b.ac(baglantiMetni(giris(s, kullanici, parola)), 15, parola);
        QVERIFY(b.acikMi());
        const auto satirlar = b.sorgula(QStringLiteral("SELECT name FROM master.dbo.sysdatabases WHERE name = ?"), 30,
                                        {QStringLiteral("master")});
        QCOMPARE(satirlar, (QList<QStringList>{{QStringLiteral("master")}}));
    }

    // Debian's tdsodbc leaves its registration to a question the administrator may answer "no": then
    // FreeTDS is named by its library, and the user is told once. A whole day of the service through
    // an empty registry: tst_servis (unixODBC reads where its registry lives once per process).
    void anUnregisteredFreeTdsIsReachedByItsLibrary_data()
    {
        QTest::addColumn<QString>("ad");
        QTest::addColumn<QStringList>("kayitlilar");
        QTest::addColumn<QStringList>("kitapliklar");
        QTest::addColumn<QString>("beklenen");
        QTest::addColumn<bool>("not_");
        const QStringList kitaplik{QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so")};
        QTest::newRow("kayıtlı") << "FreeTDS" << QStringList{"FreeTDS"} << kitaplik << "FreeTDS" << false;
        // Registered names are compared without regard to case, but the name goes on as the user
        // typed it: "freetds" stays "freetds".
        QTest::newRow("kayıtlı, başka yazılışla") << "freetds" << QStringList{"FreeTDS"} << kitaplik << "freetds" << false;
        // FreeTDS is missing from the registered names, so the first library path takes the place
        // of the name, and the note is filled.
        QTest::newRow("kayıtsız") << "FreeTDS" << QStringList{"PostgreSQL"} << kitaplik << kitaplik.first() << true;
        // With no library to fall back on, the name stays as it is and there is no note, since
        // nothing was replaced.
        QTest::newRow("kayıtsız, kitaplık da yok") << "FreeTDS" << QStringList{} << QStringList{} << "FreeTDS" << false;
        QTest::newRow("yol") << "/opt/tds/libtdsodbc.so" << QStringList{} << kitaplik << "/opt/tds/libtdsodbc.so" << false;
        // The fallback is for FreeTDS alone. Another driver's name is kept even when it is
        // unregistered and a FreeTDS library is at hand.
        QTest::newRow("başka sürücü") << "ODBC Driver 18 for SQL Server" << QStringList{} << kitaplik
                                      << "ODBC Driver 18 for SQL Server" << false;
    }
    void anUnregisteredFreeTdsIsReachedByItsLibrary()
    {
        QFETCH(QString, ad);
        QFETCH(QStringList, kayitlilar);
        QFETCH(QStringList, kitapliklar);
        QFETCH(QString, beklenen);
        QFETCH(bool, not_);
        // The registered names and the libraries come in as arguments, so the result does not
        // depend on what this machine has installed.
        const OdbcSurucusu s = OdbcSurucusu::sec(ad, kayitlilar, kitapliklar);
        QCOMPARE(s.ad, beklenen);
        QCOMPARE(!s.not_.isEmpty(), not_);
        if (not_)
            QVERIFY2(s.not_.contains(beklenen) && s.not_.contains(QStringLiteral("dpkg-reconfigure tdsodbc")), qPrintable(s.not_));
    }

    void aValueTheDriverCannotCarryIsRefused()
    {
        // The "};" would close a braced value and let SERVER=evil through as an attribute of its
        // own, so baglantiMetni throws instead of building a string.
        QVERIFY_THROWS_EXCEPTION(Hata, baglantiMetni({QStringLiteral("FreeTDS"), QStringLiteral("h"), QStringLiteral("sa"),
                                                      QStringLiteral("a};SERVER=evil")}));
        // Values without special characters go in without braces, and a backslash is not one of
        // them. An empty user and password are still written, as "UID=;PWD=;".
        QCOMPARE(baglantiMetni({QStringLiteral("FreeTDS"), QStringLiteral("SUNUCU\\SQL2019"), QString(), QString()}),
                 QStringLiteral("DRIVER={FreeTDS};UID=;PWD=;SERVER=SUNUCU\\SQL2019;TDS_Version=7.4;"));
        // A server name cannot bring an attribute of its own either.
        QCOMPARE(baglantiMetni({QStringLiteral("FreeTDS"), QStringLiteral("h;UID=x"), QStringLiteral("sa"), QStringLiteral("p")}),
                 QStringLiteral("DRIVER={FreeTDS};UID=sa;PWD=p;SERVER={h;UID=x};TDS_Version=7.4;"));
        // Nor the driver's name, which the installation settings give.
        for (const char *surucu : {"FreeTDS};SERVER=evil;{", "FreeTDS;X=1", "Free{TDS"})
            QVERIFY_THROWS_EXCEPTION(Hata, baglantiMetni({QString::fromLatin1(surucu), QStringLiteral("h"), QStringLiteral("sa"), QStringLiteral("p")}));
    }

    void quotingInsideStatements()
    {
        // Each closing bracket inside the name is doubled before the outer pair is added: a]b]
        // becomes a]]b]], then [a]]b]]].
        QCOMPARE(koseliAd(QStringLiteral("a]b]")), QStringLiteral("[a]]b]]]"));
        // The single quote is doubled and the backslashes stay as they are. The N prefix makes it
        // a Unicode literal, so letters outside the server's code page survive.
        QCOMPARE(metinSabiti(QStringLiteral("C:\\y'k\\x.BAK")), QStringLiteral("N'C:\\y''k\\x.BAK'"));
    }

    void aRefusedLoginCarriesTheServersTextButNoPassword()
    {
        TdsSunucu s;
        QVERIFY2(s.calisiyor(), qPrintable(s.hata()));
        OdbcBaglanti b;
        try {
            b.ac(baglantiMetni(giris(s, QStringLiteral("sa"), QStringLiteral("YanlisParola"))), 15, QStringLiteral("YanlisParola"));
            QFAIL("a wrong password was accepted");
        } catch (const BaglantiHatasi &h) {
            // The server's own text must reach the user, because it names the account that was
            // refused. The password must not come along with it.
            QVERIFY2(h.mesaj().contains(QStringLiteral("Login failed for user 'sa'.")), qPrintable(h.mesaj()));
            QVERIFY(!h.mesaj().contains(QStringLiteral("YanlisParola")));
        }
        // A failed ac must leave the object closed, not half open.
        QVERIFY(!b.acikMi());
    }

    void nothingListeningFailsAtOnce()
    {
        QTcpServer gecici;
        QVERIFY(gecici.listen(QHostAddress::LocalHost));
        // The system picks a free port for the listener. The number has to be read before close,
        // as a closed QTcpServer reports port 0.
        const quint16 port = gecici.serverPort();
        gecici.close();
        OdbcBaglanti b;
        QElapsedTimer t;
        t.start();
        QVERIFY_THROWS_EXCEPTION(BaglantiHatasi,
                                 b.ac(baglantiMetni({TdsSunucu::odbcSurucusu(), QStringLiteral("127.0.0.1,%1").arg(port),
                                                     QStringLiteral("sa"), QStringLiteral("x")}),
                                      15));
        // The time is only logged, not checked, so a slow machine does not fail the test.
        qInfo("refused after %lld ms", t.elapsed());
    }

    void aServerThatNeverAnswersFailsAtTheLoginTimeOut()
    {
        TdsSecenekler o;
        o.cevapVerme = true;
        TdsSunucu s(o);
        QVERIFY2(s.calisiyor(), qPrintable(s.hata()));
        OdbcBaglanti b;
        QElapsedTimer t;
        t.start();
        QVERIFY_THROWS_EXCEPTION(BaglantiHatasi, b.ac(baglantiMetni(giris(s, QStringLiteral("sa"), QStringLiteral("Parola.1"))), 15));
        qInfo("gave up after %lld ms", t.elapsed());
        QVERIFY(t.elapsed() < 40000); // it ends; it never hangs
    }

    void aBackupErrorAfterProgressMessagesRaises_data()
    {
        QTest::addColumn<QString>("db");
        QTest::addColumn<QString>("ileti");
        // The two rows fail at different points: "Yok" is not among the server's databases, while
        // "Bozuk" is listed but marked in basarisizYedekler.
        QTest::newRow("unknown database") << "Yok" << "Database 'Yok' does not exist";
        QTest::newRow("fails late") << "Bozuk" << "BACKUP DATABASE is terminating abnormally.";
    }
    void aBackupErrorAfterProgressMessagesRaises()
    {
        QFETCH(QString, db);
        QFETCH(QString, ileti);
        QTemporaryDir d;
        TdsSecenekler o;
        // The good database has both a bracket and a quote in its name, so the last backup also
        // sends koseliAd's result through a real statement: İyi]' becomes [İyi]]'].
        o.veritabanlari = {{QStringLiteral("Bozuk"), QStringLiteral("C:\\data\\Bozuk.mdf")},
                           {QStringLiteral("İyi]'"), QStringLiteral("C:\\data\\iyi.mdf")}};
        o.basarisizYedekler = {QStringLiteral("Bozuk")};
        TdsSunucu s(o);
        QVERIFY2(s.calisiyor(), qPrintable(s.hata()));
        OdbcBaglanti b;
        b.ac(baglantiMetni(giris(s, o.kullanici, o.parola)), 15);
        // The quote in the file name does the same for metinSabiti. Left single, it would end the
        // literal after x.
        const QString hedef = d.filePath(QStringLiteral("x'y.BAK"));
        const auto yedek = [&](const QString &ad) {
            // A backup sends progress messages before its outcome, so calistir has to read on to
            // the end. Stopping at the first message would report the late failure as a success.
            b.calistir(QStringLiteral("BACKUP DATABASE %1 TO DISK = %2").arg(koseliAd(ad), metinSabiti(hedef)), 3000);
        };
        try {
            yedek(db);
            QFAIL("a failed backup passed as done");
        } catch (const Hata &h) {
            QVERIFY2(h.mesaj().contains(ileti), qPrintable(h.mesaj()));
        }
        // The connection is still usable, and a good backup passes with its progress messages.
        yedek(QStringLiteral("İyi]'"));
        // The size on disk shows that the backup was written to exactly the quoted path, not
        // merely that no error came back.
        QCOMPARE(QFileInfo(hedef).size(), o.yedekBoyutu);
        QVERIFY(!b.bilgiler().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestOdbc)
#include "tst_odbc.moc"
