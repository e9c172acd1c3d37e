// The backup run's backup phase against the stand-in server: archives, flags, log, progress,
// failures, and which stage each invocation takes.
#include "CalismaKlasoru.h"
#include "SahtePlatform.h"
#include "TdsSunucu.h"

#include "backup/BaglantiMetni.h"
#include "backup/OdbcBaglanti.h"
#include "backup/Yedekleyici.h"
#include "platform/Gosterge.h"
#include "platform/Hata.h"
#include "store/IniFile.h"
#include "store/RunLog.h"
#include "store/Store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {
struct KayitliGosterge : Gosterge {
    QStringList balonlar;
    QMap<int, QString> paneller;
    void panelYaz(int panel, const QString &metin) override { paneller[panel] = metin; }
    void balonGoster(const QString &metin) override { balonlar << metin; }
};

// Records which later stage an invocation chose.
struct AsamaKaydi : Yedekleyici {
    using Yedekleyici::Yedekleyici;
    QStringList asamalar;
    bool bulut = false;
    void OnayAdimi(const QString &) override { asamalar << QStringLiteral("onay"); }
    void BulutGonderimi(const QString &, const QString &) override { asamalar << QStringLiteral("bulut"); }
    void TamamlamaAdimi(const QString &) override { asamalar << QStringLiteral("tamam"); }
    bool bulutAcik() const override { return bulut; }
};

const QString Gun = QStringLiteral("14_12_2026");
} // namespace

class TestYedekle : public QObject {
    Q_OBJECT

    std::unique_ptr<CalismaKlasoru> klasor;
    std::unique_ptr<TdsSunucu> sunucu;
    std::unique_ptr<Store> store;
    std::unique_ptr<RunLog> memo;
    KayitliGosterge gosterge;
    SahteSaat saat;
    std::unique_ptr<AsamaKaydi> run;

