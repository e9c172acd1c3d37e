// The session without any window: a connect and the search it runs, the installation settings it
// reloads, and a whole day's run — backup, acknowledgement, upload, completion — against the SQL
// Server stand-in, with stand-ins for the cloud and the mail.
#include "OturumOrtami.h"
#include "TdsSunucu.h"

#include "platform/Gosterge.h"
#include "platform/Hata.h"
#include "platform/Kod1254.h"
#include "platform/ShellWords.h"
#include "platform/SurecBaslatici.h"
#include "session/Yedekleyici.h"
#include "store/IniFile.h"
#include "store/InstallSettings.h"
#include "store/ParolaKoruma.h"
#include "store/RunLog.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

namespace {
// Used in the day folder's name and in each backup's name. The status times expected below are on
// 14.12.2026 as well, so this text and the session's clock must stay on one day.
const QString Gun = QStringLiteral("14_12_2026");
// Compared as a whole line of the run log, never as a part of one, so the leading blank belongs to
// the expected text.
const QString BulutSatiri = QStringLiteral(" BULUT Gönderim tamamlandı.");
} // namespace

class TestOturum : public QObject {
    Q_OBJECT

    OturumOrtami ortam;
    // Bound to the list inside ortam, so it must stay declared below it: members are initialised
    // in the order of their declaration.
    QStringList &balonlar = ortam.balonlar;

    Oturum &oturum() { return *ortam.oturum; }

