// The settings window's cloud part against a local FTP server: the "Bağlan" command with its
// list, and the button's caption following the connection whoever opens or closes it.
#include "FtpSunucu.h"
#include "PencereOrtami.h"

#include "app/Formlar.h"
#include "dialogs/AyarlarForm1.h"
#include "remote/BulutBaglantisi.h"
#include "store/InstallSettings.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

class TestAyarlar : public QObject {
    Q_OBJECT

    PencereOrtami ortam;
    std::unique_ptr<FtpSunucu> ftp;

    QPushButton *Baglan() { return AyarlarForm1->findChild<QPushButton *>(QStringLiteral("Button4")); }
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
        ortam.oturum->AyarlariOku();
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
        QCOMPARE(satirlar(), (QStringList{QStringLiteral("A_14_12_2026vRD.DLL|4KB"), QStringLiteral("alt|Klasör")}));
        QVERIFY(!QApplication::overrideCursor());

        QTest::mouseClick(Baglan(), Qt::LeftButton);
        QCOMPARE(Baglan()->text(), QStringLiteral("Bağlan"));
        QVERIFY(satirlar().isEmpty());
        QCOMPARE(ortam.panel3.last(), QStringLiteral("Sonlandı"));
        QVERIFY(ortam.sahte->mesaj.hatalar.isEmpty());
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

    void theCaptionFollowsTheRunsConnectionWhileHidden()
    {
        QVERIFY(!AyarlarForm1->isVisible());
        BulutBaglantisi &IdFTP1 = ortam.oturum->IdFTP1();
        IdFTP1.BulutBaglan();
        QCOMPARE(Baglan()->text(), QStringLiteral("Bağlandı"));
        IdFTP1.kapat();
        QCOMPARE(Baglan()->text(), QStringLiteral("Bağlan"));
    }
};

QTEST_MAIN(TestAyarlar)
#include "tst_ayarlar.moc"
