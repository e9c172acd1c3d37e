// The service (zuzorazuvir --servis) as systemd runs it: the real program in a separate process,
// without a display, against the local servers, set up with the setup tool as an administrator
// would. A whole day; an error a window would box; a database that fails, as the journal tells it;
// SIGTERM in the middle of a run and the restart that finishes the day; a tray program started on
// the service's folder; --durum. In this process, for its shorter wait: a failed day tried again.
#include "CalismaKlasoru.h"
#include "FtpSunucu.h"
#include "SahtePlatform.h"
#include "SmtpSunucu.h"
#include "TdsSunucu.h"
#include "TestSertifikalari.h"

#include "app/Baslangic.h"
#include "app/Servis.h"
#include "app/ServisMesajKutusu.h"
#include "platform/FolderLock.h"
#include "platform/Kod1254.h"
#include "platform/Koruma.h"
#include "platform/Platform.h"
#include "platform/Saat.h"
#include "store/RunLog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString Muhasebe = QStringLiteral("Muhasebe 2026");
const QString Stok = QStringLiteral("Stok");

QString programYolu(const char *ad)
{
    return qEnvironmentVariable("ZUZOR_BUILD_DIR") + QLatin1String(ad);
}

// "device:inode" of a file, as systemd puts the journal's stream into JOURNAL_STREAM.
QString akisAdi(const QString &yol)
{
    struct stat st {};
    if (::stat(QFile::encodeName(yol).constData(), &st) != 0)
        return {};
    return QStringLiteral("%1:%2").arg(qulonglong(st.st_dev)).arg(qulonglong(st.st_ino));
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

    Ortam(qint64 yedekBoyutu, const FtpSecenekler &ftpSecenekleri = {}, const QStringList &reddedilenler = {})
        : tds([yedekBoyutu, reddedilenler] {
              TdsSecenekler s;
              s.veritabanlari = {{Muhasebe, QStringLiteral("C:\\SQL\\DATA\\Muhasebe.mdf")},
                                 {Stok, QStringLiteral("C:\\SQL\\DATA\\Stok.mdf")}};
              s.yedekBoyutu = yedekBoyutu;
              s.reddedilenYedekler = reddedilenler;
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

// One start of the service, its journal (standard error) kept. With `akis`, its standard error is
// a file that JOURNAL_STREAM names, as journald's stream is under systemd.
class Hizmet {
public:
    explicit Hizmet(const QString &klasor, const QProcessEnvironment &ortam = ekransiz(), bool akis = false)
    {
        QProcessEnvironment o = ortam;
        if (akis) {
            akisDosyasi_ = akisKlasoru_.filePath(QStringLiteral("journal"));
            QFile(akisDosyasi_).open(QIODevice::WriteOnly);
            o.insert(QStringLiteral("JOURNAL_STREAM"), akisAdi(akisDosyasi_));
            p_.setStandardOutputFile(QProcess::nullDevice());
            p_.setStandardErrorFile(akisDosyasi_);
        } else {
            p_.setProcessChannelMode(QProcess::MergedChannels);
        }
        p_.setProcessEnvironment(o);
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
        if (!akisDosyasi_.isEmpty()) {
            QFile f(akisDosyasi_);
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        }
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
    QTemporaryDir akisKlasoru_;
    QString akisDosyasi_;
    QProcess p_;
    QString metin_;
};

// The SQL Server stand-in behind a door: while shut nothing listens on its port, as when SQL Server
// has not started yet; open, every connection goes through to the stand-in.
class Kapi : public QObject {
public:
    explicit Kapi(quint16 hedef) : hedef_(hedef)
    {
        sunucu_.listen(QHostAddress::LocalHost);
        port_ = sunucu_.serverPort();
        sunucu_.close();
        connect(&sunucu_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *gelen = sunucu_.nextPendingConnection()) {
                auto *giden = new QTcpSocket(gelen);
                const auto aktar = [gelen, giden] {
                    if (giden->state() == QAbstractSocket::ConnectedState)
                        giden->write(gelen->readAll());
                };
                connect(gelen, &QTcpSocket::readyRead, giden, aktar);
                connect(giden, &QTcpSocket::connected, giden, aktar);
                connect(giden, &QTcpSocket::readyRead, gelen, [gelen, giden] { gelen->write(giden->readAll()); });
                connect(gelen, &QTcpSocket::disconnected, giden, &QTcpSocket::disconnectFromHost);
                connect(giden, &QTcpSocket::disconnected, gelen, &QTcpSocket::disconnectFromHost);
                connect(gelen, &QTcpSocket::disconnected, gelen, &QObject::deleteLater);
                giden->connectToHost(QHostAddress::LocalHost, hedef_);
            }
        });
    }
    quint16 port() const { return port_; }
    bool ac() { return sunucu_.listen(QHostAddress::LocalHost, port_); }

private:
    quint16 hedef_;
    quint16 port_ = 0;
    QTcpServer sunucu_;
};

// The service run in this process, where a test can shorten its wait before a retry, and with the
// system's power-off stood in for; its standard error goes to a file named by JOURNAL_STREAM. Stops
// (SIGTERM, as systemctl stop) once `bitti` holds for the journal so far, or after `enCokMs`.
struct IcHizmet {
    SahteKapatma kapatma;
    int kod = -1;

    QString calistir(const QString &klasor, int yenidenDenemeMs, const std::function<bool(const QString &)> &bitti, int enCokMs)
    {
        QTemporaryFile dosya;
        if (!dosya.open())
            return {};
        const int eski = ::dup(2);
        std::fflush(stderr);
        ::dup2(dosya.handle(), 2);
        const QByteArray eskiAkis = qgetenv("JOURNAL_STREAM");
        qputenv("JOURNAL_STREAM", akisAdi(dosya.fileName()).toLatin1());
        const QString eskiKlasor = QDir::currentPath();
        QDir::setCurrent(klasor);
        const auto oku = [&dosya] {
            QFile f(dosya.fileName());
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        {
            SistemSaati saat;
            GercekSurecBaslatici surec; // KapatKomutu: a harmless command
            ServisMesajKutusu kutu;
            Platform platform{&saat, &surec, &kutu, [] { QCoreApplication::exit(0); }, nullptr, &kapatma, {}, nullptr};
            Servis servis(platform, kutu);
            servis.setYenidenDenemeAraligi(yenidenDenemeMs);
            QElapsedTimer gecen;
            gecen.start();
            QTimer izle;
            izle.setInterval(200);
            QObject::connect(&izle, &QTimer::timeout, [&] {
                if (bitti(oku()) || gecen.elapsed() > enCokMs) {
                    izle.stop();
                    ::raise(SIGTERM);
                }
            });
            izle.start();
            kod = servis.calistir();
        }
        std::fflush(stderr);
        ::dup2(eski, 2);
        ::close(eski);
        QDir::setCurrent(eskiKlasor);
        if (eskiAkis.isNull())
            qunsetenv("JOURNAL_STREAM");
        else
            qputenv("JOURNAL_STREAM", eskiAkis);
        return oku();
    }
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
                         // The test's FTP server offers no TLS; a new folder would require it.
                         QStringLiteral("FtpTls=yok"),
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
    // without "HATA" (after as many alerts as there were failures).
    static void gunTamam(const Ortam &o, int uyarilar = 0)
    {
        QCOMPARE(o.smtp.mesajlar().size(), uyarilar + 1);
        for (int i = 0; i < uyarilar; ++i)
            QVERIFY(o.smtp.mesajlar().at(i).ham.contains("Zuzorazuvir HATA"));
        const QByteArray posta = o.smtp.mesajlar().last().ham;
        // A failure before the day went through stays in its log, not in the subject.
        QVERIFY2(posta.contains("Zuzorazuvir Yedeklendi") && posta.count("HATA") == uyarilar, posta.left(2000).constData());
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
        // One line tells the day's outcome, once the mail has gone.
        QTRY_VERIFY2_WITH_TIMEOUT(hizmet.gunluk().contains(
                                      QStringLiteral(
                                          "zuzorazuvir: Gün tamamlandı (%1): 2 veritabanının yedeği alındı ve "
                                          "buluta gönderildi. Log e-postası patron@musteri.example "
                                          "adresine gönderildi.\n")
                                          .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")))),
                                  qPrintable(hizmet.gunluk()), 10000);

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
                                     QStringLiteral("Çalışma günlüğünün son satırları (ZuzorAzuvir.Log):")})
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

    // Nobody clicks a box on a server: the message goes to the journal, as an error (journalctl -p
    // err finds it), and to the log, and the alert mail goes out; the journal says when the day is
    // tried again. journald names the program on each line itself: the lines do not.
    void anErrorAWindowWouldBoxGoesToTheJournalAndTheLog()
    {
        Ortam o(64 * 1024);
        hazirla(o, {QStringLiteral("YedekYol=") + o.k.yol(QStringLiteral("olmayan"))});
        Hizmet hizmet(o.k.yol(), ekransiz(), true);
        QTRY_VERIFY_WITH_TIMEOUT(hizmet.gunluk().contains(QStringLiteral("Yeniden denenecek")) || !hizmet.calisiyor(), 30000);
        const QRegularExpression satir(QStringLiteral("^<3>HATA: (.*)$"), QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = satir.match(hizmet.gunluk());
        QVERIFY2(m.hasMatch(), qPrintable(hizmet.son()));
        QVERIFY2(m.captured(1).contains(o.k.yol(QStringLiteral("olmayan"))), qPrintable(m.captured(1)));
        QVERIFY2(QRegularExpression(QStringLiteral("\n<4>Yeniden denenecek: \\d\\d:\\d\\d:\\d\\d \\(5 dakika sonra\\); "
                                                   "gün tamamlanana ya da gün değişene dek denemeler sürer\\.\n"))
                     .match(hizmet.gunluk())
                     .hasMatch(),
                 qPrintable(hizmet.gunluk()));
        // What is no warning or error keeps the default priority.
        QVERIFY2(hizmet.gunluk().startsWith(QStringLiteral("Hizmet başladı: ")), qPrintable(hizmet.gunluk()));
        QVERIFY2(!QRegularExpression(QStringLiteral("^(<\\d>)?zuzorazuvir: "), QRegularExpression::MultilineOption)
                      .match(hizmet.gunluk())
                      .hasMatch(),
                 qPrintable(hizmet.gunluk()));
        QTRY_VERIFY_WITH_TIMEOUT(!o.smtp.mesajlar().isEmpty(), 20000);
        QVERIFY(o.smtp.mesajlar().first().ham.contains("Zuzorazuvir HATA"));
        QVERIFY2(o.gunluk().contains(QStringLiteral(" HATA: ") + m.captured(1)), qPrintable(o.gunluk()));
        QCOMPARE(hizmet.durdur(10000), 0);
    }

    // A backup time someone typed by hand that cannot be read stops every run: said at the start as
    // an error, and mailed, not found out at night.
    void aSettingThatStopsTheBackupsIsSaidAtTheStart()
    {
        Ortam o(64 * 1024);
        hazirla(o);
        o.k.calistir(QStringLiteral("UPDATE Ayarlar SET YedekSaat='25:99'"));
        Hizmet hizmet(o.k.yol(), ekransiz(), true);
        QTRY_VERIFY_WITH_TIMEOUT(hizmet.gunluk().contains(QStringLiteral("\n<3>HATA: Ayarlar'daki Başlangıç saati okunamadı: "))
                                     || !hizmet.calisiyor(),
                                 30000);
        QVERIFY2(hizmet.gunluk().contains(QStringLiteral("Bu saat düzeltilene dek yedekleme yapılmıyor.")), qPrintable(hizmet.son()));
        QTRY_VERIFY_WITH_TIMEOUT(!o.smtp.mesajlar().isEmpty(), 20000);
        QVERIFY(o.smtp.mesajlar().first().ham.contains("Zuzorazuvir HATA"));
        QCOMPARE(hizmet.durdur(10000), 0);
        QCOMPARE(o.yedekKomutlari(), 0);
    }

    // A database the server refuses is named in the journal with the server's reason, as an error,
    // and so is the day's outcome, which the balloons' texts do not tell.
    void aDatabaseThatFailsIsNamedInTheJournal()
    {
        Ortam o(64 * 1024, {}, {Stok});
        hazirla(o);
        Hizmet hizmet(o.k.yol(), ekransiz(), true);
        QTRY_VERIFY_WITH_TIMEOUT(hizmet.gunluk().contains(QStringLiteral("Gün eksik tamamlandı")) || !hizmet.calisiyor(), 90000);
        QVERIFY2(hizmet.calisiyor(), qPrintable(hizmet.son()));
        const QString gunluk = hizmet.gunluk();
        // The Turkish words and what to do first, the server's last.
        QVERIFY2(QRegularExpression(
                     QStringLiteral("\n<3>HATA: Stok veritabanının yedeği alınamadı: SQL Server, yedek dosyasını "
                                    "[^\n]* klasörüne yazamıyor: erişim reddedildi\\. [^\n]*, sonra Yedekle'ye "
                                    "basın\\. / Sunucunun iletisi: [^\n]*Cannot open backup device"))
                     .match(gunluk)
                     .hasMatch(),
                 qPrintable(gunluk));
        QVERIFY2(gunluk.contains(
                     QStringLiteral("\n<3>HATA: Gün eksik tamamlandı (%1): 2 veritabanından 1 tanesinin yedeği alındı "
                                    "ve buluta gönderildi; eksik kalan: Stok. Nedenleri üstteki HATA satırlarında; "
                                    "sorunu giderin, eksik kalanlar ertesi gece yeniden denenir. Log e-postası "
                                    "HATA konusuyla patron@musteri.example adresine gönderildi.\n")
                         .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")))),
                 qPrintable(gunluk));
        // The balloons' own lines; the last one says the day is not whole, not "Tüm yedekler alındı".
        QVERIFY2(gunluk.contains(QStringLiteral("\n1 veritabanının yedeği alınamadı; nedeni çalışma günlüğünde (log).\n")), qPrintable(gunluk));
        QVERIFY2(gunluk.contains(QStringLiteral("\n2 veritabanından 1'i eksik (Stok); nedeni çalışma günlüğünde.\n")), qPrintable(gunluk));
        QVERIFY2(!gunluk.contains(QStringLiteral("Tüm yedekler alındı")), qPrintable(gunluk));
        QCOMPARE(o.arsivler().size(), 1);
        QCOMPARE(hizmet.durdur(10000), 0);
    }

    // SQL Server is not there yet at the backup time (a reboot started the service first) and comes
    // a little later: nobody shows a window to a service, so it tries the day again by itself,
    // waiting twice as long each time, and says so; the same error is written once. The power-off
    // at the end through KapatKomutu is told too.
    void aFailedDayIsTriedAgainUntilItCompletes()
    {
        Ortam o(64 * 1024);
        Kapi kapi(o.tds.port());
        hazirla(o, {QStringLiteral("SQLSunucu=127.0.0.1,%1").arg(kapi.port()), QStringLiteral("SistemKapat=1"),
                    QStringLiteral("KapatKomutu=/bin/true")});
        if (QTest::currentTestFailed())
            return;
        IcHizmet hizmet;
        bool acildi = false;
        const QString gunluk = hizmet.calistir(
            o.k.yol(), 1000,
            [&](const QString &g) {
                // Up after the second failure.
                if (!acildi && g.count(QStringLiteral("Yeniden denenecek")) == 2)
                    acildi = kapi.ac();
                return g.contains(QStringLiteral("Bilgisayar kapatılıyor"));
            },
            120000);
        QVERIFY2(acildi, qPrintable(gunluk));
        QCOMPARE(hizmet.kod, 0);
        gunTamam(o, 1); // the alert, once for the same error
        const QRegularExpression hata(QStringLiteral("^<3>HATA: SQL Server'a \\(127\\.0\\.0\\.1,\\d+\\) bağlanılamadı; .* Teknik ayrıntı: .*Unable to connect"),
                                      QRegularExpression::MultilineOption);
        int hatalar = 0;
        for (QRegularExpressionMatchIterator i = hata.globalMatch(gunluk); i.hasNext(); i.next())
            ++hatalar;
        QCOMPARE(hatalar, 1);
        QVERIFY2(gunluk.contains(QStringLiteral("(1 saniye sonra)")) && gunluk.contains(QStringLiteral("(2 saniye sonra)")),
                 qPrintable(gunluk));
        QCOMPARE(gunluk.count(QStringLiteral("Yeniden denenecek")), 2);
        QVERIFY2(gunluk.contains(QStringLiteral(
                     "\nBilgisayar kapatılıyor: kurulumdaki kapatma komutu çalıştırıldı (/bin/true).\n")),
                 qPrintable(gunluk));
        QVERIFY(hizmet.kapatma.istekler.isEmpty()); // the system's power-off is never asked for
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
