// Getting a database back against the stand-in server and the local FTP server: from a local, a
// cloud-only or an encrypted archive, into a new name or over an existing database, with the
// server's percentage on the way; failures that name their step, go to the run log and leave
// nothing behind, a half-restored new database dropped and an existing one never touched unasked;
// no run while a restore lasts, no restore while a run does; and the restore drill of the day's
// copies fetched back from the FTP server, its result mailed through the local SMTP server.
#include "FtpSunucu.h"
#include "OturumOrtami.h"
#include "PostaIcerigi.h"
#include "SmtpSunucu.h"
#include "TdsSunucu.h"
#include "TestSertifikalari.h"

#include "backup/BaglantiMetni.h"
#include "backup/Cikar.h"
#include "backup/Convert.h"
#include "backup/OdbcBaglanti.h"
#include "backup/Ziple.h"
#include "platform/Gosterge.h"
#include "platform/Hata.h"
#include "session/GeriYukleyici.h"
#include "session/Yedekleyici.h"
#include "store/InstallSettings.h"
#include "store/RunLog.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {
const QString Dun = QStringLiteral("13_12_2026");
const QString Bugun = QStringLiteral("14_12_2026"); // a Monday
const QString Parola = QStringLiteral("Arşiv.Parolası-1");
const QString Kullanici = QStringLiteral("musteri");

} // namespace

class TestGeriYukle : public QObject {
    Q_OBJECT

    OturumOrtami ortam;
    std::unique_ptr<QTemporaryDir> veriKlasoru_; // the server's default folders, new for every test
    std::unique_ptr<FtpSunucu> ftp;              // with the session's own connections only
    std::unique_ptr<SmtpSunucu> smtp;

    Oturum &oturum() { return *ortam.oturum; }
    TdsSunucu &sunucu() { return *ortam.sunucu; }

