// The state file and the run log, byte for byte.
#include "CalismaKlasoru.h"
#include "DosyaBoyuSiniri.h"

#include "platform/Hata.h"
#include "platform/OtomatikBaslatma.h"
#include "platform/Urun.h"
#include "store/IniFile.h"
#include "store/InstallSettings.h"
#include "store/VeritabaniOlustur.h"
#include "store/RunLog.h"
#include "store/Store.h"

#include <QDir>
#include <QTest>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Each file the program saves, written through the program's own code with a value long enough
// to need more than a few bytes.
struct Yazici {
    QString dosya; // in the working folder, or the autostart entry
    // Names without a path resolve against the process's current folder, so the CalismaKlasoru of
    // the running test must be alive when this is called. It reports a failed write by throwing
    // Hata, which the full-disk test depends on.
    std::function<void(const QString &deger)> yaz;
};

// Pairs a row name from yaziciSatirlari with the file that gets written and the call that writes
// it. The last return has no name test, so "oturum açılışı", and any misspelt name, ends at the
// autostart entry. The lambdas capture nothing, so the returned Yazici can outlive this call.
Yazici yazici(const QString &ad)
{
    if (ad == u"durum")
        return {QStringLiteral("ZuzorAzuvir.ini"), [](const QString &d) {
                    durumDosyasi().writeString(QStringLiteral("Durum"), QStringLiteral("YedekStart"), d);
                }};
    if (ad == u"kurulum")
        return {QLatin1String(InstallSettings::DosyaAdi), [](const QString &d) {
                    // The settings are loaded before they are saved, so a second call goes through
                    // reading the file the first one wrote, and only KapatKomutu differs between
                    // the two.
                    InstallSettings k = InstallSettings::load();
                    k.KapatKomutu = d;
                    k.save(QStringLiteral("."));
                }};
    if (ad == u"günlük")
        return {QLatin1String(RunLog::DosyaAdi), [](const QString &d) {
                    // A new log for each call: the saved file holds the initial lines plus this
                    // one value, so a second call replaces the first value instead of adding to
                    // it.
                    RunLog log;
                    log.addLine(d);
                    log.save(QLatin1String(RunLog::DosyaAdi));
                }};
    // The value becomes a folder name under /srv, so "ilk" is passed on as /srv/ilk.
    // QDir::filePath only joins the text; the folder need not exist.
    return {OtomatikBaslatma::dosyaYolu(),
            [](const QString &d) { OtomatikBaslatma::ac(QStringLiteral("/usr/bin/zuzorazuvir"), QDir(QStringLiteral("/srv")).filePath(d)); }};
}

// Shared by the _data slots of the two tests that go through every writer. The column name has to
// equal the variable name in their QFETCH, and a new kind of file needs both a name here and a
// branch in yazici, or it would silently test the autostart entry again.
void yaziciSatirlari()
{
    QTest::addColumn<QString>("yazici");
    for (const char *ad : {"durum", "kurulum", "günlük", "oturum açılışı"})
        QTest::newRow(ad) << QString::fromUtf8(ad);
}

// The autostart entry lives in the configuration folder, the others in the working folder.
QString tamYol(const CalismaKlasoru &k, const QString &dosya)
{
    return QDir::isAbsolutePath(dosya) ? dosya : k.yol(dosya);
}