    // Points the session at the server only once that server has started. A test that needs
    // special server options, or wants a failed start reported on the spot, makes the two calls
    // itself. The password is given only to have the login refused.
    void hazirla(const QStringList &veritabanlari, const QString &parola = {})
    {
        if (ortam.sunucuBaslat(veritabanlari))
            ortam.sunucuyaYonelt(parola);
    }
    // Counts the commands that mention sysdatabases, which stands for the number of searches made:
    // one for each connect that succeeds, none after a refused login.
    int katalogSorgulari() const { return int(ortam.sunucu->komutlar().filter(QStringLiteral("sysdatabases")).size()); }
    // For Stok this gives 14_12_2026/Stok_14_12_2026vRD.DLL below the backup folder. Nothing is
    // put between that folder and the day, so yedekKlasoru() has to end with a slash.
    QString arsiv(const QString &ad) const { return ortam.yedekKlasoru() + Gun + u'/' + ad + u'_' + Gun + QStringLiteral("vRD.DLL"); }
    // A file that cannot be opened reads as empty bytes, just like an empty one. Where the
    // difference matters, check that the file exists first.
    QByteArray dosya(const QString &yol) const
    {
        QFile f(yol);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // An empty answer counts as "not yet": aWholeDay uses it to see that YedekEnd is still unset
    // after the backup phase.
    QString durum(const QString &anahtar) const { return durumDosyasi().readString(QStringLiteral("Durum"), anahtar); }
    // Gives one row for each job, ordered by Id, as name, BAK, ZIP and FTP. {"B", 1, 1, 0} is a
    // database that is backed up and packed but not yet uploaded. {"B", 0, 0, 0} has to begin
    // again.
    QList<QVariantList> bayraklar() const
    {
        return ortam.klasor->sorgu(QStringLiteral("SELECT SQLDB, BAK, ZIP, FTP FROM Islemler ORDER BY Id"));
    }

private slots:
    // QtTest calls init and cleanup around every data row too, and cleanup also after a failed
    // check. Counts such as "one balloon" or "one started program" therefore begin at zero in each
    // row.
    void init() { ortam.kur(); }
    void cleanup() { ortam.kaldir(); }

    // KapatKomutu is written as for a shell and run without one: quotes mean what they mean there.
    void thePowerOffCommandIsSplitAsAShellWould_data()
    {
        QTest::addColumn<QString>("komut");
        QTest::addColumn<QStringList>("sozcukler");
        QTest::newRow("plain") << "systemctl hibernate" << QStringList{"systemctl", "hibernate"};
        QTest::newRow("single quotes") << "sh -c 'id > x'" << QStringList{"sh", "-c", "id > x"};
        QTest::newRow("double quotes, escapes") << "touch \"/tmp/a \\\"b\\\" \\$c\" d\\ e"
                                                << QStringList{"touch", "/tmp/a \"b\" $c", "d e"};
        // Pieces that touch make one word whatever their quoting, so the first is abc. A quoted
        // nothing still counts as a word and must not be dropped, or the later arguments would
        // move up.
        QTest::newRow("joined pieces, empty word") << "a'b'\"c\" '' x" << QStringList{"abc", "", "x"};
        // No shell runs, so variables, wildcards and separators reach the program as plain
        // characters.
        QTest::newRow("nothing expanded") << "echo $HOME *;|" << QStringList{"echo", "$HOME", "*;|"};
        QTest::newRow("blanks around") << "  \tsystemctl   poweroff  " << QStringList{"systemctl", "poweroff"};
    }
    void thePowerOffCommandIsSplitAsAShellWould()
    {
        QFETCH(QString, komut);
        QFETCH(QStringList, sozcukler);
        QCOMPARE(splitShellWords(komut), sozcukler);
        ortam.kurulumDegistir([&](InstallSettings &k) { k.KapatKomutu = komut; });
        ortam.sahte->surec.sonuc = true;
        QVERIFY(oturum().BilgisayariKapat(0));
        QCOMPARE(ortam.sahte->surec.baslatilan.size(), 1);
        QCOMPARE(ortam.sahte->surec.baslatilan.first().program, sozcukler.first());
        // The first word is the program and the rest are its arguments: sh -c 'id > x' is started
        // as sh with the two arguments -c and id > x.
        QCOMPARE(ortam.sahte->surec.baslatilan.first().args, sozcukler.mid(1));
        // With a command in the settings the system's own power-off is not asked as well.
        QVERIFY(ortam.sahte->kapatma.istekler.isEmpty());
    }

    // The user expects the computer off: a power-off that does not happen is said, in a balloon and
    // in the working folder's log.
    void aPowerOffThatFailsIsSaid_data()
    {
        QTest::addColumn<QString>("komut");
        QTest::addColumn<bool>("gercek"); // run for real (a harmless command), not by the stand-in
        QTest::addColumn<QString>("mesajda");
        QTest::newRow("refused by the system") << "" << false << "sistem kapatmaya izin vermedi";
        QTest::newRow("command that does not start")
            << "/yok/kapat" << true << "kurulumdaki kapatma komutu (/yok/kapat) başlatılamadı: bulunamadı";
        QTest::newRow("quote left open") << "sh -c 'kapat" << false << "tek tırnak (') kapanmamış";
        // The command writes to standard error and ends with 4; the balloon has to carry both the
        // code and the words.
        QTest::newRow("command that starts and fails")
            << "sh -c 'echo izin yok >&2; exit 4'" << true << "kurulumdaki kapatma komutu (sh) 4 çıkış koduyla bitti";
    }
    void aPowerOffThatFailsIsSaid()
    {
        QFETCH(QString, komut);
        QFETCH(bool, gercek);
        QFETCH(QString, mesajda);
        ortam.kurulumDegistir([&](InstallSettings &k) { k.KapatKomutu = komut; });
        ortam.sahte->kapatma.sonuc = false;
        ortam.sahte->surec.sonuc = false;
        GercekSurecBaslatici gercekBaslatici;
        if (gercek)
            ortam.sahte->platform.surec = &gercekBaslatici;
        const auto geriAl = qScopeGuard([this] { ortam.sahte->platform.surec = &ortam.sahte->surec; });
        QVERIFY(!oturum().BilgisayariKapat(0));
        QCOMPARE(balonlar.size(), 1);
        QVERIFY2(balonlar.first().startsWith(QStringLiteral("Bilgisayar kapatılamadı: ")) && balonlar.first().contains(mesajda),
                 qPrintable(balonlar.first()));
        // The command's own words after what to do.
        if (komut.startsWith(u"sh -c 'echo"))
            QVERIFY2(balonlar.first().endsWith(
                         QStringLiteral("(teknisyen kılavuzu, bölüm 1.4). Komutun çıktısı: izin yok")),
                     qPrintable(balonlar.first()));
        // The log holds Kod1254 bytes, so it is decoded before the balloon's Turkish letters can
        // be looked for in it.
        const QString gunluk = Kod1254::coz(dosya(ortam.klasor->yol(QStringLiteral("ZuzorAzuvir.Log"))));
        QVERIFY2(gunluk.contains(balonlar.first()), qPrintable(gunluk));
        // Only the empty command leads to a request to the system. A configured command that fails
        // is reported, not replaced by the system's power-off.
        QVERIFY(ortam.sahte->kapatma.istekler.size() == (komut.isEmpty() ? 1 : 0));
    }

    // The process seam behind KapatKomutu runs a program and waits a while for it: how it ended, what
    // it said, or that it still runs (then it is left to run). Only harmless programs.
    void theProcessStarterWaitsForTheExitStatus_data()
    {
        QTest::addColumn<QStringList>("komut");
        QTest::addColumn<int>("beklemeMs");
        QTest::addColumn<int>("durum");
        QTest::addColumn<int>("kod");
        QTest::addColumn<bool>("sinyalle");
        QTest::addColumn<QString>("cikti");
        QTest::addColumn<bool>("basarili");
        // The states travel through the data table as plain int and are compared as int below.
        const int B = int(SurecSonucu::Durum::Bitti), S = int(SurecSonucu::Durum::Suruyor),
                  Y = int(SurecSonucu::Durum::Baslamadi);
        QTest::newRow("ends well") << QStringList{"true"} << 10000 << B << 0 << false << "" << true;
        QTest::newRow("ends with an error") << QStringList{"/bin/false"} << 10000 << B << 1 << false << "" << false;
        // Standard output and standard error are gathered together and their lines joined with " /
        // ". Here pwd prints "/", which shows that the working folder was applied, and the next
        // line is "yetki yok", so the whole becomes "/ / yetki yok".
        QTest::newRow("says why, in its folder") << QStringList{"sh", "-c", "pwd; echo yetki yok >&2; exit 3"} << 10000 << B
                                                 << 3 << false << "/ / yetki yok" << false;
        // The shell kills itself with signal 9. The code field then holds the signal's number, and
        // only sinyalle tells this from a program that exited with 9.
        QTest::newRow("ended by a signal") << QStringList{"sh", "-c", "kill -9 $$"} << 10000 << B << 9 << true << "" << false;
        // The program sleeps three seconds but the wait is 200 ms. Still running counts as
        // success, with code 0, because a power-off command may well outlast the wait.
        QTest::newRow("still running") << QStringList{"sleep", "3"} << 200 << S << 0 << false << "" << true;
        QTest::newRow("no such program") << QStringList{"/yok/kapat"} << 10000 << Y << 0 << false << "" << false;
    }
    void theProcessStarterWaitsForTheExitStatus()
    {
        QFETCH(QStringList, komut);
        QFETCH(int, beklemeMs);
        QFETCH(int, durum);
        QFETCH(int, kod);
        QFETCH(bool, sinyalle);
        QFETCH(QString, cikti);
        QFETCH(bool, basarili);
        GercekSurecBaslatici baslatici;
        const SurecSonucu sonuc = baslatici.calistir(komut.first(), komut.mid(1), QStringLiteral("/"), beklemeMs);
        QCOMPARE(int(sonuc.durum), durum);
        QCOMPARE(sonuc.cikisKodu, kod);
        QCOMPARE(sonuc.sinyalle, sinyalle);
        QCOMPARE(sonuc.cikti, cikti);
        QCOMPARE(sonuc.basarili(), basarili);
        // Compares two truths, so it checks both directions: a reason is given when the program
        // did not start, and none is given when it did.
        QCOMPARE(sonuc.neden.isEmpty(), durum != int(SurecSonucu::Durum::Baslamadi));
    }

    // A started program gets standard input, output and error and nothing else this program holds
    // open (KapatKomutu once found the logged-in SQL Server connection as its fd 9). ls's own
    // listing of the folder is its fd 3.
    void aStartedProgramInheritsOnlyTheStandardDescriptors()
    {
        const int acik = ::open("/dev/null", O_RDONLY); // not close-on-exec, as a library may leave one
        // A descriptor below 3 would be one of the standard three, which the child gets anyway,
        // and the test would then show nothing.
        QVERIFY(acik >= 3);
        const auto kapat = qScopeGuard([acik] { ::close(acik); });
        GercekSurecBaslatici baslatici;
        const SurecSonucu sonuc = baslatici.calistir(QStringLiteral("ls"), {QStringLiteral("/proc/self/fd")},
                                                     QStringLiteral("/"), 10000);
        // One inherited descriptor more would make the list longer than these four numbers.
        QCOMPARE(sonuc.cikti, QStringLiteral("0 / 1 / 2 / 3"));

        // Started detached (the guide's xdg-open, the updater), it writes its listing to a file.
        QTemporaryDir dizin;
        const QString liste = dizin.filePath(QStringLiteral("fd"));
        // The word after the script becomes $0 and the path becomes $1, so the path needs no
        // quoting inside the script. exec turns the shell into ls, which then lists the
        // descriptors the started process was given.
        QVERIFY(baslatici.baslat(QStringLiteral("sh"),
                                 {QStringLiteral("-c"), QStringLiteral("exec ls /proc/self/fd > \"$1\""),
                                  QStringLiteral("sh"), liste},
                                 QStringLiteral("/")));
        // The redirection creates the file empty before ls writes, so waiting for it to exist
        // would be too early. The condition is evaluated anew on each try, each time with a fresh
        // QFileInfo.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(liste).size() > 0, 30000);
        QCOMPARE(dosya(liste), QByteArray("0\n1\n2\n3\n"));
    }

    // The server has three databases and Stok already has a job, so the search finds the two
    // others, and the balloon and the status both say 2. With the text "Muh" only Muhasebe is
    // left, and the status says 1.
    void aConnectRunsTheSearchWithTheKeptText()
    {
        hazirla({QStringLiteral("Muhasebe"), QStringLiteral("Stok"), QStringLiteral("Satis")});
        ortam.isEkle({QStringLiteral("Stok")});
        oturum().SQLBagla();
        QVERIFY(ortam.SQLServer().acikMi());
        QCOMPARE(katalogSorgulari(), 1);
        QCOMPARE(ortam.arama().sayi(), 2);
        QCOMPARE(balonlar, QStringList{QStringLiteral("Dikkat 2 adet yeni DB var.")});
        QCOMPARE(durum(QStringLiteral("YeniDB")), QStringLiteral("2 adet"));
        // The search text stays what the picker's box held; later connects count by it.
        ortam.arama().setAramaMetni(QStringLiteral("Muh"));
        oturum().SQLBagla();
        // The count goes from 1 to 2, so setting the text and connecting again cost one query
        // together, even though the connection was open already.
        QCOMPARE(katalogSorgulari(), 2);
        QCOMPARE(ortam.arama().sonuc().size(), 1);
        QCOMPARE(ortam.arama().sonuc().first().name, QStringLiteral("Muhasebe"));
        QCOMPARE(durum(QStringLiteral("YeniDB")), QStringLiteral("1 adet"));
        QVERIFY(ortam.sahte->mesaj.hatalar.isEmpty());
    }

    void aRefusedLoginIsShownAsTheConnectionErrorAndSearchesNothing()
    {
        hazirla({QStringLiteral("Muhasebe")}, QStringLiteral("yanlış"));
        // The spy must exist before the connect, because the signal is sent while SQLBagla runs.
        QSignalSpy hata(&oturum().gosterge(), &Gosterge::baglantiHatasiGosterildi);
        oturum().SQLBagla(); // returns normally
        QVERIFY(!ortam.SQLServer().acikMi());
        QCOMPARE(hata.size(), 1);
        QVERIFY2(hata.first().first().toString().contains(QStringLiteral("Login failed for user 'sa'.")),
                 qPrintable(hata.first().first().toString()));
        QCOMPARE(katalogSorgulari(), 0);
        QCOMPARE(oturum().gosterge().balonMetni(), QStringLiteral("Beklemede"));
        // The refusal is shown by the indicator alone; no message box is raised on top of it.
        QVERIFY(ortam.sahte->mesaj.hatalar.isEmpty());
    }

    void installationSettingsAreReadAgainWhenTheSetupToolChangedThem()
    {
        InstallSettings k;
        k.OdbcSurucu = QStringLiteral("Birinci");
        k.save(ortam.klasor->yol());
        QCOMPARE(ortam.kurulum().OdbcSurucu, QStringLiteral("Birinci"));
        QCOMPARE(ortam.sqlGirisi().surucu, QStringLiteral("Birinci"));
        // The second save follows at once, with no reload call in between, so noticing the change
        // must not depend on time passing between the two saves.
        k.OdbcSurucu = QStringLiteral("İkinci sürücü");
        k.save(ortam.klasor->yol());
        QCOMPARE(ortam.sqlGirisi().surucu, QStringLiteral("İkinci sürücü"));
    }

    // A secret written under another user's key stops only what needs it.
    void anUnreadableSecretStopsOnlyWhatUsesIt()
    {
        InstallSettings k;
        k.PostaParola = QStringLiteral("gizli");
        k.save(ortam.klasor->yol());
        // The key goes only after the save, so the password is stored but the key that wrote it is
        // gone.
        QVERIFY(QFile::remove(ParolaKoruma::anahtarYolu())); // as if written with sudo
        hazirla({QStringLiteral("A")});
        ortam.isEkle({QStringLiteral("A")});
        oturum().Yedekle();
        QVERIFY(QFile::exists(ortam.yedekKlasoru() + Gun + QStringLiteral("/A_") + Gun + QStringLiteral("vRD.DLL")));
        QVERIFY(ortam.sahte->mesaj.hatalar.isEmpty());
        try {
            ortam.kurulum().acik(QStringLiteral("PostaParola"));
            // Reached only if acik() returns. The expected way is the exception, whose message
            // must name the field and the setup tool that can write it again.
            QFAIL("an unreadable secret was read");
        } catch (const Hata &h) {
            QVERIFY2(h.mesaj().contains(QStringLiteral("PostaParola")) && h.mesaj().contains(QStringLiteral("zuzorazuvir-kur")),
                     qPrintable(h.mesaj()));
        }
    }

    // The road of one day: backup phase, then acknowledgement with the upload, then completion.
    void aWholeDay()
    {
        hazirla({QStringLiteral("Muhasebe"), QStringLiteral("Stok")});
        ortam.isEkle({QStringLiteral("Muhasebe"), QStringLiteral("Stok")});
        ortam.ayarYaz(QStringLiteral("SistemKapat"), QStringLiteral("True"));
        ortam.bulut.baglanabilir = true;
        QTimer &timer2 = ortam.zamanlayici().Timer2();
        QSignalSpy kapatma(&oturum(), &Oturum::kapatmaIstendi);

        oturum().Yedekle();
        // The first call leaves finished archives and a complete counter, yet the cloud is
        // untouched and YedekEnd is unset: the end of the backups is acknowledged by the next
        // call, not by the one that made them.
        QVERIFY(ortam.store().yedekSayaci().complete());
        QVERIFY(QFile::exists(arsiv(QStringLiteral("Muhasebe"))) && QFile::exists(arsiv(QStringLiteral("Stok"))));
        QVERIFY(ortam.bulut.cagrilar.isEmpty());
        QVERIFY(durum(QStringLiteral("YedekEnd")).isEmpty());

        oturum().Yedekle();
        QCOMPARE(ortam.bulut.cagrilar, (QStringList{QStringLiteral("baglan"), QStringLiteral("gonder Muhasebe_") + Gun + QStringLiteral("vRD.DLL"),
                                                    QStringLiteral("gonder Stok_") + Gun + QStringLiteral("vRD.DLL")}));
        // Compares the uploaded bytes with the local archive, not just the names.
        QCOMPARE(ortam.bulut.uzak.value(QStringLiteral("Stok_") + Gun + QStringLiteral("vRD.DLL")), dosya(arsiv(QStringLiteral("Stok"))));
        QCOMPARE(bayraklar(), (QList<QVariantList>{{"Muhasebe", 1, 1, 1}, {"Stok", 1, 1, 1}}));
        QCOMPARE(durum(QStringLiteral("YedekEnd")), QStringLiteral("14.12.2026 09:15:30"));
        QCOMPARE(durum(QStringLiteral("BulutStart")), QStringLiteral("14.12.2026 09:15:30"));
        QVERIFY(ortam.store().gonderimSayaci().complete());
        QVERIFY(timer2.isActive()); // the completion's call, ten seconds later
        QVERIFY(ortam.posta.gonderilen.isEmpty());

        oturum().Yedekle();
        QCOMPARE(ortam.bulut.cagrilar.last(), QStringLiteral("kapat"));
        // The last two lines of the run log are the day's summary and, after it, the cloud's line.
        QCOMPARE(ortam.Memo1().lines().mid(ortam.Memo1().lines().size() - 2),
                 (QStringList{RunLog::gunSonu(2, 2, {}), BulutSatiri}));
        QCOMPARE(durum(QStringLiteral("BulutEnd")), QStringLiteral("14.12.2026 09:15:30"));
        const QByteArray kayitli = Kod1254::kodla(ortam.Memo1().text());
        // One text goes to three places: the same encoded bytes to the log in the day's folder and
        // the one in the working folder, and the plain text to the mail.
        QCOMPARE(dosya(ortam.yedekKlasoru() + Gun + QStringLiteral("/ZuzorAzuvir.Log")), kayitli);
        QCOMPARE(ortam.klasor->oku(QStringLiteral("ZuzorAzuvir.Log")), kayitli);
        QCOMPARE(ortam.posta.gonderilen, QStringList{ortam.Memo1().text()});
        QCOMPARE(ortam.posta.eksikler, QList<bool>{false}); // every database: "Yedeklendi"
        // The session only asks for the power-off, by a signal sent once; SistemKapat above is
        // what turns it on.
        QCOMPARE(kapatma.size(), 1);
        QVERIFY(!timer2.isActive());
        QVERIFY(balonlar.endsWith(QStringLiteral("Tüm yedekler alındı...")));
        // Three calls make one start balloon and one finish balloon between them, so the phases
        // after the backup do not announce it again.
        QCOMPARE(balonlar.filter(QStringLiteral("Yedekleme")),
                 (QStringList{QStringLiteral("Yedekleme Başladı"), QStringLiteral("Yedekleme Tamamlandı")}));
        // One for each database over the whole day: the later calls do not back up again.
        QCOMPARE(ortam.sunucu->komutlar().filter(QStringLiteral("vRD.BAK")).size(), 2);
    }

    // One database the server refuses, has lost, cannot verify, or whose file cannot be packed costs
    // only itself: the others are archived and sent, its flags stay clear for the next pass, its
    // line names it with the reason, and the day's mail goes out under the alert's subject.
    void oneFailingDatabaseCostsOnlyItself_data()
    {
        QTest::addColumn<QString>("ariza");
        QTest::addColumn<QString>("satirda");
        QTest::newRow("refused (3201)") << "ret"
                                        << " HATA: B veritabanının yedeği alınamadı: SQL Server, yedek dosyasını";
        QTest::newRow("dropped from the server (911)") << "yok" << "Database 'B' does not exist";
        QTest::newRow("verification fails") << "dogrula" << " HATA: B veritabanının yedeği doğrulanamadı: ";
        QTest::newRow("its file cannot be packed") << "bag" << " HATA: B veritabanının yedeği sıkıştırılamadı: Yedek dosyası bir sembolik bağlantı";
    }
    void oneFailingDatabaseCostsOnlyItself()
    {
        QFETCH(QString, ariza);
        QFETCH(QString, satirda);
        TdsSecenekler o;
        if (ariza == u"ret")
            o.reddedilenYedekler = {QStringLiteral("B")};
        else if (ariza == u"dogrula")
            o.kisaYedekler = {QStringLiteral("B")};
        else if (ariza == u"bag")
            o.baglantiliYedekler = {QStringLiteral("B")};
        // The "yok" row needs no server option. B is left off the server while its job is still
        // added below, as when a database is dropped after it was chosen.
        const QStringList sunucuda = ariza == u"yok" ? QStringList{QStringLiteral("A"), QStringLiteral("C")}
                                                      : QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        QVERIFY(ortam.sunucuBaslat(sunucuda, o));
        ortam.sunucuyaYonelt();
        // The check of a written backup is a setting, and this row's expected line can only come
        // from that check.
        if (ariza == u"dogrula")
            ortam.kurulumDegistir([](InstallSettings &k) { k.Dogrula = true; });
        ortam.isEkle({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        ortam.bulut.baglanabilir = true;

        for (int i = 0; i < 3; ++i)
            oturum().Yedekle(); // backup phase; acknowledgement and upload; completion
        // B stays at zero in all three flags even where its backup was written but not verified or
        // not packed, so the next pass takes it from the start.
        QCOMPARE(bayraklar(), (QList<QVariantList>{{"A", 1, 1, 1}, {"B", 0, 0, 0}, {"C", 1, 1, 1}}));
        QCOMPARE(ortam.bulut.uzak.keys(), (QStringList{QStringLiteral("A_") + Gun + QStringLiteral("vRD.DLL"),
                                                       QStringLiteral("C_") + Gun + QStringLiteral("vRD.DLL")}));
        QCOMPARE(ortam.posta.eksikler, QList<bool>{true});
        const QStringList satirlar = ortam.posta.gonderilen.first().split(QStringLiteral("\r\n"));
        // The two counts together say that the reason appears once and that no other line reports
        // an error, so neither A nor C is blamed and B is not reported twice.
        QCOMPARE(satirlar.filter(satirda).size(), 1);
        QCOMPARE(satirlar.filter(QStringLiteral(" HATA: ")).size(), 1);
        // The cloud's line still comes, because what there was to send has been sent.
        QVERIFY(satirlar.contains(BulutSatiri));
        QCOMPARE(ortam.klasor->oku(QStringLiteral("ZuzorAzuvir.Log")), Kod1254::kodla(ortam.Memo1().text()));
    }

    // A day completed without one database: once the problem is gone, one press of "Yedekle" backs
    // up only that one, and the run timer sends it and mails the day again, now as a good day. On
    // a day where every database went through, "Yedekle" repeats the completion, as ever.
    void yedekleOnceTheProblemIsGoneTakesTheMissingBackup()
    {
        TdsSecenekler o;
        o.reddedilenYedekler = {QStringLiteral("B")};
        const QStringList hepsi{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        QVERIFY(ortam.sunucuBaslat(hepsi, o));
        ortam.sunucuyaYonelt();
        ortam.isEkle(hepsi);
        // Both hours lie before 09:15:30, the time the session writes into its status, so the hour
        // of the run has already passed when Timer1Timer is called below.
        ortam.ayarYaz(QStringLiteral("YedekSaat"), QStringLiteral("09:00"));
        ortam.ayarYaz(QStringLiteral("HaftaSonu"), QStringLiteral("09:00"));
        ortam.ayarYaz(QStringLiteral("SistemKapat"), QStringLiteral("True"));
        ortam.bulut.baglanabilir = true;
        QSignalSpy kapatma(&oturum(), &Oturum::kapatmaIstendi);
        for (int i = 0; i < 3; ++i)
            oturum().Yedekle();
        QCOMPARE(bayraklar(), (QList<QVariantList>{{"A", 1, 1, 1}, {"B", 0, 0, 0}, {"C", 1, 1, 1}}));
        QCOMPARE(ortam.posta.eksikler, QList<bool>{true});
        QCOMPARE(kapatma.size(), 1);

        // The server may write the backup now.
        QVERIFY(ortam.sunucuBaslat(hepsi));
        ortam.ayarYaz(QStringLiteral("SQLSunucu"), ortam.sunucu->sunucu());
        ortam.bulut.cagrilar.clear();
        oturum().Yedekle();
        QCOMPARE(ortam.sunucu->komutlar().filter(QStringLiteral("BACKUP DATABASE")),
                 QStringList{QStringLiteral("BACKUP DATABASE [B] TO DISK = N'") + ortam.klasor->yol() + QStringLiteral("/B_") + Gun
                             + QStringLiteral("vRD.BAK'")});
        QVERIFY(QFile::exists(arsiv(QStringLiteral("B"))));
        Zamanlayici &z = ortam.zamanlayici();
        // The timer handlers are called directly, so the test does not wait for the real
        // intervals.
        z.Timer1Timer(); // the re-arm
        QVERIFY(z.Timer2().isActive());
        z.Timer2Timer(); // acknowledgement and upload
        z.Timer2Timer(); // completion
        QCOMPARE(bayraklar(), (QList<QVariantList>{{"A", 1, 1, 1}, {"B", 1, 1, 1}, {"C", 1, 1, 1}}));
        // The call list was cleared above, so this is the second round alone: connect, send B,
        // close. A and C are not sent again.
        QCOMPARE(ortam.bulut.cagrilar, (QStringList{QStringLiteral("baglan"), QStringLiteral("gonder B_") + Gun + QStringLiteral("vRD.DLL"),
                                                    QStringLiteral("kapat")}));
        QCOMPARE(ortam.posta.eksikler, (QList<bool>{true, false}));
        QCOMPARE(kapatma.size(), 2);
        QVERIFY(!z.Timer2().isActive());

        // With nothing missing, the call mails once more but sends no further BACKUP, so the count
        // stays at 1.
        oturum().Yedekle();
        QCOMPARE(ortam.posta.eksikler, (QList<bool>{true, false, false}));
        QCOMPARE(ortam.sunucu->komutlar().filter(QStringLiteral("BACKUP DATABASE")).size(), 1);
    }

    void aCloudOutOfReachAllDayNeverCompletes()
    {
        hazirla({QStringLiteral("Muhasebe")});
        ortam.isEkle({QStringLiteral("Muhasebe")});
        ortam.ayarYaz(QStringLiteral("SistemKapat"), QStringLiteral("Yes"));
        QSignalSpy kapatma(&oturum(), &Oturum::kapatmaIstendi);
        for (int i = 0; i < 3; ++i)
            oturum().Yedekle();
        // Three calls give two attempts: the first call only backs up, and the other two each try
        // to connect once.
        QCOMPARE(ortam.bulut.cagrilar, (QStringList{QStringLiteral("baglan"), QStringLiteral("baglan")}));
        // The job lines reached the saved log; the cloud's line and the mail never come.
        QVERIFY(QString::fromLatin1(ortam.klasor->oku(QStringLiteral("ZuzorAzuvir.Log"))).contains(QStringLiteral("Dosya yedeklendi")));
        QVERIFY(!ortam.Memo1().lines().contains(BulutSatiri));
        QVERIFY(ortam.posta.gonderilen.isEmpty());
        QCOMPARE(kapatma.size(), 0);
        QVERIFY(!ortam.store().gonderimSayaci().complete());
    }

    void aFailedUploadEndsTheInvocationAndTheNextSendsTheRest()
    {
        hazirla({QStringLiteral("A"), QStringLiteral("B")});
        ortam.isEkle({QStringLiteral("A"), QStringLiteral("B")});
        oturum().Yedekle();
        // The cloud counts as connected, so the next call goes straight to sending and fails
        // there, not while connecting.
        ortam.bulut.acik = true;
        ortam.bulut.hata = QStringLiteral("Sunucu yanıt vermedi");
        QVERIFY_THROWS_EXCEPTION(Hata, oturum().Yedekle());
        // Neither upload is marked: A's failure ended the call before B was marked. BAK and ZIP
        // stay at 1, so the archives are kept for the next call.
        QCOMPARE(bayraklar(), (QList<QVariantList>{{"A", 1, 1, 0}, {"B", 1, 1, 0}}));
        // The exception left Yedekle, and the running mark must be taken back on that way out too.
        QVERIFY(!ortam.yedekleyici().calisiyor());
        ortam.bulut.hata.clear();
        oturum().Yedekle();
        QCOMPARE(ortam.bulut.uzak.size(), 2);
        QCOMPARE(bayraklar(), (QList<QVariantList>{{"A", 1, 1, 1}, {"B", 1, 1, 1}}));
    }
};

// Runs on a QCoreApplication, so nothing reached from these tests may create a widget.
QTEST_GUILESS_MAIN(TestOturum)
#include "tst_oturum.moc"
