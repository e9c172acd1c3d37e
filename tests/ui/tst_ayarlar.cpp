// The settings window: the editors bound to the settings row, the weekend rule, the SQL Server
// test, saving and closing, the folder picker, the cloud fields' masking, and the cloud part
// against a local FTP server (the "Bağlan" command with its list, the caption following the
// connection whoever opens or closes it).
#include "FtpSunucu.h"
#include "PencereOrtami.h"

#include "app/Formlar.h"
#include "app/Menu1.h"
#include "app/Stil.h"
#include "dialogs/AyarlarForm1.h"
#include "dialogs/MaskeliAlan.h"
#include "remote/BulutBaglantisi.h"
#include "store/Dataset.h"
#include "store/InstallSettings.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>

#include <memory>

class TestAyarlar : public QObject {
    Q_OBJECT

    PencereOrtami ortam;
    std::unique_ptr<FtpSunucu> ftp;

    QPushButton *Baglan() { return AyarlarForm1->findChild<QPushButton *>(QStringLiteral("Button4")); }
    template <typename T = QLineEdit>
    static T *alan(const char *ad)
    {
        return AyarlarForm1->findChild<T *>(QLatin1String(ad));
    }
    static void tikla(const char *dugme) { QTest::mouseClick(alan<QPushButton>(dugme), Qt::LeftButton); }
    Dataset &qAyar() { return ortam.store().qAyar(); }
    QString kayitli(const QString &sutun) const
    {
        return ortam.klasor->sorgu(QStringLiteral("SELECT %1 FROM Ayarlar").arg(sutun)).value(0).value(0).toString();
    }
    // Typing into an editor, then leaving it.
    static void yaz(QLineEdit *editor, const QString &metin)
    {
        editor->setFocus();
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        for (const QChar c : metin)
            QTest::sendKeyEvent(QTest::KeyAction::Click, editor, Qt::Key_unknown, c, Qt::NoModifier);
    }
    static QLabel *etiket(const QString &metin)
    {
        for (QLabel *l : AyarlarForm1->findChildren<QLabel *>())
            if (l->text() == metin && l->geometry().y() >= 140 && l->geometry().y() < 200)
                return l;
        return nullptr;
    }
    QTreeWidget *ListView1() { return AyarlarForm1->findChild<QTreeWidget *>(QStringLiteral("ListView1")); }
    QStringList satirlar()
    {
        QStringList s;
        for (int i = 0; i < ListView1()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *r = ListView1()->topLevelItem(i);
            s << r->text(0) + u'|' + r->text(1);
        }
        s.sort();
        return s;
    }

private slots:
    void init()
    {
        ortam.kur(true);
        ortam.oturum->ayarlariOku();
        ortam.pencereler();
        FtpSecenekler s;
        s.kullanici = QStringLiteral("musteri");
        ftp = std::make_unique<FtpSunucu>(s);
        QVERIFY2(ftp->calisiyor(), qPrintable(ftp->hata()));
        QDir().mkpath(ftp->kokKlasor() + QStringLiteral("/web/musteri/alt"));
        QFile f(ftp->kokKlasor() + QStringLiteral("/web/musteri/A_14_12_2026vRD.DLL"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'a'));
        f.close();
        ortam.ayarYaz(QStringLiteral("FtpSunucu"), QStringLiteral("localhost"));
        ortam.ayarYaz(QStringLiteral("FtpPort"), ftp->port());
        ortam.ayarYaz(QStringLiteral("FtpKullanici"), QStringLiteral("musteri"));
        ortam.ayarYaz(QStringLiteral("FtpParola"), ftp->parola());
    }
    void cleanup()
    {
        ortam.kaldir();
        ftp.reset();
    }