    // The server with the two databases the jobs name, its default folders in the test's own.
    bool hazirla(TdsSecenekler ek = {}, const QStringList &ekVeritabanlari = {})
    {
        if (ek.veriKlasoru.isEmpty())
            ek.veriKlasoru = veriKlasoru_->path() + u'/';
        if (!ortam.sunucuBaslat(QStringList{QStringLiteral("Muhasebe"), QStringLiteral("Stok")} + ekVeritabanlari, ek))
            return false;
        ortam.sunucuyaYonelt();
        ortam.isEkle({QStringLiteral("Muhasebe"), QStringLiteral("Stok")});
        if (ftp) {
            ortam.ayarYaz(QStringLiteral("FtpSunucu"), QStringLiteral("localhost"));
            ortam.ayarYaz(QStringLiteral("FtpPort"), ftp->port());
            ortam.ayarYaz(QStringLiteral("FtpKullanici"), Kullanici);
            ortam.ayarYaz(QStringLiteral("FtpParola"), ftp->parola());
        }
        if (smtp) {
            ortam.ayarYaz(QStringLiteral("EPosta"), QStringLiteral("patron@musteri.example"));
            const quint16 kapi = smtp->port();
            ortam.kurulumDegistir([&](InstallSettings &k) {
                k.PostaSunucu = QStringLiteral("localhost");
                k.PostaPort = kapi;
                k.PostaKullanici = QStringLiteral("yedek@orvel.example");
                k.GuvenilirCA = TestSertifikalari::caDosyasi();
            });
        }
        return true;
    }
    // The session made again with its own cloud connection, to a local FTP server, and with posta
    // its own mail, to a local SMTP server; call before hazirla().
    bool yerelSunucularla(bool posta = false)
    {
        ortam.kaldir();
        ortam.kur(true);
        FtpSecenekler f;
        f.kullanici = Kullanici;
        ftp = std::make_unique<FtpSunucu>(f);
        if (!ftp->calisiyor()) {
            qWarning() << ftp->hata();
            return false;
        }
        QDir().mkpath(uzakKlasor());
        if (!posta)
            return true;
        smtp = std::make_unique<SmtpSunucu>();
        if (!smtp->calisiyor()) {
            qWarning() << smtp->hata();
            return false;
        }
        return true;
    }
    QString uzakKlasor() const { return ftp->kokKlasor() + QStringLiteral("/web/") + Kullanici; }
    // The mails the SMTP server took, as subject and body each.
    QList<QStringList> postalar() const
    {
        QList<QStringList> p;
        for (const SmtpMesaji &m : smtp->mesajlar())
            p << konuVeGovde(m.ham);
        return p;
    }
    OdbcBaglanti &baglanti()
    {
        if (!baglanti_.acikMi())
            baglanti_.ac(baglantiMetni({TdsSunucu::odbcSurucusu(), sunucu().sunucu(), sunucu().kullanici(), sunucu().parola()}), 15);
        return baglanti_;
    }
    // A day's archive of the database as the run leaves it: the server's backup, packed.
    QString arsivYap(const QString &db, const QString &gun, const QString &parola = {})
    {
        const QString bak = ortam.klasor->yol(QStringLiteral("kaynak_") + dosyaAdi(db) + QStringLiteral(".BAK"));
        QFile::remove(bak);
        baglanti().calistir(QStringLiteral("BACKUP DATABASE %1 TO DISK = %2").arg(koseliAd(db), metinSabiti(bak)), 60);
        const QString klasor = Yedekleyici::gunKlasoru(ortam.yedekKlasoru(), gun);
        QDir().mkdir(klasor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); // as the run makes it
        const QString arsiv = Yedekleyici::arsiv(klasor, db, gun);
        Ziple(bak, arsiv, QStringLiteral("ZIP"), parola);
        QFile::remove(bak);
        return arsiv;
    }
    // The archive moved to the cloud (the FTP server's folder when there is one): only the cloud
    // has it now.
    void bulutaTasi(const QString &arsiv)
    {
        if (ftp) {
            QVERIFY(QFile::rename(arsiv, uzakKlasor() + u'/' + QFileInfo(arsiv).fileName()));
            return;
        }
        QFile f(arsiv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        ortam.bulut.uzak[QFileInfo(arsiv).fileName()] = f.readAll();
        f.close();
        QVERIFY(QFile::remove(arsiv));
    }
    GeriYuklenecekArsiv satir(const QString &ad)
    {
        for (const GeriYuklenecekArsiv &a : oturum().geriYuklemeListesi())
            if (a.ad == ad)
                return a;
        return {};
    }
    QStringList veritabanlari()
    {
        QStringList adlar;
        for (const QStringList &s : baglanti().sorgula(QStringLiteral("SELECT name FROM master.dbo.sysdatabases"), 30))
            adlar << s.value(0);
        return adlar;
    }
    QStringList komutlar(const QString &baslangic) const
    {
        QStringList k;
        for (const QString &komut : ortam.sunucu->komutlar())
            if (komut.startsWith(baslangic, Qt::CaseInsensitive))
                k << komut;
        return k;
    }
    // What a restore or a drill may leave behind: extracted backup files, fetched archives.
    QStringList artiklar()
    {
        QStringList a = QDir(ortam.kurulum().yedekDosyasiKlasoru())
                            .entryList({QStringLiteral("*GeriYukleme*")}, QDir::Files | QDir::Hidden);
        for (const QString &gun : {Dun, Bugun})
            a << QDir(Yedekleyici::gunKlasoru(ortam.yedekKlasoru(), gun)).entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden);
        return a;
    }
    // A whole day as the scheduler runs it, from the backup to the completion mail, over the local
    // FTP and SMTP servers.
    void gunuCalistir()
    {
        ortam.ayarYaz(QStringLiteral("YedekSaat"), QStringLiteral("02:00"));
        const auto gunlukPostasi = [this] {
            return smtp->mesajlar().size() > ortam.yedekleyici().denemeHatalari().size();
        };
        for (int i = 0; i < 5 && !gunlukPostasi(); ++i) {
            try {
                ortam.zamanlayici().Timer2Timer();
            } catch (const Hata &h) {
                QFAIL(qPrintable(h.mesaj()));
            }
        }
        QVERIFY(gunlukPostasi());
    }
    // The phase texts of the window's display ticks, each once, while `islem` runs.
    QStringList asamalar(const std::function<void()> &islem)
    {
        QStringList gorulen;
        const auto b = connect(&ortam.gosterge(), &Gosterge::calismaGosterildi, this, [&](const QString &metin, bool suruyor) {
            if (suruyor && (gorulen.isEmpty() || gorulen.last() != metin))
                gorulen << metin;
        });
        islem();
        disconnect(b);
        return gorulen;
    }

