// The first run's wizard: it opens from the tray when a day's settings are missing; its pages try
// SQL Server, the cloud (encrypted first, against a local FTPS server) and the mail in place, list
// the server's databases with check boxes, make the backup folder, sum it all up, and run the first
// backup, saying in plain words what went wrong. It writes the settings row, the jobs, the cloud's
// encryption and the session's autostart entry only when it is finished (or for the first backup).
#include "FtpSunucu.h"
#include "HttpsSunucu.h"
#include "PencereOrtami.h"
#include "TestSertifikalari.h"

#include "app/Baslangic.h"
#include "dialogs/KurulumSihirbazi.h"
#include "platform/Hata.h"
#include "platform/OtomatikBaslatma.h"
#include "remote/BulutBaglantisi.h"
#include "store/Dataset.h"
#include "store/InstallSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include <memory>

namespace {
// The cloud account of the tests' FTP server.
const QString BulutKullanici = QStringLiteral("musteri");
const QString BulutParola = QStringLiteral("Bulut.Parola1");
} // namespace

class TestKurulumSihirbazi : public QObject {
    Q_OBJECT

    PencereOrtami ortam;
    std::unique_ptr<FtpSunucu> ftp;
    std::unique_ptr<HttpsSunucu> https;

    void kur(bool gercekUzaklar)
    {
        ortam.kur(gercekUzaklar);
        qputenv("XDG_CONFIG_HOME", ortam.klasor->yol(QStringLiteral(".config")).toLocal8Bit());
        ortam.oturum->ayarlariOku();
        ortam.pencereler();
    }
    QString kayitli(const QString &sutun) const
    {
        return ortam.klasor->sorgu(QStringLiteral("SELECT %1 FROM Ayarlar").arg(sutun)).value(0).value(0).toString();
    }
    QStringList isler() const
    {
        QStringList adlar;
        for (const QVariantList &s : ortam.klasor->sorgu(QStringLiteral("SELECT SQLDB FROM Islemler ORDER BY Id")))
            adlar << s.value(0).toString();
        return adlar;
    }
    template <typename T = QLineEdit>
    static T *alan(QWidget *w, const char *ad)
    {
        T *t = w->findChild<T *>(QLatin1String(ad));
        if (!t)
            qWarning() << "no" << ad;
        return t;
    }
    static QString metin(QWidget *w, const char *ad) { return alan<QLabel>(w, ad)->text(); }
    static bool tamam(KurulumSihirbazi &s, KurulumSihirbazi::Sayfa sayfa) { return s.page(sayfa)->isComplete(); }
    static void sifrelemeSec(KurulumSihirbazi &s, FtpTlsKipi kip)
    {
        auto *kutu = alan<QComboBox>(&s, "FtpTls");
        kutu->setCurrentIndex(kutu->findData(int(kip)));
    }
    static QStringList listedekiler(KurulumSihirbazi &s)
    {
        QStringList adlar;
        auto *liste = alan<QListWidget>(&s, "Veritabanlari");
        for (int i = 0; i < liste->count(); ++i)
            adlar << liste->item(i)->text();
        return adlar;
    }
    static void isaretle(KurulumSihirbazi &s, const QString &ad)
    {
        const QList<QListWidgetItem *> ogeler = alan<QListWidget>(&s, "Veritabanlari")->findItems(ad, Qt::MatchExactly);
        QCOMPARE(ogeler.size(), 1);
        QVERIFY(ogeler.first()->flags() & Qt::ItemIsUserCheckable);
        ogeler.first()->setCheckState(Qt::Checked);
    }
    // The installation reaches the SQL Server stand-in through its ODBC driver.
    void surucuyuKur()
    {
        ortam.kurulumDegistir([](InstallSettings &k) { k.OdbcSurucu = TdsSunucu::odbcSurucusu(); });
    }
    // The tests' FTP server with the cloud account, reached as "localhost" at its port.
    bool ftpBaslat(FtpSecenekler secenekler, bool klasorIle = true)
    {
        secenekler.kullanici = BulutKullanici;
        secenekler.parola = BulutParola;
        ftp = std::make_unique<FtpSunucu>(secenekler);
        if (!ftp->calisiyor()) {
            qWarning() << ftp->hata();
            return false;
        }
        if (klasorIle)
            QDir().mkpath(ftp->kokKlasor() + QStringLiteral("/web/") + BulutKullanici);
        ortam.ayarYaz(QStringLiteral("FtpPort"), ftp->port());
        return true;
    }
    // Time goes by as the scheduler's timers see it, until the first backup's outcome is in: a clock
    // tick every 500 ms, a run tick every 10 s while the run timer is on. What the run tick's
    // guard would have shown is kept.
    QStringList tikHatalari;
    void ilkYedegiBekle(KurulumSihirbazi &s)
    {
        for (int i = 1; i <= 600 && s.ilkYedeklemeSuruyor(); ++i) {
            ortam.sahte->saat.an = ortam.sahte->saat.an.addMSecs(500);
            ortam.zamanlayici().Timer1Timer();
            if (i % 20 == 0 && ortam.zamanlayici().Timer2().isActive()) {
                try {
                    ortam.zamanlayici().Timer2Timer();
                } catch (const Hata &h) {
                    tikHatalari << h.mesaj();
                }
            }
        }
    }

private slots:
    void initTestCase() { QVERIFY2(TestSertifikalari::hazir(), qPrintable(TestSertifikalari::hata())); }
    void init()
    {
        tikHatalari.clear();
        kur(false);
    }
    void cleanup()
    {
        ortam.kaldir();
        ftp.reset();
        https.reset();
    }

