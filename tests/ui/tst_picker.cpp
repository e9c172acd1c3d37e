// Connecting to SQL Server, the database picker and the job editor, against the stand-in server.
#include "PencereOrtami.h"
#include "TdsSunucu.h"

#include "app/Formlar.h"
#include "app/Menu1.h"
#include "dialogs/DatabaseForm1.h"
#include "dialogs/KayitForm1.h"
#include "platform/Koruma.h"
#include "store/IniFile.h"
#include "store/InstallSettings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

class TestPicker : public QObject {
    Q_OBJECT

    PencereOrtami ortam;
    std::unique_ptr<CalismaKlasoru> &klasor = ortam.klasor;
    std::unique_ptr<SahtePlatform> &sahte = ortam.sahte;
    std::unique_ptr<TdsSunucu> &sunucu = ortam.sunucu;

    Store &store() { return ortam.store(); }
    template <typename T>
    static T *denetim(QWidget *pencere, const char *ad)
    {
        return pencere->findChild<T *>(QLatin1String(ad));
    }

    // A server holding these databases, and the windows.
    void sunucuBaslat(const QStringList &veritabanlari)
    {
        ortam.sunucuBaslat(veritabanlari);
        ortam.pencereler();
    }
    // The same, with the settings database open as after the first activation and the settings
    // pointing at the server.
    void hazirla(const QStringList &veritabanlari)
    {
        sunucuBaslat(veritabanlari);
        ortam.sunucuyaYonelt();
    }
    void ayarla(const QString &kullanici, const QString &parola, const QString &sunucuAdi = {})
    {
        Dataset &a = store().qAyar();
        a.edit();
        a.setValue(QStringLiteral("SQLSunucu"), sunucuAdi.isEmpty() ? sunucu->sunucu() : sunucuAdi);
        a.setValue(QStringLiteral("SQLKullanici"), kullanici);
        a.setValue(QStringLiteral("SQLParola"), parola);
        a.post();
    }
    void isEkle(const QString &ad)
    {
        klasor->calistir(QStringLiteral("INSERT INTO Islemler (SQLDB, Aciklama) VALUES ('%1', '%1')").arg(ad));
    }
    QStringList sonucAdlari() const
    {
        QStringList adlar;
        for (const KatalogSatiri &s : ortam.oturum->arama().sonuc())
            adlar << s.name;
        return adlar;
    }
    QStringList isler() const
    {
        QStringList adlar;
        for (const auto &s : klasor->sorgu(QStringLiteral("SELECT SQLDB, Aciklama FROM Islemler ORDER BY Id")))
            adlar << s[0].toString() + u'|' + s[1].toString();
        return adlar;
    }
    int katalogSorgulari() const
    {
        return int(sunucu->komutlar().filter(QStringLiteral("sysdatabases")).size());
    }

private slots:
    void init() { ortam.kur(); }
    void cleanup() { ortam.kaldir(); }

    // --- connecting

    void eachSuccessfulConnectSearchesOnce()
    {
        hazirla({QStringLiteral("Muhasebe"), QStringLiteral("Stok")});
        isEkle(QStringLiteral("Stok"));
        ortam.oturum->SQLBagla();
        QVERIFY(ortam.SQLServer().acikMi());
        QVERIFY(ortam.panel3.isEmpty()); // no connection error shown
        QCOMPARE(katalogSorgulari(), 1);
        QCOMPARE(ortam.oturum->gosterge().balonMetni(), QStringLiteral("Dikkat 1 adet yeni DB var."));
        QCOMPARE(durumDosyasi().readString(QStringLiteral("Durum"), QStringLiteral("YeniDB")), QStringLiteral("1 adet"));
        ortam.oturum->SQLBagla(); // closes, opens again, searches again
        QCOMPARE(katalogSorgulari(), 2);
        QVERIFY(sahte->mesaj.hatalar.isEmpty());
    }