    OdbcBaglanti baglanti_;

private slots:
    void initTestCase() { QVERIFY2(TestSertifikalari::hazir(), qPrintable(TestSertifikalari::hata())); }
    void init()
    {
        ortam.kur();
        veriKlasoru_ = std::make_unique<QTemporaryDir>();
        QVERIFY(veriKlasoru_->isValid());
    }
    void cleanup()
    {
        baglanti_.kapat();
        ortam.kaldir();
        ftp.reset();
        smtp.reset();
    }

    void theListJoinsLocalAndCloudNewestFirst()
    {
        QVERIFY(hazirla());
        const QString dunku = arsivYap(QStringLiteral("Muhasebe"), Dun);
        arsivYap(QStringLiteral("Stok"), Bugun);
        ortam.bulut.baglanabilir = true;
        ortam.bulut.uzak[QFileInfo(dunku).fileName()] = "aynı ad";
        ortam.bulut.uzak[QStringLiteral("Muhasebe_12_12_2026vRD.DLL")] = "yalnız bulutta";
        ortam.bulut.uzak[QStringLiteral("notlar.txt")] = "arşiv değil";

        QStringList satirlar;
        for (const GeriYuklenecekArsiv &a : oturum().geriYuklemeListesi())
            satirlar << QStringLiteral("%1 %2 %3").arg(a.gun.toString(Qt::ISODate), a.veritabani, a.yerMetni());
        QCOMPARE(satirlar, (QStringList{QStringLiteral("2026-12-14 Stok Yerel"), QStringLiteral("2026-12-13 Muhasebe Yerel, Bulut"),
                                        QStringLiteral("2026-12-12 Muhasebe Bulut")}));
        QVERIFY(oturum().geriYuklemeBulutHatasi().isEmpty());
        // The connection made for the listing is closed again: the run opens its own.
        QVERIFY(!ortam.bulut.acik);

        ortam.bulut.baglanabilir = false;
        QCOMPARE(oturum().geriYuklemeListesi().size(), 2);
        QVERIFY(oturum().geriYuklemeBulutHatasi().contains(QStringLiteral("bağlanılamadı")));
    }

    void restores_data()
    {
        QTest::addColumn<bool>("buluttan");
        QTest::addColumn<bool>("sifreli");
        QTest::addColumn<bool>("ustuneYaz");
        QTest::newRow("yerel arşivden yeni ada") << false << false << false;
        QTest::newRow("yalnız buluttaki arşivden") << true << false << false;
        QTest::newRow("şifreli arşivden") << false << true << false;
        QTest::newRow("var olanın üzerine, onaylı") << false << false << true;
    }
    void restores()
    {
        QFETCH(bool, buluttan);
        QFETCH(bool, sifreli);
        QFETCH(bool, ustuneYaz);
        if (buluttan)
            QVERIFY(yerelSunucularla());
        QVERIFY(hazirla());
        if (sifreli)
            ortam.kurulumDegistir([](InstallSettings &k) { k.ArsivParolasi = Parola; });
        const QString arsiv = arsivYap(QStringLiteral("Muhasebe"), Dun, sifreli ? Parola : QString());
        if (buluttan)
            bulutaTasi(arsiv);
        ortam.bulut.baglanabilir = true;
        const GeriYuklenecekArsiv a = satir(QFileInfo(arsiv).fileName());
        QCOMPARE(a.veritabani, QStringLiteral("Muhasebe"));
        QCOMPARE(a.yerelYol.isEmpty(), buluttan);
        QVERIFY2(oturum().geriYuklemeBulutHatasi().isEmpty(), qPrintable(oturum().geriYuklemeBulutHatasi()));
        QVERIFY(oturum().veritabaniVar(QStringLiteral("Muhasebe")));
        QCOMPARE(GeriYukleyici::varsayilanHedef(a, true), QStringLiteral("Muhasebe_13_12_2026"));
        const QString hedef = ustuneYaz ? QStringLiteral("Muhasebe") : QStringLiteral("Muhasebe Kopya");

        const GeriYukleyici::Sonuc sonuc = oturum().geriYukle(a, hedef, ustuneYaz);

        QVERIFY(veritabanlari().contains(hedef));
        QCOMPARE(sonuc.boy, TdsSecenekler().yedekBoyutu);
        const QStringList restore = komutlar(QStringLiteral("RESTORE DATABASE"));
        QCOMPARE(restore.size(), 1);
        // The files go to the server's folders, named after the target: never the original's.
        const QString veri = veriKlasoru_->path() + u'/';
        QVERIFY2(restore[0].contains(metinSabiti(veri + dosyaAdi(hedef) + QStringLiteral(".mdf"))), qPrintable(restore[0]));
        QVERIFY2(restore[0].contains(metinSabiti(veri + dosyaAdi(hedef) + QStringLiteral("_log.ldf"))), qPrintable(restore[0]));
        QCOMPARE(restore[0].contains(QStringLiteral("REPLACE")), ustuneYaz);
        QVERIFY(restore[0].contains(QStringLiteral("STATS = 5")));
        QCOMPARE(artiklar(), QStringList());
        if (buluttan) {
            // Fetched whole over the FTP server's data connection, which the restore closed again.
            QCOMPARE(ftp->komutlar().filter(QStringLiteral("RETR ") + a.ad).size(), 1);
            QVERIFY(!ortam.IdFTP1().acikMi());
        }
        QVERIFY2(ortam.Memo1().text().contains(QStringLiteral(" Geri yükleme: %1 arşivi %2 veritabanına yüklendi").arg(a.ad, hedef)),
                 qPrintable(ortam.Memo1().text()));
    }