    void incompleteSettingsAreTold_data()
    {
        QTest::addColumn<QString>("alan");
        QTest::newRow("SQL Server yok") << QStringLiteral("SQLSunucu");
        QTest::newRow("saat yok") << QStringLiteral("YedekSaat");
        QTest::newRow("klasör yok") << QStringLiteral("YedekYol");
    }
    void incompleteSettingsAreTold()
    {
        QFETCH(QString, alan);
        for (const auto &[a, d] : {std::pair{"SQLSunucu", "localhost"}, std::pair{"YedekSaat", "02:30:00"},
                                   std::pair{"YedekYol", "/srv/yedek/"}})
            ortam.ayarYaz(QLatin1String(a), QLatin1String(d));
        QVERIFY(!KurulumSihirbazi::eksik(*ortam.oturum));
        ortam.ayarYaz(alan, QString());
        QVERIFY(KurulumSihirbazi::eksik(*ortam.oturum));
    }

    // A new installation the whole way through, from the tray: "İleri" waits for each page's test
    // and for a database ticked, the folder is made, the summary says what was asked, and only
    // "Bitir" writes.
    void throughThePagesAndFinished()
    {
        QVERIFY(ortam.sunucuBaslat({QStringLiteral("Muhasebe"), QStringLiteral("Müşteri Kayıt"), QStringLiteral("Stok")}));
        surucuyuKur();
        ortam.bulut.baglanabilir = true;
        emit Menu1->sihirbazIstendi();
        KurulumSihirbazi *s = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *k = qobject_cast<KurulumSihirbazi *>(w))
                s = k;
        QVERIFY(s);
        QVERIFY(s->isVisible());
        QCOMPARE(s->windowTitle(), QStringLiteral("ZuzorAzuvir Kurulumu"));

        // SQL Server: "İleri" waits for a test that connected with the values shown.
        QCOMPARE(s->currentId(), int(KurulumSihirbazi::SqlSayfasi));
        QVERIFY(!s->currentPage()->isComplete());
        alan(s, "SQLSunucu")->setText(ortam.sunucu->sunucu());
        alan(s, "SQLKullanici")->setText(ortam.sunucu->kullanici());
        alan(s, "SQLParola")->setText(QStringLiteral("Yanlis.Parola-9"));
        QVERIFY(!s->currentPage()->isComplete());
        s->sqlDene();
        QVERIFY2(!metin(s, "SqlSonucu").isEmpty() && !metin(s, "SqlSonucu").contains(QStringLiteral("Yanlis.Parola-9")),
                 qPrintable(metin(s, "SqlSonucu")));
        QVERIFY(!s->currentPage()->isComplete());
        QVERIFY(ortam.sahte->mesaj.hatalar.isEmpty());
        alan(s, "SQLParola")->setText(ortam.sunucu->parola());
        QVERIFY(!s->currentPage()->isComplete());
        s->sqlDene();
        QCOMPARE(metin(s, "SqlSonucu"), QStringLiteral("Bağlantı başarılı."));
        QVERIFY(s->currentPage()->isComplete());
        alan(s, "SQLKullanici")->setText(QStringLiteral("baskasi"));
        QVERIFY(!s->currentPage()->isComplete());
        alan(s, "SQLKullanici")->setText(ortam.sunucu->kullanici());

