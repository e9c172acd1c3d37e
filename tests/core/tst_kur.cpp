// The setup tool run as the installer runs it: a separate process on a folder, first on an empty
// one, then again on one that already holds the customer's database.
#include "CalismaKlasoru.h"
#include "DosyaBoyuSiniri.h"

#include "store/IniFile.h"
#include "store/InstallSettings.h"
#include "store/Store.h"

#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {
// Outcome of one run of the tool. kod stays -1 unless the process ended by itself, so a timeout, a
// failed start or a crash matches neither the "== 0" of a good run nor the "> 0" of a refusal.
struct Sonuc {
    int kod = -1;
    QString cikti;
    QString hatalar;
};
} // namespace

class TestKur : public QObject {
    Q_OBJECT

    QString arac_;

    // The configuration folder (and with it the password key) is always a temporary one, never
    // the user's own ~/.config.
    // Secrets go to standard input, one line each.
    // With `disk` bytes, the tool may not write files larger than that, as on a full disk.
    Sonuc kur(const QString &klasor, const QStringList &ayarlar, const QString &config, const QByteArray &girdi = {},
              rlim_t disk = 0) const
    {
        // The rest of the environment is passed on, because the tool still needs things such as
        // the library path; the one variable changed is the one that decides where the
        // configuration goes.
        QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
        ortam.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        QProcess p;
        p.setProcessEnvironment(ortam);
        // The modifier runs in the child between fork and exec, so the limit binds the tool and
        // not the test process. 0 means no limit.
        if (disk > 0)
            p.setChildProcessModifier([disk] { DosyaBoyuSiniri::cocukta(disk); });
        // The folder goes first on the command line, before all settings and options.
        // helpAndVersionInTurkish() puts an option in this place instead.
        p.start(arac_, QStringList{klasor} + ayarlar);
        p.write(girdi);
        // Closes once the data above is written. The tool then meets the end of its input if it
        // asks for more lines than the test gave, instead of waiting until the time runs out.
        p.closeWriteChannel();
        Sonuc s;
        // Also false when the process could not be started. The result then keeps its defaults: -1
        // and no text. After kill() a second wait is needed, so that the QProcess is not destroyed
        // while its child still runs.
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return s;
        }
        // exitCode() means something only after a normal exit, so a crash is turned into -1 here.
        s.kod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        s.cikti = QString::fromUtf8(p.readAllStandardOutput());
        s.hatalar = QString::fromUtf8(p.readAllStandardError());
        return s;
    }
    // The usual case: the configuration sits inside the test's own folder. Two runs on the same k
    // therefore share one password key, and the second can open what the first stored.
    Sonuc kur(const CalismaKlasoru &k, const QStringList &ayarlar, const QByteArray &girdi = {}, rlim_t disk = 0) const
    {
        return kur(k.yol(), ayarlar, k.yol(QStringLiteral(".config")), girdi, disk);
    }

    static QString ini() { return QLatin1String(InstallSettings::DosyaAdi); }
    static QString db() { return QStringLiteral("ZuzorAzuvir.mdb"); }

    // Every installation key as the file stores it (secrets in their protected form).
    static QMap<QString, QString> kayitli(const CalismaKlasoru &k)
    {
        const IniFile dosya(k.yol(ini()));
        QMap<QString, QString> m;
        // The default marks a key missing from the file, which would otherwise look the same as a
        // key stored empty. Comparing two of these maps thus also shows a key that was dropped or
        // added.
        for (const QString &key : InstallSettings::keys())
            m[key] = dosya.readString(QLatin1String(InstallSettings::Bolum), key, QStringLiteral("<yok>"));
        return m;
    }

