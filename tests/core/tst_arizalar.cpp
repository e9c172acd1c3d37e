// Peers that fail in the middle of the unattended day, against the local servers: the FTP server
// dies during an upload, the mail relay refuses, SQL Server drops the connection during a backup,
// the discovery page is gone. Each ends with a Turkish message that says what failed, loses nothing,
// and the day completes once the peer is back. A run the scheduler started that fails is mailed at
// once as an alert.
#include "ArsivYollari.h"
#include "FtpSunucu.h"
#include "HttpsSunucu.h"
#include "OturumOrtami.h"
#include "PostaIcerigi.h"
#include "SmtpSunucu.h"
#include "TestSertifikalari.h"

#include "platform/Hata.h"
#include "remote/BulutIstemcisi.h"
#include "remote/PostaGonderici.h"
#include "session/Yedekleyici.h"
#include "store/IniFile.h"
#include "store/InstallSettings.h"
#include "store/RunLog.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {
const QString Kullanici = QStringLiteral("musteri");
const QString Patron = QStringLiteral("patron@musteri.example");
const QDate Gun(2026, 12, 14);
const QString GunMetni = QStringLiteral("14_12_2026");

QByteArray oku(const QString &yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
}

} // namespace

class TestArizalar : public QObject {
    Q_OBJECT

    OturumOrtami ortam;
    std::unique_ptr<FtpSunucu> ftp;
    std::unique_ptr<SmtpSunucu> smtp;
    std::unique_ptr<HttpsSunucu> https;
    QStringList kutular;  // the error boxes the window's guard would show
    std::unique_ptr<QSignalSpy> kapatma;

    Oturum &oturum() { return *ortam.oturum; }
    bool timer2() { return ortam.zamanlayici().Timer2().isActive(); }
    void saatKur(const QDateTime &an) { ortam.sahte->saat.an = an; }
    // Time goes by as the window's timers see it; an error of a tick goes to the box, as the guard
    // around every tick sends it.
    void gecir(int saniye)
    {
        for (int i = 1; i <= saniye * 2; ++i) {
            saatKur(ortam.sahte->saat.an.addMSecs(500));
            try {
                ortam.zamanlayici().Timer1Timer();
                if (i % 20 == 0 && timer2())
                    ortam.zamanlayici().Timer2Timer();
            } catch (const Hata &h) {
                kutular << h.mesaj();
            }
        }
    }
    // The user presses "Yedekle".
    void yedekle()
    {
        try {
            oturum().Yedekle();
        } catch (const Hata &h) {
            kutular << h.mesaj();
        }
    }