    void aFailedConnectShowsInPanel3AndSearchesNothing_data()
    {
        QTest::addColumn<QString>("parola");
        QTest::addColumn<QString>("sunucuAdi");
        QTest::addColumn<QString>("ileti");
        QTest::newRow("wrong password") << "Yanlis;Parola}" << "" << "Login failed for user 'sa'.";
        QTest::newRow("nothing listening") << "Parola.1" << "127.0.0.1,1" << "";
    }
    void aFailedConnectShowsInPanel3AndSearchesNothing()
    {
        QFETCH(QString, parola);
        QFETCH(QString, sunucuAdi);
        QFETCH(QString, ileti);
        hazirla({QStringLiteral("Muhasebe")});
        ayarla(QStringLiteral("sa"), parola, sunucuAdi);
        ortam.oturum->SQLBagla(); // returns normally
        QVERIFY(!ortam.SQLServer().acikMi());
        QVERIFY(!Menu1->panelText(3).isEmpty());
        // The narrow panel shows the start; the whole of the driver's words are its tooltip.
        const QString ipucu = Menu1->findChild<QLabel *>(QStringLiteral("dxStatusBar1Panel3"))->toolTip();
        QVERIFY2(ipucu.contains(ileti), qPrintable(ipucu));
        QVERIFY(!ipucu.contains(parola) && !Menu1->panelText(3).contains(parola));
        QCOMPARE(katalogSorgulari(), 0);
        QCOMPARE(ortam.oturum->gosterge().balonMetni(), QStringLiteral("Beklemede"));
        QVERIFY(!QFile::exists(klasor->yol(QStringLiteral("ZuzorAzuvir.ini"))));
        QVERIFY(sahte->mesaj.hatalar.isEmpty());
    }

    void noSearchBeforeTheSettingsDatabaseIsOpen()
    {
        sunucuBaslat({QStringLiteral("Muhasebe")});
        QCOMPARE(store().AyarBaglandi(), 0); // as before the first activation
        ortam.SQLServer().ac({TdsSunucu::odbcSurucusu(), sunucu->sunucu(), QStringLiteral("sa"), QStringLiteral("Parola.1")});
        QVERIFY(ortam.SQLServer().acikMi());
        QCOMPARE(katalogSorgulari(), 0);
        QCOMPARE(ortam.oturum->gosterge().balonMetni(), QStringLiteral("Beklemede"));
    }

    // --- the search