    void theCommandConnectsAndListsThenDisconnects()
    {
        QCOMPARE(Baglan()->text(), QStringLiteral("Bağlan"));
        QTest::mouseClick(Baglan(), Qt::LeftButton);
        QCOMPARE(Baglan()->text(), QStringLiteral("Bağlandı"));
        // The folder "alt" has no dot: "*.*" does not list it.
        QCOMPARE(satirlar(), QStringList{QStringLiteral("A_14_12_2026vRD.DLL|4KB")});
        QVERIFY(!QApplication::overrideCursor());

        QTest::mouseClick(Baglan(), Qt::LeftButton);
        QCOMPARE(Baglan()->text(), QStringLiteral("Bağlan"));
        QVERIFY(satirlar().isEmpty());
        QCOMPARE(ortam.panel3.last(), QStringLiteral("Sonlandı"));
        QVERIFY(ortam.sahte->mesaj.hatalar.isEmpty());
    }

    // Under the program's style the row under the pointer is marked, and a selected row stays green
    // under it too.
    void theRowUnderThePointerIsMarked()
    {
        StilUygula(QStringLiteral("Carbon"));
        const auto stilsiz = qScopeGuard([] { qApp->setStyleSheet({}); });
        AyarlarForm1->show();
        QVERIFY(QTest::qWaitForWindowExposed(AyarlarForm1));
        for (const char *ad : {"A_14_12_2026vRD.DLL", "alt"})
            new QTreeWidgetItem(ListView1(),
                                {QString::fromLatin1(ad), QStringLiteral("4KB"), QStringLiteral("14.12.2026")});
        ListView1()->topLevelItem(1)->setSelected(true);
        QWidget *alan = ListView1()->viewport();
        // Right in the name's column, past the names' ends: the row's own colour.
        const auto renk = [&](int satir) {
            const QRect r = ListView1()->visualItemRect(ListView1()->topLevelItem(satir));
            return alan->grab().toImage().pixelColor(ListView1()->columnWidth(0) - 4, r.center().y());
        };
        const QColor bos = renk(0), secili(0x3cb371), isaretli(0x454c53);
        QCOMPARE(renk(1), secili);
        QTest::mouseMove(alan, ListView1()->visualItemRect(ListView1()->topLevelItem(0)).center());
        QCOMPARE(renk(0), isaretli);
        QVERIFY(isaretli != bos);
        QCOMPARE(renk(1), secili);
        QTest::mouseMove(alan, ListView1()->visualItemRect(ListView1()->topLevelItem(1)).center());
        QCOMPARE(renk(0), bos);
        QCOMPARE(renk(1), secili);
    }

    void aRefusedLoginLeavesTheCaptionTheListAndThePointer()
    {
        ortam.ayarYaz(QStringLiteral("FtpParola"), QStringLiteral("yanlis"));
        QTest::mouseClick(Baglan(), Qt::LeftButton);
        QCOMPARE(Baglan()->text(), QStringLiteral("Bağlan"));
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(ortam.sahte->mesaj.hatalar.size(), 1);
        QVERIFY(ortam.panel3.last().contains(QStringLiteral("530")));
    }

