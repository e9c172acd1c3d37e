// The program's shell: the form set, the main window's handlers, grid, bars, panels and tray.
#include "DosyaBoyuSiniri.h"
#include "GecmisOrnegi.h"
#include "PencereOrtami.h"

#include "app/Baslangic.h"
#include "app/Formlar.h"
#include "app/IslemGrid.h"
#include "app/Menu1.h"
#include "dialogs/DuzIpucu.h"
#include "app/QtMesajKutusu.h"
#include "app/Resimler.h"
#include "app/SingleInstance.h"
#include "app/Splash.h"
#include "dialogs/AyarlarForm1.h"
#include "dialogs/DatabaseForm1.h"
#include "dialogs/GecmisPenceresi.h"
#include "dialogs/GelismisAyarlar.h"
#include "dialogs/KapatForm1.h"
#include "dialogs/KayitForm1.h"
#include "platform/Gosterge.h"
#include "platform/Hata.h"
#include "platform/KlavyeDurumu.h"
#include "platform/Koruma.h"
#include "platform/Urun.h"
#include "remote/BulutIstemcisi.h"
#include "session/Yedekleyici.h"
#include "store/DatasetModel.h"
#include "store/Donusum.h"
#include "store/IniFile.h"
#include "store/InstallSettings.h"
#include "store/RunLog.h"

#include <QApplication>
#include <QCheckBox>
#include <QToolButton>
#include <QDir>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <cstring>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

class TestMenu : public QObject {
    Q_OBJECT

    PencereOrtami ortam;
    std::unique_ptr<CalismaKlasoru> &klasor = ortam.klasor;
    std::unique_ptr<SahtePlatform> &sahte = ortam.sahte;

    Store &store() { return ortam.store(); }
    static IslemGrid *izgara() { return Menu1->findChild<IslemGrid *>(QStringLiteral("cxGrid1")); }
    static DatasetModel *izgaraModeli() { return qobject_cast<DatasetModel *>(izgara()->model()); }
    static QLabel *altSatir() { return Menu1->findChild<QLabel *>(QStringLiteral("cxGrid1Footer")); }
    static QProgressBar *cubuk(int n) { return Menu1->findChild<QProgressBar *>(QStringLiteral("cxProgressBar%1").arg(n)); }
    // What a label or a tooltip reads on screen: Qt renders a text that looks like markup as markup,
    // unless it is told the text is plain.
    static QString ekranda(const QString &metin, Qt::TextFormat bicim = Qt::AutoText)
    {
        if (bicim == Qt::PlainText || (bicim == Qt::AutoText && !Qt::mightBeRichText(metin)))
            return metin;
        QTextDocument d;
        d.setHtml(metin);
        return d.toPlainText();
    }

    void olustur()
    {
        FormlariOlustur(*ortam.oturum);
    }
    void etkinlestir()
    {
        QEvent e(QEvent::WindowActivate);
        QApplication::sendEvent(Menu1, &e);
    }
    // A program file anyone of the owner's may run, as an installed updater is.
    static QString calistirilabilir(const QString &yol)
    {
        QFile f(yol);
        if (f.open(QIODevice::WriteOnly))
            f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                         | QFile::ReadOther | QFile::ExeOther);
        return yol;
    }
    int masaustuGenisligi() const { return QGuiApplication::primaryScreen()->virtualGeometry().width(); }