    void theSearchLeavesOutSystemDatabasesAndJobs_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QStringList>("bulunan");
        QTest::newRow("empty") << "" << QStringList{"Muhasebe", "O'Brien", "Yüzde%50", "A_B", "AxB", "Satış"};
        QTest::newRow("quote") << "'" << QStringList{"O'Brien"};
        QTest::newRow("percent is a wildcard") << "%50" << QStringList{"Yüzde%50"};
        QTest::newRow("underscore is a wildcard") << "A_B" << QStringList{"A_B", "AxB"};
        QTest::newRow("case") << "muha" << QStringList{"Muhasebe"};
        QTest::newRow("nothing") << "yok" << QStringList{};
    }
    void theSearchLeavesOutSystemDatabasesAndJobs()
    {
        QFETCH(QString, metin);
        QFETCH(QStringList, bulunan);
        hazirla({QStringLiteral("Muhasebe"), QStringLiteral("O'Brien"), QStringLiteral("Yüzde%50"), QStringLiteral("A_B"),
                 QStringLiteral("AxB"), QStringLiteral("Satış"), QStringLiteral("Stok")});
        isEkle(QStringLiteral("Stok"));
        ortam.oturum->SQLBagla();
        denetim<QLineEdit>(DatabaseForm1, "cxTextEdit1")->setText(metin);
        QTest::keyClick(denetim<QLineEdit>(DatabaseForm1, "cxTextEdit1"), Qt::Key_Return);
        QCOMPARE(sonucAdlari(), bulunan);
        QCOMPARE(denetim<QTableView>(DatabaseForm1, "cxGrid1")->model()->rowCount(), bulunan.size());
        QCOMPARE(denetim<QLabel>(DatabaseForm1, "dxStatusBar1Panel1")->text(), QString::number(bulunan.size()));
        QCOMPARE(ortam.oturum->gosterge().balonMetni(), QStringLiteral("Dikkat %1 adet yeni DB var.").arg(bulunan.size()));
        QCOMPARE(durumDosyasi().readString(QStringLiteral("Durum"), QStringLiteral("YeniDB")),
                 QStringLiteral("%1 adet").arg(bulunan.size()));
        QVERIFY(sahte->mesaj.hatalar.isEmpty());
        // The job list's cursor was walked to its last job.
        QCOMPARE(store().qIslem().recNo(), store().qIslem().recordCount());
    }

    // The run logs out of SQL Server when it ends: a search afterwards logs in again by itself.
    void aSearchAfterTheRunLoggedOutLogsInAgain()
    {
        hazirla({QStringLiteral("Muhasebe")});
        ortam.oturum->SQLBagla();
        ortam.SQLServer().kapat();
        denetim<QPushButton>(DatabaseForm1, "Button1")->click();
        QVERIFY(sahte->mesaj.hatalar.isEmpty());
        QCOMPARE(denetim<QTableView>(DatabaseForm1, "cxGrid1")->model()->rowCount(), 1);
        QVERIFY(ortam.SQLServer().acikMi());
    }

    void aFailedSearchWritesNothingAndShowsNoCount()
    {
        hazirla({QStringLiteral("Muhasebe")});
        ortam.oturum->SQLBagla();
        QCOMPARE(denetim<QTableView>(DatabaseForm1, "cxGrid1")->model()->rowCount(), 1);
        QFile::remove(klasor->yol(QStringLiteral("ZuzorAzuvir.ini")));
        sunucu->durdur();
        ortam.SQLServer().kapat();
        denetim<QPushButton>(DatabaseForm1, "Button1")->click();
        QCOMPARE(sahte->mesaj.hatalar.size(), 1);
        QCOMPARE(denetim<QTableView>(DatabaseForm1, "cxGrid1")->model()->rowCount(), 0);
        QCOMPARE(denetim<QLabel>(DatabaseForm1, "dxStatusBar1Panel1")->text(), QString());
        QVERIFY(!QFile::exists(klasor->yol(QStringLiteral("ZuzorAzuvir.ini"))));
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void thousandsOfJobsAndDatabases()
    {
        QStringList dbler;
        for (int i = 0; i < 5000; ++i)
            dbler << QStringLiteral("DB_%1").arg(i, 4, 10, QLatin1Char('0'));
        hazirla(dbler);
        QStringList degerler;
        for (int i = 0; i < 3000; ++i)
            degerler << QStringLiteral("('DB_%1')").arg(i * 5 / 3, 4, 10, QLatin1Char('0'));
        klasor->calistir(QStringLiteral("INSERT INTO Islemler (SQLDB) VALUES ") + degerler.join(u','));
        ortam.oturum->SQLBagla();
        QVERIFY2(sahte->mesaj.hatalar.isEmpty(), qPrintable(sahte->mesaj.hatalar.join(u'\n')));
        QCOMPARE(ortam.arama().sonuc().size(), 2000);
        QCOMPARE(ortam.oturum->gosterge().balonMetni(), QStringLiteral("Dikkat 2000 adet yeni DB var."));
    }

    // --- making jobs

    void chooseTwiceMakesTwoJobsAndANewSearchDropsTheName()
    {
        hazirla({QStringLiteral("Muhasebe"), QStringLiteral("Stok")});
        ortam.oturum->SQLBagla();
        DatabaseForm1->show();
        denetim<QPushButton>(DatabaseForm1, "Button2")->click();
        QVERIFY(!DatabaseForm1->isVisible());
        denetim<QPushButton>(DatabaseForm1, "Button2")->click();
        QCOMPARE(isler(), (QStringList{"Muhasebe|Muhasebe", "Muhasebe|Muhasebe"}));
        denetim<QPushButton>(DatabaseForm1, "Button1")->click();
        QCOMPARE(sonucAdlari(), QStringList{"Stok"});
    }

    void chooseAllMakesOneJobPerRowInOrderWithTheDefaults()
    {
        hazirla({QStringLiteral("E"), QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")});
        ortam.oturum->SQLBagla();
        KayitForm1->show();
        DatabaseForm1->show();
        denetim<QPushButton>(DatabaseForm1, "Button3")->click();
        QVERIFY(!DatabaseForm1->isVisible() && !KayitForm1->isVisible());
        QCOMPARE(isler(), (QStringList{"E|E", "D|D", "C|C", "B|B", "A|A"}));
        const auto satir = klasor->sorgu(QStringLiteral(
            "SELECT SQLOnay, Onay, TarOnay, SatOnay, Yedekle, BAK, ZIP, FTP, Bas_Tarih, Bas_Saat, Bit_Tarih, Bit_Saat "
            "FROM Islemler ORDER BY Id LIMIT 1")).first();
        QCOMPARE(satir.mid(0, 8), (QVariantList{1, 0, 1, 1, 0, 0, 0, 0}));
        QCOMPARE(satir[8].toString(), QStringLiteral("2026-12-14 00:00:00"));
        QCOMPARE(satir[9].toString(), QStringLiteral("2026-12-14 09:15:30"));
        QCOMPARE(satir[10], satir[8]);
        QCOMPARE(satir[11], satir[9]);
    }

    void anEmptyResultMakesNoJob()
    {
        hazirla({});
        ortam.oturum->SQLBagla();
        KayitForm1->show();
        DatabaseForm1->show();
        denetim<QPushButton>(DatabaseForm1, "Button2")->click();
        DatabaseForm1->show();
        denetim<QPushButton>(DatabaseForm1, "Button3")->click();
        QVERIFY(!DatabaseForm1->isVisible() && !KayitForm1->isVisible());
        QVERIFY(isler().isEmpty());
    }

    void aRefusedCommitStopsChooseAll()
    {
        hazirla({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        // The file refuses B, as a database refuses a row it cannot take.
        klasor->calistir(QStringLiteral("CREATE TRIGGER ret BEFORE INSERT ON Islemler WHEN NEW.SQLDB = 'B' "
                                        "BEGIN SELECT RAISE(ABORT, 'reddedildi'); END"));
        ortam.oturum->SQLBagla();
        DatabaseForm1->show();
        denetim<QPushButton>(DatabaseForm1, "Button3")->click();
        QCOMPARE(sahte->mesaj.hatalar.size(), 1);
        QCOMPARE(isler(), QStringList{"A|A"});
        QVERIFY(DatabaseForm1->isVisible());
        QCOMPARE(store().qIslem().state(), Dataset::State::Insert); // pending until cancelled
        store().SorguCek();
        QCOMPARE(isler(), QStringList{"A|A"});
    }

    // --- the job editor

    void deleteAsksFirst_data()
    {
        QTest::addColumn<bool>("cevap");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    void deleteAsksFirst()
    {
        QFETCH(bool, cevap);
        hazirla({});
        isEkle(QStringLiteral("A"));
        isEkle(QStringLiteral("B"));
        store().SorguCek();
        store().qIslem().next();
        KayitForm1->show();
        QCOMPARE(denetim<QLineEdit>(KayitForm1, "cxDBButtonEdit1")->text(), QStringLiteral("B"));
        QVERIFY(denetim<QLineEdit>(KayitForm1, "cxDBButtonEdit1")->isReadOnly());
        sahte->mesaj.cevap = cevap;
        denetim<QPushButton>(KayitForm1, "Button3")->click();
        QCOMPARE(sahte->mesaj.sorular, QStringList{QStringLiteral("Dikkat: Silinecek mi?")});
        QCOMPARE(isler(), cevap ? QStringList{"A|A"} : (QStringList{"A|A", "B|B"}));
        QCOMPARE(KayitForm1->isVisible(), !cevap);
    }

    void saveAndCancelWithNothingPendingOnlyClose()
    {
        hazirla({});
        isEkle(QStringLiteral("A"));
        store().SorguCek();
        for (QPushButton *b : {denetim<QPushButton>(KayitForm1, "Button1"), denetim<QPushButton>(KayitForm1, "Button2")}) {
            KayitForm1->show();
            b->click();
            QVERIFY(!KayitForm1->isVisible());
        }
        QCOMPARE(isler(), QStringList{"A|A"});
        QVERIFY(sahte->mesaj.hatalar.isEmpty());
        // The ellipsis shows the picker without connecting or searching.
        KayitForm1->show();
        denetim<QPushButton>(KayitForm1, "cxDBButtonEdit1Elipsis")->click();
        QVERIFY(DatabaseForm1->isVisible() && !DatabaseForm1->isModal());
        QCOMPARE(katalogSorgulari(), 0);
    }

    void deletingFromAnEmptyListIsReported()
    {
        hazirla({});
        KayitForm1->show();
        denetim<QPushButton>(KayitForm1, "Button3")->click();
        QCOMPARE(sahte->mesaj.hatalar.size(), 1);
        QVERIFY(KayitForm1->isVisible());
    }
};

QTEST_MAIN(TestPicker)
#include "tst_picker.moc"
