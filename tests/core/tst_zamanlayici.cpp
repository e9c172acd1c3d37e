// The scheduler through the clock seam, without a window: when the run is due, the day's reset
// (once, at the day's first tick, never in the middle of a run), the re-arm, the panels, an
// unreadable time, and a whole day driven tick by tick against the SQL Server stand-in.
#include "FtpSunucu.h"
#include "OturumOrtami.h"
#include "SmtpSunucu.h"
#include "TestSertifikalari.h"

#include "platform/Gosterge.h"
#include "platform/Hata.h"
#include "remote/BulutIstemcisi.h"
#include "session/Zamanlayici.h"
#include "store/Donusum.h"
#include "store/IniFile.h"
#include "store/InstallSettings.h"

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

namespace {
// A message box that stays open while the program ticks on, as a real modal one does.
class AcikKalanKutu : public MesajKutusu {
public:
    std::function<void()> acikken;
    QStringList hatalar;
    void hata(const QString &mesaj) override
    {
        hatalar << mesaj;
        if (acikken)
            acikken();
    }
    void bilgi(const QString &) override {}
    bool sor(const QString &, const QString &) override { return true; }
};
} // namespace

class TestZamanlayici : public QObject {
    Q_OBJECT

    OturumOrtami ortam;

    Oturum &oturum() { return *ortam.oturum; }
    Zamanlayici &z() { return ortam.zamanlayici(); }
    bool timer2() { return z().Timer2().isActive(); } // the scheduler's own run timer
    void saatKur(const QDateTime &an) { ortam.sahte->saat.an = an; }
    QList<QVariantList> bayraklar() const
    {
        return ortam.klasor->sorgu(QStringLiteral("SELECT BAK, ZIP, FTP FROM Islemler ORDER BY Id"));
    }
    QStringList tikHatalari; // what the guard around the run tick would have shown, in order
    // Time goes by as the scheduler's own timers see it: a clock tick at Timer1's interval, a run
    // tick at Timer2's while the run timer is on.
    void gecir(int saniye)
    {
        const int saat = z().Timer1().interval();
        const int calisma = z().Timer2().interval() / saat;
        for (int i = 1; i <= saniye * 1000 / saat; ++i) {
            saatKur(ortam.sahte->saat.an.addMSecs(saat));
            z().Timer1Timer();
            if (i % calisma == 0 && timer2()) {
                try {
                    z().Timer2Timer();
                } catch (const Hata &h) {
                    tikHatalari << h.mesaj();
                }
            }
        }
    }
    int yedekKomutlari() const { return int(ortam.sunucu->komutlar().filter(QStringLiteral("BACKUP DATABASE")).size()); }
    QString durum(const QString &anahtar) const { return durumDosyasi().readString(QStringLiteral("Durum"), anahtar); }

private slots:
    void init()
    {
        ortam.kur();
        oturum().ayarlariOku();
        tikHatalari.clear();
    }
    void cleanup() { ortam.kaldir(); }

