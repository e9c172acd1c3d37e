// The first run's wizard: it opens from the tray when a day's settings are missing, tries SQL
// Server and the mail in place, shows the rights SQL Server's account needs, and writes the
// settings row (and the session's autostart entry) only when it is finished.
#include "PencereOrtami.h"

#include "app/Baslangic.h"
#include "app/Stil.h"
#include "dialogs/KurulumSihirbazi.h"
#include "platform/OtomatikBaslatma.h"
#include "store/Dataset.h"
#include "store/InstallSettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

class TestKurulumSihirbazi : public QObject {
    Q_OBJECT

    PencereOrtami ortam;

    QString kayitli(const QString &sutun) const
    {
        return ortam.klasor->sorgu(QStringLiteral("SELECT %1 FROM Ayarlar").arg(sutun)).value(0).value(0).toString();
    }
    template <typename T = QLineEdit>
    static T *alan(QWidget *w, const char *ad)
    {
        T *t = w->findChild<T *>(QLatin1String(ad));
        if (!t)
            qWarning() << "no" << ad;
        return t;
    }

private slots:
    void init()
    {
        ortam.kur();
        qputenv("XDG_CONFIG_HOME", ortam.klasor->yol(QStringLiteral(".config")).toLocal8Bit());
        ortam.oturum->ayarlariOku();
        ortam.pencereler();
    }
    void cleanup() { ortam.kaldir(); }

    void incompleteSettingsAreTold_data()
    {
        QTest::addColumn<QString>("alan");
        QTest::newRow("SQL Server yok") << QStringLiteral("SQLSunucu");
        QTest::newRow("saat yok") << QStringLiteral("YedekSaat");
        QTest::newRow("klasör yok") << QStringLiteral("YedekYol");
    }
    void incompleteSettingsAreTold()
    {
        QFETCH(QString, alan);
        for (const auto &[a, d] : {std::pair{"SQLSunucu", "localhost"}, std::pair{"YedekSaat", "02:30:00"},
                                   std::pair{"YedekYol", "/srv/yedek/"}})
            ortam.ayarYaz(QLatin1String(a), QLatin1String(d));
        QVERIFY(!KurulumSihirbazi::eksik(*ortam.oturum));
        ortam.ayarYaz(alan, QString());
        QVERIFY(KurulumSihirbazi::eksik(*ortam.oturum));
    }

    // The whole way through, against nothing: the SQL test fails in place (no box), the
    // commands name the folder SQL Server writes into, and "Bitir" writes the row.
    void throughThePagesAndFinished()
    {
        emit Menu1->sihirbazIstendi();
        auto *s = QApplication::topLevelWidgets().isEmpty() ? nullptr : [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *k = qobject_cast<KurulumSihirbazi *>(w))
                    return k;
            return static_cast<KurulumSihirbazi *>(nullptr);
        }();
        QVERIFY(s);
        QVERIFY(s->isVisible());
        QCOMPARE(s->windowTitle(), QStringLiteral("ZuzorAzuvir Kurulumu"));
        QCOMPARE(s->currentId(), int(KurulumSihirbazi::SqlSayfasi));
        // "İleri" waits for the server and the user.
        QVERIFY(!s->currentPage()->isComplete());
        alan(s, "SQLSunucu")->setText(QStringLiteral("127.0.0.1,1"));
        alan(s, "SQLKullanici")->setText(QStringLiteral("yedekci"));
        alan(s, "SQLParola")->setText(QStringLiteral("Gizli.Parola-9"));
        QVERIFY(s->currentPage()->isComplete());
        s->sqlDene();
        auto *sonuc = alan<QLabel>(s, "SqlSonucu");
        QVERIFY2(!sonuc->text().isEmpty() && !sonuc->text().contains(QStringLiteral("Gizli.Parola-9")),
                 qPrintable(sonuc->text()));
        QVERIFY(ortam.sahte->mesaj.hatalar.isEmpty());
        QVERIFY(ortam.sahte->mesaj.bilgiler.isEmpty());

