// Getting a database back against the stand-in server and the local FTP server: from a local, a
// cloud-only or an encrypted archive, into a new name or over an existing database, with the
// server's percentage on the way; failures that name their step, go to the run log and leave
// nothing behind, a half-restored new database dropped and an existing one never touched unasked;
// no run while a restore lasts, no restore while a run does; a database someone else made under the
// target's name meanwhile never dropped; day folders and archives that are not the program's own
// left out of the list and never used; and the restore drill of the day's copies fetched back from
// the FTP server, its result mailed through the local SMTP server.
#include "ArsivYollari.h"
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
        const QString klasor = ArsivYollari::gunKlasoru(ortam.yedekKlasoru(), gun);
        QDir().mkdir(klasor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); // as the run makes it
        const QString arsiv = ArsivYollari::arsiv(klasor, db, gun);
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
            a << QDir(ArsivYollari::gunKlasoru(ortam.yedekKlasoru(), gun)).entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden);
        return a;
    }
    // A whole day as the scheduler runs it, from the backup to the completion mail, over the local
    // FTP and SMTP servers.
    void gunuCalistir()
    {
        ortam.ayarYaz(QStringLiteral("YedekSaat"), QStringLiteral("02:00"));
        // The day's mail, and the one alert that names every failed drill of the day.
        const auto gunlukPostasi = [this] {
            return smtp->mesajlar().size() > (ortam.yedekleyici().denemeHatalari().isEmpty() ? 0 : 1);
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
                                           << QStringLiteral("istenen dosyanın ya da klasörün olmadığını bildirdi");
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

    // Whether a failed RESTORE's leftover is its own half-made database, from the restore's own
    // error, the database's state and its create_date against the server's moment before it.
    void theLeftoverIsOursOnlyWhenAllSaySo_data()
    {
        QTest::addColumn<QList<int>>("hatalar");
        QTest::addColumn<QString>("durum");
        QTest::addColumn<int>("saniyeSonra"); // create_date, seconds after the start; 9999: unreadable
        QTest::addColumn<QString>("neden");   // empty: ours, dropped
        const QList<int> yarim{3203, 3013};
        QTest::newRow("yarıda kalmış") << yarim << "RESTORING" << 2 << QString();
        QTest::newRow("aynı anda") << yarim << "RESTORING" << 0 << QString();
        QTest::newRow("kurtarmayı bekliyor") << QList<int>{3313, 3013} << "RECOVERY_PENDING" << 1 << QString();
        QTest::newRow("süre doldu, sayısız") << QList<int>{} << "restoring" << 5 << QString();
        for (const int ad : {1801, 3154, 3159, 3101, 3102})
            QTest::addRow("ad alınmış: %d", ad) << QList<int>{ad, 3013} << "RESTORING" << 2 << QStringLiteral("(hata %1)").arg(ad);
        QTest::newRow("çalışır durumda") << yarim << "ONLINE" << 2 << QStringLiteral("durumu ONLINE, yarım kalmış");
        QTest::newRow("çevrim dışı") << yarim << "OFFLINE" << 2 << QStringLiteral("durumu OFFLINE");
        QTest::newRow("geri yüklemeden önce") << yarim << "RESTORING" << -1 << QStringLiteral("başlamadan önce oluşturulmuş");
        QTest::newRow("tarihi okunamaz") << yarim << "RESTORING" << 9999 << QStringLiteral("ne zaman oluşturulduğu okunamadı");
    }
    void theLeftoverIsOursOnlyWhenAllSaySo()
    {
        QFETCH(QList<int>, hatalar);
        QFETCH(QString, durum);
        QFETCH(int, saniyeSonra);
        QFETCH(QString, neden);
        GeriYukleyici::YarimKalan y;
        y.hatalar = hatalar;
        y.durum = durum;
        y.baslangic = QDateTime(QDate(2026, 12, 14), QTime(2, 31, 5, 123));
        if (saniyeSonra != 9999)
            y.olusturma = y.baslangic.addSecs(saniyeSonra);
        const QString bulunan = GeriYukleyici::birakmaNedeni(y);
        QVERIFY2(neden.isEmpty() ? bulunan.isEmpty() : bulunan.contains(neden), qPrintable(bulunan));
        // Without the server's own moment nothing is ours.
        y.baslangic = {};
        QVERIFY(!GeriYukleyici::birakmaNedeni(y).isEmpty());
    }

    // Another connection makes a database under the target's free name while the archive is
    // fetched (before the server takes the RESTORE, or once it has planned): the RESTORE fails on
    // it, and it stays, with a message that says so and why. What the failed RESTORE left half
    // made itself (restoring, or waiting for its recovery) goes. The same for the drill's name.
    void onlyTheRestoresOwnLeftoverGoes_data()
    {
        QTest::addColumn<bool>("deneme");
        QTest::addColumn<QString>("ariza");
        QTest::addColumn<QString>("neden"); // empty: dropped
        for (const bool deneme : {false, true}) {
            const char *ne = deneme ? "deneme" : "geri yükleme";
            QTest::addRow("%s: başkası önceden açar", ne) << deneme << "once" << QStringLiteral("(hata 3154)");
            QTest::addRow("%s: başkası planla yazma arasında açar", ne) << deneme << "sirasinda" << QStringLiteral("(hata 1801)");
            QTest::addRow("%s: yarıda kalır", ne) << deneme << "yarim" << QString();
            QTest::addRow("%s: kurtarmada kalır", ne) << deneme << "kurtarma" << QString();
        }
    }
    void onlyTheRestoresOwnLeftoverGoes()
    {
        QFETCH(bool, deneme);
        QFETCH(QString, ariza);
        QFETCH(QString, neden);
        const QString hedef = deneme ? QStringLiteral("Muhasebe_ZuzorDeneme") : QStringLiteral("Muhasebe_Yeni");
        TdsSecenekler ek;
        (ariza == u"once" ? ek.oncedenOlusanlar
         : ariza == u"sirasinda" ? ek.sirasindaOlusanlar
         : ariza == u"yarim" ? ek.yarimGeriYuklemeler
                              : ek.kurtarilamayanlar) = QStringList{hedef};
        QVERIFY(hazirla(ek));
        const QString arsiv = arsivYap(QStringLiteral("Muhasebe"), Dun);
        QString mesaj;
        try {
            if (deneme) {
                QFile f(arsiv);
                QVERIFY(f.open(QIODevice::ReadOnly));
                ortam.bulut.uzak[QFileInfo(arsiv).fileName()] = f.readAll();
                ortam.bulut.baglanabilir = true;
                ortam.geriYukleyici().dene(QStringLiteral("Muhasebe"), arsiv, ArsivYollari::gunKlasoru(ortam.yedekKlasoru(), Dun));
            } else {
                oturum().geriYukle(satir(QFileInfo(arsiv).fileName()), hedef, false);
            }
            QFAIL("a restore the server fails passed");
        } catch (const Hata &h) {
            mesaj = h.mesaj();
        }
        QVERIFY2(mesaj.startsWith(QStringLiteral("Geri yükleme (RESTORE DATABASE) adımında hata: ")), qPrintable(mesaj));
        // The server's moment is taken before the RESTORE, the leftover asked of after it.
        const QStringList sorgular = ortam.sunucu->komutlar();
        const qsizetype saat = sorgular.indexOf(QStringLiteral("SELECT GETDATE()"));
        QVERIFY(saat >= 0 && saat + 1 < sorgular.size() && sorgular[saat + 1].startsWith(QStringLiteral("RESTORE DATABASE")));
        QVERIFY(sorgular.mid(saat).filter(QStringLiteral("FROM sys.databases WHERE name = ")).size() == 1);
        QCOMPARE(veritabanlari().contains(hedef), !neden.isEmpty());
        QCOMPARE(komutlar(QStringLiteral("DROP DATABASE")).size(), neden.isEmpty() ? 1 : 0);
        if (neden.isEmpty()) {
            QVERIFY2(!mesaj.contains(QStringLiteral("bırakıldı")), qPrintable(mesaj));
        } else {
            const QString not_ = QStringLiteral("\n%1 adlı veritabanı olduğu gibi bırakıldı: sunucu, geri yüklemenin bu adla bir "
                                                "veritabanı bulduğunu ya da onun kullanımda olduğunu bildirdi %2; onu bu "
                                                "arada başka biri oluşturmuş. Ne olduğunu denetleyin; gerekmiyorsa siz silin "
                                                "(DROP DATABASE), sonra yeniden deneyin.")
                                     .arg(hedef, neden);
            QVERIFY2(mesaj.endsWith(not_), qPrintable(mesaj));
        }
        QCOMPARE(artiklar(), QStringList());
    }

    // A day folder or an archive that is not the program's own (open to others, a link, another
    // user's) is no row of the list, and one line says how many were left out; an archive that
    // turned foreign after the listing is neither restored nor drilled.
    void plantedFoldersAndArchivesAreLeftOut()
    {
        QVERIFY(hazirla());
        const QString bizim = arsivYap(QStringLiteral("Muhasebe"), Dun);
        // A day folder its group may write into, as another member of the group would leave one.
        arsivYap(QStringLiteral("Stok"), Bugun);
        const QString yabanciKlasor = QDir::cleanPath(ArsivYollari::gunKlasoru(ortam.yedekKlasoru(), Bugun));
        QVERIFY(QFile::setPermissions(yabanciKlasor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                        | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup));
        // In the program's own folder, a link planted under an archive's name.
        const QString baska = arsivYap(QStringLiteral("Stok"), Dun);
        const QString yer = ortam.klasor->yol(QStringLiteral("disari.DLL"));
        QVERIFY(QFile::rename(baska, yer));
        QVERIFY(QFile::link(yer, baska));

        QStringList adlar;
        for (const GeriYuklenecekArsiv &a : oturum().geriYuklemeListesi(false))
            adlar << a.ad;
        QCOMPARE(adlar, QStringList{QFileInfo(bizim).fileName()});
        const QString not_ = ortam.geriYukleyici().yabancilar();
        QVERIFY2(not_.startsWith(QStringLiteral("2 klasör ya da arşiv listeye alınmadı, çünkü ")), qPrintable(not_));
        QVERIFY2(not_.contains(QStringLiteral("(ilki %1: sıradan bir dosya değil (sembolik bağlantı").arg(baska)), qPrintable(not_));

        // The listed archive turns foreign before it is used: the restore refuses it, and so does the drill.
        const GeriYuklenecekArsiv a = satir(QFileInfo(bizim).fileName());
        QVERIFY(QFile::setPermissions(bizim, QFile::ReadOwner | QFile::WriteOwner | QFile::WriteGroup));
        const auto reddedilir = [&](const std::function<void()> &islem) {
            try {
                islem();
                QFAIL("a foreign archive was used");
            } catch (const Hata &h) {
                QVERIFY2(h.mesaj().startsWith(QStringLiteral("Yerel arşiv adımında hata: %1 başka kullanıcılar da "
                                                             "değiştirebiliyor (izinleri 0620;")
                                                  .arg(bizim)),
                         qPrintable(h.mesaj()));
            }
        };
        reddedilir([&] { oturum().geriYukle(a, QStringLiteral("Muhasebe_Kopya"), false); });
        ortam.bulut.baglanabilir = true;
        reddedilir([&] { ortam.geriYukleyici().dene(QStringLiteral("Muhasebe"), bizim, ArsivYollari::gunKlasoru(ortam.yedekKlasoru(), Dun)); });
        QCOMPARE(ortam.bulut.cagrilar.filter(QStringLiteral("al ")), QStringList());
        QCOMPARE(komutlar(QStringLiteral("RESTORE")), QStringList());
        QVERIFY(!veritabanlari().contains(QStringLiteral("Muhasebe_Kopya")));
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
        // The day's mail carries the section; a failed drill makes its subject HATA and sends one
        // alert naming every failed one, and changes no flag: the backup and the upload happened.
        const QStringList basarisizlar = satirlar.filter(QStringLiteral("başarısız"));
        const QString hata = Kullanici + QStringLiteral(" Zuzorazuvir HATA");
        QStringList gunlukPostasi, uyarilar;
        for (const QStringList &p : postalar()) {
            if (p.value(0) == hata && p.value(1).startsWith(QStringLiteral("Geri yükleme denemesi: ")))
                uyarilar << p.value(1);
            else if (p.value(0) == (basarisizlar.isEmpty() ? Kullanici + QStringLiteral(" Zuzorazuvir Yedeklendi") : hata))
                gunlukPostasi << p.value(1);
        }
        QCOMPARE(gunlukPostasi.size(), 1);
        for (const QString &s : gunluk)
            QVERIFY2(gunlukPostasi.first().contains(s.trimmed()), qPrintable(gunlukPostasi.first()));
        QCOMPARE(uyarilar.size(), basarisizlar.isEmpty() ? 0 : 1);
        for (const QString &b : basarisizlar)
            QVERIFY2(uyarilar.value(0).contains(b), qPrintable(uyarilar.value(0)));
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
