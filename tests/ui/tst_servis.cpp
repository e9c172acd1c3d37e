// The service (zuzorazuvir --servis) as systemd runs it: the real program in a separate process,
// without a display, against the local servers, set up with the setup tool as an administrator
// would. A whole day; an error a window would box; SIGTERM in the middle of a run and the restart
// that finishes the day; a tray program started on the service's folder; --durum.
#include "CalismaKlasoru.h"
#include "FtpSunucu.h"
#include "SahtePlatform.h"
#include "SmtpSunucu.h"
#include "TdsSunucu.h"
#include "TestSertifikalari.h"

#include "app/Baslangic.h"
#include "platform/FolderLock.h"
#include "platform/Kod1254.h"
#include "platform/Koruma.h"
#include "store/RunLog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

namespace {
const QString Muhasebe = QStringLiteral("Muhasebe 2026");
const QString Stok = QStringLiteral("Stok");

QString programYolu(const char *ad)
{
    return qEnvironmentVariable("ZUZOR_BUILD_DIR") + QLatin1String(ad);
}

// As systemd starts it: no display of any kind.
QProcessEnvironment ekransiz()
{
    QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
    for (const char *ad : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        ortam.remove(QLatin1String(ad));
    return ortam;
}

// The local servers and a working folder the setup tool prepares for them.
struct Ortam {
    CalismaKlasoru k{false};
    TdsSunucu tds;
    FtpSunucu ftp;
    SmtpSunucu smtp;

    Ortam(qint64 yedekBoyutu, const FtpSecenekler &ftpSecenekleri = {})
        : tds([yedekBoyutu] {
              TdsSecenekler s;
              s.veritabanlari = {{Muhasebe, QStringLiteral("C:\\SQL\\DATA\\Muhasebe.mdf")},
                                 {Stok, QStringLiteral("C:\\SQL\\DATA\\Stok.mdf")}};
              s.yedekBoyutu = yedekBoyutu;
              return s;
          }()),
          ftp(ftpSecenekleri)
    {
    }

    QString yedekYol() const { return k.yol(QStringLiteral("yedek/")); }
    QString gunKlasoru() const { return yedekYol() + QDate::currentDate().toString(QStringLiteral("dd_MM_yyyy")); }
    QString bulutKlasoru() const { return ftp.kokKlasor() + QStringLiteral("/web/") + ftp.kullanici(); }
    QStringList arsivler() const { return QDir(gunKlasoru()).entryList({QStringLiteral("*vRD.DLL")}, QDir::Files, QDir::Name); }
    QStringList yarimArsivler() const
    {
        return QDir(gunKlasoru()).entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden);
    }
    qsizetype say(const QStringList &komutlar, const QString &bas) const
    {
        return std::count_if(komutlar.cbegin(), komutlar.cend(), [&](const QString &c) { return c.startsWith(bas); });
    }
    qsizetype yedekKomutlari() const { return say(tds.komutlar(), QStringLiteral("BACKUP DATABASE")); }
    qsizetype gonderimler() const { return say(ftp.komutlar(), QStringLiteral("STOR ")); }
    QString gunluk() const { return Kod1254::coz(k.oku(QLatin1String(RunLog::DosyaAdi))); }
};

// One start of the service, its journal (standard error) kept.
class Hizmet {
public:
    explicit Hizmet(const QString &klasor, const QProcessEnvironment &ortam = ekransiz())
    {
        p_.setProcessEnvironment(ortam);
        p_.setProcessChannelMode(QProcess::MergedChannels);
        p_.start(programYolu("/src/zuzorazuvir"), {QStringLiteral("--servis"), QStringLiteral("--klasor"), klasor});
        p_.waitForStarted();
    }
    ~Hizmet()
    {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished();
        }
    }
    QString gunluk()
    {
        metin_ += QString::fromUtf8(p_.readAll());
        return metin_;
    }
    // What ended it, for a failure's message.
    QString son()
    {
        return gunluk() + QStringLiteral("\n[%1, çıkış %2]").arg(p_.errorString()).arg(p_.exitCode());
    }
    // SIGTERM, as systemctl stop sends it; the exit code, -1 when it did not end in time.
    int durdur(int ms)
    {
        p_.terminate();
        if (!p_.waitForFinished(ms))
            return -1;
        gunluk();
        return p_.exitStatus() == QProcess::NormalExit ? p_.exitCode() : -1;
    }
    bool calisiyor() const { return p_.state() == QProcess::Running; }

private:
    QProcess p_;
    QString metin_;
};
} // namespace