    bool ftpBaslat(FtpSecenekler s = {})
    {
        s.kullanici = Kullanici;
        ftp = std::make_unique<FtpSunucu>(s);
        if (!ftp->calisiyor()) {
            qWarning() << ftp->hata();
            return false;
        }
        QDir().mkpath(uzakKlasor());
        ortam.ayarYaz(QStringLiteral("FtpSunucu"), QStringLiteral("localhost"));
        ortam.ayarYaz(QStringLiteral("FtpPort"), ftp->port());
        ortam.ayarYaz(QStringLiteral("FtpParola"), s.parola);
        return true;
    }
    QString uzakKlasor() const { return ftp->kokKlasor() + QStringLiteral("/web/") + Kullanici; }
    bool smtpBaslat(const SmtpSecenekler &s = {})
    {
        smtp = std::make_unique<SmtpSunucu>(s);
        if (!smtp->calisiyor()) {
            qWarning() << smtp->hata();
            return false;
        }
        const quint16 kapi = smtp->port();
        ortam.kurulumDegistir([&](InstallSettings &k) {
            k.PostaSunucu = QStringLiteral("localhost");
            k.PostaPort = kapi;
            k.PostaKullanici = QStringLiteral("yedek@orvel.example");
        });
        return true;
    }
    // The stand-in with these databases and their jobs, the backup at 02:00 every day, the cloud
    // user, the log address and the shut-down on; the clock a few seconds before the backup time.
    bool gunHazirla(const QStringList &isler, TdsSecenekler s = {})
    {
        if (!ortam.sunucuBaslat(isler, s))
            return false;
        ortam.sunucuyaYonelt();
        ortam.isEkle(isler);
        ortam.ayarYaz(QStringLiteral("YedekSaat"), QStringLiteral("02:00"));
        ortam.ayarYaz(QStringLiteral("HaftaSonu"), QStringLiteral("02:00"));
        ortam.ayarYaz(QStringLiteral("SistemKapat"), QStringLiteral("True"));
        ortam.ayarYaz(QStringLiteral("EPosta"), Patron);
        ortam.ayarYaz(QStringLiteral("FtpKullanici"), Kullanici);
        saatKur(QDateTime(Gun, QTime(1, 59, 55)));
        return true;
    }
    static HttpsSecenekler kesifSayfasi()
    {
        HttpsSecenekler s;
        s.govde = "localhost";
        return s;
    }
    QList<QVariantList> bayraklar() const
    {
        return ortam.klasor->sorgu(QStringLiteral("SELECT BAK, ZIP, FTP FROM Islemler ORDER BY Id"));
    }
    QString arsiv(const QString &sqldb) const
    {
        return ArsivYollari::arsiv(ortam.yedekKlasoru() + GunMetni + u'/', sqldb, GunMetni);
    }
    QStringList konular() const
    {
        QStringList k;
        for (const SmtpMesaji &m : smtp->mesajlar())
            k << konuVeGovde(m.ham).first();
        return k;
    }
    // The day is complete: every flag set, every archive on the FTP server byte for byte, the log
    // mailed, the shut-down offered.
    void gunTamamlandi(const QStringList &isler)
    {
        for (const QVariantList &b : bayraklar())
            QCOMPARE(b, (QVariantList{1, 1, 1}));
        for (const QString &is : isler) {
            const QString yerel = arsiv(is);
            QCOMPARE(oku(uzakKlasor() + u'/' + QFileInfo(yerel).fileName()), oku(yerel));
        }
        QVERIFY(konular().contains(Kullanici + QStringLiteral(" Zuzorazuvir Yedeklendi")));
        QCOMPARE(ortam.Memo1().lines().mid(ortam.Memo1().lines().size() - 2),
                 (QStringList{RunLog::gunSonu(int(isler.size()), int(isler.size()), {}), QStringLiteral(" BULUT Gönderim tamamlandı.")}));
        QVERIFY(kapatma->size() >= 1);
        QVERIFY(!timer2());
    }

private slots:
    void initTestCase() { QVERIFY2(TestSertifikalari::hazir(), qPrintable(TestSertifikalari::hata())); }

    void init()
    {
        ortam.kur(true);
        oturum().ayarlariOku();
        kutular.clear();
        kapatma = std::make_unique<QSignalSpy>(&oturum(), &Oturum::kapatmaIstendi);
        ortam.kurulumDegistir([](InstallSettings &k) { k.GuvenilirCA = TestSertifikalari::caDosyasi(); });
        // Silent peers are given up quickly here; the program's own limits are 30 and 60 seconds.
        static_cast<BulutIstemcisi &>(ortam.IdFTP1()).setZamanAsimi({3, 3});
        static_cast<PostaGonderici &>(ortam.oturumPostasi()).setZamanAsimi({5, 5});
    }
    void cleanup()
    {
        kapatma.reset();
        ortam.kaldir();
        ftp.reset();
        smtp.reset();
        https.reset();
    }