    void theWeekendRule_data()
    {
        QTest::addColumn<QString>("haftaSonu");
        QTest::addColumn<QTime>("ilk");
        QTest::addColumn<QString>("ilkSonrasi");
        QTest::addColumn<QTime>("ikinci");
        QTest::addColumn<QString>("ikinciSonrasi");
        QTest::addColumn<QLocale>("yerel");
        // A service's or a Debian server's C locale writes and reads what a Turkish desktop does.
        for (const QLocale &yerel : {QLocale(QStringLiteral("tr_TR")), QLocale::c()}) {
            const QByteArray ek = yerel == QLocale::c() ? " (C)" : "";
            QTest::addRow("%s%s", "gece yarısı bir kez kopyalanır", ek.constData()) << QStringLiteral("00:00") << QTime(14, 30)
                                                            << QStringLiteral("30.12.1899 14:30:00") << QTime(15, 45)
                                                            << QStringLiteral("30.12.1899 14:30:00") << yerel;
            QTest::addRow("%s%s", "kopyalanan gece yarısı yine kopyalanır", ek.constData())
                << QStringLiteral("00:00:00") << QTime(0, 0) << QStringLiteral("30.12.1899") << QTime(7, 5)
                << QStringLiteral("30.12.1899 07:05:00") << yerel;
            // A new installation's empty weekend time: the first key typed must not raise a box.
            QTest::addRow("%s%s", "boş, yeni kurulumdaki gibi", ek.constData()) << QString() << QTime(2, 30)
                                                         << QStringLiteral("30.12.1899 02:30:00") << QTime(3, 15)
                                                         << QStringLiteral("30.12.1899 02:30:00") << yerel;
            QTest::addRow("%s%s", "başka bir saate dokunulmaz", ek.constData()) << QStringLiteral("09:00:00") << QTime(14, 30)
                                                         << QStringLiteral("09:00:00") << QTime(0, 0)
                                                         << QStringLiteral("09:00:00") << yerel;
        }
    }
    void theWeekendRule()
    {
        QFETCH(QLocale, yerel);
        QLocale::setDefault(yerel);
        const auto geri = qScopeGuard([] { QLocale::setDefault(QLocale(QStringLiteral("tr_TR"))); });
        QFETCH(QString, haftaSonu);
        ortam.ayarYaz(QStringLiteral("HaftaSonu"), haftaSonu);
        AyarlarForm1->show();
        auto *baslangic = alan<QTimeEdit>("YedekSaat");
        QFETCH(QTime, ilk);
        baslangic->setTime(ilk);
        QTest::keyRelease(baslangic, Qt::Key_Shift);
        QTEST(qAyar().text(QStringLiteral("HaftaSonu")), "ilkSonrasi");
        QFETCH(QTime, ikinci);
        baslangic->setTime(ikinci);
        QTest::keyRelease(baslangic, Qt::Key_4);
        QTEST(qAyar().text(QStringLiteral("HaftaSonu")), "ikinciSonrasi");
        QVERIFY(ortam.sahte->mesaj.hatalar.isEmpty());
        // Nothing reached the file: the row changes only when saved.
        QCOMPARE(kayitli(QStringLiteral("HaftaSonu")), haftaSonu);
    }

    void anUnreadableWeekendTimeIsAConversionErrorAndChangesNothing()
    {
        ortam.ayarYaz(QStringLiteral("HaftaSonu"), QStringLiteral("on buçuk"));
        AyarlarForm1->show();
        QTest::keyRelease(alan<QTimeEdit>("YedekSaat"), Qt::Key_1);
        QCOMPARE(ortam.sahte->mesaj.hatalar.size(), 1);
        QCOMPARE(qAyar().text(QStringLiteral("HaftaSonu")), QStringLiteral("on buçuk"));
    }

