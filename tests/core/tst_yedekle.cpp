// The backup run's backup phase against the stand-in server: archives, flags, log, progress,
// failures, and which stage each invocation takes.
#include "ArsivYollari.h"
#include "DosyaBoyuSiniri.h"
#include "OturumOrtami.h"
#include "TdsSunucu.h"

#include "backup/ArsivKaydi.h"
#include "backup/BaglantiMetni.h"
#include "backup/OdbcBaglanti.h"
#include "backup/Ziple.h"
#include "backup/ZipReader.h"
#include "platform/Gosterge.h"
#include "platform/Hata.h"
#include "platform/Kod1254.h"
#include "session/AsamaSecimi.h"
#include "session/YedeklemeIletileri.h"
#include "session/Yedekleyici.h"
#include "store/IniFile.h"
#include "store/InstallSettings.h"
#include "store/RunLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <sys/resource.h>

namespace {
const QString Gun = QStringLiteral("14_12_2026");
const QString YedekBasladi = QStringLiteral("Yedekleme Başladı");
} // namespace

class TestYedekle : public QObject {
    Q_OBJECT

    OturumOrtami ortam;
    std::unique_ptr<TdsSunucu> &sunucu = ortam.sunucu;
    QStringList &balonlar = ortam.balonlar;

    Oturum &oturum() { return *ortam.oturum; }
    Store &store() { return ortam.store(); }
    RunLog &memo() { return ortam.Memo1(); }