    void theFtpServerDiesDuringAnUpload()
    {
        const QStringList isler{QStringLiteral("Muhasebe"), QStringLiteral("Stok")};
        TdsSecenekler t;
        t.yedekBoyutu = 4 * 1024 * 1024;
        QVERIFY(gunHazirla(isler, t));
        QVERIFY(smtpBaslat());
        FtpSecenekler olen;
        olen.olumBayti = 256 * 1024;
        QVERIFY(ftpBaslat(olen));

        gecir(40); // the backup, then the upload: the server is gone after the first quarter MiB
        QCOMPARE(kutular.size(), 1);
        QVERIFY2(kutular.first().contains(QStringLiteral("Muhasebe_14_12_2026vRD.DLL buluta gönderilemedi")),
                 qPrintable(kutular.first()));
        QCOMPARE(bayraklar(), (QList<QVariantList>{{1, 1, 0}, {1, 1, 0}}));
        QVERIFY(!ortam.IdFTP1().acikMi());
        QVERIFY(!timer2());
        const QByteArray yarim = oku(uzakKlasor() + QStringLiteral("/Muhasebe_14_12_2026vRD.DLL"));
        QVERIFY(yarim.size() < oku(arsiv(QStringLiteral("Muhasebe"))).size());
        // The alert reached the log address at once; no log mail, no shut-down.
        QCOMPARE(konular(), QStringList{Kullanici + QStringLiteral(" Zuzorazuvir HATA")});
        QCOMPARE(kapatma->size(), 0);

        // Back, with the half file still there; the user presses "Yedekle".
        const QString eskiKlasor = uzakKlasor();
        QVERIFY(ftpBaslat());
        QFile::copy(eskiKlasor + QStringLiteral("/Muhasebe_14_12_2026vRD.DLL"), uzakKlasor() + QStringLiteral("/Muhasebe_14_12_2026vRD.DLL"));
        yedekle();
        gecir(10);
        QCOMPARE(kutular.size(), 1);
        QCOMPARE(ftp->komutlar().filter(QStringLiteral("STOR Muhasebe")).size(), 1);
        // Whole: neither appended nor resumed ("REST 0" after a size query only resets the offset).
        QCOMPARE(ftp->komutlar().filter(QRegularExpression(QStringLiteral("^(APPE|REST [1-9])"))).size(), 0);
        gunTamamlandi(isler);
    }

    // vsftpd's answer to a full disk or quota: the bytes came, the file could not be stored, and
    // the connection stays. Said as such, with the archives the night could not try.
    void theFtpServersDiskIsFull()
    {
        const QStringList isler{QStringLiteral("Muhasebe"), QStringLiteral("Stok")};
        QVERIFY(gunHazirla(isler));
        QVERIFY(smtpBaslat());
        FtpSecenekler dolu;
        dolu.yuklemeYaniti = QStringLiteral("451 Failure writing to local file.");
        QVERIFY(ftpBaslat(dolu));

        gecir(40);
        QCOMPARE(kutular.size(), 1);
        const QString &mesaj = kutular.first();
        // What to do first, the server's words after it.
        QVERIFY2(mesaj.startsWith(
                     QStringLiteral("Muhasebe_14_12_2026vRD.DLL buluta gönderilemedi: bulut sunucusu dosyayı "
                                    "kendi diskine yazamadı; sunucunun diski ya da bulut hesabının kotası "
                                    "dolmuş olabilir. Bulut sağlayıcınızdan yer açmasını isteyin"))
                     && mesaj.endsWith(
                         QStringLiteral("Sunucunun iletisi: 451 Failure writing to local file. Gönderilmeyi "
                                        "bekleyen: Stok_14_12_2026vRD.DLL.")),
                 qPrintable(mesaj));
        QVERIFY(!mesaj.contains(QStringLiteral("bağlantı koptu")));
        QCOMPARE(bayraklar(), (QList<QVariantList>{{1, 1, 0}, {1, 1, 0}}));
        QVERIFY(ortam.Memo1().lines().last().contains(QStringLiteral("Gönderilmeyi bekleyen: Stok_14_12_2026vRD.DLL.")));
        QCOMPARE(konular(), QStringList{Kullanici + QStringLiteral(" Zuzorazuvir HATA")});
    }

