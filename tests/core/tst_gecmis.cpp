// The history: each day folder read as the run left it (its log's backed-up, failed and cloud
// lines, its archives on disk), half days told from whole ones, names that are not days passed
// over, the days newest first by date, a log someone else could have written not read, and day
// folders and archives that are not the program's own left out with one line saying so.
#include "GecmisOrnegi.h"

#include "platform/Hata.h"
#include "backup/Gecmis.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(GecmisGunu::Gonderim)

using namespace GecmisOrnegi;
using Boylar = QMap<QString, qint64>;

class TestGecmis : public QObject {
    Q_OBJECT

    static QStringList adlar(const QList<GecmisArsivi> &arsivler)
    {
        QStringList a;
        for (const GecmisArsivi &x : arsivler)
            a << x.ad;
        return a;
    }
    static QList<QDate> gunleri(const QList<GecmisGunu> &gunler)
    {
        QList<QDate> d;
        for (const GecmisGunu &g : gunler)
            d << g.gun;
        return d;
    }

private slots:
    void gunKlasoruOkunur_data()
    {
        QTest::addColumn<Boylar>("arsivler");
        QTest::addColumn<bool>("gunlukVar");
        QTest::addColumn<QStringList>("gunluk");
        QTest::addColumn<QStringList>("digerleri");
        QTest::addColumn<QStringList>("yedeklenenler");
        QTest::addColumn<QStringList>("hatalar");
        QTest::addColumn<GecmisGunu::Gonderim>("gonderim");
        QTest::addColumn<bool>("yarim");
        QTest::addColumn<qint64>("toplamBoy");

        const QString muhasebe = QStringLiteral("Muhasebe_2026_14_12_2026vRD.DLL");
        const QString musteri = QStringLiteral("Musteri_Kayıt_14_12_2026vRD.DLL");
        const QString stok = QStringLiteral("Stok_14_12_2026vRD.DLL");
        const QString stok2 = QStringLiteral("Stok_14_12_2026_2vRD.DLL");
        const QString girisYok = QStringLiteral(
            "Muhasebe 2026 veritabanının yedeği alınamadı: Login failed for user 'sa'.");
        using G = GecmisGunu::Gonderim;

        // A Turkish letter in a path only survives a right reading of the 1254 log; retention's
        // line after the cloud line is no archive.
        QTest::newRow("tam gün") << Boylar{{muhasebe, 2000}, {musteri, 3000}} << true
                                 << QStringList{yedeklendi(muhasebe), yedeklendi(musteri), BulutTamam,
                                                QStringLiteral(" Eski yedek klasörü silindi: /yedek/01_12_2026")}
                                 << QStringList{}
                                 << QStringList{QStringLiteral("Muhasebe_2026"), QStringLiteral("Musteri_Kayıt")}
                                 << QStringList{} << G::Evet << false << qint64(5000);
        QTest::newRow("hatalı gün") << Boylar{{stok, 4000}} << true
                                    << QStringList{hata(girisYok), yedeklendi(stok), BulutTamam} << QStringList{}
                                    << QStringList{QStringLiteral("Stok")} << QStringList{girisYok} << G::Evet << false
                                    << qint64(4000);
        // The completed day's own outcome line says whether every job made it, whatever the error
        // lines say: a database missing, or one mended and sent by a later press the same day.
        QTest::newRow("eksik gün") << Boylar{{stok, 4000}} << true
                                   << QStringList{hata(girisYok), yedeklendi(stok),
                                                  RunLog::gunSonu(1, 2, {QStringLiteral("Muhasebe 2026")}), BulutTamam}
                                   << QStringList{} << QStringList{QStringLiteral("Stok")} << QStringList{girisYok}
                                   << G::Eksik << false << qint64(4000);
        QTest::newRow("eksiği sonradan tamamlanan gün")
            << Boylar{{muhasebe, 2000}, {stok, 4000}} << true
            << QStringList{hata(girisYok), yedeklendi(stok), RunLog::gunSonu(1, 2, {QStringLiteral("Muhasebe 2026")}),
                           BulutTamam, yedeklendi(muhasebe), RunLog::gunSonu(2, 2, {}), BulutTamam}
            << QStringList{} << QStringList{QStringLiteral("Stok"), QStringLiteral("Muhasebe_2026")}
            << QStringList{girisYok} << G::Evet << false << qint64(6000);
        QTest::newRow("yarım gün: bulut satırı yok")
            << Boylar{{muhasebe, 2000}, {stok, 4000}} << true << QStringList{yedeklendi(muhasebe), yedeklendi(stok)}
            << QStringList{} << QStringList{QStringLiteral("Muhasebe_2026"), QStringLiteral("Stok")} << QStringList{}
            << G::Yarim << true << qint64(6000);
        QTest::newRow("yarım gün: günlük yok")
            << Boylar{{stok, 4000}} << false << QStringList{} << QStringList{} << QStringList{QStringLiteral("Stok")}
            << QStringList{} << G::Yarim << true << qint64(4000);
        // An archive a second pass found made is not a second one; a second database of the same
        // archive name has its number; a packing's hidden temporary file is no archive.
        QTest::newRow("ikinci geçiş, aynı adlı iki veritabanı, geçici dosyalar")
            << Boylar{{stok, 100}, {stok2, 200}} << true
            << QStringList{yedeklendi(stok), yedeklenmis(stok),
                           Klasor + stok + QStringLiteral("  başka bir veritabanının arşivi; stok için: ") + Klasor
                               + stok2,
                           yedeklendi(stok2), BulutTamam}
            << QStringList{QStringLiteral(".Stok_14_12_2026vRD.DLL.1a2b3c.tmp"), QStringLiteral(".x.tmp")}
            << QStringList{QStringLiteral("Stok"), QStringLiteral("Stok (2)")} << QStringList{} << G::Evet << false
            << qint64(300);
        QTest::newRow("hepsi başarısız") << Boylar{} << true
                                         << QStringList{hata(girisYok), hata(QStringLiteral("Stok: disk dolu")),
                                                        BulutTamam}
                                         << QStringList{} << QStringList{}
                                         << QStringList{girisYok, QStringLiteral("Stok: disk dolu")} << G::Hayir
                                         << false << qint64(0);
    }
    void gunKlasoruOkunur()
    {
        QFETCH(Boylar, arsivler);
        QFETCH(bool, gunlukVar);
        QFETCH(QStringList, gunluk);
        QFETCH(QStringList, digerleri);
        QTemporaryDir tmp;
        const QString klasor = gunKur(tmp.path(), QStringLiteral("14_12_2026"), arsivler,
                                      gunlukVar ? std::optional(gunluk) : std::nullopt, digerleri);

        QString yabancilar = QStringLiteral("önceki");
        const QList<GecmisGunu> gunler = gecmisiOku(tmp.path() + u'/', &yabancilar);
        QCOMPARE(yabancilar, QString()); // the run's own folder and archives, nothing left out
        QCOMPARE(gunler.size(), 1);
        const GecmisGunu &g = gunler.first();
        QCOMPARE(g.gun, QDate(2026, 12, 14));
        QCOMPARE(g.gunlukYolu, gunlukVar ? klasor + QLatin1String(RunLog::DosyaAdi) : QString());
        QCOMPARE(g.gunlukHatasi, QString());
        QTEST(g.yedeklenenler, "yedeklenenler");
        QTEST(g.hatalar, "hatalar");
        QTEST(g.gonderim(), "gonderim");
        QTEST(g.yarim(), "yarim");
        QCOMPARE(adlar(g.arsivler), arsivler.keys());
        for (const GecmisArsivi &a : g.arsivler)
            QCOMPARE(a.boy, arsivler.value(a.ad));
        QTEST(g.toplamBoy, "toplamBoy");
    }