        // The databases: the server's, by name, each with its box; "İleri" waits for one ticked.
        s->next();
        QCOMPARE(s->currentId(), int(KurulumSihirbazi::VeritabaniSayfasi));
        QStringList liste = listedekiler(*s);
        liste.sort();
        QCOMPARE(liste, (QStringList{QStringLiteral("Muhasebe"), QStringLiteral("Müşteri Kayıt"), QStringLiteral("Stok")}));
        QVERIFY(!s->currentPage()->isComplete());
        isaretle(*s, QStringLiteral("Muhasebe"));
        isaretle(*s, QStringLiteral("Stok"));
        QVERIFY(s->currentPage()->isComplete());
        QCOMPARE(metin(s, "VeritabaniSayisi"), QStringLiteral("Yedeklenecek: 2 veritabanı"));
        QCOMPARE(isler(), QStringList());

        // The folder: one whose parent is missing is refused with the reason; a new one is made,
        // the owner's only.
        s->next();
        QCOMPARE(s->currentId(), int(KurulumSihirbazi::KlasorSayfasi));
        alan(s, "YedekYol")->setText(ortam.klasor->yol(QStringLiteral("usb/yedek")));
        s->next();
        QCOMPARE(s->currentId(), int(KurulumSihirbazi::KlasorSayfasi));
        QVERIFY2(metin(s, "KlasorSonucu").contains(QStringLiteral("üstündeki klasör")), qPrintable(metin(s, "KlasorSonucu")));
        QVERIFY(!QFileInfo::exists(ortam.klasor->yol(QStringLiteral("usb"))));
        const QString yedek = ortam.klasor->yol(QStringLiteral("yedek"));
        QVERIFY(!QFileInfo::exists(yedek));
        ortam.sahte->klasor.secilen = yedek;
        s->klasorSec();
        QCOMPARE(alan(s, "YedekYol")->text(), yedek + QDir::separator());
        s->next();
        QCOMPARE(s->currentId(), int(KurulumSihirbazi::BulutSayfasi));
        QVERIFY(QFileInfo(yedek).isDir());
        QCOMPARE(QFileInfo(yedek).permissions() & 0x0777, QFile::Permissions(0x0700));

        // The cloud: "İleri" waits for a trial, which asks for encryption first.
        alan(s, "FtpSunucu")->setText(QStringLiteral("bulut.ornek.example"));
        alan(s, "FtpKullanici")->setText(BulutKullanici);
        alan(s, "FtpParola")->setText(BulutParola);
        QVERIFY(!s->currentPage()->isComplete());
        s->bulutDene();
        QVERIFY(s->currentPage()->isComplete());
        QCOMPARE(ortam.bulut.cagrilar, QStringList{QStringLiteral("dene zorunlu")});

        s->next();
        alan<QTimeEdit>(s, "YedekSaat")->setTime(QTime(23, 30));
        alan<QTimeEdit>(s, "HaftaSonu")->setTime(QTime(14, 0));
        s->next();
        alan(s, "EPosta")->setText(QStringLiteral("patron@ornek.example"));
        s->next();
        QCOMPARE(s->currentId(), int(KurulumSihirbazi::BaslatmaSayfasi));
        // The program backs up only while it runs: a new installation starts with the session.
        QVERIFY(alan<QCheckBox>(s, "OtomatikBaslatma")->isChecked());