    // The server's "n percent processed." reaches the phase text while the statement runs, growing.
    void theRestoreShowsTheServersPercentage()
    {
        TdsSecenekler ek;
        ek.geriYuklemeGecikmesiMs = 150; // per step of five: three seconds, several display ticks
        QVERIFY(hazirla(ek));
        const GeriYuklenecekArsiv a = satir(QFileInfo(arsivYap(QStringLiteral("Muhasebe"), Dun)).fileName());

        const QStringList gorulen = asamalar([&] { oturum().geriYukle(a, QStringLiteral("Muhasebe_Yuzde"), false); });

        static const QRegularExpression yuzde(QStringLiteral("^Geri yükleniyor: Muhasebe_Yuzde %(\\d+)$"));
        QList<int> yuzdeler;
        for (const QString &metin : gorulen)
            if (const QRegularExpressionMatch m = yuzde.match(metin); m.hasMatch())
                yuzdeler << m.captured(1).toInt();
        QVERIFY2(yuzdeler.size() >= 2, qPrintable(gorulen.join(QStringLiteral(" | "))));
        QVERIFY2(std::is_sorted(yuzdeler.cbegin(), yuzdeler.cend()) && yuzdeler.first() > 0 && yuzdeler.first() < 100,
                 qPrintable(gorulen.join(QStringLiteral(" | "))));
    }

    // The server fails this restore halfway, after making the database (it stays, restoring): an
    // existing database is restored over only when asked, and then never dropped.
    void anExistingDatabaseIsNeverTouchedUnasked_data()
    {
        QTest::addColumn<bool>("ustuneYaz");
        QTest::addColumn<QString>("sozler");
        QTest::newRow("sorulmadan") << false << QStringLiteral("üzerine yazılmadı");
        QTest::newRow("onaylı, yarıda kalır") << true << QStringLiteral("Geri yükleme (RESTORE DATABASE) adımında hata: ");
    }
    void anExistingDatabaseIsNeverTouchedUnasked()
    {
        QFETCH(bool, ustuneYaz);
        QFETCH(QString, sozler);
        TdsSecenekler ek;
        ek.yarimGeriYuklemeler = {QStringLiteral("Muhasebe")};
        QVERIFY(hazirla(ek));
        const GeriYuklenecekArsiv a = satir(QFileInfo(arsivYap(QStringLiteral("Muhasebe"), Dun)).fileName());
        try {
            oturum().geriYukle(a, QStringLiteral("Muhasebe"), ustuneYaz);
            QFAIL("a restore the server fails passed");
        } catch (const Hata &h) {
            QVERIFY2(h.mesaj().contains(sozler), qPrintable(h.mesaj()));
        }
        QCOMPARE(komutlar(QStringLiteral("RESTORE DATABASE")).size(), ustuneYaz ? 1 : 0);
        QVERIFY(komutlar(QStringLiteral("DROP")).isEmpty());
        QVERIFY(veritabanlari().contains(QStringLiteral("Muhasebe")));
        QCOMPARE(artiklar(), QStringList());
    }