    void yalnizGunKlasorleriOkunur_data()
    {
        QTest::addColumn<QString>("ad");
        QTest::addColumn<bool>("klasor");
        QTest::addColumn<QDate>("gun"); // invalid: passed over
        QTest::newRow("gün") << QStringLiteral("29_02_2028") << true << QDate(2028, 2, 29);
        QTest::newRow("başka ad") << QStringLiteral("eski yedekler") << true << QDate();
        QTest::newRow("ekli ad") << QStringLiteral("14_12_2026_kopya") << true << QDate();
        QTest::newRow("önekli ad") << QStringLiteral("x14_12_2026") << true << QDate();
        QTest::newRow("olmayan tarih") << QStringLiteral("31_02_2026") << true << QDate();
        QTest::newRow("tek haneli") << QStringLiteral("1_1_2026") << true << QDate();
        QTest::newRow("yıl başta") << QStringLiteral("2026_12_14") << true << QDate();
        QTest::newRow("dosya") << QStringLiteral("14_12_2026") << false << QDate();
    }
    void yalnizGunKlasorleriOkunur()
    {
        QFETCH(QString, ad);
        QFETCH(bool, klasor);
        QFETCH(QDate, gun);
        QTemporaryDir tmp;
        if (klasor) {
            gunKur(tmp.path(), ad, {{QStringLiteral("Stok_%1vRD.DLL").arg(ad), 10}}, QStringList{BulutTamam});
        } else {
            QFile f(tmp.filePath(ad));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QList<GecmisGunu> gunler = gecmisiOku(tmp.path() + u'/');
        QCOMPARE(gunleri(gunler), gun.isValid() ? QList<QDate>{gun} : QList<QDate>{});
    }

    // By date, across months and years: the names themselves sort by day of the month.
    void enYeniGunOnde()
    {
        QTemporaryDir tmp;
        const QList<QDate> gunler{QDate(2025, 12, 31), QDate(2026, 1, 1), QDate(2025, 12, 10),
                                  QDate(2026, 2, 15),  QDate(2026, 1, 9), QDate(2024, 12, 31)};
        for (const QDate &d : gunler)
            gunKur(tmp.path(), d.toString(QStringLiteral("dd_MM_yyyy")), {}, QStringList{BulutTamam});
        QList<QDate> beklenen = gunler;
        std::sort(beklenen.begin(), beklenen.end(), std::greater<>());
        QCOMPARE(gunleri(gecmisiOku(tmp.path() + u'/')), beklenen);
    }

    // The run folder is the backup folder and the date joined, with or without a separator; an
    // unset backup folder is none, not the working directory.
    void yedekYolununBicimleri_data()
    {
        QTest::addColumn<QString>("yedekYol"); // under the temporary folder
        QTest::addColumn<QList<QDate>>("gunler");
        QTest::newRow("ayırıcıyla") << QStringLiteral("yedek/") << QList<QDate>{QDate(2026, 12, 14)};
        QTest::newRow("ayırıcısız") << QStringLiteral("yedek") << QList<QDate>{QDate(2026, 12, 15)};
        QTest::newRow("boş") << QString() << QList<QDate>{};
    }
    void yedekYolununBicimleri()
    {
        QFETCH(QString, yedekYol);
        QTemporaryDir tmp;
        gunKur(tmp.path(), QStringLiteral("yedek/14_12_2026"), {}, QStringList{});
        gunKur(tmp.path(), QStringLiteral("yedek15_12_2026"), {}, QStringList{});
        gunKur(tmp.path(), QStringLiteral("baska16_12_2026"), {}, QStringList{});
        const QString onceki = QDir::currentPath();
        QDir::setCurrent(tmp.filePath(QStringLiteral("yedek")));
        const QList<GecmisGunu> gunler = gecmisiOku(yedekYol.isEmpty() ? QString() : tmp.filePath(yedekYol));
        QDir::setCurrent(onceki);
        QTEST(gunleri(gunler), "gunler");
    }

    // A log others could have written is not read, and says so in its day alone; the other days
    // and the viewer's text read as written.
    void guvenilmeyenGunlukYalnizKendiGununu()
    {
        QTemporaryDir tmp;
        const QString stok = QStringLiteral("Stok_14_12_2026vRD.DLL");
        const QStringList iyiSatirlar{yedeklendi(QStringLiteral("Müşteri_15_12_2026vRD.DLL")), BulutTamam};
        const QString iyi = gunKur(tmp.path(), QStringLiteral("15_12_2026"), {}, iyiSatirlar);
        const QString kotu = gunKur(tmp.path(), QStringLiteral("14_12_2026"), {{stok, 10}},
                                    QStringList{yedeklendi(stok), hata(QStringLiteral("yazılmamış")), BulutTamam});
        const QString kotuGunluk = kotu + QLatin1String(RunLog::DosyaAdi);
        QCOMPARE(::chmod(QFile::encodeName(kotuGunluk).constData(), 0664), 0);

        const QList<GecmisGunu> gunler = gecmisiOku(tmp.path() + u'/');
        QCOMPARE(gunler.size(), 2);
        const GecmisGunu &g = gunler[1];
        QCOMPARE(g.gunlukYolu, kotuGunluk);
        QVERIFY2(g.gunlukHatasi.contains(kotuGunluk), qPrintable(g.gunlukHatasi));
        QCOMPARE(g.hatalar, QStringList{}); // nothing of it is taken for the day's record
        QVERIFY(g.yarim());
        QCOMPARE(g.yedeklenenler, QStringList{QStringLiteral("Stok")}); // from the folder itself
        QVERIFY_THROWS_EXCEPTION(Hata, gunlukMetni(g));

        QCOMPARE(gunler[0].gunlukHatasi, QString());
        QCOMPARE(gunler[0].yedeklenenler, QStringList{QStringLiteral("Müşteri")});
        QCOMPARE(gunlukMetni(gunler[0]), gunlukSatirlari(iyi, iyiSatirlar).join(u'\n'));

        GecmisGunu gunluksuz = gunler[0];
        gunluksuz.gunlukYolu.clear();
        QVERIFY_THROWS_EXCEPTION(Hata, gunlukMetni(gunluksuz));
    }

    // A day folder or an archive that is not the program's own (another account's, open to others,
    // a link) is left out, so a planted one never counts its day as backed up nor shows its
    // archive; one line says how many and why, and the other days read as they are.
    void yabancilarAlinmaz_data()
    {
        QTest::addColumn<QString>("ne");    // klasor / arsiv
        QTest::addColumn<QString>("nasil"); // a mode in octal, "bag" (a link) or "sahip" (another user's)
        QTest::addColumn<QString>("neden");
        QTest::newRow("herkese açık klasör") << "klasor" << "755" << "başka kullanıcılara da açık (izinleri 0755;";
        QTest::newRow("grubun yazabildiği klasör") << "klasor" << "2770" << "başka kullanıcılara da açık (izinleri 2770;";
        QTest::newRow("klasör yerine bağlantı") << "klasor" << "bag" << "bir klasör değil (sembolik bağlantı";
        QTest::newRow("başka kullanıcının klasörü") << "klasor" << "sahip" << "bu programın kullanıcısının değil, ";
        QTest::newRow("grubun yazabildiği arşiv") << "arsiv" << "660" << "başka kullanıcılar da değiştirebiliyor (izinleri 0660;";
        QTest::newRow("arşiv yerine bağlantı") << "arsiv" << "bag" << "sıradan bir dosya değil (sembolik bağlantı";
        QTest::newRow("başka kullanıcının arşivi") << "arsiv" << "sahip" << "bu programın kullanıcısının değil, ";
    }
    void yabancilarAlinmaz()
    {
        QFETCH(QString, ne);
        QFETCH(QString, nasil);
        QFETCH(QString, neden);
        if (nasil == u"sahip" && ::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        QTemporaryDir tmp, disari;
        const QString stok = QStringLiteral("Stok_14_12_2026vRD.DLL");
        gunKur(tmp.path(), QStringLiteral("15_12_2026"), {{QStringLiteral("Stok_15_12_2026vRD.DLL"), 10}}, std::nullopt);
        // The planted day: its log says the day was backed up and sent.
        const QStringList dolu{yedeklendi(stok), BulutTamam};
        const QString gun = tmp.filePath(QStringLiteral("14_12_2026"));
        QString yabanci = gun;
        if (ne == u"klasor" && nasil == u"bag") {
            gunKur(disari.path(), QStringLiteral("14_12_2026"), {{stok, 10}}, dolu);
            QVERIFY(QFile::link(disari.filePath(QStringLiteral("14_12_2026")), gun));
        } else if (ne == u"klasor") {
            gunKur(tmp.path(), QStringLiteral("14_12_2026"), {{stok, 10}}, dolu);
        } else {
            // The program's own day folder, without a log: what it holds is read off its archives.
            gunKur(tmp.path(), QStringLiteral("14_12_2026"), {}, std::nullopt);
            yabanci = gun + u'/' + stok;
            if (nasil == u"bag") {
                gunKur(disari.path(), QStringLiteral("x"), {{stok, 10}}, std::nullopt);
                QVERIFY(QFile::link(disari.filePath(QStringLiteral("x/")) + stok, yabanci));
            } else {
                QFile f(yabanci);
                QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(10));
            }
        }
        const QByteArray yol = QFile::encodeName(yabanci);
        if (nasil == u"sahip")
            QCOMPARE(::chown(yol.constData(), 65534, 65534), 0);
        else if (nasil != u"bag")
            QCOMPARE(::chmod(yol.constData(), mode_t(nasil.toUInt(nullptr, 8))), 0);

        QString yabancilar;
        const QList<GecmisGunu> gunler = gecmisiOku(tmp.path() + u'/', &yabancilar);

        QVERIFY2(yabancilar.startsWith(QStringLiteral("1 klasör ya da arşiv listeye alınmadı, çünkü ")), qPrintable(yabancilar));
        QVERIFY2(yabancilar.contains(QStringLiteral("(ilki %1: %2").arg(yabanci, neden)), qPrintable(yabancilar));
        QVERIFY(yabancilar.contains(QStringLiteral("chmod 700")));
        QCOMPARE(gunleri(gunler).first(), QDate(2026, 12, 15));
        QCOMPARE(gunler.first().yedeklenenler, QStringList{QStringLiteral("Stok")});
        if (ne == u"klasor") {
            QCOMPARE(gunler.size(), 1);
        } else {
            QCOMPARE(gunler.size(), 2);
            QCOMPARE(gunler[1].arsivler.size(), 0);
            QCOMPARE(gunler[1].yedeklenenler, QStringList{});
            QCOMPARE(gunler[1].gonderim(), GecmisGunu::Gonderim::Hayir);
        }
    }

    void arsivBoyu_data()
    {
        QTest::addColumn<qint64>("bayt");
        QTest::addColumn<QString>("metin");
        QTest::newRow("sıfır") << qint64(0) << QStringLiteral("0 bayt");
        QTest::newRow("binin altı") << qint64(999) << QStringLiteral("999 bayt");
        QTest::newRow("bin") << qint64(1000) << QStringLiteral("1,0 KB");
        QTest::newRow("aşağı yuvarlanır") << qint64(999949) << QStringLiteral("999,9 KB");
        QTest::newRow("bir üst birime yuvarlanır") << qint64(999950) << QStringLiteral("1,0 MB");
        QTest::newRow("MB") << qint64(12449999) << QStringLiteral("12,4 MB");
        QTest::newRow("GB") << qint64(9489006000) << QStringLiteral("9,5 GB");
        QTest::newRow("TB'den büyük") << qint64(12345678901234567) << QStringLiteral("12345,7 TB");
    }
    void arsivBoyu()
    {
        QFETCH(qint64, bayt);
        QTEST(arsivBoyuMetni(bayt), "metin");
    }
};

QTEST_GUILESS_MAIN(TestGecmis)
#include "tst_gecmis.moc"