    // A server's words reach the alert mail and the log as text: an escape sequence in a refusal
    // can neither retitle nor clear the terminal of whoever reads them.
    void aPeersControlCharactersReachNobodyRaw()
    {
        const QStringList isler{QStringLiteral("Muhasebe")};
        QVERIFY(gunHazirla(isler));
        QVERIFY(smtpBaslat());
        FtpSecenekler kotu;
        kotu.parola = QStringLiteral("dogrusu-bu");
        kotu.girisYaniti = QStringLiteral("530 Login incorrect.\x1b]0;PWNED\x07\x1b[2J");
        QVERIFY(ftpBaslat(kotu));
        ortam.ayarYaz(QStringLiteral("FtpParola"), QStringLiteral("yanlis"));

        gecir(40);
        QCOMPARE(konular(), QStringList{Kullanici + QStringLiteral(" Zuzorazuvir HATA")});
        const QByteArray ham = smtp->mesajlar().first().ham;
        const QString uyari = konuVeGovde(ham).last();
        QVERIFY2(uyari.contains(QStringLiteral("530 Login incorrect.?]0;PWNED??[2J")), qPrintable(uyari));
        for (const QString &metin : QStringList{uyari, ortam.Memo1().text()})
            QVERIFY(!metin.contains(QChar(0x1b)) && !metin.contains(QChar(0x07)));
    }

    // A hand-edited installation setting that cannot be read: an optional one costs only its own
    // feature (the backups go on, the log and an alert say it, the day's subject is HATA); one the
    // backups need stops them, is said at once, not at the backup time, and mailed through the mail
    // settings that could be read.
    void anUnreadableSettingIsSaidAndCostsWhatItMust_data()
    {
        QTest::addColumn<QString>("anahtar");
        QTest::addColumn<QString>("deger");
        QTest::addColumn<bool>("yedeklenir");
        QTest::newRow("deneme günleri") << QStringLiteral("DenemeGunleri") << QStringLiteral("Funday") << true;
        QTest::newRow("saklama") << QStringLiteral("SaklamaGunu") << QStringLiteral("otuz") << true;
        QTest::newRow("bulut şifrelemesi") << QStringLiteral("FtpTls") << QStringLiteral("hepsi") << false;
        QTest::newRow("yedek saati") << QStringLiteral("YedekSaat") << QStringLiteral("25:99") << false;
    }
    void anUnreadableSettingIsSaidAndCostsWhatItMust()
    {
        QFETCH(QString, anahtar);
        QFETCH(QString, deger);
        QFETCH(bool, yedeklenir);
        const QStringList isler{QStringLiteral("Muhasebe")};
        QVERIFY(gunHazirla(isler));
        QVERIFY(ftpBaslat());
        QVERIFY(smtpBaslat());
        if (anahtar == u"YedekSaat")
            ortam.ayarYaz(anahtar, deger);
        else
            IniFile(ortam.klasor->yol(QLatin1String(InstallSettings::DosyaAdi)))
                .writeString(QLatin1String(InstallSettings::Bolum), anahtar, deger);

        // Said when the settings are read (the start, or every minute in the service).
        QSignalSpy ayarHatasi(&oturum(), &Oturum::ayarHatasi);
        oturum().ayarlariOku();
        QCOMPARE(ayarHatasi.size(), 1);
        const QString mesaj = ayarHatasi.first().first().toString();
        QVERIFY2(mesaj.contains(u'\'' + deger + u'\'') && mesaj.contains(anahtar + QStringLiteral("=")), qPrintable(mesaj));
        QCOMPARE(konular(), QStringList{Kullanici + QStringLiteral(" Zuzorazuvir HATA")});
        QVERIFY(konuVeGovde(smtp->mesajlar().first().ham).last().startsWith(mesaj));
        QCOMPARE(ortam.gosterge().durum() == Gosterge::Durum::Hata, !yedeklenir);
        oturum().ayarlariOku();
        QCOMPARE(ayarHatasi.size(), 1); // once while it lasts

        gecir(40);
        if (yedeklenir) {
            QVERIFY(kutular.isEmpty());
            for (const QVariantList &b : bayraklar())
                QCOMPARE(b, (QVariantList{1, 1, 1}));
            QVERIFY(ortam.Memo1().lines().contains(RunLog::hataBasi() + mesaj));
            // The alert went at the start; the day's log goes under HATA, for a feature is off.
            QCOMPARE(konular(), (QStringList{Kullanici + QStringLiteral(" Zuzorazuvir HATA"),
                                             Kullanici + QStringLiteral(" Zuzorazuvir HATA")}));
        } else {
            QCOMPARE(bayraklar(), (QList<QVariantList>{{0, 0, 0}}));
            const QStringList kutu = kutular + ortam.sahte->mesaj.hatalar;
            QVERIFY(!kutu.isEmpty());
            QVERIFY2(kutu.first() == mesaj, qPrintable(kutu.first()));
            QCOMPARE(konular().size(), 1); // one alert a day for one message
        }
    }