        // The summary: what, when, where, to whom.
        s->next();
        QCOMPARE(s->currentId(), int(KurulumSihirbazi::OzetSayfasi));
        QCOMPARE(metin(s, "OzetVeritabanlari"), QStringLiteral("2 veritabanı: Muhasebe, Stok"));
        QCOMPARE(metin(s, "OzetZaman"),
                 QStringLiteral("Hafta içi saat 23:30, cumartesi ve pazar saat 14:00 (bilgisayar açık ve program çalışıyorsa)"));
        QVERIFY2(metin(s, "OzetKlasor").startsWith(yedek + QStringLiteral("/ (sihirbaz oluşturdu)")),
                 qPrintable(metin(s, "OzetKlasor")));
        QCOMPARE(metin(s, "OzetBulut"), QStringLiteral("bulut.ornek.example, /web/musteri klasörü; her zaman şifreli bağlantı (TLS)"));
        QCOMPARE(metin(s, "OzetPosta"), QStringLiteral("patron@ornek.example"));
        QCOMPARE(metin(s, "OzetBaslatma"), QStringLiteral("Oturum açılınca bildirim alanında kendiliğinden başlar"));
        QVERIFY(s->currentPage()->isComplete());
        // Nothing was saved before "Bitir".
        QCOMPARE(kayitli(QStringLiteral("YedekSaat")), QString());
        QCOMPARE(isler(), QStringList());

        s->accept();
        QVERIFY2(ortam.sahte->mesaj.hatalar.isEmpty(), qPrintable(ortam.sahte->mesaj.hatalar.join(u'\n')));
        QCOMPARE(kayitli(QStringLiteral("SQLSunucu")), ortam.sunucu->sunucu());
        QCOMPARE(kayitli(QStringLiteral("YedekSaat")), QStringLiteral("23:30:00"));
        QCOMPARE(kayitli(QStringLiteral("HaftaSonu")), QStringLiteral("14:00:00"));
        QCOMPARE(kayitli(QStringLiteral("EPosta")), QStringLiteral("patron@ornek.example"));
        QCOMPARE(kayitli(QStringLiteral("YedekYol")), yedek + QDir::separator());
        QCOMPARE(kayitli(QStringLiteral("FtpSunucu")), QStringLiteral("bulut.ornek.example"));
        QCOMPARE(kayitli(QStringLiteral("FtpKullanici")), BulutKullanici);
        // The passwords are stored protected, as the settings window stores them.
        QVERIFY(!kayitli(QStringLiteral("SQLParola")).contains(ortam.sunucu->parola()));
        QVERIFY(!kayitli(QStringLiteral("FtpParola")).contains(BulutParola));
        QCOMPARE(ortam.oturum->ayar().FtpParola(), BulutParola);
        QCOMPARE(isler(), (QStringList{QStringLiteral("Muhasebe"), QStringLiteral("Stok")}));
        QCOMPARE(InstallSettings::load(ortam.klasor->yol()).FtpTls, FtpTlsKipi::Zorunlu);
        QVERIFY(OtomatikBaslatma::acikMi());
        QVERIFY(!KurulumSihirbazi::eksik(*ortam.oturum));