private slots:
    void initTestCase()
    {
        // Without ZUZOR_BUILD_DIR the path begins at /tools and the check below fails. QtTest then
        // skips the test functions, so none of them runs against a missing tool.
        arac_ = qEnvironmentVariable("ZUZOR_BUILD_DIR") + QStringLiteral("/tools/zuzorazuvir-kur");
        QVERIFY2(QFileInfo(arac_).isExecutable(), qPrintable(arac_ + QStringLiteral(" not built")));
    }

    void ilkKurulumVeritabaniVeAyarDosyasiniYapar()
    {
        CalismaKlasoru k(false);
        // --parola-oku takes the name of a key, and the value comes from the next line of standard
        // input: here PostaParola gets "gizli". The option stands between two plain settings, so
        // the run also shows that it takes up just one argument and PostaPort is still read.
        const Sonuc s = kur(k, {QStringLiteral("PostaSunucu=smtp.ornek.example"), QStringLiteral("--parola-oku"),
                                QStringLiteral("PostaParola"), QStringLiteral("PostaPort=2525")},
                            "gizli\n");
        QVERIFY2(s.kod == 0, qPrintable(s.hatalar));
        QVERIFY(s.hatalar.isEmpty());
        // "korundu" reports a database that was kept, and there was none yet. The test of the
        // second installation demands the same word.
        QVERIFY(!s.cikti.contains(QLatin1String("korundu")));

        // A fresh database holds exactly one settings row and no jobs.
        QCOMPARE(k.sorgu(QStringLiteral("SELECT COUNT(*) FROM Ayarlar")).first().first().toInt(), 1);
        QCOMPARE(k.sorgu(QStringLiteral("SELECT COUNT(*) FROM Islemler")).first().first().toInt(), 0);
        // No work file may stay beside the finished database.
        QVERIFY(!QFileInfo::exists(k.veritabani() + QStringLiteral(".kur.tmp")));
        const InstallSettings a = InstallSettings::load(k.yol());
        QCOMPARE(a.PostaSunucu, QStringLiteral("smtp.ornek.example"));
        // The two checks belong together: the password can be opened again through
        // InstallSettings, yet its plain text does not occur in the file.
        QCOMPARE(a.acik(QStringLiteral("PostaParola")), QStringLiteral("gizli"));
        QVERIFY(!k.oku(ini()).contains("gizli"));
        QCOMPARE(a.PostaPort, 2525);
        // Keys not given are written too, with their defaults.
        QCOMPARE(kayitli(k).value(QStringLiteral("OdbcSurucu")), QStringLiteral("FreeTDS"));
    }

    // The column is the configuration folder of the second run, relative to the test's folder. The
    // first run uses .config in both rows, so the second row changes the key between the runs.
    void yenidenKurulumVeritabaniniKorurYalnizVerilenAyariDegistirir_data()
    {
        QTest::addColumn<QString>("config");
        QTest::newRow("aynı kullanıcı") << QStringLiteral(".config");
        // Another user's password key cannot open the stored password; it must stay as stored.
        QTest::newRow("başka kullanıcı") << QStringLiteral("baska-config");
    }

    void yenidenKurulumVeritabaniniKorurYalnizVerilenAyariDegistirir()
    {
        QFETCH(QString, config);
        CalismaKlasoru k(false);
        // The input lines answer the --parola-oku options in their order: "gizli" goes to
        // PostaParola, "onek" to FtpParolaOnek. The check after this reads the second one back,
        // which would show swapped or lost lines.
        QCOMPARE(kur(k,
                     {QStringLiteral("PostaSunucu=eski.ornek.example"), QStringLiteral("--parola-oku"), QStringLiteral("PostaParola"),
                      QStringLiteral("--parola-oku"), QStringLiteral("FtpParolaOnek"), QStringLiteral("PostaPort=2525")},
                     "gizli\nonek\n")
                     .kod,
                 0);
        QCOMPARE(InstallSettings::load(k.yol()).acik(QStringLiteral("FtpParolaOnek")), QStringLiteral("onek"));
        // Customer data that the tool's own defaults could not reproduce. A database made anew
        // would lose both the address and the job.
        k.calistir(QStringLiteral("UPDATE Ayarlar SET EPosta='musteri@ornek.example'"));
        k.calistir(QStringLiteral("INSERT INTO Islemler (Konu, Yedekle) VALUES ('Gece yedeği', 1)"));
        // A section someone added by hand is not the tool's to drop.
        const IniFile ayarDosyasi(k.yol(ini()));
        ayarDosyasi.writeString(QStringLiteral("Not"), QStringLiteral("Yazan"), QStringLiteral("teknik servis"));
        // Taken after the last change the test makes to the database; a later write by the test
        // itself would fail the byte comparison below.
        const QByteArray dbOnce = k.oku(db());
        // The passwords are in this map in their stored form. Protecting them again with another
        // key, or blanking them, would therefore count as a change.
        QMap<QString, QString> beklenen = kayitli(k);

        // The longer form of kur() is used because the configuration folder differs by row.
        const Sonuc s = kur(k.yol(), {QStringLiteral("PostaSunucu=yeni.ornek.example")}, k.yol(config));
        QVERIFY2(s.kod == 0, qPrintable(s.hatalar));
        QVERIFY2(s.cikti.contains(QLatin1String("korundu")), qPrintable(s.cikti));

        // Bytes first, queries after: whatever opening the database for a query may do to the file
        // cannot disturb this comparison.
        QVERIFY(k.oku(db()) == dbOnce);
        QCOMPARE(k.sorgu(QStringLiteral("SELECT EPosta FROM Ayarlar")),
                 (QList<QVariantList>{{QStringLiteral("musteri@ornek.example")}}));
        QCOMPARE(k.sorgu(QStringLiteral("SELECT Konu FROM Islemler")),
                 (QList<QVariantList>{{QStringLiteral("Gece yedeği")}}));
        // The one difference allowed. Comparing the whole map then covers the keys nobody named on
        // the command line, PostaPort=2525 and both passwords among them.
        beklenen[QStringLiteral("PostaSunucu")] = QStringLiteral("yeni.ornek.example");
        QCOMPARE(kayitli(k), beklenen);
        QCOMPARE(InstallSettings::load(k.yol()).acik(QStringLiteral("PostaParola")), QStringLiteral("gizli"));
        // Checked separately, because kayitli() reads just the installation section and would not
        // notice that this one had gone.
        QCOMPARE(ayarDosyasi.readString(QStringLiteral("Not"), QStringLiteral("Yazan")), QStringLiteral("teknik servis"));
    }

    // A value someone typed into the file by hand that the tool cannot read stops neither the tool
    // nor its other keys: another key is set and the unreadable one stays as it was, until the tool
    // is given that key.
    void elleBozulanAyarBaskaAyarlaKaybolmazVerilinceDuzelir()
    {
        CalismaKlasoru k(false);
        QCOMPARE(kur(k, {QStringLiteral("PostaSunucu=eski.ornek.example")}).kod, 0);
        const IniFile dosya(k.yol(ini()));
        dosya.writeString(QLatin1String(InstallSettings::Bolum), QStringLiteral("DenemeGunleri"), QStringLiteral("Funday"));

        Sonuc s = kur(k, {QStringLiteral("SaklamaGunu=30")});
        QVERIFY2(s.kod == 0, qPrintable(s.hatalar));
        QCOMPARE(kayitli(k).value(QStringLiteral("SaklamaGunu")), QStringLiteral("30"));
        QCOMPARE(kayitli(k).value(QStringLiteral("DenemeGunleri")), QStringLiteral("Funday"));
        QVERIFY2(s.cikti.contains(
                     QStringLiteral("Uyarı: Kurulum ayarı okunamadı (ZuzorAzuvirKurulum.ini): Gelişmiş Ayarlar › "
                                    "Geri yükleme denemesi Türkçe gün adları")),
                 qPrintable(s.cikti));
        const InstallSettings okunan = InstallSettings::load(k.yol());
        QCOMPARE(okunan.SaklamaGunu, 30);
        QCOMPARE(okunan.secimlikHatalar().size(), 1);
        QVERIFY(okunan.durduranHata().isEmpty());

        s = kur(k, {QStringLiteral("DenemeGunleri=Pazar")});
        QVERIFY2(s.kod == 0, qPrintable(s.hatalar));
        QCOMPARE(kayitli(k).value(QStringLiteral("DenemeGunleri")), QStringLiteral("Pazar"));
        QVERIFY(InstallSettings::load(k.yol()).okunamayanlar.isEmpty());
    }

    void hataliAyarHicbirSeyiDegistirmez_data()
    {
        QTest::addColumn<QStringList>("ayarlar");
        QTest::addColumn<QString>("mesaj");
        // A valid key comes first in each row, so a half-applied run would show in the file.
        QTest::newRow("port harf") << QStringList{QStringLiteral("PostaSunucu=x"), QStringLiteral("PostaPort=abc")}
                                   << QStringLiteral(
                                          "Gelişmiş Ayarlar › Port 1 ile 65535 arasında bir port numarası olmalı "
                                          "(çoğunlukla 587): 'abc'");
        QTest::newRow("port sınır dışı") << QStringList{QStringLiteral("PostaSunucu=x"),
                                                        QStringLiteral("PostaPort=70000")}
                                         << QStringLiteral(
                                                "Gelişmiş Ayarlar › Port 1 ile 65535 arasında bir port numarası olmalı "
                                                "(çoğunlukla 587): '70000'");
        QTest::newRow("bilinmeyen anahtar")
            << QStringList{QStringLiteral("PostaSunucu=x"), QStringLiteral("PostaSuncu=y")}
            << QStringLiteral("Bilinmeyen kurulum ayarı: 'PostaSuncu'");
        QTest::newRow("parola komut satırında")
            << QStringList{QStringLiteral("PostaSunucu=x"), QStringLiteral("PostaParola=gizli")}
            << QStringLiteral("--parola-oku PostaParola");
        QTest::newRow("satır sonu") << QStringList{QStringLiteral("PostaSunucu=x\n[Kurulum]\nOdbcSurucu=y")}
                                    << QStringLiteral("denetim karakteri");
        QTest::newRow("SaklamaGunu sayı değil")
            << QStringList{QStringLiteral("PostaSunucu=x"), QStringLiteral("SaklamaGunu=-3")}
            << QStringLiteral("Gelişmiş Ayarlar › Saklama (gün) bir gün sayısı olmalı");
        QTest::newRow("DenemeGunleri gün adı değil")
            << QStringList{QStringLiteral("PostaSunucu=x"), QStringLiteral("DenemeGunleri=Pazar,Pazr")}
            << QStringLiteral("Gelişmiş Ayarlar › Geri yükleme denemesi Türkçe gün adları");
        QTest::newRow("HataPostasi evet")
            << QStringList{QStringLiteral("PostaSunucu=x"), QStringLiteral("HataPostasi=evet")}
            << QStringLiteral("Gelişmiş Ayarlar › Hata e-postası \"1\" (açık) ya da \"0\" (kapalı) olmalı");
        QTest::newRow("bilinmeyen seçenek") << QStringList{QStringLiteral("PostaSunucu=x"), QStringLiteral("--parola")}
                                            << QStringLiteral("Bilinmeyen seçenek: --parola");
        QTest::newRow("saat değil")
            << QStringList{QStringLiteral("PostaSunucu=x"), QStringLiteral("YedekSaat=25:00")}
            << QStringLiteral("Ayarlar › Başlangıç (YedekSaat) bir saat olmalı (SS:DD, örneğin 02:30): '25:00'");
        QTest::newRow("bulut portu 0") << QStringList{QStringLiteral("PostaSunucu=x"), QStringLiteral("FtpPort=0")}
                                       << QStringLiteral("FtpPort 1 ile 65535 arasında bir port numarası olmalı (bulut sunucularının "
                                                          "çoğunda 21): '0'");
        QTest::newRow("SistemKapat evet")
            << QStringList{QStringLiteral("PostaSunucu=x"), QStringLiteral("SistemKapat=evet")}
            << QStringLiteral("Ayarlar › Sistem Kapat (SistemKapat) \"1\" (açık) ya da \"0\" (kapalı) olmalı");
        QTest::newRow("SQL parolası komut satırında")
            << QStringList{QStringLiteral("SQLSunucu=x"), QStringLiteral("SQLParola=gizli")}
            << QStringLiteral("--parola-oku SQLParola");
        QTest::newRow("veritabanı adı yok") << QStringList{QStringLiteral("PostaSunucu=x"), QStringLiteral("--veritabani")}
                                            << QStringLiteral("--veritabani bir değer ister.");
        // The program fetches the discovery page over HTTPS only.
        for (const char *sayfa : {"file:///etc/passwd", "javascript:alert(1)", "http://bulut.ornek.example/fb/vrd1.html",
                                  "https://", "https://kim@bulut.ornek.example/"})
            QTest::addRow("BulutSayfa %s", sayfa)
                << QStringList{QStringLiteral("PostaSunucu=x"), QStringLiteral("BulutSayfa=") + QString::fromLatin1(sayfa)}
                << QStringLiteral("BulutSayfa bir https:// adresi olmalı");
        QTest::newRow("sürücü adında ;")
            << QStringList{QStringLiteral("PostaSunucu=x"), QStringLiteral("OdbcSurucu=FreeTDS;Server=baska")}
            << QStringLiteral("OdbcSurucu");
    }

    void hataliAyarHicbirSeyiDegistirmez()
    {
        QFETCH(QStringList, ayarlar);
        QFETCH(QString, mesaj);
        CalismaKlasoru k(false);
        // A good run first, so that there is a database and a settings file to compare with.
        QCOMPARE(kur(k, {QStringLiteral("PostaSunucu=eski.ornek.example")}).kod, 0);
        const QByteArray dbOnce = k.oku(db());
        const QByteArray ayarDosyasi = k.oku(ini());

        const Sonuc s = kur(k, ayarlar);
        // Greater than zero and not merely "not zero": a crash gives -1 and must not pass for a
        // refusal.
        QVERIFY(s.kod > 0);
        QVERIFY2(s.hatalar.startsWith(QLatin1String("zuzorazuvir-kur: ")) && s.hatalar.contains(mesaj),
                 qPrintable(s.hatalar));
        QVERIFY(k.oku(db()) == dbOnce);
        QVERIFY(k.oku(ini()) == ayarDosyasi);

        // On a folder not prepared yet, nothing is made either.
        QVERIFY(kur(k.yol(QStringLiteral("yeni")), ayarlar, k.yol(QStringLiteral(".config"))).kod > 0);
        // Not even the folder itself may exist, so the arguments have to be checked before it is
        // made.
        QVERIFY(!QFileInfo::exists(k.yol(QStringLiteral("yeni"))));
    }

    // A new folder will hold backups on their way and the passwords: the owner's only.
    void aNewFolderIsTheOwnersOnly()
    {
        CalismaKlasoru k(false);
        // Two levels are missing and the path ends in a slash; the tool has to cope with both. The
        // slash is also why db() is joined without one below.
        const QString yeni = k.yol(QStringLiteral("ust/calisma/"));
        QCOMPARE(kur(yeni, {}, k.yol(QStringLiteral(".config"))).kod, 0);
        // The mask leaves Qt's user, group and other bits and drops the separate owner bits
        // (0x7000). 0x0700 is read, write and enter for the user; a folder open for reading to
        // others would give 0x0755 and fail.
        QCOMPARE(QFileInfo(yeni).permissions() & 0x0777, QFile::Permissions(0x0700));
        QVERIFY(QFileInfo::exists(yeni + db()));
    }

    void theAutostartEntryIsSwitchedOnAndOff()
    {
        CalismaKlasoru k(false);
        const QString config = k.yol(QStringLiteral(".config"));
        // A blank, a dollar sign and quotation marks: characters that the Exec line of a desktop
        // entry cannot carry unquoted or unescaped.
        const QString klasor = k.yol(QStringLiteral("Yedek $HOME \"1\""));
        const QString girdi = config + QStringLiteral("/autostart/zuzorazuvir.desktop");
        Sonuc s = kur(klasor, {QStringLiteral("--otomatik-baslatma"), QStringLiteral("ac")}, config);
        QVERIFY2(s.kod == 0, qPrintable(s.hatalar));
        QVERIFY(QFileInfo::exists(klasor + u'/' + db())); // prepared as well
        QFile f(girdi);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString metin = QString::fromUtf8(f.readAll());
        // The program beside the tool's build tree; a build of the core tests alone has none, and
        // the entry names it bare, for the desktop's PATH.
        const QFileInfo derlenen(qEnvironmentVariable("ZUZOR_BUILD_DIR") + QStringLiteral("/src/zuzorazuvir"));
        const QString yolda = QStandardPaths::findExecutable(QStringLiteral("zuzorazuvir"));
        // Same order as expected of the tool: the built program, then the one on the PATH, then
        // the bare name. findExecutable() returns an empty string when it finds none.
        const QString program = derlenen.exists() ? derlenen.absoluteFilePath()
                                : yolda.isEmpty()  ? QStringLiteral("zuzorazuvir")
                                                   : yolda;
        // The file must read "\\$HOME \\"1\\"" inside the quotation marks, with two backslashes
        // before each special character. The desktop undoes two layers: as a string value "\\"
        // becomes "\", then in the quoted argument "\$" becomes "$". With a single backslash the
        // first layer would already use it up.
        QVERIFY2(metin.contains(QStringLiteral("\nExec=%1 --tepside --klasor \"%2/Yedek \\\\$HOME \\\\\"1\\\\\"\"\n").arg(program, k.yol())),
                 qPrintable(metin));
        QVERIFY(metin.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n")));
        // Once the program is removed, the desktop skips the entry instead of failing at every login.
        QVERIFY2(metin.contains(QStringLiteral("\nTryExec=%1\n").arg(program)), qPrintable(metin));

        // Off touches no folder: run from anywhere, it prepares none.
        s = kur(k.yol(QStringLiteral("hic")), {QStringLiteral("--otomatik-baslatma"), QStringLiteral("kapat")}, config);
        QVERIFY2(s.kod == 0, qPrintable(s.hatalar));
        // Switching off removes the entry file instead of marking it as disabled.
        QVERIFY(!QFileInfo::exists(girdi));
        QVERIFY(!QFileInfo::exists(k.yol(QStringLiteral("hic"))));
        QVERIFY(kur(k.yol(), {QStringLiteral("--otomatik-baslatma"), QStringLiteral("evet")}, config).kod > 0);
    }

    // Run from a terminal in the home folder without a folder, the tool used to make the home folder
    // a working folder: the next start from the menu then opened a second, empty copy. It prepares
    // the folder the program itself works in.
    void withoutAFolderTheToolPreparesTheProgramsOwnFolder()
    {
        CalismaKlasoru k(false);
        // The process is started in this folder, so it must exist beforehand.
        QVERIFY(QDir().mkpath(k.yol(QStringLiteral("ev"))));
        // kur() puts a folder first on the command line, so this test starts the tool itself.
        QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
        ortam.insert(QStringLiteral("XDG_CONFIG_HOME"), k.yol(QStringLiteral(".config")));
        // Leads the program's own folder into the temporary one: the real one of the user stays
        // untouched, and the test knows where to look.
        ortam.insert(QStringLiteral("XDG_DATA_HOME"), k.yol(QStringLiteral("veri")));
        QProcess p;
        p.setProcessEnvironment(ortam);
        p.setWorkingDirectory(k.yol(QStringLiteral("ev")));
        p.start(arac_, {QStringLiteral("SaklamaGunu=30")});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QVERIFY(QFileInfo::exists(k.yol(QStringLiteral("veri/ZuzorAzuvir/")) + db()));
        QVERIFY(QDir(k.yol(QStringLiteral("ev"))).isEmpty());
    }

    // Qt's buffered QSaveFile left the file empty on a full disk and the tool said all was ready:
    // every secret gone, FtpTls=zorunlu silently back to plain FTP.
    void aFullDiskLeavesTheSettingsAsTheyWere()
    {
        CalismaKlasoru k(false);
        // These are the values whose loss would matter: the required TLS and a stored password.
        QCOMPARE(kur(k, {QStringLiteral("FtpTls=zorunlu"), QStringLiteral("--parola-oku"), QStringLiteral("PostaParola")},
                     "gizli\n")
                     .kod,
                 0);
        const QByteArray once = k.oku(ini());
        // 64 bytes are less than the settings file needs, since the tool writes the keys not given
        // as well. Standard output and error are pipes, which a limit on file size does not touch,
        // so the message still arrives.
        const Sonuc s = kur(k, {QStringLiteral("SaklamaGunu=30")}, {}, 64);
        QCOMPARE(s.kod, 1);
        // The message must name the file and the reason, and the check after it makes sure the
        // tool does not report success as well.
        QVERIFY2(s.hatalar.contains(ini()) && s.hatalar.contains(QStringLiteral("sınırı aşıldı")), qPrintable(s.hatalar));
        QVERIFY(!s.cikti.contains(QStringLiteral("hazır")));
        QCOMPARE(k.oku(ini()), once);
    }

    // A line break in the folder's name would break the entry, which the desktop then rejects.
    void aFolderTheAutostartEntryCannotNameIsRefusedFirst()
    {
        CalismaKlasoru k(false);
        const QString config = k.yol(QStringLiteral(".config"));
        // Put into the entry unchanged, the part after the line break would become a line of its
        // own.
        const QString klasor = k.yol(QStringLiteral("Yedek\nExec /bin/kotu"));
        const Sonuc s = kur(klasor, {QStringLiteral("--otomatik-baslatma"), QStringLiteral("ac")}, config);
        QCOMPARE(s.kod, 1);
        QVERIFY2(s.hatalar.contains(QStringLiteral("denetim karakteri")), qPrintable(s.hatalar));
        QVERIFY(!QFileInfo::exists(config + QStringLiteral("/autostart/zuzorazuvir.desktop")));
        QVERIFY(!QFileInfo::exists(klasor)); // refused before anything was made
    }

    // A server without the settings window: the settings row and the jobs from the command line, the
    // row's passwords from standard input and stored protected, as the window stores them.
    void theSettingsRowAndTheJobsFromTheCommandLine()
    {
        CalismaKlasoru k(false);
        // Plain settings, two passwords and two jobs in one run. The input lines follow the order
        // of the --parola-oku options: SQLParola first, then FtpParola.
        const Sonuc s = kur(k,
                            {QStringLiteral("SQLSunucu=127.0.0.1,1433"), QStringLiteral("SQLKullanici=yedekci"),
                             QStringLiteral("FtpSunucu=ftp.ornek.example"), QStringLiteral("FtpPort=2121"),
                             QStringLiteral("FtpKullanici=musteri"), QStringLiteral("YedekYol=/srv/yedek"),
                             QStringLiteral("YedekSaat=2:30"), QStringLiteral("HaftaSonu=04:15"),
                             QStringLiteral("EPosta=patron@ornek.example"), QStringLiteral("SistemKapat=1"),
                             QStringLiteral("--parola-oku"), QStringLiteral("SQLParola"), QStringLiteral("--parola-oku"),
                             QStringLiteral("FtpParola"), QStringLiteral("--veritabani"), QStringLiteral("Muhasebe 2026"),
                             QStringLiteral("--veritabani"), QStringLiteral("Stok")},
                            "sql-gizli\nftp-gizli\n");
        QVERIFY2(s.kod == 0, qPrintable(s.hatalar));
        // Some values are stored in another form than given: "/srv/yedek" gains its closing slash,
        // "2:30" becomes "02:30:00", "04:15" becomes "04:15:00", and SistemKapat=1 is read back as
        // "True".
        QCOMPARE(k.sorgu(QStringLiteral("SELECT SQLSunucu, SQLKullanici, FtpSunucu, FtpPort, FtpKullanici, YedekYol, "
                                        "YedekSaat, HaftaSonu, EPosta, SistemKapat FROM Ayarlar")),
                 (QList<QVariantList>{{QStringLiteral("127.0.0.1,1433"), QStringLiteral("yedekci"),
                                       QStringLiteral("ftp.ornek.example"), 2121, QStringLiteral("musteri"),
                                       QStringLiteral("/srv/yedek/"), QStringLiteral("02:30:00"), QStringLiteral("04:15:00"),
                                       QStringLiteral("patron@ornek.example"), QStringLiteral("True")}}));
        QVERIFY(!k.oku(db()).contains("sql-gizli") && !k.oku(db()).contains("ftp-gizli"));
        Store store;
        store.ayarlariOku();
        // Read back through Store, so the protected form written by the tool must be one the
        // program itself can open.
        QCOMPARE(store.ayar().SQLParola(), QStringLiteral("sql-gizli"));
        QCOMPARE(store.ayar().FtpParola(), QStringLiteral("ftp-gizli"));

        // Again with one job already there: added once; the row keeps what is not given.
        QCOMPARE(kur(k, {QStringLiteral("--veritabani"), QStringLiteral("Stok"), QStringLiteral("--veritabani"),
                         QStringLiteral("Personel")})
                     .kod,
                 0);
        // "Stok" keeps its place from the first run and "Personel" follows it; a job added twice
        // would show as a fourth row.
        QCOMPARE(k.sorgu(QStringLiteral("SELECT SQLDB FROM Islemler ORDER BY Id")),
                 (QList<QVariantList>{{QStringLiteral("Muhasebe 2026")}, {QStringLiteral("Stok")}, {QStringLiteral("Personel")}}));
        // The second run named no setting of the row, so the user name from the first must still
        // be there.
        QCOMPARE(k.sorgu(QStringLiteral("SELECT SQLKullanici FROM Ayarlar")), (QList<QVariantList>{{QStringLiteral("yedekci")}}));
    }

    // A new folder used to get plain FTP: the cloud password crossed the Internet in clear every
    // night for whoever never opened Gelişmiş Ayarlar. A folder prepared before keeps its choice,
    // even one whose file never named the key.
    void aNewFolderEncryptsTheCloudConnection_data()
    {
        QTest::addColumn<QByteArray>("onceki"); // the installation settings file there before; empty: none
        QTest::addColumn<QStringList>("ayarlar");
        QTest::addColumn<QString>("kip");
        QTest::newRow("yeni klasör") << QByteArray() << QStringList{} << "zorunlu";
        QTest::newRow("yeni klasör, başka ayarla") << QByteArray() << QStringList{QStringLiteral("SaklamaGunu=30")} << "zorunlu";
        QTest::newRow("yeni klasör, yok verilmiş") << QByteArray() << QStringList{QStringLiteral("FtpTls=yok")} << "yok";
        QTest::newRow("eski klasör, yok") << QByteArray("[Kurulum]\nFtpTls=yok\n") << QStringList{QStringLiteral("SaklamaGunu=30")}
                                          << "yok";
        QTest::newRow("eski klasör, varsa") << QByteArray("[Kurulum]\nFtpTls=varsa\n") << QStringList{} << "varsa";
        QTest::newRow("eski klasör, anahtarsız") << QByteArray("[Kurulum]\nPostaSunucu=eski.ornek.example\n")
                                                 << QStringList{} << "yok";
        QTest::newRow("eski klasör, zorunlu verilmiş") << QByteArray("[Kurulum]\nFtpTls=yok\n")
                                                       << QStringList{QStringLiteral("FtpTls=zorunlu")} << "zorunlu";
    }
    void aNewFolderEncryptsTheCloudConnection()
    {
        QFETCH(QByteArray, onceki);
        QFETCH(QStringList, ayarlar);
        QFETCH(QString, kip);
        CalismaKlasoru k(false);
        if (!onceki.isEmpty()) {
            QFile f(k.yol(ini()));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(onceki);
            f.close();
            QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        }
        const Sonuc s = kur(k, ayarlar);
        QVERIFY2(s.kod == 0, qPrintable(s.hatalar));
        QCOMPARE(kayitli(k).value(QStringLiteral("FtpTls")), kip);
    }

    // The second column says whether the advice is expected. The "zorunlu" row checks that it
    // stays away once the recommended value is chosen.
    void theToolRecommendsRequiredTls_data()
    {
        QTest::addColumn<QString>("kip");
        QTest::addColumn<bool>("oneri");
        QTest::newRow("varsa") << "varsa" << true;
        QTest::newRow("yok") << "yok" << true;
        QTest::newRow("zorunlu") << "zorunlu" << false;
    }
    void theToolRecommendsRequiredTls()
    {
        QFETCH(QString, kip);
        QFETCH(bool, oneri);
        CalismaKlasoru k(false);
        const Sonuc s = kur(k, {QStringLiteral("FtpTls=") + kip});
        QCOMPARE(s.kod, 0);
        QCOMPARE(s.cikti.contains(QStringLiteral("FtpTls=zorunlu önerilir")), oneri);
    }

    // A command line the tool cannot read: one line that names what is wrong and where the options
    // are told, exit code 2, and nothing prepared.
    void aCommandLineItCannotReadIsOneLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("bilinmeyen") << QStringList{QStringLiteral("--sessiz")} << QStringLiteral("Bilinmeyen seçenek: --sessiz");
        QTest::newRow("değersiz") << QStringList{QStringLiteral("--servis")} << QStringLiteral("--servis bir değer ister.");
        QTest::newRow("izinsiz değer") << QStringList{QStringLiteral("--otomatik-baslatma"), QStringLiteral("evet")}
                                       << QStringLiteral("--otomatik-baslatma \"ac\" ya da \"kapat\" ister.");
        QTest::newRow("iki klasör") << QStringList{QStringLiteral("ikinci")} << QStringLiteral("Tek bir klasör verilebilir");
        QTest::newRow("gizli olmayan") << QStringList{QStringLiteral("--parola-oku"), QStringLiteral("PostaSunucu")}
                                       << QStringLiteral("--parola-oku bir gizli ayarın adını ister");
    }
    void aCommandLineItCannotReadIsOneLine()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, mesaj);
        CalismaKlasoru k(false);
        const Sonuc s = kur(k.yol(QStringLiteral("yeni")), args, k.yol(QStringLiteral(".config")));
        QCOMPARE(s.kod, 2);
        QVERIFY2(s.hatalar.startsWith(QLatin1String("zuzorazuvir-kur: ")) && s.hatalar.contains(mesaj), qPrintable(s.hatalar));
        QVERIFY2(s.hatalar.endsWith(QStringLiteral("(seçenekler: zuzorazuvir-kur --help)\n")) && s.hatalar.count(u'\n') == 1,
                 qPrintable(s.hatalar));
        QVERIFY(!QFileInfo::exists(k.yol(QStringLiteral("yeni"))));
    }

    void helpAndVersionInTurkish()
    {
        CalismaKlasoru k(false);
        // The option stands where the folder is expected. The tool must recognise it there and not
        // take "--help" for a folder to prepare.
        const Sonuc yardim = kur(QStringLiteral("--help"), {}, k.yol(QStringLiteral(".config")));
        QCOMPARE(yardim.kod, 0);
        QVERIFY(yardim.cikti.startsWith(QStringLiteral("Kullanım: zuzorazuvir-kur")));
        QVERIFY(yardim.cikti.contains(QStringLiteral("SaklamaGunu")));
        QVERIFY(yardim.cikti.contains(QStringLiteral("FtpTls için zorunlu önerilir")));
        // The whole output is compared, line end included, so this text has to change together
        // with the tool's version number.
        QCOMPARE(kur(QStringLiteral("--version"), {}, k.yol(QStringLiteral(".config"))).cikti, QStringLiteral("zuzorazuvir-kur 2.5\n"));
        QVERIFY(!QFileInfo::exists(k.yol(db())));
    }
};

// Runs without a graphical application, so no display is needed. The moc output is included after
// it because the class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestKur)
#include "tst_kur.moc"