    void theMailRelayRefuses()
    {
        const QStringList isler{QStringLiteral("Muhasebe")};
        QVERIFY(gunHazirla(isler));
        QVERIFY(ftpBaslat());
        SmtpSecenekler red;
        red.reddedilenAlici = QStringLiteral("patron@");
        QVERIFY(smtpBaslat(red));

        gecir(40);
        QCOMPARE(kutular.size(), 1);
        QVERIFY2(kutular.first().startsWith(QStringLiteral("Log e-postası gönderilemedi: Posta sunucusu (localhost:"))
                     && kutular.first().contains(QStringLiteral(") isteği reddetti. Ayarlar › Log E-Posta adresini"))
                     && kutular.first().contains(QStringLiteral(" Sunucunun iletisi: 550")),
                 qPrintable(kutular.first()));
        // Everything but the mail is done, and saved; the alert could not go either, and says so.
        QCOMPARE(bayraklar(), (QList<QVariantList>{{1, 1, 1}}));
        const QStringList satirlar = ortam.Memo1().lines();
        QVERIFY(satirlar.contains(QStringLiteral(" BULUT Gönderim tamamlandı.")));
        QVERIFY2(satirlar.last().startsWith(QStringLiteral(" Hata e-postası gönderilemedi: ")), qPrintable(satirlar.last()));
        QVERIFY(ortam.klasor->oku(QStringLiteral("ZuzorAzuvir.Log")).contains("BULUT G\xF6nderim tamamland\xFD."));
        QCOMPARE(kapatma->size(), 0);
        QVERIFY(smtp->mesajlar().isEmpty());

        QVERIFY(smtpBaslat());
        yedekle();
        QCOMPARE(kutular.size(), 1);
        gunTamamlandi(isler);
        QVERIFY(konuVeGovde(smtp->mesajlar().first().ham).last().contains(QStringLiteral("Hata e-postası gönderilemedi")));
    }