// A missing file and an empty one both give an empty array. A caller that compares two results
// must first make sure the earlier one was not empty, or two failed reads would count as equal.
QByteArray icerik(const QString &yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hidden files are listed too, so a temporary copy whose name begins with a dot is also noticed.
// QDir sorts by name by default, which lets two listings be compared directly.
QStringList klasordekiler(const QString &yol)
{
    return QDir(QFileInfo(yol).absolutePath()).entryList(QDir::Files | QDir::Hidden);
}

// lstat looks at the entry itself, not at what a link points to. If it fails, the zeroed struct
// gives mode 0, which can never equal the expected 0600. The mask drops the file type and keeps
// the permission, setuid, setgid and sticky bits.
mode_t kip(const QString &yol)
{
    struct stat st {};
    ::lstat(QFile::encodeName(yol).constData(), &st);
    return st.st_mode & 07777;
}
} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Tests that touch the disk each create their own CalismaKlasoru, so none sees the
// files of another. Those that pass false never use the database.
class TestStoreFiles : public QObject {
    Q_OBJECT

private slots:
    void iniKeepsOtherSectionsAndKeys()
    {
        CalismaKlasoru k(false);
        IniFile ini = durumDosyasi();
        ini.writeInteger(QStringLiteral("Form"), QStringLiteral("Top"), 10);
        ini.writeInteger(QStringLiteral("Form"), QStringLiteral("Left"), -1600);
        ini.writeString(QStringLiteral("Durum"), QStringLiteral("YedekStart"), QStringLiteral("14.12.2026 02:00:00"));
        ini.writeString(QStringLiteral("Durum"), QStringLiteral("YeniDB"), QStringLiteral("0 adet"));
        // The value is replaced in place: the section and key keep the spelling and the position
        // of their first write, so the file below says Top=20 and has no second [form] section.
        ini.writeInteger(QStringLiteral("form"), QStringLiteral("TOP"), 20); // names compare without case
        // Comparing whole bytes also fixes the layout: CR LF line ends, one empty line between
        // sections, none after the last, and keys in the order they were first written.
        QCOMPARE(k.oku(QStringLiteral("ZuzorAzuvir.ini")),
                 QByteArray("[Form]\r\nTop=20\r\nLeft=-1600\r\n\r\n[Durum]\r\nYedekStart=14.12.2026 02:00:00\r\nYeniDB=0 adet\r\n"));
        // The default 5 differs from the stored value, so a key that could not be found would show
        // up here.
        QCOMPARE(ini.readInteger(QStringLiteral("Form"), QStringLiteral("Left"), 5), -1600);
        QCOMPARE(ini.readString(QStringLiteral("Durum"), QStringLiteral("YeniDB")), QStringLiteral("0 adet"));
    }