    void aFailureNamesItsStepAndLeavesNothing_data()
    {
        QTest::addColumn<QString>("ariza");
        QTest::addColumn<QString>("adim");
        QTest::addColumn<QString>("sozler");
        QTest::newRow("yanlış parola") << QStringLiteral("parola") << QStringLiteral("Arşivden çıkarma") << QStringLiteral("parolası yanlış");
        QTest::newRow("bozuk arşiv") << QStringLiteral("bozuk") << QStringLiteral("Arşivden çıkarma") << QStringLiteral("bozuk");
        QTest::newRow("sunucu reddeder") << QStringLiteral("kisa") << QStringLiteral("RESTORE DATABASE") << QStringLiteral("terminating abnormally");
        // The new database the server made before it failed is dropped.
        QTest::newRow("sunucuda yarıda kalır") << QStringLiteral("yarim") << QStringLiteral("RESTORE DATABASE")
                                               << QStringLiteral("Data error (cyclic redundancy check)");
        QTest::newRow("buluttan alınamaz") << QStringLiteral("bulut") << QStringLiteral("Buluttan alma")
                                           << QStringLiteral("Sunucuda istenen dosya ya da klasör yok");
    }
    void aFailureNamesItsStepAndLeavesNothing()
    {
        QFETCH(QString, ariza);
        QFETCH(QString, adim);
        QFETCH(QString, sozler);
        TdsSecenekler ek;
        if (ariza == u"kisa")
            ek.kisaYedekler = {QStringLiteral("Muhasebe")}; // a set the server wrote short: a sound zip of it
        if (ariza == u"yarim")
            ek.yarimGeriYuklemeler = {QStringLiteral("Muhasebe_Kopya")};
        if (ariza == u"bulut")
            QVERIFY(yerelSunucularla());
        QVERIFY(hazirla(ek));
        if (ariza == u"parola")
            ortam.kurulumDegistir([](InstallSettings &k) { k.ArsivParolasi = QStringLiteral("başka bir parola"); });
        const QString arsiv = arsivYap(QStringLiteral("Muhasebe"), Dun, ariza == u"parola" ? Parola : QString());
        if (ariza == u"bozuk") {
            QFile f(arsiv);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(f.size() / 2);
            const char c = f.read(1).at(0);
            f.seek(f.size() / 2);
            f.write(QByteArray(1, char(c ^ 0x5a)));
        }
        if (ariza == u"bulut")
            bulutaTasi(arsiv);
        ortam.bulut.baglanabilir = true;
        const GeriYuklenecekArsiv a = satir(QFileInfo(arsiv).fileName());
        QCOMPARE(a.ad, QFileInfo(arsiv).fileName());
        if (ariza == u"bulut")
            QVERIFY(QFile::remove(uzakKlasor() + u'/' + a.ad)); // listed, then gone
        QString mesaj;
        try {
            oturum().geriYukle(a, QStringLiteral("Muhasebe_Kopya"), false);
            QFAIL("a failed restore passed");
        } catch (const Hata &h) {
            mesaj = h.mesaj();
            QVERIFY2(mesaj.contains(adim) && mesaj.contains(sozler), qPrintable(mesaj));
            QCOMPARE(dynamic_cast<const ParolaHatasi *>(&h) != nullptr, ariza == u"parola");
        }
        QVERIFY(!veritabanlari().contains(QStringLiteral("Muhasebe_Kopya")));
        QCOMPARE(komutlar(QStringLiteral("DROP DATABASE [Muhasebe_Kopya]")).size(), ariza == u"yarim" ? 1 : 0);
        QVERIFY(!QFile::exists(veriKlasoru_->filePath(QStringLiteral("Muhasebe_Kopya.mdf"))));
        QCOMPARE(artiklar(), QStringList());
        QVERIFY(veritabanlari().contains(QStringLiteral("Muhasebe")));
        // The run log has it too, saved: the archive, the database, the step and the words.
        const QString satir = QStringLiteral(" Geri yükleme: %1 arşivi Muhasebe_Kopya veritabanına yüklenemedi. ").arg(a.ad)
            + QString(mesaj).replace(u'\n', u' ');
        QVERIFY2(ortam.Memo1().lines().contains(satir), qPrintable(ortam.Memo1().text()));
        QVERIFY(ortam.klasor->oku(QLatin1String(RunLog::DosyaAdi)).contains(a.ad.toLatin1() + " ar"));
    }