        s->next();
        QCOMPARE(s->currentId(), int(KurulumSihirbazi::VeritabaniSayfasi));
        QCOMPARE(alan<QLabel>(s, "VeritabaniSayisi")->text(),
                 QStringLiteral("Henüz yedeklenecek veritabanı seçilmedi."));
        s->next();
        QCOMPARE(s->currentId(), int(KurulumSihirbazi::KlasorSayfasi));
        // The folder SQL Server writes its backup files into is the working folder here.
        QVERIFY2(alan<QPlainTextEdit>(s, "KlasorKomutlari")
                     ->toPlainText()
                     .contains(QStringLiteral("setfacl -m u:mssql:rwx")),
                 qPrintable(alan<QPlainTextEdit>(s, "KlasorKomutlari")->toPlainText()));
        QVERIFY(alan<QPlainTextEdit>(s, "KlasorKomutlari")->toPlainText().contains(QDir::currentPath()));
        ortam.sahte->klasor.secilen = ortam.klasor->yol(QStringLiteral("yedek"));
        s->klasorSec();
        QCOMPARE(alan(s, "YedekYol")->text(), ortam.klasor->yol(QStringLiteral("yedek")) + QDir::separator());
        s->next();
        alan<QTimeEdit>(s, "YedekSaat")->setTime(QTime(23, 30));
        alan<QTimeEdit>(s, "HaftaSonu")->setTime(QTime(14, 0));
        s->next();
        alan(s, "EPosta")->setText(QStringLiteral("patron@ornek.example"));
        s->next();
        QCOMPARE(s->currentId(), int(KurulumSihirbazi::BaslatmaSayfasi));
        alan<QCheckBox>(s, "OtomatikBaslatma")->setChecked(true);
        // Nothing was saved before "Bitir".
        QCOMPARE(kayitli(QStringLiteral("YedekSaat")), QString());

        s->accept();
        QVERIFY(ortam.sahte->mesaj.hatalar.isEmpty());
        QCOMPARE(kayitli(QStringLiteral("SQLSunucu")), QStringLiteral("127.0.0.1,1"));
        QCOMPARE(kayitli(QStringLiteral("SQLKullanici")), QStringLiteral("yedekci"));
        QCOMPARE(kayitli(QStringLiteral("YedekSaat")), QStringLiteral("23:30:00"));
        QCOMPARE(kayitli(QStringLiteral("HaftaSonu")), QStringLiteral("14:00:00"));
        QCOMPARE(kayitli(QStringLiteral("EPosta")), QStringLiteral("patron@ornek.example"));
        QCOMPARE(kayitli(QStringLiteral("YedekYol")), ortam.klasor->yol(QStringLiteral("yedek")) + QDir::separator());
        // The password is stored protected, as the settings window stores it.
        QVERIFY(!kayitli(QStringLiteral("SQLParola")).contains(QStringLiteral("Gizli.Parola-9")));
        QCOMPARE(ortam.oturum->ayar().SQLParola(), QStringLiteral("Gizli.Parola-9"));
        QVERIFY(OtomatikBaslatma::acikMi());
        QVERIFY(!KurulumSihirbazi::eksik(*ortam.oturum));

        if (!qEnvironmentVariableIsEmpty("ZUZOR_EKRAN_GORUNTUSU")) {
            // The folders and the user a customer's desktop would show, not the test's.
            qputenv("USER", "ayse");
            qputenv("HOME", "/home/ayse");
            ortam.kurulumDegistir([](InstallSettings &k) { k.YedekDosyasiKlasoru = QStringLiteral("/home/ayse/.local/share/ZuzorAzuvir"); });
            ortam.ayarYaz(QStringLiteral("YedekYol"), QStringLiteral("/srv/yedek/"));
            StilUygula(QStringLiteral("Carbon"));
            KurulumSihirbazi yeni(*ortam.oturum);
            yeni.show();
            yeni.next();
            yeni.next();
            QTest::qWait(100);
            QVERIFY(yeni.grab().save(qEnvironmentVariable("ZUZOR_EKRAN_GORUNTUSU")
                                     + QStringLiteral("/kurulum-sihirbazi.png")));
        }
    }

    // At start, with a day's settings missing, the wizard opens by itself: when the program starts
    // in the tray with the session, and when it is started by hand with its window, whose
    // activation (the settings' first reading) the event loop brings after the start.
    void itOpensByItselfAtStart_data()
    {
        QTest::addColumn<bool>("tepside");
        QTest::newRow("oturumla, bildirim alanında") << true;
        QTest::newRow("elle, pencereyle") << false;
    }
    void itOpensByItselfAtStart()
    {
        QFETCH(bool, tepside);
        // The start makes the windows and the session on the folder itself.
        FormlariYoket();
        ortam.oturum.reset();
        bool acildi = false;
        int kalan = 150;
        QTimer bak;
        connect(&bak, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (qobject_cast<KurulumSihirbazi *>(w) && w->isVisible())
                    acildi = true;
            if (acildi || --kalan == 0)
                ProgramiSonlandir();
        });
        bak.start(20);
        QCOMPARE(Baslangic(*qApp, ortam.sahte->platform, {tepside, {}}), 0);
        qApp->setStyleSheet(QString());
        korumaBildiricisi(&ortam.sahte->mesaj);
        QVERIFY(acildi);
        QVERIFY2(ortam.sahte->mesaj.hatalar.isEmpty(), qPrintable(ortam.sahte->mesaj.hatalar.join(u'\n')));
    }
};

QTEST_MAIN(TestKurulumSihirbazi)
#include "tst_kurulumsihirbazi.moc"