    void testUsesTheEditorsTextsAndNeverShowsThePassword_data()
    {
        QTest::addColumn<bool>("dogruParola");
        QTest::newRow("doğru parola") << true;
        QTest::newRow("yanlış parola") << false;
    }
    void testUsesTheEditorsTextsAndNeverShowsThePassword()
    {
        QFETCH(bool, dogruParola);
        QVERIFY(ortam.sunucuBaslat({QStringLiteral("Muhasebe")}));
        ortam.sunucuyaYonelt(QStringLiteral("kayitli-yanlis"));
        ortam.ayarYaz(QStringLiteral("SQLSunucu"), QStringLiteral("127.0.0.1,1"));
        AyarlarForm1->show();
        // The server and password as typed, not saved: the test takes them.
        yaz(alan("SQLSunucu"), ortam.sunucu->sunucu());
        const QString parola = dogruParola ? ortam.sunucu->parola() : QStringLiteral("Yanlis.Parola-77");
        yaz(alan("SQLParola"), parola);
        tikla("Button3");
        auto *sonuc = AyarlarForm1->findChild<QLabel *>(QStringLiteral("TestSonucu"));
        QVERIFY(sonuc);
        if (dogruParola) {
            QCOMPARE(ortam.sahte->mesaj.bilgiler, QStringList{QStringLiteral("Bağlantı Başarılı.")});
            QVERIFY(sonuc->isHidden());
        } else {
            QVERIFY(ortam.sahte->mesaj.bilgiler.isEmpty());
            QVERIFY2(ortam.panel3.last().contains(QStringLiteral("18456")) || ortam.panel3.last().contains(QStringLiteral("Login failed")),
                     qPrintable(ortam.panel3.last()));
            // The driver's English never alone: it is the detail of a Turkish sentence.
            QVERIFY2(ortam.panel3.last().startsWith(QStringLiteral("SQL Server'a bağlanılamadı: ")), qPrintable(ortam.panel3.last()));
            // In the window itself, where the user looks, not only behind it in the status bar.
            QVERIFY(sonuc->isVisible());
            QCOMPARE(sonuc->text(), ortam.panel3.last());
            ortam.panel3 << sonuc->text();
        }
        for (const QString &m : ortam.panel3 + ortam.sahte->mesaj.hatalar + ortam.sahte->mesaj.bilgiler)
            QVERIFY2(!m.contains(parola), qPrintable(m));
        QVERIFY(ortam.sahte->mesaj.hatalar.isEmpty());
        QCOMPARE(kayitli(QStringLiteral("SQLSunucu")), QStringLiteral("127.0.0.1,1"));
        QVERIFY(!QApplication::overrideCursor());
    }

    void saveWritesTheRowShowsTheTimeAndCloses()
    {
        AyarlarForm1->show();
        QSignalSpy kapandi(AyarlarForm1, &TAyarlarForm1::kapandi);
        alan<QTimeEdit>("YedekSaat")->setTime(QTime(14, 30));
        yaz(alan("EPosta"), QStringLiteral("patron@musteri.example"));
        tikla("Button1");
        QCOMPARE(kayitli(QStringLiteral("YedekSaat")), QStringLiteral("14:30:00"));
        QCOMPARE(kayitli(QStringLiteral("EPosta")), QStringLiteral("patron@musteri.example"));
        QCOMPARE(Menu1->panelText(0), QStringLiteral("14:30"));
        QVERIFY(!AyarlarForm1->isVisible());
        QCOMPARE(kapandi.size(), 1);
    }

    void aRefusedSaveKeepsTheWindowAndTheRowInEditing()
    {
        AyarlarForm1->show();
        yaz(alan("EPosta"), QString(60, u'a'));
        tikla("Button1");
        QCOMPARE(ortam.sahte->mesaj.hatalar.size(), 1);
        QVERIFY2(ortam.sahte->mesaj.hatalar.first().contains(QStringLiteral("50")), qPrintable(ortam.sahte->mesaj.hatalar.first()));
        QVERIFY(AyarlarForm1->isVisible());
        QCOMPARE(qAyar().state(), Dataset::State::Edit);
        QCOMPARE(kayitli(QStringLiteral("EPosta")), QString());
    }

    void theFolderPicker()
    {
        AyarlarForm1->show();
        ortam.sahte->klasor.secilen = QStringLiteral("/srv/yedek");
        tikla("cxDBButtonEdit1Elipsis");
        QCOMPARE(qAyar().text(QStringLiteral("YedekYol")), QStringLiteral("/srv/yedek/"));
        QCOMPARE(alan("YedekYol")->text(), QStringLiteral("/srv/yedek/"));
        QCOMPARE(ortam.sahte->klasor.istekler.last(), QStringLiteral("Yedek Klasörünü Seçin / Yedekleme Yolu"));
        ortam.sahte->klasor.secilen = QStringLiteral("/");
        tikla("cxDBButtonEdit1Elipsis");
        QCOMPARE(qAyar().text(QStringLiteral("YedekYol")), QStringLiteral("//"));
        ortam.sahte->klasor.secilen.clear(); // cancelled
        tikla("cxDBButtonEdit1Elipsis");
        QCOMPARE(qAyar().text(QStringLiteral("YedekYol")), QStringLiteral("//"));
        QCOMPARE(ortam.sahte->klasor.istekler.size(), 3);
    }