class TestServis : public QObject {
    Q_OBJECT

    // The folder set up with the setup tool, the passwords from standard input.
    static void hazirla(Ortam &o, const QStringList &ekler = {})
    {
        QVERIFY2(o.tds.calisiyor(), qPrintable(o.tds.hata()));
        QVERIFY2(o.ftp.calisiyor(), qPrintable(o.ftp.hata()));
        QVERIFY2(o.smtp.calisiyor(), qPrintable(o.smtp.hata()));
        QVERIFY(QDir().mkpath(o.bulutKlasoru()));
        QVERIFY(QDir().mkpath(o.yedekYol()));
        QStringList args{o.k.yol(),
                         QStringLiteral("SQLSunucu=") + o.tds.sunucu(),
                         QStringLiteral("SQLKullanici=") + o.tds.kullanici(),
                         QStringLiteral("--parola-oku"),
                         QStringLiteral("SQLParola"),
                         // A name starting with a digit would send the program to the discovery page.
                         QStringLiteral("FtpSunucu=localhost"),
                         QStringLiteral("FtpPort=%1").arg(o.ftp.port()),
                         QStringLiteral("FtpKullanici=") + o.ftp.kullanici(),
                         QStringLiteral("--parola-oku"),
                         QStringLiteral("FtpParola"),
                         QStringLiteral("YedekYol=") + o.yedekYol(),
                         QStringLiteral("YedekSaat=00:00:01"),
                         QStringLiteral("HaftaSonu=00:00:01"),
                         QStringLiteral("EPosta=patron@musteri.example"),
                         QStringLiteral("PostaSunucu=localhost"),
                         QStringLiteral("PostaPort=%1").arg(o.smtp.port()),
                         QStringLiteral("PostaKullanici=yedek@musteri.example"),
                         QStringLiteral("GuvenilirCA=") + TestSertifikalari::caDosyasi(),
                         QStringLiteral("OdbcSurucu=") + TdsSunucu::odbcSurucusu(),
                         QStringLiteral("--veritabani"),
                         Muhasebe,
                         QStringLiteral("--veritabani"),
                         Stok};
        QProcess arac;
        arac.start(programYolu("/tools/zuzorazuvir-kur"), args + ekler);
        arac.write((o.tds.parola() + u'\n' + o.ftp.parola() + u'\n').toUtf8());
        arac.closeWriteChannel();
        QVERIFY(arac.waitForFinished(60000));
        QVERIFY2(arac.exitCode() == 0, arac.readAllStandardError().constData());
    }

    // The day finished: both archives here and in the cloud, the same bytes, and one log mail
    // without "HATA".
    static void gunTamam(const Ortam &o)
    {
        QCOMPARE(o.smtp.mesajlar().size(), 1);
        const QByteArray posta = o.smtp.mesajlar().first().ham;
        QVERIFY2(posta.contains("Zuzorazuvir Yedeklendi") && !posta.contains("HATA"), posta.left(2000).constData());
        const QStringList arsivler = o.arsivler();
        QCOMPARE(arsivler.size(), 2);
        for (const QString &ad : arsivler) {
            const QFileInfo yerel(o.gunKlasoru() + u'/' + ad), uzak(o.bulutKlasoru() + u'/' + ad);
            QVERIFY2(uzak.exists(), qPrintable(ad));
            QCOMPARE(uzak.size(), yerel.size());
            // Backups are the service user's alone.
            QCOMPARE(yerel.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        }
        QVERIFY(o.yarimArsivler().isEmpty());
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(programYolu("/src/zuzorazuvir")).isExecutable(), "the program is not built");
        QVERIFY2(TestSertifikalari::hazir(), qPrintable(TestSertifikalari::hata()));
    }