        // Opened again, the jobs there are listed ticked, greyed; the rest can be added.
        KurulumSihirbazi yeni(*ortam.oturum);
        yeni.veritabanlariniListele();
        QCOMPARE(yeni.secilenVeritabanlari(), (QStringList{QStringLiteral("Muhasebe"), QStringLiteral("Stok")}));
        QCOMPARE(listedekiler(yeni).size(), 3);
        isaretle(yeni, QStringLiteral("Müşteri Kayıt"));
        yeni.kaydet();
        QCOMPARE(isler(), (QStringList{QStringLiteral("Muhasebe"), QStringLiteral("Stok"), QStringLiteral("Müşteri Kayıt")}));
    }

    // The cloud page against a local FTP server through the program's own connection: encryption
    // is tried first and kept when the server has it; a server without it, or one whose certificate
    // is not trusted, is said plainly and goes only with a weaker choice made there; the choice
    // tested is what is saved.
    void theCloudPageTriesEncryptionFirst_data()
    {
        QTest::addColumn<bool>("sunucudaTls");
        QTest::addColumn<bool>("caGuvenilir");
        QTest::addColumn<QString>("parola");
        QTest::addColumn<bool>("klasorVar");
        QTest::addColumn<bool>("kesif");   // the server field empty, the discovery page names it
        QTest::addColumn<int>("oncedenSecilen"); // the encryption chosen before the first trial
        QTest::addColumn<QString>("ilkSonuc");   // in the first trial's result
        QTest::addColumn<int>("sonraSecilen");   // chosen after a first trial that did not go; -1: none
        QTest::addColumn<int>("kaydedilen");     // the FtpTls saved; -1: "İleri" stays off
        const int zorunlu = int(FtpTlsKipi::Zorunlu), varsa = int(FtpTlsKipi::Varsa), yok = int(FtpTlsKipi::Yok);
        QTest::newRow("TLS'li sunucu") << true << true << BulutParola << true << false << zorunlu
                                       << QStringLiteral("Bağlantı başarılı; bağlantı şifreli (TLS).") << -1 << zorunlu;
        QTest::newRow("TLS'li sunucu, şifresiz seçilmişti")
            << true << true << BulutParola << true << false << yok
            << QStringLiteral("Şifreleme “Her zaman şifreli” yapıldı.") << -1 << zorunlu;
        QTest::newRow("keşif sayfasından") << true << true << BulutParola << true << true << zorunlu
                                           << QStringLiteral("Bağlantı başarılı; bağlantı şifreli (TLS).") << -1 << zorunlu;
        QTest::newRow("TLS'siz sunucu, şifresiz seçilince") << false << true << BulutParola << true << false << zorunlu
                                                            << QStringLiteral("Bulut sunucusu (localhost) şifreli bağlantı (TLS) sunmuyor")
                                                            << yok << yok;
        QTest::newRow("TLS'siz sunucu, seçilmeden") << false << true << BulutParola << true << false << zorunlu
                                                    << QStringLiteral("“Şifresiz (önerilmez)” seçip") << -1 << -1;
        QTest::newRow("güvenilmeyen sertifika, destekliyorsa seçilince")
            << true << false << BulutParola << true << false << zorunlu
            << QStringLiteral("sertifikası doğrulanamadı") << varsa << varsa;
        QTest::newRow("yanlış şifre") << true << true << QStringLiteral("Yanlis.Parola") << true << false << zorunlu
                                      << QStringLiteral("kabul etmedi") << -1 << -1;
        QTest::newRow("hesabın klasörü yok") << true << true << BulutParola << false << false << zorunlu
                                             << QStringLiteral("hesabın klasörüne (/web/musteri) geçilemedi") << -1 << -1;
    }
    void theCloudPageTriesEncryptionFirst()
    {
        QFETCH(bool, sunucudaTls);
        QFETCH(bool, caGuvenilir);
        QFETCH(QString, parola);
        QFETCH(bool, klasorVar);
        QFETCH(bool, kesif);
        QFETCH(int, oncedenSecilen);
        QFETCH(QString, ilkSonuc);
        QFETCH(int, sonraSecilen);
        QFETCH(int, kaydedilen);
        ortam.kaldir();
        kur(true);
        FtpSecenekler fs;
        fs.tls = sunucudaTls;
        QVERIFY(ftpBaslat(fs, klasorVar));
        if (kesif) {
            HttpsSecenekler hs;
            hs.govde = "localhost";
            https = std::make_unique<HttpsSunucu>(hs);
            QVERIFY2(https->calisiyor(), qPrintable(https->hata()));
        }
        const QString sayfa = kesif ? https->adres() : QString();
        ortam.kurulumDegistir([&](InstallSettings &k) {
            k.GuvenilirCA = caGuvenilir ? TestSertifikalari::caDosyasi() : QString();
            k.BulutSayfa = sayfa;
        });

        KurulumSihirbazi s(*ortam.oturum);
        alan(&s, "FtpSunucu")->setText(kesif ? QString() : QStringLiteral("localhost"));
        alan(&s, "FtpKullanici")->setText(BulutKullanici);
        alan(&s, "FtpParola")->setText(parola);
        sifrelemeSec(s, FtpTlsKipi(oncedenSecilen));
        QVERIFY(!tamam(s, KurulumSihirbazi::BulutSayfasi));
        s.bulutDene();
        QVERIFY2(metin(&s, "BulutSonucu").contains(ilkSonuc), qPrintable(metin(&s, "BulutSonucu")));
        QVERIFY2(!metin(&s, "BulutSonucu").contains(parola), qPrintable(metin(&s, "BulutSonucu")));
        QCOMPARE(ftp->komutlar().count(QStringLiteral("AUTH TLS")), 1);
        if (sonraSecilen >= 0) {
            QVERIFY(!tamam(s, KurulumSihirbazi::BulutSayfasi));
            sifrelemeSec(s, FtpTlsKipi(sonraSecilen));
            s.bulutDene();
        }
        QCOMPARE(tamam(s, KurulumSihirbazi::BulutSayfasi), kaydedilen >= 0);
        QVERIFY(ortam.sahte->mesaj.hatalar.isEmpty());
        // Nothing is saved by a trial, and the program's own connection stays closed.
        QCOMPARE(kayitli(QStringLiteral("FtpKullanici")), QString());
        QVERIFY(!ortam.oturum->IdFTP1().acikMi());
        if (kaydedilen < 0)
            return;
        // A choice changed after the trial needs another.
        sifrelemeSec(s, kaydedilen == int(FtpTlsKipi::Yok) ? FtpTlsKipi::Zorunlu : FtpTlsKipi::Yok);
        QVERIFY(!tamam(s, KurulumSihirbazi::BulutSayfasi));
        sifrelemeSec(s, FtpTlsKipi(kaydedilen));
        QVERIFY(tamam(s, KurulumSihirbazi::BulutSayfasi));

        s.kaydet();
        QCOMPARE(InstallSettings::load(ortam.klasor->yol()).FtpTls, FtpTlsKipi(kaydedilen));
        QCOMPARE(kayitli(QStringLiteral("FtpSunucu")), kesif ? QString() : QStringLiteral("localhost"));
        QCOMPARE(kayitli(QStringLiteral("FtpKullanici")), BulutKullanici);
        QCOMPARE(ortam.oturum->ayar().FtpParola(), BulutParola);
        // What was tried is what the night does.
        ortam.IdFTP1().BulutBaglan();
        QVERIFY(ortam.IdFTP1().acikMi());
        ortam.IdFTP1().kapat();
    }

    // The first backup from the last page, carried through upload and completion by the session: its
    // outcome on the page. SQL Server refused the folder it writes into (the step most often missed):
    // said in words for whoever sits at the desk, with whom to ask and where the guide tells how; the
    // commands are the technician's, in the guide, not on the page.
    void theFirstBackupFromTheWizard_data()
    {
        QTest::addColumn<int>("isletimHatasi");
        QTest::addColumn<QStringList>("sonucta"); // %1: the folder SQL Server writes into
        QTest::newRow("yazabiliyor") << 0
                                     << QStringList{QStringLiteral("İlk yedekleme tamamlandı.\nGün tamamlandı (14.12.2026): 2 "
                                                                   "veritabanının yedeği alındı ve buluta gönderildi.")};
        QTest::newRow("yazamıyor") << 5
                                   << QStringList{QStringLiteral("2 veritabanının yedeği alınamadı."),
                                                  QStringLiteral("SQL Server yedek dosyasını %1 klasörüne yazamıyor: "
                                                                 "buna izni yok."),
                                                  QStringLiteral("Teknisyeninizden"),
                                                  QStringLiteral("teknisyen kılavuzunun 1.2 bölümündedir"),
                                                  QStringLiteral("Sorun giderilince Yeniden Dene'ye basın")};
        QTest::newRow("klasörü görmüyor") << 3
                                          << QStringList{QStringLiteral("SQL Server %1 klasörünü bulamıyor: SQL Server "
                                                                        "büyük olasılıkla başka bir bilgisayarda "
                                                                        "çalışıyor.")};
    }
    void theFirstBackupFromTheWizard()
    {
        QFETCH(int, isletimHatasi);
        QFETCH(QStringList, sonucta);
        TdsSecenekler t;
        t.yedekIsletimHatasi = isletimHatasi;
        QVERIFY(ortam.sunucuBaslat({QStringLiteral("Muhasebe"), QStringLiteral("Stok")}, t));
        ortam.sunucuyaYonelt();
        ortam.bulut.baglanabilir = true;
        ortam.zamanlayici().Timer1Timer(); // the day's reset

        KurulumSihirbazi s(*ortam.oturum);
        s.veritabanlariniListele();
        alan<QPushButton>(&s, "TumunuIsaretle")->click();
        QCOMPARE(s.secilenVeritabanlari().size(), 2);
        alan(&s, "FtpKullanici")->setText(BulutKullanici);
        alan(&s, "EPosta")->setText(QStringLiteral("patron@ornek.example"));
        s.ilkYedeklemeyiBaslat();
        ilkYedegiBekle(s);
        QVERIFY(!s.ilkYedeklemeSuruyor());

        const QString sonuc = metin(&s, "IlkYedekSonucu");
        for (const QString &parca : sonucta)
            QVERIFY2(sonuc.contains(QString(parca).replace(QStringLiteral("%1"), QDir::currentPath())), qPrintable(sonuc));
        // The settings were saved for it, the jobs made.
        QCOMPARE(isler(), (QStringList{QStringLiteral("Muhasebe"), QStringLiteral("Stok")}));
        QCOMPARE(kayitli(QStringLiteral("EPosta")), QStringLiteral("patron@ornek.example"));
        // The pass went to its end either way: the log mailed.
        QCOMPARE(ortam.posta.gonderilen.size(), 1);
        QVERIFY2(ortam.sahte->mesaj.hatalar.isEmpty(), qPrintable(ortam.sahte->mesaj.hatalar.join(u'\n')));
        QVERIFY2(tikHatalari.isEmpty(), qPrintable(tikHatalari.join(u'\n')));
        auto *dugme = alan<QPushButton>(&s, "IlkYedekleme");
        if (isletimHatasi == 0) {
            QCOMPARE(ortam.bulut.uzak.size(), 2);
            QVERIFY(!dugme->isEnabled());
        } else {
            QVERIFY(ortam.bulut.uzak.isEmpty());
            QVERIFY(!sonuc.contains(QStringLiteral("setfacl")) && !sonuc.contains(QStringLiteral("Operating system")));
            QCOMPARE(dugme->text(), QStringLiteral("Yeniden Dene"));
            QVERIFY(dugme->isEnabled());
        }
    }

    // At start, with a day's settings missing, the wizard opens by itself: when the program starts
    // in the tray with the session, and when it is started by hand with its window, whose
    // activation (the settings' first reading) the event loop brings after the start.
    void itOpensByItselfAtStart_data()
    {
        QTest::addColumn<bool>("tepside");
        QTest::newRow("oturumla, bildirim alanında") << true;
        QTest::newRow("elle, pencereyle") << false;
    }
    void itOpensByItselfAtStart()
    {
        QFETCH(bool, tepside);
        // The start makes the windows and the session on the folder itself.
        FormlariYoket();
        ortam.oturum.reset();
        bool acildi = false;
        int kalan = 150;
        QTimer bak;
        connect(&bak, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (qobject_cast<KurulumSihirbazi *>(w) && w->isVisible())
                    acildi = true;
            if (acildi || --kalan == 0)
                ProgramiSonlandir();
        });
        bak.start(20);
        QCOMPARE(Baslangic(*qApp, ortam.sahte->platform, {tepside, {}}), 0);
        qApp->setStyleSheet(QString());
        korumaBildiricisi(&ortam.sahte->mesaj);
        QVERIFY(acildi);
        QVERIFY2(ortam.sahte->mesaj.hatalar.isEmpty(), qPrintable(ortam.sahte->mesaj.hatalar.join(u'\n')));
    }
};

QTEST_MAIN(TestKurulumSihirbazi)
#include "tst_kurulumsihirbazi.moc"