    void noRunWhileARestoreLastsAndNoRestoreWhileARunDoes()
    {
        QVERIFY(hazirla());
        const GeriYuklenecekArsiv a = satir(QFileInfo(arsivYap(QStringLiteral("Muhasebe"), Dun)).fileName());
        ortam.ayarYaz(QStringLiteral("YedekSaat"), QStringLiteral("02:00"));
        int denenen = 0;
        QString reddedilen;
        const auto baglanti = connect(&ortam.gosterge(), &Gosterge::calismaGosterildi, this, [&](const QString &metin, bool suruyor) {
            if (!suruyor)
                return;
            if (metin.startsWith(QStringLiteral("Geri yükleniyor")) && denenen++ == 0)
                ortam.zamanlayici().Timer2Timer(); // the backup time has come meanwhile
            if (metin.startsWith(QStringLiteral("Yedekleniyor")) && reddedilen.isEmpty()) {
                try {
                    oturum().geriYukle(a, QStringLiteral("Muhasebe_Kopya2"), false);
                    reddedilen = QStringLiteral("geçti");
                } catch (const Hata &h) {
                    reddedilen = h.mesaj();
                }
            }
        });
        oturum().geriYukle(a, QStringLiteral("Muhasebe_Kopya"), false);
        QVERIFY(denenen > 0);
        QVERIFY(komutlar(QStringLiteral("BACKUP")).size() == 1); // only the test's own
        // Once the restore is over, the next tick runs the day.
        ortam.bulut.baglanabilir = true;
        ortam.zamanlayici().Timer2Timer();
        disconnect(baglanti);
        QVERIFY(komutlar(QStringLiteral("BACKUP")).size() > 1);
        QVERIFY2(reddedilen.contains(QStringLiteral("Yedekleme sürüyor")), qPrintable(reddedilen));
        QVERIFY(!veritabanlari().contains(QStringLiteral("Muhasebe_Kopya2")));
    }