    void theCloudFieldsStayRevealedUntilSaved()
    {
        AyarlarForm1->show();
        auto *sunucu = alan<MaskeliAlan>("FtpSunucu");
        auto *kullanici = alan<MaskeliAlan>("FtpKullanici");
        QCOMPARE(sunucu->echoMode(), QLineEdit::Password);
        QCOMPARE(kullanici->echoMode(), QLineEdit::Password);
        QTest::mouseDClick(etiket(QStringLiteral("Bulut Sunucu:")), Qt::LeftButton);
        QCOMPARE(sunucu->echoMode(), QLineEdit::Normal);
        QCOMPARE(kullanici->echoMode(), QLineEdit::Password);
        tikla("Button2");
        QVERIFY(!AyarlarForm1->isVisible());
        AyarlarForm1->show();
        QCOMPARE(sunucu->echoMode(), QLineEdit::Normal);
        QTest::mouseDClick(etiket(QStringLiteral("Kullanıcı:")), Qt::LeftButton);
        QCOMPARE(kullanici->echoMode(), QLineEdit::Normal);
        tikla("Button1");
        QCOMPARE(sunucu->echoMode(), QLineEdit::Password);
        QCOMPARE(kullanici->echoMode(), QLineEdit::Password);
        // The passwords are of the kind that never shows its text.
        for (const char *ad : {"SQLParola", "FtpParola"})
            QVERIFY(alan<MaskeliAlan>(ad)->herZamanGizli());
    }

    void theSwitchShowsItsStateAndWritesATruthValue()
    {
        ortam.ayarYaz(QStringLiteral("SistemKapat"), QStringLiteral("yes"));
        AyarlarForm1->show();
        auto *dugme = alan<QPushButton>("SistemKapat");
        QCOMPARE(dugme->text(), QStringLiteral("Açık"));
        tikla("SistemKapat");
        QCOMPARE(dugme->text(), QStringLiteral("Kapalı"));
        QCOMPARE(qAyar().text(QStringLiteral("SistemKapat")), QStringLiteral("False"));
        tikla("Button1");
        QCOMPARE(kayitli(QStringLiteral("SistemKapat")), QStringLiteral("False"));
    }

    // Only the toolbar's "Ayarlar" rests the run timer while the window is open and switches it on
    // when it closes; the tray's leaves it as it is (on a finished day it must not start a run).
    void onlyTheToolbarsSettingsSwitchTheRunTimer()
    {
        ortam.zamanlayici().Timer2().stop();
        Menu1->Hakknda1Click();
        QVERIFY(AyarlarForm1->isVisible() && !AyarlarForm1->isModal());
        tikla("Button2");
        QVERIFY(!Menu1->Timer2().isActive());
        ortam.zamanlayici().Timer2().start();
        Menu1->Hakknda1Click();
        tikla("Button2");
        QVERIFY(Menu1->Timer2().isActive());

        ortam.zamanlayici().Timer2().stop();
        bool acikken = true;
        QTimer::singleShot(0, AyarlarForm1, [&] {
            acikken = Menu1->Timer2().isActive();
            tikla("Button2");
        });
        Menu1->dxBarLargeButton4Click();
        QVERIFY(!acikken);
        QVERIFY(Menu1->Timer2().isActive());
    }

    void theCaptionFollowsTheRunsConnectionWhileHidden()
    {
        QVERIFY(!AyarlarForm1->isVisible());
        BulutBaglantisi &IdFTP1 = ortam.IdFTP1();
        IdFTP1.BulutBaglan();
        QCOMPARE(Baglan()->text(), QStringLiteral("Bağlandı"));
        IdFTP1.kapat();
        QCOMPARE(Baglan()->text(), QStringLiteral("Bağlan"));
    }
};

QTEST_MAIN(TestAyarlar)
#include "tst_ayarlar.moc"
