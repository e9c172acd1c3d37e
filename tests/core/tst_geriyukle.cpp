// Getting a database back against the stand-in server: from a local, a cloud-only or an encrypted
// archive, into a new name or over an existing database; failures that name their step and leave
// nothing behind; no run while a restore lasts, no restore while a run does; and the restore drill
// of the day's cloud copies.
#include "OturumOrtami.h"
#include "TdsSunucu.h"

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
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
const QString Dun = QStringLiteral("13_12_2026");
const QString Bugun = QStringLiteral("14_12_2026"); // a Monday
const QString Parola = QStringLiteral("Arşiv.Parolası-1");
} // namespace

class TestGeriYukle : public QObject {
    Q_OBJECT

    OturumOrtami ortam;
    std::unique_ptr<QTemporaryDir> veriKlasoru_; // the server's default folders, new for every test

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
        return true;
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
    // The archive moved to the cloud: only the cloud has it now.
    void bulutaTasi(const QString &arsiv)
    {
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
    // A whole day as the scheduler runs it, from the backup to the completion mail.
    void gunuCalistir()
    {
        ortam.ayarYaz(QStringLiteral("YedekSaat"), QStringLiteral("02:00"));
        ortam.bulut.baglanabilir = true;
        for (int i = 0; i < 5 && ortam.posta.gonderilen.isEmpty(); ++i) {
            try {
                ortam.zamanlayici().Timer2Timer();
            } catch (const Hata &h) {
                QFAIL(qPrintable(h.mesaj()));
            }
        }
        QCOMPARE(ortam.posta.gonderilen.size(), 1);
    }

    OdbcBaglanti baglanti_;

private slots:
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
        QCOMPARE(ortam.bulut.cagrilar.contains(QStringLiteral("al ") + a.ad), buluttan);
        QVERIFY2(ortam.Memo1().text().contains(QStringLiteral(" Geri yükleme: %1 arşivi %2 veritabanına yüklendi").arg(a.ad, hedef)),
                 qPrintable(ortam.Memo1().text()));
    }

    void anExistingDatabaseIsNeverTouchedUnasked()
    {
        QVERIFY(hazirla());
        const GeriYuklenecekArsiv a = satir(QFileInfo(arsivYap(QStringLiteral("Muhasebe"), Dun)).fileName());
        try {
            oturum().geriYukle(a, QStringLiteral("Muhasebe"), false);
            QFAIL("an existing database was overwritten unasked");
        } catch (const Hata &h) {
            QVERIFY2(h.mesaj().contains(QStringLiteral("üzerine yazılmadı")), qPrintable(h.mesaj()));
        }
        QVERIFY(komutlar(QStringLiteral("RESTORE")).isEmpty());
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
        QTest::newRow("buluttan alınamaz") << QStringLiteral("bulut") << QStringLiteral("Buluttan alma") << QStringLiteral("bulutta yok");
    }
    void aFailureNamesItsStepAndLeavesNothing()
    {
        QFETCH(QString, ariza);
        QFETCH(QString, adim);
        QFETCH(QString, sozler);
        TdsSecenekler ek;
        if (ariza == u"kisa")
            ek.kisaYedekler = {QStringLiteral("Muhasebe")}; // a set the server wrote short: a sound zip of it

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
        if (ariza == u"bulut")
            ortam.bulut.uzak.clear(); // listed, then gone
        try {
            oturum().geriYukle(a, QStringLiteral("Muhasebe_Kopya"), false);
            QFAIL("a failed restore passed");
        } catch (const Hata &h) {
            QVERIFY2(h.mesaj().contains(adim) && h.mesaj().contains(sozler), qPrintable(h.mesaj()));
            QCOMPARE(dynamic_cast<const ParolaHatasi *>(&h) != nullptr, ariza == u"parola");
        }
        QVERIFY(!veritabanlari().contains(QStringLiteral("Muhasebe_Kopya")));
        QCOMPARE(artiklar(), QStringList());
        QVERIFY(veritabanlari().contains(QStringLiteral("Muhasebe")));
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
    }
    void theDrill()
    {
        QFETCH(QString, durum);
        QFETCH(QString, gunler);
        QFETCH(QStringList, satirlar);
        TdsSecenekler ek;
        if (durum == u"bozuk")
            ek.bozukVeritabanlari = {QStringLiteral("Muhasebe")};
        QVERIFY(hazirla(ek, durum == u"dolu" ? QStringList{QStringLiteral("Muhasebe_ZuzorDeneme")} : QStringList()));
        ortam.kurulumDegistir([&](InstallSettings &k) { k.set(QStringLiteral("DenemeGunleri"), gunler); });
        if (durum == u"farkli")
            ortam.bulut.alinanaEk = "!";

        gunuCalistir();

        const QStringList gunluk = ortam.Memo1().text().split(QStringLiteral("\r\n")).filter(QStringLiteral("Geri yükleme denemesi: "));
        QCOMPARE(gunluk.size(), satirlar.size());
        for (int i = 0; i < satirlar.size(); ++i)
            QVERIFY2(gunluk[i].contains(satirlar[i]), qPrintable(gunluk[i]));
        // The mail carries the section; the day's result alone decides its subject.
        QVERIFY(ortam.posta.gonderilen.last().contains(gunluk.value(0)));
        QCOMPARE(ortam.posta.eksikler.last(), false);
        // A failed drill alerts, and changes no flag: the backup and the upload happened.
        QCOMPARE(ortam.posta.hatalar.size(), int(satirlar.filter(QStringLiteral("başarısız")).size()));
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