    void hazirla(const QStringList &isler, const QStringList &sunucudakiler, const TdsSecenekler &ek = {})
    {
        TdsSecenekler o = ek;
        for (const QString &ad : sunucudakiler)
            o.veritabanlari.append({ad, QStringLiteral("C:\\DATA\\x.mdf")});
        sunucu = std::make_unique<TdsSunucu>(o);
        QVERIFY2(sunucu->calisiyor(), qPrintable(sunucu->hata()));
        QDir().mkdir(klasor->yol(QStringLiteral("yedek")));
        store = std::make_unique<Store>();
        store->AyarlariOku();
        Dataset &a = store->qAyar;
        a.edit();
        a.setValue(QStringLiteral("YedekYol"), klasor->yol(QStringLiteral("yedek")) + u'/');
        a.setValue(QStringLiteral("SQLSunucu"), sunucu->sunucu());
        a.setValue(QStringLiteral("SQLKullanici"), o.kullanici);
        a.setValue(QStringLiteral("SQLParola"), o.parola);
        a.post();
        for (const QString &ad : isler) {
            store->qIslem.insert();
            store->qIslem.setValue(QStringLiteral("SQLDB"), ad);
            store->qIslem.post();
        }
        memo = std::make_unique<RunLog>();
        run = std::make_unique<AsamaKaydi>(*store, *memo, gosterge, saat);
        run->odbcSurucusu = TdsSunucu::odbcSurucusu();
    }
    QString gunKlasoru() const { return klasor->yol(QStringLiteral("yedek/") + Gun) + u'/'; }
    // The run's own backups (not the comparison copies a test takes).
    int yedekKomutlari() const { return int(sunucu->komutlar().filter(QStringLiteral("vRD.BAK")).size()); }
    QList<QVariantList> bayraklar() const
    {
        return klasor->sorgu(QStringLiteral("SELECT SQLDB, BAK, ZIP, FTP FROM Islemler ORDER BY Id"));
    }
    // A second backup of the database straight from the server: the bytes an archive must hold.
    QByteArray sunucununYedegi(const QString &db)
    {
        OdbcBaglanti b;
        b.ac(BaglantiMetni({TdsSunucu::odbcSurucusu(), sunucu->sunucu(), QStringLiteral("sa"), QStringLiteral("Parola.1")}), 15);
        const QString yol = klasor->yol(QStringLiteral("karsilastirma.yedek"));
        QFile::remove(yol);
        b.calistir(QStringLiteral("BACKUP DATABASE %1 TO DISK = %2").arg(KoseliAd(db), MetinSabiti(yol)), 60);
        QFile f(yol);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    static QString cikti(const QString &program, const QStringList &args, int *kod = nullptr)
    {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(60000);
        if (kod)
            *kod = p.exitCode();
        return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QStringLiteral("tr_TR")));
        klasor = std::make_unique<CalismaKlasoru>();
        gosterge = {};
    }
    void cleanup()
    {
        run.reset();
        memo.reset();
        store.reset();
        sunucu.reset();
        klasor.reset();
    }

    void namesOfTheDay()
    {
        QCOMPARE(Yedekleyici::TarihMetni(QDate(2025, 3, 5)), QStringLiteral("05_03_2025"));
        QCOMPARE(Yedekleyici::CalismaKlasoru(QStringLiteral("/srv/Yedek/"), QStringLiteral("05_03_2025")), QStringLiteral("/srv/Yedek/05_03_2025/"));
        // Without the trailing separator the date joins the folder's name, as it always has.
        QCOMPARE(Yedekleyici::CalismaKlasoru(QStringLiteral("/srv/Yedek"), QStringLiteral("05_03_2025")), QStringLiteral("/srv/Yedek05_03_2025/"));
        QCOMPARE(Yedekleyici::arsiv(QStringLiteral("/y/05_03_2025/"), QStringLiteral("Müşteri Kayıt"), QStringLiteral("05_03_2025")),
                 QStringLiteral("/y/05_03_2025/Musteri_Kayıt_05_03_2025vRD.DLL"));
        QCOMPARE(Yedekleyici::arsiv(QStringLiteral("/y/g/"), QStringLiteral("../../etc/x"), QStringLiteral("g")),
                 QStringLiteral("/y/g/.._.._etc_x_gvRD.DLL"));
    }

    void theBackupPhaseArchivesEveryJob()
    {
        const QStringList adlar{QStringLiteral("Müşteri Kayıt"), QStringLiteral("İstanbul Şube"), QStringLiteral("SATIŞ_2024"),
                                QStringLiteral("a]b'c"), QStringLiteral("x/../y")};
        TdsSecenekler o;
        o.yedekBoyutu = 300 * 1024;
        hazirla(adlar, adlar, o);
        run->Yedekle();
        const QStringList arsivler{QStringLiteral("Musteri_Kayıt"), QStringLiteral("Istanbul_Sube"), QStringLiteral("SATIS_2024"),
                                   QStringLiteral("a]b'c"), QStringLiteral("x_.._y")};
        const QStringList girdiler{QStringLiteral("Müşteri Kayıt"), QStringLiteral("İstanbul Şube"), QStringLiteral("SATIŞ_2024"),
                                   QStringLiteral("a]b'c"), QStringLiteral("x_.._y")};
        for (int i = 0; i < adlar.size(); ++i) {
            const QString yol = gunKlasoru() + arsivler[i] + u'_' + Gun + QStringLiteral("vRD.DLL");
            QVERIFY2(QFile::exists(yol), qPrintable(yol));
            int kod = -1;
            const QString test = cikti(QStringLiteral("unzip"), {QStringLiteral("-t"), yol}, &kod);
            QVERIFY2(kod == 0, qPrintable(test));
            // An independent reader: one entry, its name, the UTF-8 flag, the exact bytes.
            const QString beklenenAd = girdiler[i] + u'_' + Gun + QStringLiteral("vRD.BAK");
            const QString py = cikti(QStringLiteral("/usr/bin/python3"),
                                     {QStringLiteral("-c"),
                                      QStringLiteral("import sys,zipfile,hashlib\n"
                                                     "z=zipfile.ZipFile(sys.argv[1]); i=z.infolist()\n"
                                                     "assert len(i)==1 and z.testzip() is None\n"
                                                     "print(i[0].filename); print(i[0].flag_bits & 0x800); print(hashlib.sha256(z.read(i[0])).hexdigest())"),
                                      yol});
            const QStringList satir = py.trimmed().split(u'\n');
            QCOMPARE(satir.value(0), beklenenAd);
            QCOMPARE(satir.value(1), QStringLiteral("2048"));
            QCOMPARE(satir.value(2), QString::fromLatin1(QCryptographicHash::hash(sunucununYedegi(adlar[i]), QCryptographicHash::Sha256).toHex()));
            QVERIFY(!QFile::exists(klasor->yol(beklenenAd))); // the backup file is gone
            QCOMPARE(memo->lines().at(5 + i), yol + QStringLiteral("  Dosya yedeklendi"));
        }
        // Nothing outside the run folder: the name with "/" and ".." stayed inside.
        QCOMPARE(QDir(gunKlasoru()).entryList(QDir::Files).size(), adlar.size() + 1);
        QCOMPARE(QDir(klasor->yol()).entryList({QStringLiteral("*.BAK")}, QDir::Files), QStringList());
        for (const auto &b : bayraklar())
            QCOMPARE(b.mid(1), (QVariantList{1, 1, 0}));
        QCOMPARE(store->cxProgressBar1.position(), 5);
        QCOMPARE(store->cxProgressBar1.percent(), 100);
        QCOMPARE(gosterge.balonlar, QStringList{QStringLiteral("Yedekleme Başladı")});
        QCOMPARE(DurumDosyasi().readString(QStringLiteral("Durum"), QStringLiteral("YedekStart")), QStringLiteral("14.12.2026 09:15:30"));
        // The day's log file holds the header only; the job lines are saved by the later stages.
        RunLog dosyada;
        dosyada.load(gunKlasoru() + QStringLiteral("ZuzorAzuvir.Log"));
        QCOMPARE(dosyada.lines(), memo->lines().mid(0, 5));
        QVERIFY(!QFile::exists(klasor->yol(QStringLiteral("ZuzorAzuvir.Log"))));
        QCOMPARE(run->asamalar, QStringList{});
        // The next invocation takes the acknowledgement step.
        run->Yedekle();
        QCOMPARE(run->asamalar, QStringList{QStringLiteral("onay")});
        QCOMPARE(yedekKomutlari(), adlar.size());
    }

    void anUnknownDatabaseEndsTheInvocationAndTheNextTakesTheRest()
    {
        hazirla({QStringLiteral("A"), QStringLiteral("Yok"), QStringLiteral("C")}, {QStringLiteral("A"), QStringLiteral("C")});
        try {
            run->Yedekle();
            QFAIL("a failed backup passed");
        } catch (const Hata &h) {
            QVERIFY2(h.mesaj().contains(QStringLiteral("Database 'Yok' does not exist")), qPrintable(h.mesaj()));
        }
        QCOMPARE(bayraklar(), (QList<QVariantList>{{"A", 1, 1, 0}, {"Yok", 0, 0, 0}, {"C", 0, 0, 0}}));
        QVERIFY(QFile::exists(gunKlasoru() + QStringLiteral("A_") + Gun + QStringLiteral("vRD.DLL")));
        QCOMPARE(store->cxProgressBar1.position(), 1);
        QVERIFY(!run->calisiyor());
        // The job goes; the next invocation passes over A's archive and backs up C only.
        klasor->calistir(QStringLiteral("DELETE FROM Islemler WHERE SQLDB = 'Yok'"));
        run->Yedekle();
        QCOMPARE(yedekKomutlari(), 3); // A, Yok, C: A was not taken again
        QCOMPARE(memo->lines().mid(5), (QStringList{gunKlasoru() + QStringLiteral("A_") + Gun + QStringLiteral("vRD.DLL  Dosya yedeklendi"),
                                                   gunKlasoru() + QStringLiteral("A_") + Gun + QStringLiteral("vRD.DLL  Dosya yedeklenmiş"),
                                                   gunKlasoru() + QStringLiteral("C_") + Gun + QStringLiteral("vRD.DLL  Dosya yedeklendi")}));
        QCOMPARE(bayraklar(), (QList<QVariantList>{{"A", 1, 1, 0}, {"C", 1, 1, 0}}));
    }

    void aMissingBackupFolderEndsBeforeAnyBackup()
    {
        hazirla({QStringLiteral("A")}, {QStringLiteral("A")});
        QDir(klasor->yol(QStringLiteral("yedek"))).removeRecursively();
        try {
            run->Yedekle();
            QFAIL("no error");
        } catch (const Hata &h) {
            QVERIFY2(h.mesaj().contains(QStringLiteral("ZuzorAzuvir.Log")), qPrintable(h.mesaj()));
        }
        QCOMPARE(yedekKomutlari(), 0);
        QVERIFY(!QFile::exists(klasor->yol(QStringLiteral("yedek"))));
    }

    void anArchiveThatCannotBeWrittenLeavesNoArchiveAndKeepsTheBackup()
    {
        TdsSecenekler o;
        o.yedekBoyutu = 2 * 1024 * 1024;
        hazirla({QStringLiteral("A")}, {QStringLiteral("A")}, o);
        // Files may not grow past 256 KiB from now on: the disk is full for the archive.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit eski{};
        getrlimit(RLIMIT_FSIZE, &eski);
        rlimit sinir = eski;
        sinir.rlim_cur = 256 * 1024;
        setrlimit(RLIMIT_FSIZE, &sinir);
        bool hataVar = false;
        try {
            run->Yedekle();
        } catch (const Hata &) {
            hataVar = true;
        }
        setrlimit(RLIMIT_FSIZE, &eski);
        QVERIFY(hataVar);
        QCOMPARE(bayraklar(), (QList<QVariantList>{{"A", 1, 0, 0}}));
        QCOMPARE(QDir(gunKlasoru()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("ZuzorAzuvir.Log")});
        QVERIFY(QFile::exists(klasor->yol(QStringLiteral("A_") + Gun + QStringLiteral("vRD.BAK"))));
        // The next invocation appends a second backup set to the file left behind, and packs both.
        run->Yedekle();
        QCOMPARE(bayraklar(), (QList<QVariantList>{{"A", 1, 1, 0}}));
        const QString liste = cikti(QStringLiteral("unzip"), {QStringLiteral("-l"), gunKlasoru() + QStringLiteral("A_") + Gun + QStringLiteral("vRD.DLL")});
        QVERIFY2(liste.contains(QString::number(2 * o.yedekBoyutu)), qPrintable(liste));
    }

    void theStageTable_data()
    {
        QTest::addColumn<int>("yedek");
        QTest::addColumn<int>("gonderim");
        QTest::addColumn<bool>("bulut");
        QTest::addColumn<QStringList>("asamalar");
        QTest::newRow("backed up, cloud closed") << 2 << 0 << false << QStringList{"onay"};
        QTest::newRow("backed up, cloud open") << 2 << 0 << true << QStringList{"onay", "bulut"};
        QTest::newRow("half uploaded, cloud open") << 2 << 1 << true << QStringList{"onay", "bulut"};
        QTest::newRow("all uploaded") << 2 << 2 << false << QStringList{"tamam"};
        QTest::newRow("all uploaded, cloud open") << 2 << 2 << true << QStringList{"tamam"};
    }
    void theStageTable()
    {
        QFETCH(int, yedek);
        QFETCH(int, gonderim);
        QFETCH(bool, bulut);
        QFETCH(QStringList, asamalar);
        hazirla({QStringLiteral("A"), QStringLiteral("B")}, {});
        store->SorguCek();
        store->cxProgressBar1.setPosition(yedek);
        store->cxProgressBar2.setPosition(gonderim);
        run->bulut = bulut;
        run->Yedekle();
        QCOMPARE(run->asamalar, asamalar);
        QCOMPARE(yedekKomutlari(), 0);
    }

    void aBackupPhaseWithTheCloudOpenGoesOnToUpload()
    {
        hazirla({QStringLiteral("A")}, {QStringLiteral("A")});
        run->bulut = true;
        run->Yedekle();
        QCOMPARE(run->asamalar, QStringList{QStringLiteral("bulut")});
    }

    void anEmptyJobListStartsTheBackupPhaseEveryTime()
    {
        hazirla({}, {});
        run->Yedekle();
        run->Yedekle();
        QCOMPARE(gosterge.balonlar.size(), 2);
        QCOMPARE(run->asamalar, QStringList{});
        QCOMPARE(memo->lines().size(), 5);
    }

    void aRequestDuringAnInvocationIsIgnored()
    {
        hazirla({QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("A"), QStringLiteral("B")});
        int ic = 0;
        // Events handled between jobs: a tick or a press of "Yedekle" asks again.
        connect(&store->cxProgressBar1, &Progress::changed, this, [&] {
            if (run->calisiyor()) {
                ++ic;
                run->Yedekle();
            }
        });
        run->Yedekle();
        QVERIFY(ic > 0);
        QCOMPARE(yedekKomutlari(), 2);
        QCOMPARE(gosterge.balonlar.size(), 1);
    }

    void twoJobsForOneDatabaseMakeOneArchive()
    {
        hazirla({QStringLiteral("A"), QStringLiteral("A")}, {QStringLiteral("A")});
        run->Yedekle();
        QCOMPARE(yedekKomutlari(), 1);
        QVERIFY(memo->lines().last().endsWith(QStringLiteral("vRD.DLL  Dosya yedeklenmiş")));
    }
};

QTEST_GUILESS_MAIN(TestYedekle)
#include "tst_yedekle.moc"