    void aWholeDayWithoutADisplay()
    {
        Ortam o(256 * 1024);
        hazirla(o);
        // On a server whose administrator told tdsodbc not to register FreeTDS with unixODBC.
        QTemporaryDir odbc;
        QFile(odbc.filePath(QStringLiteral("odbcinst.ini"))).open(QIODevice::WriteOnly);
        QProcessEnvironment ortam = ekransiz();
        ortam.insert(QStringLiteral("ODBCSYSINI"), odbc.path());
        Hizmet hizmet(o.k.yol(), ortam);
        QTRY_VERIFY_WITH_TIMEOUT(!o.smtp.mesajlar().isEmpty() || !hizmet.calisiyor(), 90000);
        QVERIFY2(hizmet.calisiyor(), qPrintable(hizmet.son()));
        gunTamam(o);
        QCOMPARE(hizmet.gunluk().count(QStringLiteral("ODBC sürücüsü \"FreeTDS\" unixODBC'ye kayıtlı değil")), 1);
        for (const QString &ad : o.arsivler())
            QVERIFY2(o.gunluk().contains(ad + QStringLiteral("  Dosya yedeklendi")), qPrintable(o.gunluk()));
        QVERIFY2(hizmet.gunluk().startsWith(QStringLiteral("zuzorazuvir: Hizmet başladı: ") + o.k.yol()), qPrintable(hizmet.gunluk()));
        QVERIFY2(!hizmet.gunluk().contains(QStringLiteral("HATA")), qPrintable(hizmet.gunluk()));

        // A tray program on the same folder starts no second scheduler: it says who works here
        // and shows what the service did.
        {
            QApplication::setQuitOnLastWindowClosed(true);
            SahtePlatform sahte;
            QCOMPARE(Baslangic(*qApp, sahte.platform), 0);
            korumaBildiricisi(nullptr);
            QVERIFY2(sahte.mesaj.hatalar.isEmpty(), qPrintable(sahte.mesaj.hatalar.join(u'\n')));
            QCOMPARE(sahte.mesaj.bilgiler.size(), 1);
            const QString bilgi = sahte.mesaj.bilgiler.first();
            QVERIFY2(bilgi.contains(QStringLiteral("hizmet olarak çalışıyor"))
                         && bilgi.contains(QStringLiteral("Son tamamlanan gün: ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))),
                     qPrintable(bilgi));
        }

        // --durum, beside the running service.
        QProcess durum;
        durum.setProcessEnvironment(ekransiz());
        durum.start(programYolu("/src/zuzorazuvir"), {QStringLiteral("--durum"), QStringLiteral("--klasor"), o.k.yol()});
        QVERIFY(durum.waitForFinished(30000));
        QCOMPARE(durum.exitCode(), 0);
        const QString rapor = QString::fromUtf8(durum.readAllStandardOutput());
        for (const QString &satir : {QStringLiteral("Çalışma klasörü: ") + o.k.yol(),
                                     QStringLiteral("Son tamamlanan gün: ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")),
                                     QStringLiteral("  +  +   +   ") + Muhasebe, QStringLiteral("  +  +   +   ") + Stok,
                                     QStringLiteral("Son günlüğün son satırları (ZuzorAzuvir.Log):")})
            QVERIFY2(rapor.contains(satir), qPrintable(satir + QStringLiteral("\n---\n") + rapor));

        QCOMPARE(hizmet.durdur(10000), 0);
        QVERIFY(hizmet.gunluk().endsWith(QStringLiteral("zuzorazuvir: Hizmet durdu.\n")));
        QVERIFY(!QFileInfo::exists(o.k.yol(QLatin1String(FolderLock::HizmetDosyasi))));
    }

    // A unit file or a script with a mistyped option: one line on the journal, exit code 2, nothing
    // started; not the whole help, which would bury the line that matters.
    void anUnknownOptionIsOneLine()
    {
        QProcess p;
        p.setProcessEnvironment(ekransiz());
        p.start(programYolu("/src/zuzorazuvir"), {QStringLiteral("--servis"), QStringLiteral("--klasr"), QStringLiteral("/tmp")});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 2);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()),
                 QStringLiteral("zuzorazuvir: Bilinmeyen seçenek: --klasr (seçenekler: zuzorazuvir --help)\n"));
        QVERIFY(p.readAllStandardOutput().isEmpty());
    }

    // Nobody clicks a box on a server: the message goes to the journal and to the log, and the
    // alert mail goes out; the same error again at the next tick is not written again.
    void anErrorAWindowWouldBoxGoesToTheJournalAndTheLog()
    {
        Ortam o(64 * 1024);
        hazirla(o, {QStringLiteral("YedekYol=") + o.k.yol(QStringLiteral("olmayan"))});
        Hizmet hizmet(o.k.yol());
        QTRY_VERIFY_WITH_TIMEOUT(hizmet.gunluk().contains(QStringLiteral("HATA")) || !hizmet.calisiyor(), 30000);
        const QRegularExpression satir(QStringLiteral("^zuzorazuvir: HATA: (.*)$"), QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = satir.match(hizmet.gunluk());
        QVERIFY2(m.hasMatch(), qPrintable(hizmet.son()));
        QVERIFY2(m.captured(1).contains(o.k.yol(QStringLiteral("olmayan"))), qPrintable(m.captured(1)));
        QTRY_VERIFY_WITH_TIMEOUT(!o.smtp.mesajlar().isEmpty(), 20000);
        QVERIFY(o.smtp.mesajlar().first().ham.contains("Zuzorazuvir HATA"));
        QVERIFY2(o.gunluk().contains(QStringLiteral(" HATA: ") + m.captured(1)), qPrintable(o.gunluk()));

        // The scheduler tries again every ten seconds.
        QTest::qWait(12000);
        QCOMPARE(hizmet.gunluk().count(m.captured(0)), 1);
        QCOMPARE(hizmet.durdur(10000), 0);
    }

    // SIGTERM lets the step under way finish and starts no other; nothing is left half-written, and
    // the next start does the rest of the day without doing anything twice.
    void stoppedInTheMiddleTheNextStartFinishesTheDay_data()
    {
        QTest::addColumn<QString>("adim");
        QTest::newRow("paketleme") << QStringLiteral("paketleme");
        QTest::newRow("gönderim") << QStringLiteral("gonderim");
    }
    void stoppedInTheMiddleTheNextStartFinishesTheDay()
    {
        QFETCH(QString, adim);
        const bool paketleme = adim == u"paketleme";
        FtpSecenekler ftp;
        // Archives of about a megabyte, each uploaded in about six seconds (the server's throttle
        // lets the first quarter through at once), to stop in.
        if (!paketleme)
            ftp.hizSiniri = 256 * 1024;
        Ortam o(paketleme ? 96 * 1024 * 1024 : 2 * 1024 * 1024, ftp);
        hazirla(o);
        {
            Hizmet hizmet(o.k.yol());
            if (paketleme)
                QTRY_VERIFY_WITH_TIMEOUT(!o.yarimArsivler().isEmpty() || !hizmet.calisiyor(), 60000);
            else
                QTRY_VERIFY_WITH_TIMEOUT(o.gonderimler() > 0 || !hizmet.calisiyor(), 60000);
            QVERIFY2(hizmet.calisiyor(), qPrintable(hizmet.son()));
            QCOMPARE(hizmet.durdur(120000), 0);
            QVERIFY2(hizmet.gunluk().contains(QStringLiteral("Durduruluyor: yedekleme şu adımdan sonra bırakılacak")),
                     qPrintable(hizmet.gunluk()));
        }
        QVERIFY(o.yarimArsivler().isEmpty());
        QVERIFY(o.smtp.mesajlar().isEmpty());
        if (paketleme) {
            // The archive under way was finished; the next database was not begun.
            QCOMPARE(o.arsivler().size(), 1);
            QCOMPARE(o.yedekKomutlari(), 1);
            QCOMPARE(o.gonderimler(), 0);
        } else {
            QCOMPARE(o.gonderimler(), 1);
            const QStringList bulutta = QDir(o.bulutKlasoru()).entryList(QDir::Files);
            QCOMPARE(bulutta.size(), 1);
            QCOMPARE(QFileInfo(o.bulutKlasoru() + u'/' + bulutta.first()).size(),
                     QFileInfo(o.gunKlasoru() + u'/' + bulutta.first()).size());
        }

        Hizmet yeniden(o.k.yol());
        QTRY_VERIFY_WITH_TIMEOUT(!o.smtp.mesajlar().isEmpty() || !yeniden.calisiyor(), 120000);
        QVERIFY2(yeniden.calisiyor(), qPrintable(yeniden.son()));
        gunTamam(o);
        QCOMPARE(o.yedekKomutlari(), 2);
        QCOMPARE(o.gonderimler(), 2);
        QCOMPARE(yeniden.durdur(10000), 0);
    }
};

QTEST_MAIN(TestServis)
#include "tst_servis.moc"