    // A state file the program will not trust is said by the clock tick as its other faults are,
    // one box at a time; the tick raises nothing (a raise would show a box on every tick).
    void anUntrustedStateFileIsSaidNotRaised()
    {
        durumDosyasi().writeString(QStringLiteral("Durum"), QStringLiteral("YedekStart"), QStringLiteral("x"));
        QVERIFY(QFile::setPermissions(QStringLiteral("ZuzorAzuvir.ini"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup));
        z().Timer1Timer();
        z().Timer1Timer();
        QCOMPARE(ortam.sahte->mesaj.hatalar.size(), 2);
        QVERIFY2(ortam.sahte->mesaj.hatalar.first().contains(QStringLiteral("ZuzorAzuvir.ini")),
                 qPrintable(ortam.sahte->mesaj.hatalar.first()));
        QVERIFY(!timer2()); // no reset without the day's record
    }

    void theRunIsDueAtTheDaysTime_data()
    {
        QTest::addColumn<QString>("hafta");
        QTest::addColumn<QString>("haftaSonu");
        QTest::addColumn<QDateTime>("an");
        QTest::addColumn<bool>("zamani");
        const QString h = QStringLiteral("23:30"), hs = QStringLiteral("10:00");
        const QDate cumartesi(2026, 12, 12), pazar(2026, 12, 13), pazartesi(2026, 12, 14), cuma(2026, 12, 18);
        QTest::newRow("cumartesi 09:59:59") << h << hs << QDateTime(cumartesi, QTime(9, 59, 59)) << false;
        QTest::newRow("cumartesi tam 10:00") << h << hs << QDateTime(cumartesi, QTime(10, 0)) << true;
        QTest::newRow("pazar 10:00") << h << hs << QDateTime(pazar, QTime(10, 0, 5)) << true;
        QTest::newRow("pazartesi 10:00") << h << hs << QDateTime(pazartesi, QTime(10, 0)) << false;
        QTest::newRow("cuma 23:29:59") << h << hs << QDateTime(cuma, QTime(23, 29, 59)) << false;
        QTest::newRow("cuma 23:30:00") << h << hs << QDateTime(cuma, QTime(23, 30)) << true;
        QTest::newRow("sıfır günlü biçim") << QStringLiteral("30.12.1899 14:30:00") << hs
                                           << QDateTime(pazartesi, QTime(14, 30)) << true;
        QTest::newRow("sonraki bir günle: hiç") << QStringLiteral("31.12.1899 14:30:00") << hs
                                                << QDateTime(pazartesi, QTime(23, 59, 59)) << false;
    }
    void theRunIsDueAtTheDaysTime()
    {
        QFETCH(QString, hafta);
        QFETCH(QString, haftaSonu);
        QFETCH(QDateTime, an);
        QFETCH(bool, zamani);
        ortam.ayarYaz(QStringLiteral("YedekSaat"), hafta);
        ortam.ayarYaz(QStringLiteral("HaftaSonu"), haftaSonu);
        saatKur(an);
        oturum().timer2Ac();
        try {
            z().Timer2Timer();
        } catch (const Hata &) {
            // The run itself has nothing to work with here; only whether it was started counts.
        }
        QCOMPARE(timer2(), !zamani); // a due run switches its timer off first
    }

    // A new installation has no time: nothing runs and no box comes, tick after tick; the status
    // bar and the tray say what is missing. An empty weekend time runs at the weekday's.
    void aNewInstallationWithoutATimeRunsNothingAndSaysSo()
    {
        ortam.ayarYaz(QStringLiteral("YedekSaat"), QString());
        ortam.ayarYaz(QStringLiteral("HaftaSonu"), QString());
        saatKur(QDateTime(QDate(2026, 12, 12), QTime(23, 59, 0))); // a Saturday
        oturum().timer2Ac();
        gecir(30);
        QVERIFY(ortam.sahte->mesaj.hatalar.isEmpty());
        QVERIFY(timer2());
        QCOMPARE(oturum().gosterge().durumMetni(), QStringLiteral("Yedekleme saati girilmedi: Ayarlar'da Başlangıç saatini girin"));

        ortam.ayarYaz(QStringLiteral("YedekSaat"), QStringLiteral("23:59:20"));
        QVERIFY(oturum().gosterge().durumMetni() != QStringLiteral("Yedekleme saati girilmedi: Ayarlar'da Başlangıç saatini girin"));
        try {
            z().Timer2Timer();
        } catch (const Hata &) {
            // The run has nothing to work with here; only whether it was started counts.
        }
        QVERIFY(ortam.sahte->mesaj.hatalar.isEmpty());
        QVERIFY(!timer2()); // due at the weekday's time on a Saturday
    }

    void anUnreadableTimeIsShownOnceAtATimeAndNothingRuns()
    {
        AcikKalanKutu kutu;
        ortam.sahte->platform.mesaj = &kutu;
        ortam.oturum = std::make_unique<Oturum>(ortam.sahte->platform, ortam.bulut, ortam.posta);
        oturum().ayarlariOku();
        ortam.ayarYaz(QStringLiteral("YedekSaat"), QStringLiteral("02:30"));
        ortam.ayarYaz(QStringLiteral("HaftaSonu"), QStringLiteral("on buçuk"));
        int icIce = 0;
        kutu.acikken = [&] {
            // Ticks go on while the box is open: none may open a second one.
            for (; icIce < 3; ++icIce)
                z().Timer2Timer();
        };
        oturum().timer2Ac();
        z().Timer2Timer();
        QCOMPARE(kutu.hatalar.size(), 1);
        QCOMPARE(kutu.hatalar.first(), QStringLiteral("Ayarlar'daki Hafta Sonu saati okunamadı: 'on buçuk' geçerli bir tarih ve "
                                                      "saat değil. Bu saat düzeltilene dek yedekleme yapılmıyor. Ayarlar "
                                                      "penceresinde Hafta Sonu saatini yeniden girip Kaydet'e basın (hizmette: "
                                                      "zuzorazuvir-kur <çalışma klasörü> HaftaSonu=SS:DD, örneğin "
                                                      "HaftaSonu=23:30)."));
        QCOMPARE(icIce, 3);
        QVERIFY(timer2()); // nothing ran: the timer stays on, the error comes again
        // Closed, it comes again at the next tick, as long as the text is wrong.
        z().Timer2Timer();
        QCOMPARE(kutu.hatalar.size(), 2);
    }

    void theDayIsResetOnceAtItsFirstTickWhenever()
    {
        ortam.isEkle({QStringLiteral("A"), QStringLiteral("B")});
        ortam.klasor->calistir(QStringLiteral("UPDATE Islemler SET BAK=1, ZIP=1, FTP=1"));
        ortam.store().yedekSayaci().setPosition(2);
        ortam.TekrarKur() = 0;
        saatKur(QDateTime(QDate(2026, 12, 14), QTime(0, 0, 10)));

        z().Timer1Timer();
        QCOMPARE(bayraklar(), (QList<QVariantList>{{0, 0, 0}, {0, 0, 0}}));
        QCOMPARE(ortam.store().yedekSayaci().position(), 0);
        QVERIFY(timer2());
        QCOMPARE(ortam.TekrarKur(), 1);
        QCOMPARE(durumDosyasi().readString(QStringLiteral("Durum"), QStringLiteral("SonSifirlama")),
                 QStringLiteral("2026-12-14"));

        // Later the same day (the run done, the program restarted): nothing is reset again.
        ortam.klasor->calistir(QStringLiteral("UPDATE Islemler SET BAK=1, ZIP=1, FTP=1"));
        saatKur(QDateTime(QDate(2026, 12, 14), QTime(0, 0, 40)));
        z().Timer1Timer();
        QCOMPARE(bayraklar(), (QList<QVariantList>{{1, 1, 1}, {1, 1, 1}}));

        // The machine off over midnight: the next day's first tick, at any hour, resets.
        saatKur(QDateTime(QDate(2026, 12, 15), QTime(8, 45)));
        z().Timer1Timer();
        QCOMPARE(bayraklar(), (QList<QVariantList>{{0, 0, 0}, {0, 0, 0}}));
    }

    void aRunUnderWayIsNotResetUnderIt()
    {
        QVERIFY(ortam.sunucuBaslat({QStringLiteral("A")}));
        ortam.sunucuyaYonelt();
        ortam.isEkle({QStringLiteral("A")});
        // A backup that started before midnight and yields after it.
        saatKur(QDateTime(QDate(2026, 12, 15), QTime(0, 0, 20)));
        bool sifirlanmadi = false;
        connect(&oturum().gosterge(), &Gosterge::balonGosterildi, this, [&] {
            z().Timer1Timer();
            sifirlanmadi = z().sifirlamaGerekli(QDate(2026, 12, 15));
        });
        oturum().Yedekle();
        QVERIFY(sifirlanmadi);
        QVERIFY(ortam.store().yedekSayaci().complete());
    }

    // Midnight between the backup pass and the upload: the reset waits until the day's pass has
    // completed, the pass goes on at once although the new day's backup time is far, and the upload
    // sends the archives of the day it completes.
    void midnightBetweenTheStagesWaitsForTheDaysCompletion()
    {
        QVERIFY(ortam.sunucuBaslat({QStringLiteral("A")}));
        ortam.sunucuyaYonelt();
        ortam.isEkle({QStringLiteral("A")});
        ortam.ayarYaz(QStringLiteral("YedekSaat"), QStringLiteral("23:59:50"));
        ortam.ayarYaz(QStringLiteral("HaftaSonu"), QStringLiteral("23:59:50"));
        ortam.bulut.baglanabilir = true;
        saatKur(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 45)));
        gecir(1);  // the day's reset for the 14th, the run timer on
        QVERIFY(timer2());
        gecir(10); // 23:59:56: backed up; the cloud is connected by the acknowledgement
        QVERIFY(ortam.store().yedekSayaci().complete());
        QVERIFY(!ortam.store().gonderimSayaci().complete());
        gecir(5);  // 00:00:01: the 15th is due for its reset, which waits
        QVERIFY(z().sifirlamaGerekli(QDate(2026, 12, 15)));
        QCOMPARE(bayraklar(), (QList<QVariantList>{{1, 1, 0}}));
        gecir(30); // acknowledged and uploaded at 00:00:11, completed at 00:00:21, then reset
        QCOMPARE(ortam.bulut.uzak.keys(), QStringList{QStringLiteral("A_14_12_2026vRD.DLL")});
        QCOMPARE(ortam.posta.gonderilen.size(), 1);
        QCOMPARE(ortam.posta.eksikler, QList<bool>{false});
        QCOMPARE(durum(QStringLiteral("TamamlananGun")), QStringLiteral("2026-12-14"));
        // Then the 15th gets its reset, and its own run at its time.
        QCOMPARE(bayraklar(), (QList<QVariantList>{{0, 0, 0}}));
        QVERIFY(!z().sifirlamaGerekli(QDate(2026, 12, 15)));
        QCOMPARE(yedekKomutlari(), 1);
    }

    // A pass that nothing carries on by itself must not hold the day's reset: one begun after the
    // night's one re-arm was used and left without the cloud would otherwise stop every later
    // night. Here a database is added in the morning and backed up at once, by the window shown
    // after a night the cloud was down, or by "Yedekle" after a finished night; then two nights.
    void aPassNothingCarriesOnDoesNotHoldTheNextNights_data()
    {
        QTest::addColumn<bool>("bulut");
        QTest::addColumn<bool>("dugme");
        QTest::newRow("window shown after a night without the cloud") << false << false;
        QTest::newRow("Yedekle after a finished night") << true << true;
    }
    void aPassNothingCarriesOnDoesNotHoldTheNextNights()
    {
        QFETCH(bool, bulut);
        QFETCH(bool, dugme);
        QVERIFY(ortam.sunucuBaslat({QStringLiteral("A"), QStringLiteral("B")}));
        ortam.sunucuyaYonelt();
        ortam.isEkle({QStringLiteral("A")});
        ortam.ayarYaz(QStringLiteral("YedekSaat"), QStringLiteral("02:00"));
        ortam.ayarYaz(QStringLiteral("HaftaSonu"), QStringLiteral("02:00"));
        ortam.bulut.baglanabilir = bulut;
        saatKur(QDateTime(QDate(2026, 12, 14), QTime(1, 59, 50)));
        gecir(60);
        QCOMPARE(yedekKomutlari(), 1);
        QCOMPARE(ortam.posta.gonderilen.size(), bulut ? 1 : 0);
        QVERIFY(!timer2());

        saatKur(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        ortam.isEkle({QStringLiteral("B")});
        if (dugme) {
            oturum().Yedekle();
        } else {
            oturum().timer2Ac(); // the window shown
            gecir(10);
        }
        QCOMPARE(yedekKomutlari(), 2);
        gecir(60);

        for (const QDate gun : {QDate(2026, 12, 15), QDate(2026, 12, 16)}) {
            saatKur(QDateTime(gun, QTime(1, 59, 30)));
            gecir(60);
            QCOMPARE(durum(QStringLiteral("SonSifirlama")), gun.toString(Qt::ISODate));
            QCOMPARE(yedekKomutlari(), gun == QDate(2026, 12, 15) ? 4 : 6);
        }
        // With the cloud there, "Yedekle" carried its pass through: B went out the same morning.
        QCOMPARE(ortam.posta.gonderilen.size(), bulut ? 4 : 0);
        QVERIFY(tikHatalari.isEmpty());
    }

    // The service tries a failed day again by itself: SQL Server is not there at the backup time
    // (a reboot started the service first), and is there a quarter of an hour later. Nobody shows
    // the tray program's window, so only the service retries, waiting longer each time.
    void aFailedDayIsTriedAgainInTheServiceUntilItCompletes_data()
    {
        QTest::addColumn<bool>("hizmet");
        QTest::newRow("service") << true;
        QTest::newRow("tray program") << false;
    }
    void aFailedDayIsTriedAgainInTheServiceUntilItCompletes()
    {
        QFETCH(bool, hizmet);
        QVERIFY(ortam.sunucuBaslat({QStringLiteral("A")}));
        ortam.sunucuyaYonelt();
        ortam.isEkle({QStringLiteral("A")});
        ortam.ayarYaz(QStringLiteral("YedekSaat"), QStringLiteral("02:00"));
        ortam.ayarYaz(QStringLiteral("HaftaSonu"), QStringLiteral("02:00"));
        ortam.bulut.baglanabilir = true;
        QTcpServer kapali; // a port nothing listens on any more
        QVERIFY(kapali.listen(QHostAddress::LocalHost));
        const QString yok = QStringLiteral("127.0.0.1,%1").arg(kapali.serverPort());
        kapali.close();
        ortam.ayarYaz(QStringLiteral("SQLSunucu"), yok);
        if (hizmet)
            oturum().yenidenDenemeAc(5 * 60 * 1000);
        QSignalSpy deneme(&z(), &Zamanlayici::yenidenDenenecek);
        saatKur(QDateTime(QDate(2026, 12, 14), QTime(1, 59, 50)));

        gecir(20); // 02:00:00: the run fails
        QCOMPARE(tikHatalari.size(), 1);
        QVERIFY(!timer2());
        gecir(7 * 60); // tried again five minutes later, in vain
        QCOMPARE(tikHatalari.size(), hizmet ? 2 : 1);
        QCOMPARE(ortam.posta.hatalar.size(), 1); // the same error is mailed once a day
        ortam.ayarYaz(QStringLiteral("SQLSunucu"), ortam.sunucu->sunucu());
        gecir(15 * 60); // ten minutes after that: the day goes through
        if (!hizmet) {
            QCOMPARE(yedekKomutlari(), 0);
            QVERIFY(deneme.isEmpty());
            oturum().timer2Ac(); // the window shown
            gecir(30);
        }
        QCOMPARE(yedekKomutlari(), 1);
        QCOMPARE(bayraklar(), (QList<QVariantList>{{1, 1, 1}}));
        QCOMPARE(ortam.posta.gonderilen.size(), 1);
        QCOMPARE(durum(QStringLiteral("TamamlananGun")), QStringLiteral("2026-12-14"));
        if (hizmet) {
            QCOMPARE(deneme.size(), 2);
            QCOMPARE(deneme.at(0).at(1).toLongLong(), 5 * 60 * 1000);
            QCOMPARE(deneme.at(0).at(0).toDateTime(), QDateTime(QDate(2026, 12, 14), QTime(2, 5)));
            QCOMPARE(deneme.at(1).at(1).toLongLong(), 10 * 60 * 1000);
        }
        gecir(60 * 60); // nothing more that day
        QCOMPARE(yedekKomutlari(), 1);
        QCOMPARE(tikHatalari.size(), hizmet ? 2 : 1);
    }

    // A reset day stored ahead of today (the clock once ran ahead) does not stop every later reset:
    // the day is reset, and its log says why.
    void aResetDayAheadOfTodayIsResetAndSaid()
    {
        QVERIFY(ortam.sunucuBaslat({QStringLiteral("A")}));
        ortam.sunucuyaYonelt();
        ortam.isEkle({QStringLiteral("A")});
        durumDosyasi().writeString(QStringLiteral("Durum"), QStringLiteral("SonSifirlama"), QStringLiteral("2027-01-05"));
        ortam.klasor->calistir(QStringLiteral("UPDATE Islemler SET BAK=1, ZIP=1, FTP=1"));
        saatKur(QDateTime(QDate(2026, 12, 14), QTime(2, 0)));
        z().Timer1Timer();
        QCOMPARE(bayraklar(), (QList<QVariantList>{{0, 0, 0}}));
        QCOMPARE(durumDosyasi().readString(QStringLiteral("Durum"), QStringLiteral("SonSifirlama")), QStringLiteral("2026-12-14"));
        oturum().Yedekle();
        const QStringList satirlar = ortam.Memo1().lines();
        QCOMPARE(satirlar.filter(QStringLiteral("ileri bir tarihte kayıtlıydı (05.01.2027)")).size(), 1);
        QVERIFY(satirlar.indexOf(QRegularExpression(QStringLiteral(".*ileri bir tarihte.*"))) < satirlar.size() - 1);
    }

    // A finished day stays finished: a restart, or the run timer switched on again (the window
    // shown, the settings closed), neither mails it again nor asks for a second power-off.
    void aFinishedDayIsNotRunAgain()
    {
        QVERIFY(ortam.sunucuBaslat({QStringLiteral("A")}));
        ortam.sunucuyaYonelt();
        ortam.isEkle({QStringLiteral("A")});
        ortam.ayarYaz(QStringLiteral("YedekSaat"), QStringLiteral("19:00"));
        ortam.ayarYaz(QStringLiteral("HaftaSonu"), QStringLiteral("19:00"));
        ortam.ayarYaz(QStringLiteral("SistemKapat"), QStringLiteral("True"));
        ortam.bulut.baglanabilir = true;
        QSignalSpy kapatma(&oturum(), &Oturum::kapatmaIstendi);
        saatKur(QDateTime(QDate(2026, 12, 14), QTime(18, 59, 55)));
        gecir(40);
        QCOMPARE(ortam.posta.gonderilen.size(), 1);
        QCOMPARE(kapatma.size(), 1);
        QVERIFY(!timer2());

        oturum().timer2Ac(); // the window shown again, or the settings closed
        gecir(30);
        // The program closed and started again the same evening.
        ortam.oturum = std::make_unique<Oturum>(ortam.sahte->platform, ortam.bulut, ortam.posta);
        oturum().ayarlariOku();
        QSignalSpy kapatma2(&oturum(), &Oturum::kapatmaIstendi);
        saatKur(QDateTime(QDate(2026, 12, 14), QTime(19, 30)));
        oturum().timer2Ac(); // FormShow
        gecir(60);
        QCOMPARE(ortam.posta.gonderilen.size(), 1);
        QCOMPARE(kapatma2.size(), 0);
        QCOMPARE(ortam.sunucu->komutlar().filter(QStringLiteral("BACKUP DATABASE")).size(), 1);
        // "Yedekle" pressed on purpose still carries the day on, stage by stage, as it always did.
        for (int i = 0; i < 3; ++i)
            oturum().Yedekle();
        QCOMPARE(ortam.posta.gonderilen.size(), 2);
    }

    void thePanelsShowTheClockAndTheTarget()
    {
        ortam.ayarYaz(QStringLiteral("YedekYol"), QStringLiteral("/srv/yedek/"));
        QSignalSpy saat(&z(), &Zamanlayici::saatGosterildi);
        QSignalSpy hedef(&z(), &Zamanlayici::hedefGosterildi);
        // A new installation: what is missing, in place of the folder.
        ortam.ayarYaz(QStringLiteral("YedekSaat"), QString());
        z().Timer1Timer();
        QCOMPARE(hedef.last().first().toString(), QStringLiteral("Saat girilmedi"));
        QCOMPARE(hedef.last().last().toString(), QStringLiteral("Yedekleme saati girilmedi: Ayarlar'da Başlangıç saatini girin"));
        ortam.ayarYaz(QStringLiteral("YedekSaat"), QStringLiteral("02:30"));
        z().Timer1Timer();
        QCOMPARE(saat.last().first().toString(), QStringLiteral("09:15:30"));
        QCOMPARE(hedef.last().first().toString(), QStringLiteral("/srv/yedek/"));
        ortam.bulut.acik = true;
        z().Timer1Timer();
        QCOMPARE(hedef.last().first().toString(), QStringLiteral("bulut.test"));
    }

    // What the run tick's error reaches: the box (the caller) and, once per message and day, the mail.
    QString zamanlanmisCalisma()
    {
        try {
            z().Timer2Timer();
        } catch (const Hata &h) {
            return h.mesaj();
        }
        return {};
    }

    // A run that ends with an error is mailed once per message and day: not again on the next
    // tick, nor after a restart, nor for the button's press; again the next day.
    void aFailedScheduledRunIsMailedOncePerMessageAndDay()
    {
        QVERIFY(ortam.sunucuBaslat({QStringLiteral("A")}));
        ortam.sunucuyaYonelt();
        ortam.isEkle({QStringLiteral("A")});
        ortam.ayarYaz(QStringLiteral("YedekSaat"), QStringLiteral("02:00"));
        ortam.ayarYaz(QStringLiteral("HaftaSonu"), QStringLiteral("02:00"));
        ortam.ayarYaz(QStringLiteral("YedekYol"), ortam.klasor->yol(QStringLiteral("yok/")));
        saatKur(QDateTime(QDate(2026, 12, 14), QTime(2, 0, 5)));

        const QString hata = zamanlanmisCalisma();
        QVERIFY2(hata.startsWith(QStringLiteral("Günün klasörü oluşturulamadı")), qPrintable(hata));
        QCOMPARE(ortam.posta.hatalar, QStringList{hata});
        // Not only a box: the working folder's log keeps it, and the tray shows the failure.
        QVERIFY(QString::fromLatin1(ortam.klasor->oku(QStringLiteral("ZuzorAzuvir.Log"))).contains(QStringLiteral(" HATA: G")));
        QCOMPARE(oturum().gosterge().durum(), Gosterge::Durum::Hata);
        QCOMPARE(zamanlanmisCalisma(), hata);
        ortam.oturum = std::make_unique<Oturum>(ortam.sahte->platform, ortam.bulut, ortam.posta);
        oturum().ayarlariOku();
        // Restarted, with nothing of it in memory: the log still tells the tray.
        QCOMPARE(oturum().gosterge().durum(), Gosterge::Durum::Hata);
        QCOMPARE(oturum().gosterge().durumMetni(), QStringLiteral("Son yedekleme hatayla bitti: ") + hata);
        QCOMPARE(zamanlanmisCalisma(), hata);
        QCOMPARE(ortam.posta.hatalar.size(), 1);
        // The button's failure is seen by the one who pressed it.
        QVERIFY_THROWS_EXCEPTION(Hata, oturum().Yedekle());
        QCOMPARE(ortam.posta.hatalar.size(), 1);
        saatKur(QDateTime(QDate(2026, 12, 15), QTime(2, 0, 5)));
        QCOMPARE(zamanlanmisCalisma(), QString(hata).replace(QStringLiteral("14_12_2026"), QStringLiteral("15_12_2026")));
        QCOMPARE(ortam.posta.hatalar.size(), 2);
    }

    // A database the server refuses does not end the run, yet each one is an alert, once a day.
    void aDatabaseThatFailsIsMailedAndTheRunGoesOn()
    {
        QVERIFY(ortam.sunucuBaslat({QStringLiteral("A")}));
        ortam.sunucuyaYonelt();
        ortam.isEkle({QStringLiteral("Silinmis"), QStringLiteral("A")}); // gone from the server
        ortam.ayarYaz(QStringLiteral("YedekSaat"), QStringLiteral("02:00"));
        ortam.ayarYaz(QStringLiteral("HaftaSonu"), QStringLiteral("02:00"));
        saatKur(QDateTime(QDate(2026, 12, 14), QTime(2, 0, 5)));

        QCOMPARE(zamanlanmisCalisma(), QString());
        QCOMPARE(ortam.posta.hatalar.size(), 1);
        QVERIFY2(ortam.posta.hatalar.first().startsWith(
                     QStringLiteral("Silinmis veritabanının yedeği alınamadı. Sorun giderilince")),
                 qPrintable(ortam.posta.hatalar.first()));
        QVERIFY(ortam.store().yedekSayaci().complete());
        // The same database again after a restart the same day: no second alert.
        ortam.oturum = std::make_unique<Oturum>(ortam.sahte->platform, ortam.bulut, ortam.posta);
        oturum().ayarlariOku();
        QCOMPARE(zamanlanmisCalisma(), QString());
        QCOMPARE(ortam.posta.hatalar.size(), 1);
    }

    void anAlertThatFailsIsLoggedAndTheSettingSwitchesItOff()
    {
        QVERIFY(ortam.sunucuBaslat({}));
        ortam.sunucuyaYonelt();
        ortam.isEkle({QStringLiteral("A")});
        ortam.ayarYaz(QStringLiteral("YedekSaat"), QStringLiteral("02:00"));
        ortam.ayarYaz(QStringLiteral("HaftaSonu"), QStringLiteral("02:00"));
        ortam.ayarYaz(QStringLiteral("YedekYol"), ortam.klasor->yol(QStringLiteral("yok/")));
        saatKur(QDateTime(QDate(2026, 12, 14), QTime(23, 59)));
        ortam.posta.hata = QStringLiteral("Hata e-postası gönderilemedi: sunucu yanıt vermedi");

        const QString hata = zamanlanmisCalisma(); // the run's own error still reaches the box
        QVERIFY2(hata.startsWith(QStringLiteral("Günün klasörü oluşturulamadı")), qPrintable(hata));
        QCOMPARE(ortam.Memo1().lines().last(), QStringLiteral(" Hata e-postası gönderilemedi: sunucu yanıt vermedi"));
        // Not counted as sent: the next failure tries again, and gets through.
        ortam.posta.hata.clear();
        zamanlanmisCalisma();
        QCOMPARE(ortam.posta.hatalar.size(), 1);

        InstallSettings k = InstallSettings::load(ortam.klasor->yol());
        k.set(QStringLiteral("HataPostasi"), QStringLiteral("0"));
        k.save(ortam.klasor->yol());
        saatKur(QDateTime(QDate(2026, 12, 15), QTime(23, 59)));
        QVERIFY(!zamanlanmisCalisma().isEmpty());
        QCOMPARE(ortam.posta.hatalar.size(), 1);
        QVERIFY_THROWS_EXCEPTION(Hata, k.set(QStringLiteral("HataPostasi"), QStringLiteral("hayır")));
    }

    // Tick by tick through a day: the backup at its time, the re-arm, the acknowledgement with the
    // upload, the completion ten seconds later; then the next day starts over.
    void aWholeDayByTheTicks()
    {
        QVERIFY(ortam.sunucuBaslat({QStringLiteral("Muhasebe"), QStringLiteral("Stok")}));
        ortam.sunucuyaYonelt();
        ortam.isEkle({QStringLiteral("Muhasebe"), QStringLiteral("Stok")});
        ortam.ayarYaz(QStringLiteral("YedekSaat"), QStringLiteral("02:00"));
        ortam.ayarYaz(QStringLiteral("HaftaSonu"), QStringLiteral("10:00"));
        ortam.ayarYaz(QStringLiteral("SistemKapat"), QStringLiteral("True"));
        ortam.bulut.baglanabilir = true;
        QSignalSpy kapatma(&oturum(), &Oturum::kapatmaIstendi);
        saatKur(QDateTime(QDate(2026, 12, 14), QTime(1, 59, 0)));

        gecir(50);
        QVERIFY(ortam.bulut.cagrilar.isEmpty());
        QVERIFY(timer2());
        gecir(30); // 02:00:20: backed up, re-armed, acknowledged and uploaded, completed
        QCOMPARE(bayraklar(), (QList<QVariantList>{{1, 1, 1}, {1, 1, 1}}));
        QCOMPARE(ortam.bulut.uzak.size(), 2);
        QCOMPARE(ortam.posta.gonderilen.size(), 1);
        QCOMPARE(kapatma.size(), 1);
        QVERIFY(!timer2());
        QCOMPARE(oturum().gosterge().durumMetni(), QStringLiteral("Son yedek: 14.12.2026 02:00, 2 veritabanı, buluta gönderildi"));
        QCOMPARE(oturum().gosterge().durum(), Gosterge::Durum::Normal);
        gecir(60); // nothing more that day
        QCOMPARE(ortam.posta.gonderilen.size(), 1);

        saatKur(QDateTime(QDate(2026, 12, 15), QTime(1, 59, 30)));
        gecir(60);
        QCOMPARE(ortam.posta.gonderilen.size(), 2);
        QCOMPARE(ortam.sunucu->komutlar().filter(QStringLiteral("BACKUP DATABASE")).size(), 4);
    }

    // An office worker presses Yedekle in the afternoon "to make sure", hours before the backup
    // time: that one press carries the pass to its end, stage by stage with their balloons, and the
    // evening's time finds the day done. A second press on the finished day only mails the log again.
    void onePressCarriesThePassToItsEndWhateverTheTime()
    {
        QVERIFY(ortam.sunucuBaslat({QStringLiteral("Muhasebe"), QStringLiteral("Stok")}));
        ortam.sunucuyaYonelt();
        ortam.isEkle({QStringLiteral("Muhasebe"), QStringLiteral("Stok")});
        ortam.ayarYaz(QStringLiteral("YedekSaat"), QStringLiteral("23:00"));
        ortam.bulut.baglanabilir = true;
        saatKur(QDateTime(QDate(2026, 12, 14), QTime(15, 0)));
        gecir(5); // the day's reset
        oturum().timer2Ac(); // the window shown
        ortam.balonlar.clear();

        oturum().Yedekle();
        gecir(30);
        QCOMPARE(bayraklar(), (QList<QVariantList>{{1, 1, 1}, {1, 1, 1}}));
        QCOMPARE(ortam.bulut.uzak.size(), 2);
        QCOMPARE(ortam.posta.gonderilen.size(), 1);
        QCOMPARE(ortam.balonlar.filter(QRegularExpression(QStringLiteral("^(Yedekleme|Bulut|Tüm)"))),
                 (QStringList{QStringLiteral("Yedekleme Başladı"), QStringLiteral("Yedekleme Tamamlandı"),
                              QStringLiteral("Bulut Gönderimi Başladı"), QStringLiteral("Tüm yedekler alındı...")}));
        QVERIFY(!timer2());
        QVERIFY(tikHatalari.isEmpty() && ortam.sahte->mesaj.hatalar.isEmpty());

        oturum().Yedekle();
        gecir(30);
        QCOMPARE(yedekKomutlari(), 2);
        QCOMPARE(ortam.bulut.uzak.size(), 2);
        QCOMPARE(ortam.posta.gonderilen.size(), 2);

        saatKur(QDateTime(QDate(2026, 12, 14), QTime(22, 59, 50)));
        oturum().timer2Ac();
        gecir(60);
        QCOMPARE(yedekKomutlari(), 2);
        QCOMPARE(ortam.posta.gonderilen.size(), 2);
    }

    // A press whose pass cannot reach the cloud says so at once, as its other failures are said;
    // the tray then shows that error, and after the next press's upload no longer does.
    void aPressedPassThatCannotReachTheCloudSaysSoAndTheTrayFollows()
    {
        QVERIFY(ortam.sunucuBaslat({QStringLiteral("Muhasebe")}));
        ortam.sunucuyaYonelt();
        ortam.isEkle({QStringLiteral("Muhasebe")});
        ortam.ayarYaz(QStringLiteral("YedekSaat"), QStringLiteral("23:00"));
        saatKur(QDateTime(QDate(2026, 12, 14), QTime(15, 0)));
        gecir(5);
        oturum().timer2Ac();

        oturum().Yedekle();
        gecir(30);
        QCOMPARE(bayraklar(), (QList<QVariantList>{{1, 1, 0}}));
        QCOMPARE(ortam.sahte->mesaj.hatalar.size(), 1);
        QVERIFY2(ortam.sahte->mesaj.hatalar.first().startsWith(QStringLiteral("Yedekler buluta gönderilemedi: ")),
                 qPrintable(ortam.sahte->mesaj.hatalar.first()));
        QCOMPARE(oturum().gosterge().durum(), Gosterge::Durum::Hata);

        ortam.bulut.baglanabilir = true;
        oturum().Yedekle(); // acknowledged and uploaded; the completion is the run timer's
        QCOMPARE(bayraklar(), (QList<QVariantList>{{1, 1, 1}}));
        QCOMPARE(oturum().gosterge().durum(), Gosterge::Durum::Normal);
        gecir(15);
        QCOMPARE(ortam.posta.gonderilen.size(), 1);
        QCOMPARE(oturum().gosterge().durumMetni(), QStringLiteral("Son yedek: 14.12.2026 15:00, 1 veritabanı, buluta gönderildi"));
        QCOMPARE(ortam.sahte->mesaj.hatalar.size(), 1);
        // The moments of the second pass's stages follow one another.
        QVERIFY(tarihSaatOku(durum(QStringLiteral("YedekStart"))) <= tarihSaatOku(durum(QStringLiteral("YedekEnd"))));
    }

    // The program's own cloud connection and mail against local servers: the cloud is down when the
    // backup is done (the log is saved, nothing is mailed, no shut-down), the button finishes the day
    // once it is back, and a restart the same day leaves the finished day alone.
    void aDayWithTheCloudDownThenBackAgainstTheLocalServers()
    {
        ortam.kaldir();
        ortam.kur(true);
        oturum().ayarlariOku();
        static_cast<BulutIstemcisi &>(ortam.IdFTP1()).setZamanAsimi({3, 3});
        SmtpSunucu smtp;
        QVERIFY2(smtp.calisiyor(), qPrintable(smtp.hata()));
        FtpSecenekler fs;
        fs.kullanici = QStringLiteral("musteri");
        auto ftp = std::make_unique<FtpSunucu>(fs);
        QVERIFY2(ftp->calisiyor(), qPrintable(ftp->hata()));
        const quint16 kapaliKapi = ftp->port();
        ftp->durdur(); // the cloud is down this morning
        InstallSettings k = InstallSettings::load(ortam.klasor->yol());
        k.PostaSunucu = QStringLiteral("localhost");
        k.PostaPort = smtp.port();
        k.PostaKullanici = QStringLiteral("yedek@orvel.example");
        k.GuvenilirCA = TestSertifikalari::caDosyasi();
        k.save(ortam.klasor->yol());
        QVERIFY(ortam.sunucuBaslat({QStringLiteral("Muhasebe")}));
        ortam.sunucuyaYonelt();
        ortam.isEkle({QStringLiteral("Muhasebe")});
        for (const auto &[alan, deger] : {std::pair{"YedekSaat", QVariant(QStringLiteral("02:00"))},
                                          std::pair{"HaftaSonu", QVariant(QStringLiteral("02:00"))},
                                          std::pair{"SistemKapat", QVariant(QStringLiteral("True"))},
                                          std::pair{"EPosta", QVariant(QStringLiteral("patron@musteri.example"))},
                                          std::pair{"FtpSunucu", QVariant(QStringLiteral("localhost"))},
                                          std::pair{"FtpPort", QVariant(kapaliKapi)},
                                          std::pair{"FtpKullanici", QVariant(QStringLiteral("musteri"))},
                                          std::pair{"FtpParola", QVariant(fs.parola)}})
            ortam.ayarYaz(QLatin1String(alan), deger);
        QSignalSpy kapatma(&oturum(), &Oturum::kapatmaIstendi);
        saatKur(QDateTime(QDate(2026, 12, 12), QTime(1, 59, 55))); // a Saturday

        gecir(40);
        QCOMPARE(bayraklar(), (QList<QVariantList>{{1, 1, 0}}));
        QVERIFY(ortam.klasor->oku(QStringLiteral("ZuzorAzuvir.Log")).contains("Dosya yedeklendi"));
        // No log mail; the alert that the day stopped at the cloud, naming why.
        QCOMPARE(smtp.mesajlar().size(), 1);
        const QByteArray uyari = smtp.mesajlar().first().ham;
        QVERIFY(uyari.contains("Subject: musteri Zuzorazuvir HATA"));
        QVERIFY2(uyari.contains(
                     QStringLiteral("Yedekler buluta gönderilemedi: bulut sunucusuna bağlanılamadı. Arşivler günün "
                                    "klasöründe duruyor.")
                         .toUtf8())
                     && uyari.contains(QStringLiteral(" Nedeni: Bulut sunucusu (localhost:").toUtf8())
                     && uyari.contains(QStringLiteral(") bağlantıyı kabul etmedi.").toUtf8()),
                 uyari.constData());
        QCOMPARE(kapatma.size(), 0);
        QVERIFY(!timer2());

        // Back again, on another port; the user presses "Yedekle", the run tick finishes the day.
        ftp = std::make_unique<FtpSunucu>(fs);
        QVERIFY2(ftp->calisiyor(), qPrintable(ftp->hata()));
        QDir().mkpath(ftp->kokKlasor() + QStringLiteral("/web/musteri"));
        ortam.ayarYaz(QStringLiteral("FtpPort"), ftp->port());
        oturum().Yedekle();
        QCOMPARE(bayraklar(), (QList<QVariantList>{{1, 1, 1}}));
        QVERIFY(timer2());
        gecir(10);
        QCOMPARE(smtp.mesajlar().size(), 2);
        QCOMPARE(kapatma.size(), 1);
        QVERIFY(!timer2());
        const QString arsiv = QStringLiteral("Muhasebe_12_12_2026vRD.DLL");
        QFile yerel(ortam.yedekKlasoru() + QStringLiteral("12_12_2026/") + arsiv);
        QFile uzak(ftp->kokKlasor() + QStringLiteral("/web/musteri/") + arsiv);
        QVERIFY(yerel.open(QIODevice::ReadOnly) && uzak.open(QIODevice::ReadOnly));
        QCOMPARE(uzak.readAll(), yerel.readAll());

        // Restarted the same afternoon: the finished day is not reset, no backup runs again.
        const int yedekler = int(ortam.sunucu->komutlar().filter(QStringLiteral("BACKUP DATABASE")).size());
        ortam.oturum = std::make_unique<Oturum>(ortam.sahte->platform);
        oturum().ayarlariOku();
        saatKur(QDateTime(QDate(2026, 12, 12), QTime(15, 0)));
        z().Timer1Timer();
        QCOMPARE(bayraklar(), (QList<QVariantList>{{1, 1, 1}}));
        QCOMPARE(ortam.sunucu->komutlar().filter(QStringLiteral("BACKUP DATABASE")).size(), yedekler);
    }
};

QTEST_GUILESS_MAIN(TestZamanlayici)
#include "tst_zamanlayici.moc"