    void iniIntegerDefaults_data()
    {
        // An empty array stands for "no file at all": the test creates the file only when there is
        // something to put in it.
        QTest::addColumn<QByteArray>("icerik");
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("no key") << QByteArray("[Form]\r\nLeft=3\r\n");
        QTest::newRow("other section") << QByteArray("[Durum]\r\nTop=3\r\n");
        QTest::newRow("not a number") << QByteArray("[Form]\r\nTop=yukarı\r\n");
        QTest::newRow("empty") << QByteArray("[Form]\r\nTop=\r\n");
    }
    void iniIntegerDefaults()
    {
        QFETCH(QByteArray, icerik);
        CalismaKlasoru k(false);
        if (!icerik.isEmpty()) {
            QFile f(k.yol(QStringLiteral("ZuzorAzuvir.ini")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(icerik);
        }
        // 77 appears in none of the rows, while the value 3 sits under the wrong key or the wrong
        // section. Reading from the wrong place would therefore return 3 and fail.
        QCOMPARE(durumDosyasi().readInteger(QStringLiteral("Form"), QStringLiteral("Top"), 77), 77);
    }

    void aFailedIniWriteNamesTheFile()
    {
        CalismaKlasoru k(false);
        QVERIFY(QDir().mkdir(k.yol(QStringLiteral("ZuzorAzuvir.ini")))); // unwritable even for root
        try {
            durumDosyasi().writeString(QStringLiteral("Durum"), QStringLiteral("YedekEnd"), QStringLiteral("x"));
            // Reached only when nothing was thrown; without it a write that failed silently would
            // pass the test.
            QFAIL("the write did not fail");
        } catch (const Hata &h) {
            QVERIFY2(h.mesaj().contains(QLatin1String("ZuzorAzuvir.ini")), qPrintable(h.mesaj()));
        }
    }

    void aLineBreakNeverEntersTheIniFile_data()
    {
        QTest::addColumn<QString>("bolum");
        QTest::addColumn<QString>("anahtar");
        QTest::addColumn<QString>("deger");
        // Written as it stands, this value would end its own line and add a [Form] section with
        // Top=-5000, which a later read could take for the window's position.
        QTest::newRow("LF in a value") << "Durum" << "YeniDB" << "1\n[Form]\nTop=-5000";
        QTest::newRow("CR in a value") << "Durum" << "YeniDB" << "1\rTop=1";
        QTest::newRow("NUL in a value") << "Durum" << "YeniDB" << QStringLiteral("a") + QChar(0);
        QTest::newRow("LF in a key") << "Durum" << "a\nb" << "1";
        // The same trick in a section name: the bracket would close the header early and the line
        // break would start a second one.
        QTest::newRow("LF in a section") << "a]\n[b" << "x" << "1";
    }
    void aLineBreakNeverEntersTheIniFile()
    {
        QFETCH(QString, bolum);
        QFETCH(QString, anahtar);
        QFETCH(QString, deger);
        CalismaKlasoru k(false);
        IniFile ini = durumDosyasi();
        // Puts real content in the file first, so that the comparison after the refused write has
        // something to lose.
        ini.writeInteger(QStringLiteral("Form"), QStringLiteral("Top"), 10);
        const QByteArray once = k.oku(QStringLiteral("ZuzorAzuvir.ini"));
        // The refusal has to come before the file is touched, since the bytes must be the same
        // afterwards.
        QVERIFY_THROWS_EXCEPTION(Hata, ini.writeString(bolum, anahtar, deger));
        QCOMPARE(k.oku(QStringLiteral("ZuzorAzuvir.ini")), once);
    }

    void aLineBreakInALogValueStaysInItsLine()
    {
        CalismaKlasoru k(false);
        RunLog log;
        // Drops the lines a new log starts with, so that lines() holds just what is added below.
        log.clear();
        log.addLine(QStringLiteral("/y/A\r\nB_vRD.DLL  Dosya yedeklendi"));
        log.addLine(QStringLiteral("sekme\tkalır"));
        QCOMPARE(log.lines(), (QStringList{QStringLiteral("/y/A??B_vRD.DLL  Dosya yedeklendi"), QStringLiteral("sekme\tkalır")}));
        log.save(k.yol(QStringLiteral("g.Log")));
        RunLog okunan;
        okunan.load(k.yol(QStringLiteral("g.Log")));
        // Had a break been saved, loading would split that entry and give three lines instead of
        // two.
        QCOMPARE(okunan.lines(), log.lines());
    }

    void theRunLogStartsWithTheInitialLines()
    {
        RunLog log;
        QCOMPARE(log.text(), QStringLiteral("Zuzorazuvir \r\nyedekleme...\r\n\r\n\r\n"));
    }

    void aNewDaysLogIsHeadedAndSavedInTheRunFolderOnly()
    {
        CalismaKlasoru k(false);
        const QString gun = k.yol(QStringLiteral("14_12_2026")) + u'/';
        QVERIFY(QDir().mkdir(gun));
        RunLog log;
        log.gunlukAc(gun);
        QVERIFY(!QFile::exists(k.yol(QStringLiteral("ZuzorAzuvir.Log"))));
        // The bytes are Windows-1254, where \xfd is ı and \xfe is ş. The literal is cut after
        // "olu\xfe" because a hex escape takes in every hex digit that follows, and the "aca" of
        // "acak" would become part of it.
        QByteArray beklenen = "Orvel Yaz\xfdl\xfdm -" + anaPencereBasligi().toLatin1() + "\r\n"
            + QByteArray(43, '-') + "\r\n"
            + "Not:Yedeklemede olu\xfe" "acak hatalardan ve     \r\n"
            + " sorunlardan Geli\xfetirici sorumlu tutulamaz.\r\n"
            + QByteArray(43, '-') + "\r\n";
        QCOMPARE(k.oku(QStringLiteral("14_12_2026/ZuzorAzuvir.Log")), beklenen);
        // The header takes the place of the initial lines instead of following them: title, rule,
        // two lines of note, rule.
        QCOMPARE(log.lines().size(), 5);
    }

    void turkishLettersAreWindows1254WithCrLfAfterTheLastLine()
    {
        CalismaKlasoru k(false);
        RunLog log;
        log.clear();
        log.addLine(QStringLiteral("ı ş ğ İ"));
        log.addLine(QStringLiteral("/yedek/14_12_2026/Müşteri_vRD.DLL  Dosya yedeklendi"));
        log.addLine(QStringLiteral("€ ✓"));
        log.save(k.yol(QStringLiteral("ZuzorAzuvir.Log")));
        // The four letters become fd, fe, f0 and dd. The euro sign has a place in Windows-1254, at
        // 80; the check mark has none and turns into a question mark without making the save fail.
        QCOMPARE(k.oku(QStringLiteral("ZuzorAzuvir.Log")),
                 QByteArray("\xfd \xfe \xf0 \xdd\r\n/yedek/14_12_2026/M\xfc\xfeteri_vRD.DLL  Dosya yedeklendi\r\n\x80 ?\r\n"));
        QVERIFY(!QFile::exists(k.yol(QStringLiteral("ZuzorAzuvir.Log.tmp"))));
    }

    void aDaysLogIsLoadedWithoutASecondHeader()
    {
        CalismaKlasoru k(false);
        const QString gun = k.yol(QStringLiteral("gun")) + u'/';
        QDir().mkdir(gun);
        {
            RunLog ilk;
            ilk.gunlukAc(gun);
            ilk.addLine(QStringLiteral("a  Dosya yedeklendi"));
            ilk.save(gun + QStringLiteral("ZuzorAzuvir.Log"));
        }
        RunLog ikinci; // a program restart on the same day
        ikinci.gunlukAc(gun);
        ikinci.addLine(QStringLiteral("b  Dosya yedeklenmiş"));
        // Five header lines from the first run, its one saved entry, and the entry just added. A
        // second header would make it twelve.
        QCOMPARE(ikinci.lines().size(), 7);
        QCOMPARE(ikinci.lines().count(ikinci.lines().at(1)), 2); // the two rules of one header
        QCOMPARE(ikinci.lines().mid(5), (QStringList{"a  Dosya yedeklendi", "b  Dosya yedeklenmiş"}));
        ikinci.save(gun + QStringLiteral("ZuzorAzuvir.Log"));
        RunLog ucuncu;
        ucuncu.load(gun + QStringLiteral("ZuzorAzuvir.Log"));
        QCOMPARE(ucuncu.lines(), ikinci.lines());
        QVERIFY(ucuncu.text().endsWith(QStringLiteral("b  Dosya yedeklenmiş\r\n")));
    }

    void reopeningTheSameDaysLogKeepsUnsavedLines()
    {
        CalismaKlasoru k(false);
        const QString gun = k.yol(QStringLiteral("gun")) + u'/';
        QDir().mkdir(gun);
        RunLog log;
        log.gunlukAc(gun);
        log.addLine(QStringLiteral("a  Dosya yedeklendi")); // an invocation that then failed
        log.gunlukAc(gun);                                  // the next invocation, same program run
        // The five header lines plus the entry. The file holds only the header at this point, so
        // reading it again would give five and lose the entry.
        QCOMPARE(log.lines().size(), 6);
        QCOMPARE(log.lines().last(), QStringLiteral("a  Dosya yedeklendi"));
        // Another day's folder is another log.
        const QString yarin = k.yol(QStringLiteral("yarin")) + u'/';
        QDir().mkdir(yarin);
        log.gunlukAc(yarin);
        QCOMPARE(log.lines().size(), 5);
        log.gunlukAc(gun);
        // The log remembers only the folder it opened last. Going to another day and back reads
        // the file anew, so the entry that was never saved is gone; whoever wants to keep it must
        // save before changing folders.
        QCOMPARE(log.lines().size(), 5); // loaded from its file again
    }

    // Owner-only, whatever the umask or the folder's default ACL would give.
    void everyFileTheProgramSavesIsTheOwnersOnly_data() { yaziciSatirlari(); }
    void everyFileTheProgramSavesIsTheOwnersOnly()
    {
        QFETCH(QString, yazici);
        CalismaKlasoru k;
        // The leading colons are needed: the variable that QFETCH declares has the same name as
        // the function and hides it.
        const Yazici y = ::yazici(yazici);
        // With no umask, a file gets exactly the mode the program asks for. A strict umask such as
        // 077 would turn a careless 0666 into 0600 and hide the mistake. The setting belongs to
        // the whole process, so it is put back after the writes.
        const mode_t eski = ::umask(0);
        y.yaz(QStringLiteral("ilk"));
        y.yaz(QStringLiteral("ikinci")); // replacing one keeps it so
        ::umask(eski);
        QCOMPARE(kip(tamYol(k, y.dosya)), mode_t(0600));
        // The database does not depend on which writer runs, so one row is enough for it.
        if (yazici == u"durum")
            QCOMPARE(kip(k.veritabani()), mode_t(0600)); // as the setup tool makes it
    }

    // A full disk: the save fails with the file named, and the file keeps what it held (Qt's
    // buffered QSaveFile put an empty file in its place and reported success).
    void aFullDiskKeepsTheOldFile_data() { yaziciSatirlari(); }
    void aFullDiskKeepsTheOldFile()
    {
        QFETCH(QString, yazici);
        CalismaKlasoru k;
        const Yazici y = ::yazici(yazici);
        y.yaz(QStringLiteral("eski"));
        const QString yol = tamYol(k, y.dosya);
        const QByteArray once = icerik(yol);
        const QStringList dosyalar = klasordekiler(yol);
        // Guards the comparison below, because icerik also gives an empty array for a file it
        // could not open.
        QVERIFY(!once.isEmpty());
        QString mesaj;
        {
            // The limit holds only inside this block. The first save, made before it, succeeds;
            // the 200-letter value does not fit. Once the block ends, the checks run without the
            // limit.
            DosyaBoyuSiniri disk(8);
            try {
                y.yaz(QString(200, u'y'));
            } catch (const Hata &h) {
                mesaj = h.mesaj();
            }
        }
        // If nothing was thrown, mesaj is still empty and this fails too, so no separate QFAIL is
        // needed.
        QVERIFY2(mesaj.contains(QFileInfo(y.dosya).fileName()) && mesaj.contains(QStringLiteral("sınırı aşıldı")),
                 qPrintable(mesaj));
        QCOMPARE(icerik(yol), once);
        QCOMPARE(klasordekiler(yol), dosyalar); // no temporary copy left
    }

    // The working folder is one SQL Server's account may write into: a settings, state or
    // database file that someone else could have written is refused, never read.
    void aFileOthersCouldChangeIsRefused_data()
    {
        QTest::addColumn<QString>("dosya");
        QTest::addColumn<QString>("kusur");
        QTest::addColumn<QString>("mesajda");
        for (const char *dosya : {"ZuzorAzuvirKurulum.ini", "ZuzorAzuvir.ini", "ZuzorAzuvir.mdb"}) {
            QTest::addRow("%s, group-writable", dosya) << dosya << "grup" << "başka kullanıcılar da değiştirebiliyor (izinleri 0660)";
            // 0602 lets others write but gives the group nothing, so this row fails if only the
            // group's bit is looked at, as 0660 fails if only the others' bit is.
            QTest::addRow("%s, world-writable", dosya) << dosya << "herkes" << "başka kullanıcılar da değiştirebiliyor (izinleri 0602)";
            QTest::addRow("%s, another user's", dosya) << dosya << "baskasi" << "başka bir kullanıcıya ait (nobody)";
            QTest::addRow("%s, a link", dosya) << dosya << "bag" << "sıradan bir dosya değil";
        }
    }
    void aFileOthersCouldChangeIsRefused()
    {
        QFETCH(QString, dosya);
        QFETCH(QString, kusur);
        QFETCH(QString, mesajda);
        CalismaKlasoru k;
        // Both ini files must exist before the fault is made, since the code below changes the
        // mode, the owner or the name of a file already there.
        InstallSettings().save(k.yol());
        durumDosyasi().writeString(QStringLiteral("Durum"), QStringLiteral("SonSifirlama"), QStringLiteral("2026-12-14"));
        const QByteArray yol = QFile::encodeName(k.yol(dosya));
        if (kusur == u"grup") {
            QVERIFY(::chmod(yol.constData(), 0660) == 0);
        } else if (kusur == u"herkes") {
            QVERIFY(::chmod(yol.constData(), 0602) == 0);
        } else if (kusur == u"baskasi") {
            if (::geteuid() != 0)
                QSKIP("Giving a file to another user needs root.");
            QVERIFY(::chown(yol.constData(), 65534, 65534) == 0);
        } else {
            // The link leads to the program's own file, moved aside with its owner and mode
            // unchanged. Being a link is thus the only thing that can cause the refusal.
            const QByteArray asil = QFile::encodeName(k.yol(QStringLiteral("asil")));
            QVERIFY(::rename(yol.constData(), asil.constData()) == 0);
            QVERIFY(::symlink(asil.constData(), yol.constData()) == 0);
        }
        QString mesaj;
        try {
            if (dosya == u"ZuzorAzuvirKurulum.ini") {
                InstallSettings::load();
            } else if (dosya == u"ZuzorAzuvir.ini") {
                durumDosyasi().readString(QStringLiteral("Durum"), QStringLiteral("SonSifirlama"));
            } else {
                // Each file is reached through the call that reads it in the program; for the
                // database that is loading the settings through Store.
                Store store;
                store.ayarlariOku();
            }
        } catch (const Hata &h) {
            mesaj = h.mesaj();
        }
        QVERIFY2(mesaj.contains(k.yol(dosya)) && mesaj.contains(mesajda), qPrintable(mesaj));
        // Nor is it written through: the file stays what it was.
        if (dosya == u"ZuzorAzuvir.ini") {
            const QByteArray once = k.oku(dosya);
            QVERIFY_THROWS_EXCEPTION(Hata, durumDosyasi().writeString(QStringLiteral("Durum"), QStringLiteral("X"), QStringLiteral("1")));
            QCOMPARE(k.oku(dosya), once);
        }
    }

    void anUnwritableLogKeepsItsLinesAndRaises()
    {
        CalismaKlasoru k(false);
        RunLog log;
        // The folder does not exist, so saving the header fails, but only after the lines have
        // been set up in memory. The failed load that follows must not clear them either.
        QVERIFY_THROWS_EXCEPTION(Hata, log.gunlukAc(k.yol(QStringLiteral("yok")) + u'/'));
        QVERIFY_THROWS_EXCEPTION(Hata, log.load(k.yol(QStringLiteral("yok/ZuzorAzuvir.Log"))));
        QCOMPARE(log.lines().size(), 5); // the new header stays in memory
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included after
// it because the class with Q_OBJECT is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestStoreFiles)
#include "tst_store_files.moc"