    void theDrill_data()
    {
        QTest::addColumn<QString>("durum");
        QTest::addColumn<QString>("gunler");
        QTest::addColumn<QStringList>("satirlar");
        QTest::newRow("gününde") << QString() << QStringLiteral("Pazar,pazartesi")
                                 << QStringList{QStringLiteral("Muhasebe başarılı ("), QStringLiteral("Stok başarılı (")};
        QTest::newRow("başka gün") << QString() << QStringLiteral("Çarşamba,Pazar") << QStringList();
        QTest::newRow("bozuk veritabanı") << QStringLiteral("bozuk") << QStringLiteral("hergun")
                                         << QStringList{QStringLiteral("Muhasebe başarısız. Tutarlılık denetimi (DBCC CHECKDB) adımında hata:"),
                                                        QStringLiteral("Stok başarılı (")};
        QTest::newRow("deneme adı dolu") << QStringLiteral("dolu") << QStringLiteral("hergun")
                                        << QStringList{QStringLiteral("Muhasebe başarısız. Deneme veritabanı adımında hata: Muhasebe_ZuzorDeneme veritabanı sunucuda zaten var"),
                                                       QStringLiteral("Stok başarılı (")};
        QTest::newRow("bulut kopyası farklı") << QStringLiteral("farkli") << QStringLiteral("hergun")
                                             << QStringList{QStringLiteral("Muhasebe başarısız. Bulut kopyasının karşılaştırılması adımında hata:"),
                                                            QStringLiteral("Stok başarısız. Bulut kopyasının karşılaştırılması adımında hata:")};
        QTest::newRow("sunucuda yarıda kalır") << QStringLiteral("yarim") << QStringLiteral("hergun")
                                              << QStringList{QStringLiteral("Muhasebe başarısız. Geri yükleme (RESTORE DATABASE) adımında hata:"),
                                                             QStringLiteral("Stok başarılı (")};
    }
    void theDrill()
    {
        QFETCH(QString, durum);
        QFETCH(QString, gunler);
        QFETCH(QStringList, satirlar);
        TdsSecenekler ek;
        if (durum == u"bozuk")
            ek.bozukVeritabanlari = {QStringLiteral("Muhasebe")};
        if (durum == u"yarim")
            ek.yarimGeriYuklemeler = {QStringLiteral("Muhasebe_ZuzorDeneme")};
        QVERIFY(yerelSunucularla(true));
        QVERIFY(hazirla(ek, durum == u"dolu" ? QStringList{QStringLiteral("Muhasebe_ZuzorDeneme")} : QStringList()));
        ortam.kurulumDegistir([&](InstallSettings &k) { k.set(QStringLiteral("DenemeGunleri"), gunler); });
        // The FTP server's copy goes bad, same size, after the upload checked it and before the drill
        // fetches it.
        QStringList bozulan;
        const auto bozan = connect(&ortam.gosterge(), &Gosterge::calismaGosterildi, this, [&](const QString &metin, bool suruyor) {
            const QString onek = QStringLiteral("Buluttan alınıyor: ");
            const QString ad = metin.mid(onek.size()).section(u' ', 0, 0);
            if (durum != u"farkli" || !suruyor || !metin.startsWith(onek) || bozulan.contains(ad))
                return;
            bozulan << ad;
            QFile f(uzakKlasor() + u'/' + ad);
            if (!f.open(QIODevice::ReadWrite))
                return;
            f.seek(f.size() / 2);
            const char c = f.peek(1).at(0);
            f.write(QByteArray(1, char(c ^ 0x01)));
        });

        gunuCalistir();
        disconnect(bozan);

        const QStringList gunluk = ortam.Memo1().text().split(QStringLiteral("\r\n")).filter(QStringLiteral("Geri yükleme denemesi: "));
        QCOMPARE(gunluk.size(), satirlar.size());
        for (int i = 0; i < satirlar.size(); ++i)
            QVERIFY2(gunluk[i].contains(satirlar[i]), qPrintable(gunluk[i]));
        // Fetched back from the FTP server, once a job, on the drill's day only.
        QCOMPARE(ftp->komutlar().filter(QRegularExpression(QStringLiteral("^RETR "))).size(),
                 satirlar.size() - satirlar.filter(QStringLiteral("Deneme veritabanı")).size());
        QCOMPARE(bozulan.size(), durum == u"farkli" ? 2 : 0);
        // The day's mail carries the section; the day's result alone decides its subject. A failed
        // drill alerts, and changes no flag: the backup and the upload happened.
        QStringList gunlukPostasi, uyarilar;
        for (const QStringList &p : postalar()) {
            if (p.value(0) == Kullanici + QStringLiteral(" Zuzorazuvir Yedeklendi"))
                gunlukPostasi << p.value(1);
            else if (p.value(0) == Kullanici + QStringLiteral(" Zuzorazuvir HATA"))
                uyarilar << p.value(1);
        }
        QCOMPARE(gunlukPostasi.size(), 1);
        for (const QString &s : gunluk)
            QVERIFY2(gunlukPostasi.first().contains(s.trimmed()), qPrintable(gunlukPostasi.first()));
        QCOMPARE(uyarilar.size(), int(satirlar.filter(QStringLiteral("başarısız")).size()));
        for (const QString &u : uyarilar)
            QVERIFY2(u.startsWith(QStringLiteral("Geri yükleme denemesi: ")), qPrintable(u));
        for (const QVariantList &bayrak : ortam.klasor->sorgu(QStringLiteral("SELECT BAK AND ZIP AND FTP FROM Islemler")))
            QVERIFY(bayrak.value(0).toBool());
        QCOMPARE(veritabanlari().contains(QStringLiteral("Muhasebe_ZuzorDeneme")), durum == u"dolu");
        QCOMPARE(komutlar(QStringLiteral("DROP DATABASE [Muhasebe_ZuzorDeneme]")).isEmpty(),
                 durum == u"dolu" || durum == u"farkli" || satirlar.isEmpty());
        if (durum.isEmpty() && !satirlar.isEmpty())
            QVERIFY(!komutlar(QStringLiteral("DBCC CHECKDB ([Stok_ZuzorDeneme]) WITH NO_INFOMSGS")).isEmpty());
        QCOMPARE(artiklar(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestGeriYukle)
#include "tst_geriyukle.moc"