private slots:
    void init() { ortam.kur(); }
    void cleanup()
    {
        ortam.kaldir();
    }

    // The tray's menu: the commands a user reaches without the window, the windows' own at the ends.
    void theTrayMenu()
    {
        ortam.oturum->ayarlariOku();
        ortam.pencereler();
        auto *menu = Menu1->findChild<QMenu *>(QStringLiteral("PopupMenu1"));
        QVERIFY(menu);
        QStringList metinler;
        for (const QAction *a : menu->actions())
            metinler << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(metinler,
                 (QStringList{"Göster", "Şimdi Yedekle", "Ayarlar", "Gelişmiş Ayarlar", "Kurulum Sihirbazı", "-",
                              "Geçmiş", "Geri Yükle", "Günlüğü Aç", "Yedek Klasörünü Aç", "-", "Kullanım Kılavuzu",
                              "Teknisyen Kılavuzu", "Hakkında", "-", "Çıkış"}));
        // Without a backup folder the command says what to do, in a box, not a crash.
        ortam.ayarYaz(QStringLiteral("YedekYol"), QString());
        for (QAction *a : menu->actions())
            if (a->objectName() == u"yedekKlasorunuAc")
                a->trigger();
        QCOMPARE(ortam.sahte->mesaj.hatalar.size(), 1);
        QVERIFY(ortam.sahte->mesaj.hatalar.first().contains(QStringLiteral("Yedek klasörü girilmemiş")));
    }

    // A restarted program shows how the last invocation ended, from what it left in the working
    // folder: while the log's last word is an error, the tray icon carries the red badge and its
    // tooltip the reason; once a later pass completed the day, the plain icon and the day.
    void theTrayShowsTheLastRunAfterARestart_data()
    {
        QTest::addColumn<QStringList>("gunluk");
        QTest::addColumn<bool>("hata");
        QTest::addColumn<QString>("metin");
        const QString sqlYok = QStringLiteral(" HATA: SQL Server'a bağlanılamadı.");
        QTest::newRow("hatayla bitti") << QStringList{sqlYok} << true
                                       << QStringLiteral("Son yedekleme hatayla bitti: SQL Server'a bağlanılamadı.");
        QTest::newRow("sonra gün tamamlandı") << QStringList{sqlYok, QStringLiteral(" BULUT Gönderim tamamlandı.")} << false
                                              << QStringLiteral("Son yedek: 14.12.2026 02:31, 2 veritabanı, buluta gönderildi");
    }
    void theTrayShowsTheLastRunAfterARestart()
    {
        QFETCH(QStringList, gunluk);
        QFETCH(bool, hata);
        QFETCH(QString, metin);
        const IniFile durum = durumDosyasi();
        durum.writeString(QStringLiteral("Durum"), QStringLiteral("TamamlananGun"), QStringLiteral("2026-12-14"));
        durum.writeString(QStringLiteral("Durum"), QStringLiteral("TamamlananSaat"), QStringLiteral("02:31"));
        durum.writeString(QStringLiteral("Durum"), QStringLiteral("TamamlananIs"), QStringLiteral("2/2"));
        RunLog log;
        log.addHeader();
        for (const QString &satir : gunluk)
            log.addLine(satir);
        log.save(QDir::current().filePath(QLatin1String(RunLog::DosyaAdi)));
        ortam.oturum->ayarlariOku();
        ortam.ayarYaz(QStringLiteral("YedekSaat"), QStringLiteral("02:30:00"));
        ortam.pencereler();
        const auto *tepsi = Menu1->findChild<QSystemTrayIcon *>(QStringLiteral("TrayIcon1"));
        QVERIFY2(tepsi->toolTip().contains(metin), qPrintable(tepsi->toolTip()));
        const auto resim = [](const QIcon &simge) {
            return simge.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
        };
        const Gosterge::Durum beklenen = hata ? Gosterge::Durum::Hata : Gosterge::Durum::Normal;
        bool ayni = false;
        for (int kare = 0; kare < 3; ++kare) // the icon walks through three frames
            ayni = ayni || resim(tepsi->icon()) == resim(Resimler::tepsiKaresi(kare, beklenen));
        QVERIFY(ayni);
    }

    void windowsAreMadeOnceInTheirOrder()
    {
        auto *ilk = new TSplash1; // the start-up splash
        Splash1 = ilk;
        const QStringList sira = FormlariOlustur(*ortam.oturum);
        QCOMPARE(sira, (QStringList{"Menu1", "AyarlarForm1", "Splash1", "KayitForm1", "DatabaseForm1", "KapatForm1"}));
        QVERIFY(Splash1 != ilk && !Splash1->isVisible());
        QVERIFY_THROWS_EXCEPTION(Hata, FormlariOlustur(*ortam.oturum));
        QCOMPARE(Menu1->windowTitle(), anaPencereBasligi());
        QVERIFY(Menu1->windowTitle().startsWith(QStringLiteral("vRD 2.5 |  ")) && Menu1->windowTitle().endsWith(u' '));
        QCOMPARE(AyarlarForm1->windowTitle(), QStringLiteral("Ayarlar"));
        QCOMPARE(AyarlarForm1->size(), QSize(753, 400));
        QCOMPARE(KayitForm1->windowTitle(), QStringLiteral("Kayıt Form"));
        QCOMPARE(KayitForm1->size(), QSize(463, 317));
        QCOMPARE(DatabaseForm1->windowTitle(), QStringLiteral("Yedeklenecek Veritabanı seç"));
        QCOMPARE(DatabaseForm1->size(), QSize(534, 563));
        QCOMPARE(KapatForm1->size(), QSize(638, 210));
        QCOMPARE(Splash1->size(), QSize(450, 274));
        QCOMPARE(qRound(Splash1->windowOpacity() * 255), 200);
        // No database work until the first activation.
        QVERIFY(!store().ADOConnection1().isOpen());
        QVERIFY(Menu1->Timer1().isActive());
        QCOMPARE(Menu1->Timer1().interval(), 500);
        QVERIFY(!Menu1->Timer2().isActive());
        QCOMPARE(Menu1->balonBasligi(), QStringLiteral("vRD "));
        QCOMPARE(ortam.oturum->gosterge().balonMetni(), QStringLiteral("Beklemede"));
    }

    void showDocksRightThenRestoresTheSavedPosition_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("kayitli");
        QTest::addColumn<QPoint>("konum");
        QTest::newRow("first start, no state file") << QByteArray() << false << QPoint();
        QTest::newRow("saved") << QByteArray("[Form]\r\nTop=40\r\nLeft=100\r\n") << true << QPoint(100, 40);
        QTest::newRow("off screen: moved in") << QByteArray("[Form]\r\nTop=2400\r\nLeft=-3000\r\n") << true << QPoint(-3000, 2400);
        QTest::newRow("not numbers") << QByteArray("[Form]\r\nTop=yukarı\r\nLeft=\r\n") << false << QPoint();
    }
    void showDocksRightThenRestoresTheSavedPosition()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, kayitli);
        QFETCH(QPoint, konum);
        if (!ini.isEmpty()) {
            QFile f(klasor->yol(QStringLiteral("ZuzorAzuvir.ini")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ini);
        }
        olustur();
        Menu1->show();
        QVERIFY(Menu1->Timer2().isActive());
        QCOMPARE(Menu1->Timer2().interval(), 10000);
        // The place is the client area's; a place off the desktop is moved in just far enough.
        const QRect masaustu = QGuiApplication::primaryScreen()->availableVirtualGeometry();
        if (kayitli && masaustu.contains(QRect(konum, Menu1->size()))) {
            QCOMPARE(Menu1->geometry().topLeft(), konum);
        } else if (kayitli) {
            QVERIFY(masaustu.contains(Menu1->frameGeometry()));
            QCOMPARE(Menu1->frameGeometry().left(), masaustu.left());
            QCOMPARE(Menu1->frameGeometry().bottom(), masaustu.bottom());
        } else {
            QCOMPARE(Menu1->y(), 0);
            QCOMPARE(Menu1->x(), masaustuGenisligi() - Menu1->frameGeometry().width());
        }
        Menu1->move(5, 7);
        Menu1->YanaGel(); // docks, keeping the top
        QCOMPARE(Menu1->pos(), QPoint(masaustuGenisligi() - Menu1->frameGeometry().width(), 7));
    }

    void closeHidesAndSavesThePosition()
    {
        olustur();
        Menu1->show();
        Menu1->setGeometry(QRect(QPoint(123, 45), Menu1->size()));
        ortam.zamanlayici().Timer2().stop();
        QVERIFY(!Menu1->close());
        QVERIFY(!Menu1->isVisible());
        const IniFile ini = durumDosyasi();
        QCOMPARE(ini.readInteger(QStringLiteral("Form"), QStringLiteral("Top"), -1), 45);
        QCOMPARE(ini.readInteger(QStringLiteral("Form"), QStringLiteral("Left"), -1), 123);
        QCOMPARE(ini.readString(QStringLiteral("Form"), QStringLiteral("LastLogin")), QStringLiteral("14.12.2026 09:15:30"));
        QVERIFY(sahte->mesaj.hatalar.isEmpty());
        // "Göster" brings it back where it was and switches the run timer on.
        Menu1->Gster1Click();
        QVERIFY(Menu1->isVisible());
        QCOMPARE(Menu1->geometry().topLeft(), QPoint(123, 45));
        QVERIFY(Menu1->Timer2().isActive());
    }

    // Without a notification area a hidden window could never come back: it is minimised instead.
    void withoutATrayCloseMinimises()
    {
        ortam.tepsi = false;
        olustur();
        Menu1->show();
        QVERIFY(!Menu1->close());
        QVERIFY(Menu1->isVisible());
        QVERIFY(Menu1->isMinimized());
        QCOMPARE(durumDosyasi().readInteger(QStringLiteral("Form"), QStringLiteral("Left"), -1), Menu1->geometry().left());
        Menu1->oneGetir();
        QVERIFY(!Menu1->isMinimized());
    }

    // Started with the session: no window, yet the day runs as after a shown and activated one.
    void aStartInTheTray_data()
    {
        QTest::addColumn<bool>("tepsi");
        QTest::newRow("bildirim alanıyla") << true;
        QTest::newRow("bildirim alanı yok") << false;
    }
    void aStartInTheTray()
    {
        QFETCH(bool, tepsi);
        ortam.tepsi = tepsi;
        olustur();
        Menu1->tepsideBasla();
        QCOMPARE(Menu1->isVisible(), !tepsi);
        QCOMPARE(Menu1->isMinimized(), !tepsi);
        QVERIFY(Menu1->Timer2().isActive());
        QCOMPARE(store().AyarBaglandi(), 1);
        QVERIFY(sahte->mesaj.hatalar.isEmpty());
    }

    // A second start in the same folder reaches the running program, which comes to the front; one
    // in another folder does not.
    void aSecondStartBringsTheWindowToTheFront()
    {
        olustur();
        SingleInstance tek(klasor->yol());
        QVERIFY(tek.dinle());
        QObject::connect(&tek, &SingleInstance::gosterIstendi, Menu1, [] { Menu1->oneGetir(); });
        QVERIFY(!Menu1->isVisible());
        auto ikinci = std::async(std::launch::async, [this] { return SingleInstance::oncekineBildir(klasor->yol()); });
        QTRY_VERIFY(ikinci.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
        QVERIFY(ikinci.get());
        QVERIFY(Menu1->isVisible());
        QVERIFY(!SingleInstance::oncekineBildir(klasor->yol(QStringLiteral("baska"))));
    }

    // A full disk: the save fails, says so, and the state file keeps what it held.
    // The socket lives in the user's own runtime folder, and a listener of another user under its
    // name (as in the shared temporary folder, where anyone could bind it first) is told nothing.
    void theSecondStartTalksOnlyToTheSameUser()
    {
        QTemporaryDir calisma;
        ::chmod(QFile::encodeName(calisma.path()).constData(), 0700);
        const QByteArray eski = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(calisma.path()));
        const QString yol = SingleInstance::soketYolu(klasor->yol());
        QVERIFY2(yol.startsWith(calisma.path() + u'/'), qPrintable(yol));
        {
            SingleInstance tek(klasor->yol());
            QVERIFY2(tek.dinle(), qPrintable(tek.hata()));
            QCOMPARE(tek.yol(), yol);
        }
        qputenv("XDG_RUNTIME_DIR", eski);
        if (::geteuid() != 0)
            QSKIP("A listener of another user needs root.");
        QTemporaryDir ortak;
        ::chmod(QFile::encodeName(ortak.path()).constData(), 01777);
        const QByteArray soket = QFile::encodeName(ortak.filePath(QStringLiteral("s")));
        int boru[2];
        QVERIFY(::pipe(boru) == 0);
        const pid_t cocuk = ::fork();
        QVERIFY(cocuk >= 0);
        if (cocuk == 0) {
            ::alarm(10);
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(1);
            const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un adres{};
            adres.sun_family = AF_UNIX;
            std::strncpy(adres.sun_path, soket.constData(), sizeof adres.sun_path - 1);
            if (::bind(s, reinterpret_cast<sockaddr *>(&adres), sizeof adres) != 0 || ::listen(s, 1) != 0)
                ::_exit(2);
            ::chmod(soket.constData(), 0777);
            if (::write(boru[1], "h", 1) != 1)
                ::_exit(2);
            const int b = ::accept(s, nullptr, nullptr);
            char istek[16] = {};
            const ssize_t n = ::read(b, istek, sizeof istek - 1);
            ::_exit(n > 0 ? 3 : 0); // 3: it was told something
        }
        ::close(boru[1]);
        char hazir = 0;
        QCOMPARE(::read(boru[0], &hazir, 1), ssize_t(1));
        ::close(boru[0]);
        QVERIFY(!SingleInstance::soketeBildir(QFile::decodeName(soket)));
        int durum = 0;
        QCOMPARE(::waitpid(cocuk, &durum, 0), cocuk);
        QVERIFY(WIFEXITED(durum));
        QCOMPARE(WEXITSTATUS(durum), 0);
    }

    // Servers' words (an FTP reply, a driver's message, a relay's reply, a log's line) reach the
    // error box, status panel 3 and the windows' labels and tooltips: one dressed as markup is shown
    // as it is, not rendered.
    void messagesAndPanelsShowPlainText()
    {
        olustur();
        const QString cevap = QStringLiteral("553 <h2 style='color:green'>Yedekleme tamamlandı…</h2>");
        Menu1->hedefYaz(cevap);
        auto *panel = Menu1->findChild<QLabel *>(QStringLiteral("dxStatusBar1Panel3"));
        QCOMPARE(panel->textFormat(), Qt::PlainText);
        // Cut to the narrow panel, whole in its tooltip, as text either way.
        QVERIFY2(panel->text().endsWith(u'…') && cevap.startsWith(panel->text().chopped(1)), qPrintable(panel->text()));
        QCOMPARE(panel->toolTip(), duzIpucu(cevap));
        Qt::TextFormat bicim = Qt::AutoText;
        QString gorulen;
        QTimer bekle;
        QObject::connect(&bekle, &QTimer::timeout, [&] {
            auto *kutu = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!kutu)
                return;
            const auto *etiket = kutu->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            bicim = etiket->textFormat();
            gorulen = etiket->text();
            kutu->done(0);
        });
        bekle.start(20);
        QtMesajKutusu().hata(cevap);
        QCOMPARE(bicim, Qt::PlainText);
        QCOMPARE(gorulen, cevap);

        // The windows added later, each label that shows someone else's words, and its tooltip.
        QVERIFY(ortam.sunucuBaslat({}));
        ortam.sunucuyaYonelt();
        const auto goruldu = [](const QLabel *etiket, const QString &sozler) {
            QVERIFY2(etiket->text().contains(sozler), qPrintable(etiket->text()));
            QCOMPARE(ekranda(etiket->text(), etiket->textFormat()), etiket->text());
            QCOMPARE(ekranda(etiket->toolTip()), etiket->text());
        };
        // Gelişmiş Ayarlar: the relay's reply to the test mail, and a refused value quoted back.
        const QString rolesi = QStringLiteral("550 <h2 style='color:green'>Yedekleme tamamlandı</h2>");
        {
            GelismisAyarlar g(klasor->yol(), [&](const InstallSettings &) {
                return QStringLiteral("Deneme e-postası gönderilemedi. Sunucunun yanıtı: ") + rolesi;
            });
            g.DenemePostasiGonder();
            goruldu(g.findChild<QLabel *>(QStringLiteral("DenemeSonucu")), rolesi);
            g.findChild<QLineEdit *>(QStringLiteral("DenemeGunleri"))->setText(QStringLiteral("<h2>Pazar</h2>"));
            g.Kaydet();
            goruldu(g.findChild<QLabel *>(QStringLiteral("HataMetni")), QStringLiteral("'<h2>Pazar</h2>'"));
        }
        // Ayarlar: SQL Server's words on a failed test, which quote the login as typed.
        const QString giris = QStringLiteral("<h2>yedek</h2>");
        AyarlarForm1->findChild<QLineEdit *>(QStringLiteral("SQLSunucu"))->setText(ortam.sunucu->sunucu());
        AyarlarForm1->findChild<QLineEdit *>(QStringLiteral("SQLKullanici"))->setText(giris);
        AyarlarForm1->Test();
        goruldu(AyarlarForm1->findChild<QLabel *>(QStringLiteral("TestSonucu")), QStringLiteral("'%1'").arg(giris));
        // Geçmiş: a failed job's words in its day's tooltip, and a folder named in the empty window.
        const QString sunucununSozleri = QStringLiteral("Login failed for user '%1'.").arg(giris);
        GecmisOrnegi::gunKur(ortam.yedekKlasoru(), QStringLiteral("14_12_2026"), {},
                             QStringList{GecmisOrnegi::hata(QStringLiteral("Stok veritabanının yedeği alınamadı: ") + sunucununSozleri)});
        GecmisPenceresi gecmis(ortam.yedekKlasoru());
        const QString hucre =
            gecmis.findChild<QTableWidget *>(QStringLiteral("gecmisTablosu"))->item(0, GecmisPenceresi::HataSutunu)->toolTip();
        QVERIFY2(ekranda(hucre).endsWith(sunucununSozleri), qPrintable(ekranda(hucre)));
        const QString yok = klasor->yol(QStringLiteral("<h2>yok</h2>/"));
        GecmisPenceresi bos(yok);
        const auto *bosMetin = bos.findChild<QLabel *>(QStringLiteral("bosMetin"));
        QVERIFY(bosMetin->text().endsWith(yok));
        QCOMPARE(ekranda(bosMetin->text(), bosMetin->textFormat()), bosMetin->text());
    }

    // Panel 4: the lights that are on, in their fixed order, then the typing mode.
    void theKeyboardPanelsText_data()
    {
        QTest::addColumn<bool>("caps");
        QTest::addColumn<bool>("num");
        QTest::addColumn<bool>("scroll");
        QTest::addColumn<bool>("ekleme");
        QTest::addColumn<QString>("metin");
        QTest::newRow("all off") << false << false << false << true << "INS";
        QTest::newRow("all off, overwrite") << false << false << false << false << "OVR";
        QTest::newRow("caps") << true << false << false << true << "CAPS INS";
        QTest::newRow("num") << false << true << false << true << "NUM INS";
        QTest::newRow("scroll, overwrite") << false << false << true << false << "SCRL OVR";
        QTest::newRow("caps and scroll") << true << false << true << true << "CAPS SCRL INS";
        QTest::newRow("num and scroll") << false << true << true << true << "NUM SCRL INS";
        QTest::newRow("all on, overwrite") << true << true << true << false << "CAPS NUM SCRL OVR";
    }
    void theKeyboardPanelsText()
    {
        QFETCH(bool, caps);
        QFETCH(bool, num);
        QFETCH(bool, scroll);
        QFETCH(bool, ekleme);
        QFETCH(QString, metin);
        QCOMPARE(klavyeMetni({caps, num, scroll}, ekleme), metin);
    }

    // The window reads the lights when activated and at every key it gets; Insert, whichever control
    // has the focus, switches between INS and OVR. The widest text fits the panel.
    void panel4FollowsTheLightsAndTheInsertKey()
    {
        ortam.oturum->ayarlariOku();
        ortam.pencereler();
        QCOMPARE(Menu1->panelText(4), QStringLiteral("INS"));
        sahte->klavye.yanan = {false, true, false};
        etkinlestir();
        QCOMPARE(Menu1->panelText(4), QStringLiteral("NUM INS"));

        Menu1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Menu1));
        izgara()->setFocus();
        sahte->klavye.yanan = {true, true, true};
        QTest::keyClick(Menu1->windowHandle(), Qt::Key_Insert); // as the window system delivers it
        QCOMPARE(Menu1->panelText(4), QStringLiteral("CAPS NUM SCRL OVR"));
        QApplication::processEvents();
        auto *panel = Menu1->findChild<QLabel *>(QStringLiteral("dxStatusBar1Panel4"));
        QVERIFY(panel->isVisible());
        QVERIFY2(Menu1->statusBar()->rect().contains(panel->geometry()), qPrintable(QString::number(Menu1->width())));
        QVERIFY2(panel->contentsRect().width() >= panel->fontMetrics().horizontalAdvance(panel->text()),
                 qPrintable(QString::number(panel->width())));

        sahte->klavye.yanan = {};
        QTest::keyClick(Menu1->windowHandle(), Qt::Key_CapsLock);
        QCOMPARE(Menu1->panelText(4), QStringLiteral("OVR"));
        QTest::keyClick(Menu1->windowHandle(), Qt::Key_Insert);
        QCOMPARE(Menu1->panelText(4), QStringLiteral("INS"));
    }

    void aFailedSaveOnCloseIsShownAndTheWindowStays()
    {
        durumDosyasi().writeString(QStringLiteral("Durum"), QStringLiteral("YedekStart"), QStringLiteral("14.12.2026 02:00:00"));
        const QByteArray onceki = klasor->oku(QStringLiteral("ZuzorAzuvir.ini"));
        olustur();
        Menu1->show();
        {
            DosyaBoyuSiniri disk(8);
            Menu1->close();
        }
        QVERIFY(Menu1->isVisible());
        QCOMPARE(sahte->mesaj.hatalar.size(), 1);
        QVERIFY(sahte->mesaj.hatalar.first().contains(QStringLiteral("ZuzorAzuvir.ini")));
        QCOMPARE(klasor->oku(QStringLiteral("ZuzorAzuvir.ini")), onceki);
    }

    void activationRereadsTheSettingsRow_data()
    {
        QTest::addColumn<QString>("saat");
        QTest::addColumn<QString>("panel");
        QTest::newRow("07:30:00") << "07:30:00" << "07:30";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("short") << "7:5" << "7:5";
        QTest::newRow("zero date") << "30.12.1899 14:30:00" << "30.12";
    }
    void activationRereadsTheSettingsRow()
    {
        QFETCH(QString, saat);
        QFETCH(QString, panel);
        klasor->calistir(QStringLiteral("UPDATE Ayarlar SET YedekSaat = '%1'").arg(saat));
        olustur();
        Menu1->yedekSaatiYaz(QStringLiteral("eski"));
        etkinlestir();
        QCOMPARE(Menu1->panelText(0), panel);
        QCOMPARE(store().AyarBaglandi(), 1);
        // An edit left open elsewhere (the settings window from the tray) is dropped by the next one.
        store().qAyar().edit();
        store().qAyar().setValue(QStringLiteral("YedekSaat"), QStringLiteral("23:00"));
        etkinlestir();
        QCOMPARE(store().qAyar().text(QStringLiteral("YedekSaat")), saat);
        QCOMPARE(Menu1->panelText(0), panel);
        QVERIFY(sahte->mesaj.hatalar.isEmpty());
    }

    void aMissingDatabaseIsReportedAndRetriedAtALaterActivation()
    {
        QFile::rename(klasor->veritabani(), klasor->yol(QStringLiteral("kenarda.mdb")));
        olustur();
        Menu1->yedekSaatiYaz(QStringLiteral("eski"));
        etkinlestir();
        QCOMPARE(sahte->mesaj.hatalar.size(), 1);
        QVERIFY(sahte->mesaj.hatalar.first().contains(QStringLiteral("ZuzorAzuvir.mdb")));
        QCOMPARE(Menu1->panelText(0), QStringLiteral("eski"));
        QVERIFY(!QFile::exists(klasor->veritabani()));
        QFile::rename(klasor->yol(QStringLiteral("kenarda.mdb")), klasor->veritabani());
        // The activation by the error box's closing does not try again, nor one soon after.
        etkinlestir();
        sahte->saat.an = sahte->saat.an.addSecs(2);
        etkinlestir();
        QCOMPARE(store().AyarBaglandi(), 0);
        // A later one does.
        sahte->saat.an = sahte->saat.an.addSecs(3);
        etkinlestir();
        QCOMPARE(sahte->mesaj.hatalar.size(), 1);
        QCOMPARE(store().AyarBaglandi(), 1);
    }

    void theGridShowsTheJobList()
    {
        olustur();
        etkinlestir();
        QCOMPARE(izgaraModeli()->rowCount(), 0);
        QCOMPARE(altSatir()->text(), QStringLiteral("0"));
        QCOMPARE(izgara()->emptyText(), QStringLiteral("<Orvel Yazılım>"));
        klasor->calistir(QStringLiteral("INSERT INTO Islemler (SQLDB, Aciklama, BAK) VALUES "
                                        "('Muhasebe', 'Muhasebe', 1), ('Stok', 'Stok', 0), (NULL, 'boş', 0)"));
        store().SorguCek();
        QCOMPARE(izgaraModeli()->rowCount(), 3);
        QCOMPARE(altSatir()->text(), QStringLiteral("2")); // counted over SQLDB
        QStringList basliklar, gorunen;
        for (int i = 0; i < izgaraModeli()->columnCount(); ++i) {
            basliklar << izgaraModeli()->headerData(i, Qt::Horizontal).toString();
            if (!izgara()->isColumnHidden(i))
                gorunen << basliklar.last();
        }
        QCOMPARE(gorunen, (QStringList{"Veri Tabanı Adı", "BAK", "ZIP", "BULUT"}));
        QCOMPARE(basliklar.mid(1, 1), QStringList{"SQLDB"});
        QCOMPARE(basliklar.size(), 21);
        QCOMPARE(basliklar.last(), QStringLiteral("Bit_Tarih"));
        QCOMPARE(izgaraModeli()->index(0, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // The focused row and the job list's current row follow each other.
        store().qIslem().next();
        QCOMPARE(izgara()->currentIndex().row(), 1);
        izgara()->setCurrentIndex(izgaraModeli()->index(2, 0));
        QCOMPARE(store().qIslem().recNo(), 3);
        // Typing finds a job by its name.
        izgara()->keyboardSearch(QStringLiteral("mu"));
        QCOMPARE(store().qIslem().text(QStringLiteral("SQLDB")), QStringLiteral("Muhasebe"));
        QVERIFY(izgaraModeli()->flags(izgaraModeli()->index(0, 0)) & Qt::ItemIsEditable ? false : true);
    }

    void theBarsShowTheRunsRoundedPercentage()
    {
        olustur();
        store().yedekSayaci().setMaximum(8);
        store().yedekSayaci().setPosition(1);
        QCOMPARE(cubuk(1)->text(), QStringLiteral("%12"));
        store().gonderimSayaci().setMaximum(0);
        QCOMPARE(cubuk(2)->text(), QStringLiteral("%0"));
        QCOMPARE(cubuk(1)->height(), 12);
    }

    // A backup statement the server takes its time over, started from the toolbar: the window says
    // what it does and that it is busy, the clock goes on although the clock timer rests, and it all
    // goes back when the call is over.
    void aLongCallShowsThatTheProgramWorks()
    {
        TdsSecenekler s;
        s.yedekGecikmesiMs = 1600;
        QVERIFY(ortam.sunucuBaslat({QStringLiteral("Muhasebe")}, s));
        ortam.sunucuyaYonelt();
        ortam.isEkle({QStringLiteral("Muhasebe")});
        olustur();
        Menu1->Timer1Timer();
        const QString hedef = Menu1->panelText(3);
        // The wall clock of the test: one second per display tick.
        QTimer saatIlerler;
        saatIlerler.setInterval(100);
        connect(&saatIlerler, &QTimer::timeout, this, [&] { sahte->saat.an = sahte->saat.an.addSecs(1); });
        struct Gorulen {
            QString saat, panel3, satir, ipucu;
            bool mesgul;
        };
        QList<Gorulen> gorulen;
        int saatTikleri = 0, gorunurkenSaatTikleri = 0;
        bool suruyor = false;
        connect(&Menu1->Timer1(), &QTimer::timeout, this, [&] {
            ++saatTikleri;
            if (suruyor)
                ++gorunurkenSaatTikleri;
        });
        auto *tepsi = Menu1->findChild<QSystemTrayIcon *>(QStringLiteral("TrayIcon1"));
        connect(&ortam.oturum->gosterge(), &Gosterge::calismaGosterildi, this, [&](const QString &, bool calisiyor) {
            suruyor = calisiyor;
            if (calisiyor)
                gorulen.append({Menu1->panelText(2), Menu1->panelText(3), Menu1->calismaSatiri(), tepsi->toolTip(),
                                QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor});
        });
        saatIlerler.start();
        Menu1->dxBarLargeButton3Click();
        saatIlerler.stop();

        QVERIFY(sahte->mesaj.hatalar.isEmpty());
        QList<Gorulen> yedekte;
        for (const Gorulen &g : gorulen)
            if (g.satir.startsWith(QStringLiteral("Yedekleniyor: Muhasebe (")))
                yedekte << g;
        QVERIFY2(yedekte.size() >= 2, qPrintable(QString::number(gorulen.size())));
        QVERIFY(yedekte.first().saat != yedekte.last().saat);
        for (const Gorulen &g : yedekte) {
            // The narrow panel shows the footer's text, cut with "…" where it ends.
            QVERIFY2(g.panel3 == g.satir || (g.panel3.endsWith(u'…') && g.satir.startsWith(g.panel3.chopped(1))),
                     qPrintable(g.panel3));
            // The working folder under it: this one is not the default folder.
            QCOMPARE(g.ipucu, QStringLiteral("vRD ") + g.satir + u'\n' + QDir::currentPath());
            QVERIFY(g.mesgul);
        }
        QCOMPARE(gorunurkenSaatTikleri, 0);
        // Over: the pointer, the footer and the tooltip go back; panel 3 at the next clock tick.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(Menu1->calismaSatiri().isEmpty());
        // How the night stands comes back in the tooltip.
        QCOMPARE(tepsi->toolTip(), QStringLiteral("vRD ") + ortam.oturum->gosterge().durumMetni() + u'\n' + QDir::currentPath());
        QVERIFY(!ortam.oturum->gosterge().durumMetni().isEmpty());
        Menu1->Timer1Timer();
        QCOMPARE(Menu1->panelText(3), hedef);
    }

    // A server that accepts and never answers holds the login for its whole time-out (15 s): the
    // window is not frozen meanwhile, its clock goes on and it says what it waits for.
    void aHungLoginShowsThatTheProgramWaits()
    {
        TdsSecenekler s;
        s.cevapVerme = true;
        QVERIFY(ortam.sunucuBaslat({}, s));
        ortam.sunucuyaYonelt();
        olustur();
        QTimer saatIlerler;
        saatIlerler.setInterval(100);
        connect(&saatIlerler, &QTimer::timeout, this, [&] { sahte->saat.an = sahte->saat.an.addSecs(1); });
        QStringList saatler, satirlar;
        connect(&ortam.oturum->gosterge(), &Gosterge::calismaGosterildi, this, [&](const QString &, bool calisiyor) {
            if (calisiyor) {
                saatler << Menu1->panelText(2);
                satirlar << Menu1->calismaSatiri();
            }
        });
        saatIlerler.start();
        Menu1->dxBarLargeButton3Click(); // "Yedekle": no job, only the login
        saatIlerler.stop();
        QVERIFY2(satirlar.size() >= 4, qPrintable(satirlar.join(u'|')));
        for (const QString &satir : satirlar)
            QVERIFY2(satir.startsWith(QStringLiteral("Bağlanılıyor: SQL Server (00:")), qPrintable(satir));
        QVERIFY(saatler.first() != saatler.last());
        QVERIFY(satirlar.first() != satirlar.last());
        QVERIFY(sahte->mesaj.hatalar.isEmpty()); // the failed login goes to panel 3, as always
    }

    // An activation during a long call (focus coming back while discovery holds the settings row in
    // editing) waits until the call has returned: the row's edit is not dropped under it.
    void anActivationDuringDiscoveryWaits()
    {
        ortam.kaldir();
        ortam.kur(true);
        TdsSecenekler sessiz;
        sessiz.cevapVerme = true; // a page that never answers: discovery waits for its time-out
        QVERIFY(ortam.sunucuBaslat({}, sessiz));
        ortam.oturum->ayarlariOku();
        const QString sayfa = QStringLiteral("https://127.0.0.1:%1/fb/vrd1.html").arg(ortam.sunucu->port());
        ortam.kurulumDegistir([&](InstallSettings &k) { k.BulutSayfa = sayfa; });
        ortam.ayarYaz(QStringLiteral("FtpSunucu"), QStringLiteral("10.0.0.7"));
        static_cast<BulutIstemcisi &>(ortam.IdFTP1()).setZamanAsimi({2, 2});
        olustur();
        QSignalSpy etkinlesti(Menu1, &TMenu1::etkinlesti);
        QTimer::singleShot(500, Menu1, [this] { etkinlestir(); });
        ortam.IdFTP1().Yenile();
        QCOMPARE(etkinlesti.size(), 0); // not under the call
        QTRY_COMPARE(etkinlesti.size(), 1);
        QVERIFY(sahte->mesaj.hatalar.isEmpty());
        QCOMPARE(klasor->sorgu(QStringLiteral("SELECT FtpSunucu FROM Ayarlar")).value(0).value(0).toString(),
                 QStringLiteral("10.0.0.7"));
    }

    // The updater is run only from beside the installed program, never from the working folder
    // (where SQL Server's account may write); without one the web page opens and the program runs on.
    void exitAndTheUpdaterLink()
    {
        olustur();
        Menu1->k1Click();
        QCOMPARE(sahte->sonlandirma, 1);
        QVERIFY(sahte->surec.baslatilan.isEmpty());

        QTemporaryDir kurulu;
        sahte->platform.programKlasoru = kurulu.path();
        calistirilabilir(klasor->yol(QStringLiteral("vRD1Update")));
        auto *panel = Menu1->findChild<QLabel *>(QStringLiteral("dxStatusBar1Panel1"));
        QCOMPARE(panel->text(), QStringLiteral("Son Versiyon"));
        QTest::mouseClick(panel, Qt::LeftButton);
        QCOMPARE(sahte->surec.baslatilan.size(), 1);
        QCOMPARE(sahte->surec.baslatilan.first().program, QStringLiteral("xdg-open"));
        QCOMPARE(sahte->surec.baslatilan.first().args, QStringList{urunAdresi()});
        QCOMPARE(sahte->sonlandirma, 1);
        // No browser to open it: the address in a box, and still no end.
        QCOMPARE(sahte->mesaj.bilgiler.size(), 1);
        QVERIFY(sahte->mesaj.bilgiler.first().contains(urunAdresi()));

        const QString guncelleyici = calistirilabilir(QDir(kurulu.path()).filePath(QStringLiteral("vRD1Update")));
        sahte->surec.sonuc = true;
        QTest::mouseClick(panel, Qt::LeftButton);
        QCOMPARE(sahte->surec.baslatilan.last().program, guncelleyici);
        QCOMPARE(sahte->surec.baslatilan.last().klasor, QDir::currentPath());
        QCOMPARE(sahte->sonlandirma, 2);
        QVERIFY(sahte->mesaj.hatalar.isEmpty());
    }

    // Both guides open from the tray; a program run from a build tree, wherever that is, opens the
    // guides of the checkout it was built from, an installed one the installed guides.
    void theGuidesOpenFromTheCheckoutOfABuildTree()
    {
        olustur();
        const QString kaynak = qEnvironmentVariable("ZUZOR_SOURCE_DIR");
        QVERIFY(!kaynak.isEmpty());
        QTemporaryDir baskaYer; // a build folder outside the checkout
        sahte->platform.programKlasoru = baskaYer.path();
        sahte->surec.sonuc = true;
        auto *menu = Menu1->findChild<QMenu *>(QStringLiteral("PopupMenu1"));
        for (QAction *a : menu->actions())
            if (a->objectName() == u"kullanimKilavuzu" || a->objectName() == u"teknisyenKilavuzu")
                a->trigger();
        QVERIFY2(sahte->mesaj.hatalar.isEmpty(), qPrintable(sahte->mesaj.hatalar.join(u'\n')));
        QCOMPARE(sahte->surec.baslatilan.size(), 2);
        QCOMPARE(sahte->surec.baslatilan[0].program, QStringLiteral("xdg-open"));
        QCOMPARE(sahte->surec.baslatilan[0].args, QStringList{kaynak + QStringLiteral("/docs/kullanim.md")});
        QCOMPARE(sahte->surec.baslatilan[1].args, QStringList{kaynak + QStringLiteral("/docs/teknisyen.md")});

        for (const Oturum::Kilavuz k : {Oturum::Kilavuz::Kullanim, Oturum::Kilavuz::Teknisyen})
            QVERIFY(Oturum::kilavuzYolu(QStringLiteral("/usr/bin"), k)
                        .startsWith(QStringLiteral("/usr/share/doc/zuzorazuvir/")));
    }

    // Ending the program closes no window first, so the close handler saves nothing.
    void exitAndTheUpdaterDoNotRunTheCloseHandler_data()
    {
        QTest::addColumn<bool>("guncelleme");
        QTest::newRow("Çıkış") << false;
        QTest::newRow("Son Versiyon") << true;
    }
    void exitAndTheUpdaterDoNotRunTheCloseHandler()
    {
        QFETCH(bool, guncelleme);
        olustur();
        Menu1->show();
        QTemporaryDir kurulu;
        sahte->platform.programKlasoru = kurulu.path();
        calistirilabilir(QDir(kurulu.path()).filePath(QStringLiteral("vRD1Update")));
        sahte->surec.sonuc = true;
        sahte->platform.sonlandir = ProgramiSonlandir;
        QTimer::singleShot(0, Menu1, [guncelleme] {
            if (guncelleme)
                Menu1->dxStatusBar1Panels1Click();
            else
                Menu1->k1Click();
        });
        QTimer::singleShot(5000, Menu1, [] { QCoreApplication::exit(1); }); // the test's own way out
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!QFile::exists(klasor->yol(QStringLiteral("ZuzorAzuvir.ini"))));
        QVERIFY(Menu1->isVisible());
    }

    void hintsRepeatTheCaptionsAndTheEditorStandsAsDesigned()
    {
        olustur();
        auto *yeni = Menu1->findChild<QToolButton *>(QStringLiteral("dxBarSubItem2"));
        QCOMPARE(yeni->toolTip(), QStringLiteral("Yeni"));
        const QStringList adlar{"dxBarLargeButton2", "dxBarLargeButton8", "dxBarButton1", "dxBarLargeButton3",
                                "dxBarLargeButton4", "dxBarLargeButton6", "dxBarLargeButton7"};
        for (const QString &ad : adlar) {
            auto *a = Menu1->findChild<QAction *>(ad);
            QVERIFY2(a, qPrintable(ad));
            QCOMPARE(a->toolTip(), a->text());
        }
        QVERIFY(!(KayitForm1->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        auto yer = [](const char *ad) { return KayitForm1->findChild<QWidget *>(QLatin1String(ad))->pos(); };
        QCOMPARE(yer("cxDBButtonEdit1"), QPoint(80, 88));
        QList<int> satirlar;
        for (QCheckBox *c : KayitForm1->findChildren<QCheckBox *>())
            satirlar << c->y();
        QCOMPARE(satirlar, (QList<int>{128, 152, 179}));
    }

    void aboutShowsTheCaption()
    {
        olustur();
        Menu1->Hakknda2Click();
        QCOMPARE(sahte->mesaj.bilgiler, QStringList{QStringLiteral("ZuzorAzuvir ") + anaPencereBasligi()});
    }

    void settingsFromTheTrayDoNotBlockOrStopTheRunTimer()
    {
        olustur();
        Menu1->show();
        Menu1->Hakknda1Click();
        QVERIFY(AyarlarForm1->isVisible());
        QVERIFY(!AyarlarForm1->isModal());
        QVERIFY(Menu1->Timer2().isActive());
    }

    void settingsFromTheToolbarBlockAndStopTheRunTimerMeanwhile()
    {
        olustur();
        Menu1->show();
        bool acikken = true, modal = false;
        QTimer::singleShot(0, AyarlarForm1, [&] {
            acikken = Menu1->Timer2().isActive();
            modal = AyarlarForm1->isModal() && AyarlarForm1->isVisible();
            AyarlarForm1->reject();
        });
        Menu1->dxBarLargeButton4Click();
        QVERIFY(!acikken);
        QVERIFY(modal);
        QVERIFY(Menu1->Timer2().isActive());
    }

    void theGuardReportsInsteadOfThrowing()
    {
        QVERIFY(!koru([] { throw Hata(QStringLiteral("Türkçe ileti")); }));
        QVERIFY(!koru([] { throw std::runtime_error("x"); }));
        QVERIFY(koru([] {}));
        QCOMPARE(sahte->mesaj.hatalar.first(), QStringLiteral("Türkçe ileti"));
        QCOMPARE(sahte->mesaj.hatalar.size(), 2);
    }
};

QTEST_MAIN(TestMenu)
#include "tst_menu.moc"