    void hazirla(const QStringList &isler, const QStringList &sunucudakiler, const TdsSecenekler &ek = {})
    {
        if (!ortam.sunucuBaslat(sunucudakiler, ek))
            return;
        ortam.sunucuyaYonelt();
        ortam.isEkle(isler);
    }
    // The stages an invocation took, told by the state-file key each one writes.
    QStringList asamalar() const
    {
        const IniFile ini = durumDosyasi();
        QStringList a;
        if (!ini.readString(QStringLiteral("Durum"), QStringLiteral("YedekEnd")).isEmpty())
            a << QStringLiteral("onay");
        if (!ini.readString(QStringLiteral("Durum"), QStringLiteral("BulutStart")).isEmpty())
            a << QStringLiteral("bulut");
        if (!ini.readString(QStringLiteral("Durum"), QStringLiteral("BulutEnd")).isEmpty())
            a << QStringLiteral("tamam");
        return a;
    }
    QString gunKlasoru() const { return ortam.yedekKlasoru() + Gun + u'/'; }
    // The day's folder as the run makes it: the user's own, closed to others.
    bool gunKlasoruAc() const
    {
        return QDir().mkpath(ortam.yedekKlasoru())
            && QDir().mkdir(gunKlasoru(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The day's archive of a database as a finished backup phase leaves it.
    void arsivYap(const QString &sqldb)
    {
        const QString kaynak = ArsivYollari::yedekDosyasi(sqldb, Gun);
        QFile f(kaynak);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("yedek");
        f.close();
        Ziple(kaynak, ArsivYollari::arsiv(gunKlasoru(), sqldb, Gun), QStringLiteral("ZIP"));
        ArsivKaydi::yaz(ArsivYollari::arsiv(gunKlasoru(), sqldb, Gun), Gun);
        QFile::remove(kaynak);
    }
    // The run's own backups (not the comparison copies a test takes).
    int yedekKomutlari() const { return int(sunucu->komutlar().filter(QStringLiteral("vRD.BAK")).size()); }
    QList<QVariantList> bayraklar() const
    {
        return ortam.klasor->sorgu(QStringLiteral("SELECT SQLDB, BAK, ZIP, FTP FROM Islemler ORDER BY Id"));
    }
    // The SHA-256 of what the server wrote for the backup file of that name: the bytes an archive
    // must hold. Two backups of one database differ (each set carries its own header, as on SQL
    // Server), so it comes from the server's record of the file the run backed up to.
    QString sunucununYedegi(const QString &dosyaAdi) const { return sunucu->yedekOzeti(ortam.klasor->yol(dosyaAdi)); }
    static QString cikti(const QString &program, const QStringList &args, int *kod = nullptr)
    {
        QProcess p;
        QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
        ortam.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8")); // entry names as UTF-8
        p.setProcessEnvironment(ortam);
        p.start(program, args);
        p.waitForFinished(60000);
        if (kod)
            *kod = p.exitCode();
        return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    }

private slots:
    void init() { ortam.kur(); }
    void cleanup() { ortam.kaldir(); }

    void namesOfTheDay()
    {
        QCOMPARE(ArsivAdi::tarihMetni(QDate(2025, 3, 5)), QStringLiteral("05_03_2025"));
        QCOMPARE(ArsivYollari::gunKlasoru(QStringLiteral("/srv/Yedek/"), QStringLiteral("05_03_2025")), QStringLiteral("/srv/Yedek/05_03_2025/"));
        // Without the trailing separator the date joins the folder's name, as it always has.
        QCOMPARE(ArsivYollari::gunKlasoru(QStringLiteral("/srv/Yedek"), QStringLiteral("05_03_2025")), QStringLiteral("/srv/Yedek05_03_2025/"));
        QCOMPARE(ArsivYollari::arsiv(QStringLiteral("/y/05_03_2025/"), QStringLiteral("Müşteri Kayıt"), QStringLiteral("05_03_2025")),
                 QStringLiteral("/y/05_03_2025/Musteri_Kayıt_05_03_2025vRD.DLL"));
        QCOMPARE(ArsivYollari::arsiv(QStringLiteral("/y/g/"), QStringLiteral("../../etc/x"), QStringLiteral("05_03_2025")),
                 QStringLiteral("/y/g/..%2F..%2Fetc%2Fx_05_03_2025vRD.DLL"));
    }

    void theBackupPhaseArchivesEveryJob()
    {
        const QStringList adlar{QStringLiteral("Müşteri Kayıt"), QStringLiteral("İstanbul Şube"), QStringLiteral("SATIŞ_2024"),
                                QStringLiteral("a]b'c"), QStringLiteral("x/../y")};
        TdsSecenekler o;
        o.yedekBoyutu = 300 * 1024;
        hazirla(adlar, adlar, o);
        oturum().Yedekle();
        const QStringList arsivler{QStringLiteral("Musteri_Kayıt"), QStringLiteral("Istanbul_Sube"), QStringLiteral("SATIS_2024"),
                                   QStringLiteral("a]b'c"), QStringLiteral("x%2F..%2Fy")};
        const QStringList girdiler{QStringLiteral("Müşteri Kayıt"), QStringLiteral("İstanbul Şube"), QStringLiteral("SATIŞ_2024"),
                                   QStringLiteral("a]b'c"), QStringLiteral("x%2F..%2Fy")};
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
            QCOMPARE(satir.value(2), sunucununYedegi(beklenenAd));
            QVERIFY(!QFile::exists(ortam.klasor->yol(beklenenAd))); // the backup file is gone
            QCOMPARE(memo().lines().at(5 + i), yol + QStringLiteral("  Dosya yedeklendi"));
        }
        // Nothing outside the run folder: the name with "/" and ".." stayed inside.
        QCOMPARE(QDir(gunKlasoru()).entryList(QDir::Files).size(), adlar.size() + 1);
        QCOMPARE(QDir(ortam.klasor->yol()).entryList({QStringLiteral("*.BAK")}, QDir::Files), QStringList());
        for (const auto &b : bayraklar())
            QCOMPARE(b.mid(1), (QVariantList{1, 1, 0}));
        QCOMPARE(store().yedekSayaci().position(), 5);
        QCOMPARE(store().yedekSayaci().percent(), 100);
        // Nothing stays logged in to the server between invocations.
        QVERIFY(!ortam.SQLServer().acikMi());
        // The connect at the start searched first: every database has its job.
        QCOMPARE(balonlar, (QStringList{QStringLiteral("Dikkat 0 adet yeni DB var."), YedekBasladi}));
        QCOMPARE(durumDosyasi().readString(QStringLiteral("Durum"), QStringLiteral("YedekStart")), QStringLiteral("14.12.2026 09:15:30"));
        // The day's log file holds the header only; the job lines are saved by the later stages.
        RunLog dosyada;
        dosyada.load(gunKlasoru() + QStringLiteral("ZuzorAzuvir.Log"));
        QCOMPARE(dosyada.lines(), memo().lines().mid(0, 5));
        QVERIFY(!QFile::exists(ortam.klasor->yol(QStringLiteral("ZuzorAzuvir.Log"))));
        QCOMPARE(asamalar(), QStringList{});
        // The next invocation takes the acknowledgement step, which saves the whole log twice.
        oturum().Yedekle();
        QCOMPARE(asamalar(), QStringList{QStringLiteral("onay")});
        QCOMPARE(yedekKomutlari(), adlar.size());
        QCOMPARE(ortam.klasor->oku(QStringLiteral("ZuzorAzuvir.Log")), Kod1254::kodla(memo().text()));
        QCOMPARE(ortam.klasor->oku(QStringLiteral("yedek/") + Gun + QStringLiteral("/ZuzorAzuvir.Log")), Kod1254::kodla(memo().text()));
    }

    // With verification on, the server reads every backup back before it is packed: a backup file
    // cut short is refused with the server's words, nothing of it is packed, and the file goes so
    // the next run takes the backup anew; the other databases go on. A set left by an interrupted
    // attempt is not what is read.
    void verificationRefusesABackupCutShortAndNothingOfItIsPacked()
    {
        TdsSecenekler o;
        o.kisaYedekler = {QStringLiteral("B")};
        hazirla({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
                {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, o);
        ortam.kurulumDegistir([](InstallSettings &k) { k.Dogrula = true; });
        QFile artik(ArsivYollari::yedekDosyasi(QStringLiteral("A"), Gun));
        QVERIFY(artik.open(QIODevice::WriteOnly));
        artik.write(QByteArray(4096, 'x')); // what an attempt killed mid-statement may leave
        artik.close();
        oturum().Yedekle();
        const QStringList hatalar = ortam.yedekleyici().isHatalari();
        QCOMPARE(hatalar.size(), 1);
        QVERIFY2(hatalar.first().startsWith(QStringLiteral("B veritabanının yedeği doğrulanamadı: ")), qPrintable(hatalar.first()));
        QVERIFY2(hatalar.first().contains(QStringLiteral("Reached the end of the file")), qPrintable(hatalar.first()));
        QCOMPARE(memo().lines().filter(QStringLiteral(" HATA: B veritabanının yedeği doğrulanamadı: ")).size(), 1);
        const QString bYedegi = ArsivYollari::yedekDosyasi(QStringLiteral("B"), Gun);
        QCOMPARE(sunucu->komutlar().filter(QStringLiteral("RESTORE")),
                 (QStringList{QStringLiteral("RESTORE VERIFYONLY FROM DISK = ") + metinSabiti(ArsivYollari::yedekDosyasi(QStringLiteral("A"), Gun)),
                              QStringLiteral("RESTORE VERIFYONLY FROM DISK = ") + metinSabiti(bYedegi),
                              QStringLiteral("RESTORE VERIFYONLY FROM DISK = ") + metinSabiti(ArsivYollari::yedekDosyasi(QStringLiteral("C"), Gun))}));
        QCOMPARE(bayraklar(), (QList<QVariantList>{{"A", 1, 1, 0}, {"B", 0, 0, 0}, {"C", 1, 1, 0}}));
        QCOMPARE(QDir(gunKlasoru()).entryList({QStringLiteral("*vRD.DLL")}, QDir::Files),
                 (QStringList{QStringLiteral("A_") + Gun + QStringLiteral("vRD.DLL"), QStringLiteral("C_") + Gun + QStringLiteral("vRD.DLL")}));
        QVERIFY(!QFile::exists(bYedegi));
        QCOMPARE(store().yedekSayaci().position(), 3);
    }

    // With a password, the archive opens in 7-Zip with it and gives the server's backup; the name
    // stays readable for the next run's existence test; the password is not kept in the clear.
    void anEncryptedArchiveOpensWithItsPassword()
    {
        const QString parola = QStringLiteral("Arşiv.Parolası-7");
        hazirla({QStringLiteral("Müşteri Kayıt")}, {QStringLiteral("Müşteri Kayıt")});
        ortam.kurulumDegistir([&](InstallSettings &k) { k.ArsivParolasi = parola; });
        QVERIFY(!ortam.klasor->oku(QLatin1String(InstallSettings::DosyaAdi)).contains(parola.toUtf8()));
        oturum().Yedekle();
        const QString arsiv = gunKlasoru() + QStringLiteral("Musteri_Kayıt_") + Gun + QStringLiteral("vRD.DLL");
        const QString girdi = QStringLiteral("Müşteri Kayıt_") + Gun + QStringLiteral("vRD.BAK");
        QCOMPARE(singleEntryName(arsiv), girdi);
        int kod = -1;
        const QString cikan = ortam.klasor->yol(QStringLiteral("cikan"));
        const QString test = cikti(QStringLiteral("7z"), {QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-p") + parola,
                                                         QStringLiteral("-o") + cikan, arsiv}, &kod);
        QVERIFY2(kod == 0, qPrintable(test));
        QFile f(cikan + u'/' + girdi);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex()), sunucununYedegi(girdi));
        cikti(QStringLiteral("7z"), {QStringLiteral("t"), QStringLiteral("-pyanlış"), arsiv}, &kod);
        QVERIFY(kod != 0);
    }

    // A database dropped or renamed on the server costs only itself: one line of the log with the
    // server's words, its flags left clear, and every other database backed up.
    void anUnknownDatabaseCostsOnlyItself()
    {
        hazirla({QStringLiteral("A"), QStringLiteral("Yok"), QStringLiteral("C")}, {QStringLiteral("A"), QStringLiteral("C")});
        oturum().Yedekle();
        QCOMPARE(bayraklar(), (QList<QVariantList>{{"A", 1, 1, 0}, {"Yok", 0, 0, 0}, {"C", 1, 1, 0}}));
        QCOMPARE(store().yedekSayaci().position(), 3);
        QVERIFY(!ortam.yedekleyici().calisiyor());
        const QStringList satirlar = memo().lines().mid(5);
        QCOMPARE(satirlar.size(), 3);
        QCOMPARE(satirlar[0], gunKlasoru() + QStringLiteral("A_") + Gun + QStringLiteral("vRD.DLL  Dosya yedeklendi"));
        // The Turkish words and what to do first, the server's English last.
        QVERIFY2(satirlar[1].startsWith(
                     QStringLiteral(" HATA: Yok veritabanının yedeği alınamadı. Sorun giderilince, gün "
                                    "tamamlandıktan sonra Yedekle'ye basın: yalnızca eksik yedekler alınır. "
                                    "Sunucunun iletisi: "))
                     && satirlar[1].contains(QStringLiteral("Database 'Yok' does not exist")),
                 qPrintable(satirlar[1]));
        QCOMPARE(satirlar[2], gunKlasoru() + QStringLiteral("C_") + Gun + QStringLiteral("vRD.DLL  Dosya yedeklendi"));
        QCOMPARE(balonlar.last(), QStringLiteral("1 veritabanının yedeği alınamadı; nedeni çalışma günlüğünde (log)."));
    }

    // A hand-edited job whose database name holds a NUL: that job alone is refused, by its row,
    // and the server never sees the name; the others are backed up.
    void aJobWhoseNameHoldsAControlCharacterCostsOnlyItself()
    {
        hazirla({QStringLiteral("A"), QStringLiteral("Stok"), QStringLiteral("C")},
                {QStringLiteral("A"), QStringLiteral("Stok"), QStringLiteral("C")});
        ortam.klasor->calistir(QStringLiteral("UPDATE Islemler SET SQLDB = 'Sto' || char(0) || 'k' WHERE SQLDB = 'Stok'"));
        store().SorguCek();
        oturum().Yedekle();
        QCOMPARE(yedekKomutlari(), 2);
        QVERIFY(sunucu->komutlar().filter(QStringLiteral("Sto")).isEmpty());
        const QStringList satirlar = memo().lines().mid(5);
        QCOMPARE(satirlar.size(), 3);
        QVERIFY2(satirlar[1].startsWith(QStringLiteral(" HATA: ")) && satirlar[1].contains(QStringLiteral("Stok")),
                 qPrintable(satirlar[1]));
        QVERIFY(!satirlar[1].contains(QChar(0)));
        QCOMPARE(satirlar[2], gunKlasoru() + QStringLiteral("C_") + Gun + QStringLiteral("vRD.DLL  Dosya yedeklendi"));
    }

    // The first day's usual failure: the server may not write into the working folder, or does not
    // see it; the message names the folder, what is missing and what to press afterwards, before the
    // server's words.
    void aBackupTheServerCannotWriteTellsWhy_data()
    {
        QTest::addColumn<int>("isletimHatasi");
        QTest::addColumn<QString>("ipucu");
        QTest::newRow("erişim reddedildi (5)") << 5 << QStringLiteral("SQL Server, yedek dosyasını %1 klasörüne yazamıyor: erişim reddedildi. Yedek dosyasını SQL Server hizmeti kendi kullanıcısıyla yazar (Linux'ta mssql)");
        QTest::newRow("yol bulunamadı (3)") << 3 << QStringLiteral("SQL Server, %1 klasörünü bulamıyor. Yedek dosyasını SQL Server kendi bilgisayarında bu yola yazar");
    }
    void aBackupTheServerCannotWriteTellsWhy()
    {
        QFETCH(int, isletimHatasi);
        QFETCH(QString, ipucu);
        TdsSecenekler o;
        o.yedekIsletimHatasi = isletimHatasi;
        hazirla({QStringLiteral("A")}, {QStringLiteral("A")}, o);
        oturum().Yedekle();
        const QString hata = ortam.yedekleyici().isHatalari().value(0);
        QVERIFY2(hata.startsWith(QStringLiteral("A veritabanının yedeği alınamadı: ") + ipucu.arg(QDir::currentPath())),
                 qPrintable(hata));
        const qsizetype sozler = hata.indexOf(QStringLiteral("\nSunucunun iletisi: "));
        QVERIFY2(sozler > 0 && hata.left(sozler).endsWith(QStringLiteral("sonra Yedekle'ye basın.")), qPrintable(hata));
        QVERIFY2(hata.indexOf(QStringLiteral("Operating system error %1").arg(isletimHatasi)) > sozler,
                 qPrintable(hata));
        // One line in the log.
        QCOMPARE(memo().lines().last(), QStringLiteral(" HATA: ") + QString(hata).replace(u'\n', u' '));
        QVERIFY(YedeklemeIletileri::yazmaIpucu(QStringLiteral("Operating system error 112(There is not enough space on the disk.)"), QStringLiteral("/x")).isEmpty());
    }

    void aMissingBackupFolderEndsBeforeAnyBackup()
    {
        hazirla({QStringLiteral("A")}, {QStringLiteral("A")});
        QDir(ortam.klasor->yol(QStringLiteral("yedek"))).removeRecursively();
        try {
            oturum().Yedekle();
            QFAIL("no error");
        } catch (const Hata &h) {
            QVERIFY2(h.mesaj().startsWith(QStringLiteral("Günün klasörü oluşturulamadı: ") + gunKlasoru().chopped(1)),
                     qPrintable(h.mesaj()));
        }
        QCOMPARE(yedekKomutlari(), 0);
        QVERIFY(!QFile::exists(ortam.klasor->yol(QStringLiteral("yedek"))));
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
            oturum().Yedekle();
        } catch (const Hata &) {
            hataVar = true;
        }
        setrlimit(RLIMIT_FSIZE, &eski);
        QVERIFY(hataVar);
        QCOMPARE(bayraklar(), (QList<QVariantList>{{"A", 1, 0, 0}}));
        QCOMPARE(QDir(gunKlasoru()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("ZuzorAzuvir.Log")});
        QVERIFY(QFile::exists(ortam.klasor->yol(QStringLiteral("A_") + Gun + QStringLiteral("vRD.BAK"))));
        // The next invocation takes the backup anew in place of the file left behind: one set, which
        // a plain RESTORE gives.
        oturum().Yedekle();
        QCOMPARE(bayraklar(), (QList<QVariantList>{{"A", 1, 1, 0}}));
        const QString liste = cikti(QStringLiteral("unzip"), {QStringLiteral("-l"), gunKlasoru() + QStringLiteral("A_") + Gun + QStringLiteral("vRD.DLL")});
        QVERIFY2(liste.contains(QString::number(o.yedekBoyutu)) && !liste.contains(QString::number(2 * o.yedekBoyutu)), qPrintable(liste));
    }

    // A full disk fails every database in turn: the run stops at the first "no space", whether the
    // server says it or the archive cannot be written, and the next one is not tried.
    void aFullDiskEndsTheRunAtTheFirst_data()
    {
        QTest::addColumn<bool>("sunucuda");
        QTest::newRow("the server's disk (3202, 112)") << true;
        QTest::newRow("the archive's disk") << false;
    }
    void aFullDiskEndsTheRunAtTheFirst()
    {
        QFETCH(bool, sunucuda);
        TdsSecenekler o;
        o.yedekBoyutu = 2 * 1024 * 1024;
        if (sunucuda)
            o.basarisizYedekler = {QStringLiteral("A")};
        hazirla({QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("A"), QStringLiteral("B")}, o);
        QString mesaj;
        {
            std::unique_ptr<DosyaBoyuSiniri> disk;
            if (!sunucuda)
                disk = std::make_unique<DosyaBoyuSiniri>(256 * 1024);
            try {
                oturum().Yedekle();
            } catch (const DiskDoluHatasi &h) {
                mesaj = h.mesaj();
            }
        }
        QVERIFY2(mesaj.startsWith(
                     sunucuda ? QStringLiteral("A veritabanının yedeği alınamadı: SQL Server'ın diskinde yer "
                                               "kalmadı; yedekleme durdu. Yer açıp Yedekle'ye basın.\nSunucunun "
                                               "iletisi: ")
                              : QStringLiteral("Arşiv dosyası yazılamadı: ")),
                 qPrintable(mesaj));
        QCOMPARE(yedekKomutlari(), 1);
        QVERIFY(ortam.yedekleyici().isHatalari().isEmpty());
        QVERIFY(!store().yedekSayaci().complete());
    }

    void theStageChoice_data()
    {
        QTest::addColumn<bool>("yedekTamam");
        QTest::addColumn<bool>("gonderimTamam");
        QTest::addColumn<bool>("bulut");
        QTest::addColumn<int>("ilk");
        QTest::addColumn<int>("sonraki");
        const int Y = int(IlkAsama::Yedekleme), O = int(IlkAsama::Onay), IY = int(IlkAsama::Yok);
        const int G = int(SonrakiAsama::Gonderim), T = int(SonrakiAsama::Tamamlama), SY = int(SonrakiAsama::Yok);
        QTest::newRow("fresh day") << false << false << false << Y << SY;
        QTest::newRow("fresh day, cloud open") << false << false << true << Y << SY;
        // Uploads counted before the backups are: the backup phase still comes first.
        QTest::newRow("uploads only") << false << true << false << Y << T;
        QTest::newRow("backed up, cloud closed") << true << false << false << O << SY;
        QTest::newRow("backed up, cloud open") << true << false << true << O << G;
        QTest::newRow("all uploaded") << true << true << false << IY << T;
        QTest::newRow("all uploaded, cloud open") << true << true << true << IY << T;
    }
    void theStageChoice()
    {
        QFETCH(bool, yedekTamam);
        QFETCH(bool, gonderimTamam);
        QFETCH(bool, bulut);
        QFETCH(int, ilk);
        QFETCH(int, sonraki);
        QCOMPARE(int(ilkAsama(yedekTamam, gonderimTamam)), ilk);
        QCOMPARE(int(sonrakiAsama(yedekTamam, gonderimTamam, bulut)), sonraki);
    }

    // The same choice as an invocation makes it, seen in the state file's keys of each stage.
    void theStageTable_data()
    {
        QTest::addColumn<int>("yedek");
        QTest::addColumn<int>("gonderim");
        QTest::addColumn<bool>("bulut");
        QTest::addColumn<QStringList>("beklenen");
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
        QFETCH(QStringList, beklenen);
        hazirla({QStringLiteral("A"), QStringLiteral("B")}, {});
        QVERIFY(gunKlasoruAc());
        for (const QString &ad : {QStringLiteral("A"), QStringLiteral("B")})
            arsivYap(ad);
        store().yedekSayaci().setPosition(yedek);
        store().gonderimSayaci().setPosition(gonderim);
        ortam.bulut.acik = bulut;
        oturum().Yedekle();
        QCOMPARE(asamalar(), beklenen);
        QCOMPARE(yedekKomutlari(), 0);
    }

    void aBackupPhaseWithTheCloudOpenGoesOnToUpload()
    {
        hazirla({QStringLiteral("A")}, {QStringLiteral("A")});
        ortam.bulut.acik = true;
        oturum().Yedekle();
        QCOMPARE(asamalar(), QStringList{QStringLiteral("bulut")});
        QCOMPARE(ortam.bulut.cagrilar, QStringList{QStringLiteral("gonder A_") + Gun + QStringLiteral("vRD.DLL")});
    }

    void anEmptyJobListStartsTheBackupPhaseEveryTime()
    {
        hazirla({}, {});
        oturum().Yedekle();
        oturum().Yedekle();
        QCOMPARE(balonlar.count(YedekBasladi), 2);
        QCOMPARE(asamalar(), QStringList{});
        QCOMPARE(memo().lines().size(), 5);
    }

    void aRequestDuringAnInvocationIsIgnored()
    {
        hazirla({QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("A"), QStringLiteral("B")});
        int ic = 0;
        // Events handled between jobs: a tick or a press of "Yedekle" asks again.
        connect(&store().yedekSayaci(), &AsamaSayaci::changed, this, [&] {
            if (ortam.yedekleyici().calisiyor()) {
                ++ic;
                oturum().Yedekle();
            }
        });
        oturum().Yedekle();
        QVERIFY(ic > 0);
        QCOMPARE(yedekKomutlari(), 2);
        QCOMPARE(balonlar.count(YedekBasladi), 1);
    }

    // Names that give one archive name still give one backup each, found again by the next phase
    // and by the upload.
    void namesThatClashGetArchivesOfTheirOwn()
    {
        const QStringList adlar{QStringLiteral("Şirket"), QStringLiteral("Sirket"), QStringLiteral("数据"), QStringLiteral("日本"),
                                QStringLiteral("a/b"), QStringLiteral("a_b")};
        hazirla(adlar, adlar);
        oturum().Yedekle();
        QCOMPARE(yedekKomutlari(), adlar.size());
        const QStringList arsivler{QStringLiteral("Sirket_") + Gun + QStringLiteral("vRD.DLL"),
                                   QStringLiteral("Sirket_") + Gun + QStringLiteral("_2vRD.DLL"),
                                   QStringLiteral("??_") + Gun + QStringLiteral("vRD.DLL"),
                                   QStringLiteral("??_") + Gun + QStringLiteral("_2vRD.DLL"),
                                   QStringLiteral("a%2Fb_") + Gun + QStringLiteral("vRD.DLL"),
                                   QStringLiteral("a_b_") + Gun + QStringLiteral("vRD.DLL")};
        QStringList yedeklendi;
        for (int i = 0; i < adlar.size(); ++i) {
            QCOMPARE(singleEntryName(gunKlasoru() + arsivler[i]), QFileInfo(ArsivYollari::yedekDosyasi(adlar[i], Gun)).fileName());
            yedeklendi << gunKlasoru() + arsivler[i] + QStringLiteral("  Dosya yedeklendi");
        }
        QCOMPARE(memo().lines().filter(QStringLiteral("  Dosya yedeklendi")), yedeklendi);
        // The name each clashing job would have had is in the log beside the one it got.
        const QStringList notlar = memo().lines().filter(QStringLiteral("başka bir veritabanının arşivi"));
        QCOMPARE(notlar.size(), 2);
        QVERIFY2(notlar[0].startsWith(QStringLiteral(" Sirket veritabanının arşivi %1 adıyla yazılıyor: %2 adında ")
                                          .arg(gunKlasoru() + arsivler[1], gunKlasoru() + arsivler[0])),
                 qPrintable(notlar[0]));

        // The next backup phase finds each job's own archive; the upload sends each once.
        store().yedekSayaci().setPosition(0);
        ortam.bulut.acik = true;
        oturum().Yedekle();
        QCOMPARE(yedekKomutlari(), adlar.size());
        QCOMPARE(memo().lines().filter(QStringLiteral("  Dosya yedeklenmiş")).size(), adlar.size());
        QStringList gonderilecek = arsivler;
        gonderilecek.sort();
        QCOMPARE(QStringList(ortam.bulut.uzak.keys()), gonderilecek);
        for (const QString &ad : arsivler) {
            QFile f(gunKlasoru() + ad);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(ortam.bulut.uzak.value(ad), f.readAll());
        }
    }

    void theRunFolderAndItsArchivesAreTheOwnersOnly()
    {
        hazirla({QStringLiteral("A")}, {QStringLiteral("A")});
        oturum().Yedekle();
        QCOMPARE(QFileInfo(gunKlasoru()).permissions() & 0x0777, QFile::Permissions(0x0700));
        QCOMPARE(QFileInfo(ArsivYollari::arsiv(gunKlasoru(), QStringLiteral("A"), Gun)).permissions() & 0x0777,
                 QFile::Permissions(0x0600));
    }

    void leftoversOfAKilledPackingGoAtTheNextBackupPhase()
    {
        hazirla({QStringLiteral("A")}, {QStringLiteral("A")});
        QVERIFY(gunKlasoruAc());
        const QStringList artiklar{QStringLiteral(".A_") + Gun + QStringLiteral("vRD.DLL.1f2e3d4c5b6a7980.tmp"),
                                   QStringLiteral(".ziple.abc.tmp"), QStringLiteral("ZuzorAzuvir.Log.aB3xYz")};
        const QStringList baskalari{QStringLiteral(".gizli.tmp"), QStringLiteral("notlar.tmp"),
                                    QStringLiteral(".A_") + Gun + QStringLiteral("vRD.DLL.ilk.tmp"), QStringLiteral("B_vRD.DLL"),
                                    QStringLiteral("ZuzorAzuvir.Log.eski")};
        // In the working directory, a state-file save's leftover goes; the user's own copy stays.
        for (const QString &ad : {QStringLiteral("ZuzorAzuvir.ini.Q1w2E3"), QStringLiteral("ZuzorAzuvir.ini.yedek")}) {
            QFile f(ortam.klasor->yol(ad));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        for (const QString &ad : artiklar + baskalari) {
            QFile f(gunKlasoru() + ad);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        oturum().Yedekle();
        for (const QString &ad : artiklar)
            QVERIFY2(!QFile::exists(gunKlasoru() + ad), qPrintable(ad));
        for (const QString &ad : baskalari)
            QVERIFY2(QFile::exists(gunKlasoru() + ad), qPrintable(ad));
        QVERIFY(!QFile::exists(ortam.klasor->yol(QStringLiteral("ZuzorAzuvir.ini.Q1w2E3"))));
        QVERIFY(QFile::exists(ortam.klasor->yol(QStringLiteral("ZuzorAzuvir.ini.yedek"))));
        QVERIFY(QFile::exists(ArsivYollari::arsiv(gunKlasoru(), QStringLiteral("A"), Gun)));
    }

    // Killed after the archive was in place and before the backup file went.
    void aBackupFileLeftBesideItsArchiveGoesAtTheNextBackupPhase()
    {
        hazirla({QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("A"), QStringLiteral("B")});
        QVERIFY(gunKlasoruAc());
        arsivYap(QStringLiteral("A"));
        const QString artik = ArsivYollari::yedekDosyasi(QStringLiteral("A"), Gun);
        const QString baskaGun = ArsivYollari::yedekDosyasi(QStringLiteral("A"), QStringLiteral("13_12_2026"));
        for (const QString &yol : {artik, baskaGun}) {
            QFile f(yol);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        oturum().Yedekle();
        QVERIFY(!QFile::exists(artik));
        QVERIFY(QFile::exists(baskaGun)); // the only copy of that day's backup, if nothing packed it
        QCOMPARE(yedekKomutlari(), 1);
        QVERIFY(!QFile::exists(ArsivYollari::yedekDosyasi(QStringLiteral("B"), Gun)));
    }

    // SQL Server's account may write into the backup folder: a day's folder that anyone but this
    // user made or can enter is refused with the day, and an archive forged in it is never "done".
    void aDaysFolderNotOursIsRefused_data()
    {
        QTest::addColumn<QString>("kusur");
        QTest::addColumn<QString>("mesajda");
        QTest::newRow("open to others") << "acik" << "başka kullanıcılara da açık (izinleri 0755";
        QTest::newRow("another user's") << "baskasi" << "nobody kullanıcısının";
        QTest::newRow("a link to a folder") << "bag" << "bir klasör değil";
    }
    void aDaysFolderNotOursIsRefused()
    {
        QFETCH(QString, kusur);
        QFETCH(QString, mesajda);
        if (kusur == u"baskasi" && ::geteuid() != 0)
            QSKIP("Giving a folder to another user needs root.");
        hazirla({QStringLiteral("A")}, {QStringLiteral("A")});
        const QString gun = gunKlasoru().chopped(1);
        const QString sahteGun = ortam.klasor->yol(QStringLiteral("sahte"));
        QVERIFY(QDir().mkdir(kusur == u"bag" ? sahteGun : gun));
        if (kusur == u"bag")
            QVERIFY(QFile::link(sahteGun, gun));
        const QByteArray yol = QFile::encodeName(kusur == u"bag" ? sahteGun : gun);
        QVERIFY(::chmod(yol.constData(), kusur == u"acik" ? 0755 : 0700) == 0);
        // A forged archive under the right name, holding an entry of the right name.
        const QString kaynak = ArsivYollari::yedekDosyasi(QStringLiteral("A"), Gun);
        QFile f(kaynak);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("sahte");
        f.close();
        Ziple(kaynak, ArsivYollari::arsiv(gunKlasoru(), QStringLiteral("A"), Gun), QStringLiteral("ZIP"));
        QFile::remove(kaynak);
        if (kusur == u"baskasi")
            QVERIFY(::chown(yol.constData(), 65534, 65534) == 0);
        ortam.bulut.acik = true;
        try {
            oturum().Yedekle();
            QFAIL("the day was not refused");
        } catch (const Hata &h) {
            QVERIFY2(h.mesaj().startsWith(QStringLiteral("Günün klasörü ") + gun) && h.mesaj().contains(mesajda),
                     qPrintable(h.mesaj()));
        }
        QCOMPARE(yedekKomutlari(), 0);
        QVERIFY(ortam.bulut.cagrilar.isEmpty());
        QVERIFY(memo().lines().filter(QStringLiteral("Dosya yedeklenmiş")).isEmpty());
        QCOMPARE(bayraklar().first(), (QVariantList{QStringLiteral("A"), false, false, false}));
    }

    // In the day's own folder, an archive the program did not record is no backup, however right
    // its names: the database is backed up and the archive written anew. One swapped after the
    // backup phase is not sent.
    void onlyARecordedArchiveIsDone()
    {
        TdsSecenekler o;
        o.yedekBoyutu = 4096;
        hazirla({QStringLiteral("A")}, {QStringLiteral("A")}, o);
        QVERIFY(gunKlasoruAc());
        const QString arsiv = ArsivYollari::arsiv(gunKlasoru(), QStringLiteral("A"), Gun);
        const QString kaynak = ArsivYollari::yedekDosyasi(QStringLiteral("A"), Gun);
        const auto sahteArsiv = [&] {
            QFile f(kaynak);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("sahte");
            f.close();
            Ziple(kaynak, arsiv + QStringLiteral(".yeni"), QStringLiteral("ZIP"));
            QFile::remove(kaynak);
            QVERIFY(::rename(QFile::encodeName(arsiv + QStringLiteral(".yeni")).constData(), QFile::encodeName(arsiv).constData()) == 0);
        };
        sahteArsiv();
        const qint64 sahteBoy = QFileInfo(arsiv).size();
        oturum().Yedekle(); // the cloud closed: the backup phase and the acknowledgement
        QCOMPARE(yedekKomutlari(), 1);
        QVERIFY(memo().lines().filter(QStringLiteral("Dosya yedeklenmiş")).isEmpty());
        QVERIFY(memo().lines().filter(QStringLiteral("Dosya yedeklendi")).size() == 1);
        QVERIFY(QFileInfo(arsiv).size() > sahteBoy);

        sahteArsiv(); // swapped before the upload
        ortam.bulut.acik = true;
        try {
            oturum().Yedekle();
            QFAIL("a forged archive was sent");
        } catch (const Hata &h) {
            QVERIFY2(h.mesaj().contains(QStringLiteral("bu programın yazdığı arşiv değil")), qPrintable(h.mesaj()));
        }
        QVERIFY(ortam.bulut.uzak.isEmpty());
    }

    // A login that went without TLS although the installation asked for it where offered: the
    // day's log says so, and with it the mail.
    void whatTheConnectionSaysGoesIntoTheLog()
    {
        hazirla({QStringLiteral("A")}, {QStringLiteral("A")});
        ortam.bulut.baglanabilir = true;
        ortam.bulut.notlar = {QStringLiteral(" BULUT: şifrelenmeden gönderildi")};
        oturum().Yedekle(); // the backup phase
        oturum().Yedekle(); // the acknowledgement connects the cloud, then the upload
        QCOMPARE(ortam.bulut.cagrilar.first(), QStringLiteral("baglan"));
        QCOMPARE(memo().lines().count(ortam.bulut.notlar.first()), 1);
    }

    void twoJobsForOneDatabaseMakeOneArchive()
    {
        hazirla({QStringLiteral("A"), QStringLiteral("A")}, {QStringLiteral("A")});
        oturum().Yedekle();
        QCOMPARE(yedekKomutlari(), 1);
        QVERIFY(memo().lines().last().endsWith(QStringLiteral("vRD.DLL  Dosya yedeklenmiş")));
    }
};

QTEST_GUILESS_MAIN(TestYedekle)
#include "tst_yedekle.moc"