    // SQL Server drops the connection in the middle of one database's backup: that database alone
    // is lost for the night. The others are packed, sent and mailed; the day's mail says HATA, as
    // does the alert, and the shut-down still comes.
    void sqlServerDropsTheConnectionDuringABackup()
    {
        const QStringList isler{QStringLiteral("Stok"), QStringLiteral("Muhasebe")};
        TdsSecenekler kopan;
        kopan.kopanYedekler = QStringList{QStringLiteral("Stok")};
        QVERIFY(gunHazirla(isler, kopan));
        QVERIFY(ftpBaslat());
        QVERIFY(smtpBaslat());

        gecir(40);
        QVERIFY(kutular.isEmpty());
        QCOMPARE(bayraklar(), (QList<QVariantList>{{0, 0, 0}, {1, 1, 1}}));
        QVERIFY(!QFile::exists(arsiv(QStringLiteral("Stok"))));
        const QString yerel = arsiv(QStringLiteral("Muhasebe"));
        QCOMPARE(oku(uzakKlasor() + u'/' + QFileInfo(yerel).fileName()), oku(yerel));
        QVERIFY(!timer2());
        QCOMPARE(kapatma->size(), 1);
        // The alert at once, then the day's log under the same subject, with the failed line.
        QCOMPARE(konular(), (QStringList{Kullanici + QStringLiteral(" Zuzorazuvir HATA"), Kullanici + QStringLiteral(" Zuzorazuvir HATA")}));
        const QStringList uyari = konuVeGovde(smtp->mesajlar().first().ham);
        QVERIFY2(uyari.last().startsWith(QStringLiteral("Stok veritabanının yedeği alınamadı. Sorun giderilince")),
                 qPrintable(uyari.last()));
        const QString gunluk = konuVeGovde(smtp->mesajlar().last().ham).last();
        QVERIFY2(gunluk.contains(
                     QStringLiteral(" HATA: Stok veritabanının yedeği alınamadı. Sorun giderilince, gün "
                                    "tamamlandıktan sonra Yedekle'ye basın: yalnızca eksik yedekler alınır. "
                                    "Sunucunun iletisi: "))
                     && gunluk.contains(QStringLiteral("Muhasebe_14_12_2026vRD.DLL  Dosya yedeklendi"))
                     && gunluk.contains(QStringLiteral(" BULUT Gönderim tamamlandı.")),
                 qPrintable(gunluk));
    }

    void theDiscoveryPageIsGone()
    {
        const QStringList isler{QStringLiteral("Muhasebe")};
        QVERIFY(gunHazirla(isler));
        QVERIFY(smtpBaslat());
        QVERIFY(ftpBaslat());
        ortam.ayarYaz(QStringLiteral("FtpSunucu"), QString()); // to be found on the page
        https = std::make_unique<HttpsSunucu>(kesifSayfasi());
        QVERIFY2(https->calisiyor(), qPrintable(https->hata()));
        const QString sayfa = https->adres();
        https->durdur();
        ortam.kurulumDegistir([&](InstallSettings &k) { k.BulutSayfa = sayfa; });

        gecir(40);
        // Nothing raised, nothing uploaded, no log mail: the status bar says why, and so does the
        // alert, for the day stops here until someone acts.
        QVERIFY(kutular.isEmpty());
        QCOMPARE(bayraklar(), (QList<QVariantList>{{1, 1, 0}}));
        const QString neden = QStringLiteral(
                                  "Bulut sunucusunun adı boş; keşif sayfasından da alınamadı: %1. Sayfanın adresini "
                                  "tarayıcıda denetleyin ya da sunucunun adını Ayarlar penceresinin Bulut Sunucu "
                                  "alanına elle yazın.")
                                  .arg(sayfa);
        QCOMPARE(ortam.panel3.last(), neden);
        QCOMPARE(konular(), QStringList{Kullanici + QStringLiteral(" Zuzorazuvir HATA")});
        const QString uyari = konuVeGovde(smtp->mesajlar().first().ham).last();
        QVERIFY2(uyari.startsWith(
                     QStringLiteral("Yedekler buluta gönderilemedi: bulut sunucusuna bağlanılamadı. Arşivler günün "
                                    "klasöründe duruyor. Bulut bilgilerini Ayarlar › Bağlan ile deneyin; bağlantı "
                                    "düzelince Yedekle kalanları gönderir. Nedeni: ")
                     + neden + u'\n'),
                 qPrintable(uyari));
        QCOMPARE(kapatma->size(), 0);

        https = std::make_unique<HttpsSunucu>(kesifSayfasi());
        QVERIFY2(https->calisiyor(), qPrintable(https->hata()));
        const QString yeniSayfa = https->adres();
        ortam.kurulumDegistir([&](InstallSettings &k) { k.BulutSayfa = yeniSayfa; });
        yedekle();
        gecir(10);
        QVERIFY(kutular.isEmpty());
        gunTamamlandi(isler);
    }
};

QTEST_GUILESS_MAIN(TestArizalar)
#include "tst_arizalar.moc"
