// The history window: a row per day with its texts, newest first and read-only; the line in the
// table's place when the folder holds no day, and the one under it for day folders left out as not
// the program's own; a day's log opened by a double click or Enter, and a day without one reported
// instead. With ZUZOR_EKRAN_GORUNTUSU set to a path, the picture of the window for the guide is
// saved there.
#include "GecmisOrnegi.h"
#include "SahtePlatform.h"

#include "app/Stil.h"
#include "dialogs/GecmisPenceresi.h"
#include "platform/Koruma.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace GecmisOrnegi;

namespace {
const QString Muhasebe = QStringLiteral("Muhasebe_2026_%1vRD.DLL");
const QString Musteri = QStringLiteral("Musteri_Kayıt_%1vRD.DLL");
const QString Stok = QStringLiteral("Stok_%1vRD.DLL");
const QString GirisYok = QStringLiteral(
    "Stok veritabanının yedeği alınamadı: [FreeTDS][SQL Server]Login failed for user 'yedek'.");
} // namespace

class TestGecmisPenceresi : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> tmp;
    KayitliMesajKutusu mesaj;
    QStringList iyiGunSatirlari; // the log of 14.12.2026 as written

    QString yedekYol() const { return tmp->path() + u'/'; }

    // A whole day, and a later one that failed a job and stopped before its cloud stage.
    void ikiGunKur()
    {
        const QString t = QStringLiteral("14_12_2026");
        const QStringList satirlar{yedeklendi(Muhasebe.arg(t)), yedeklendi(Musteri.arg(t)), BulutTamam};
        const QString klasor = gunKur(tmp->path(), t, {{Muhasebe.arg(t), 2000000}, {Musteri.arg(t), 3000000}},
                                      satirlar);
        iyiGunSatirlari = gunlukSatirlari(klasor, satirlar);
        const QString y = QStringLiteral("02_01_2027");
        gunKur(tmp->path(), y, {{Stok.arg(y), 4400000}}, QStringList{yedeklendi(Stok.arg(y)), hata(GirisYok)});
    }

    static QTableWidget *tablo(const GecmisPenceresi &p)
    {
        return p.findChild<QTableWidget *>(QStringLiteral("gecmisTablosu"));
    }
    static QStringList satir(const QTableWidget *t, int r)
    {
        QStringList s;
        for (int c = 0; c < t->columnCount(); ++c)
            s << t->item(r, c)->text();
        return s;
    }
    static QList<QDialog *> gunlukPencereleri(const GecmisPenceresi &p)
    {
        return p.findChildren<QDialog *>(QStringLiteral("GunlukPenceresi"));
    }
    // What the window system sends for a double click; QTest's mouseDClick alone is only its second half.
    static void ciftTikla(QTableWidget *t, int satir, int sutun)
    {
        const QPoint yer = t->visualRect(t->model()->index(satir, sutun)).center();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, yer);
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, yer);
        QTest::mouseRelease(t->viewport(), Qt::LeftButton, {}, yer);
    }
    static void goster(QWidget &w)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }

private slots:
    void init()
    {
        tmp = std::make_unique<QTemporaryDir>();
        mesaj.hatalar.clear();
        korumaBildiricisi(&mesaj);
    }
    void cleanup()
    {
        korumaBildiricisi(nullptr);
        tmp.reset();
    }

    void gunlerSatirSatir()
    {
        ikiGunKur();
        GecmisPenceresi p(yedekYol());
        QCOMPARE(p.windowTitle(), QStringLiteral("Geçmiş"));
        QTableWidget *t = tablo(p);
        QVERIFY(t->isVisibleTo(&p));
        QVERIFY(!p.findChild<QLabel *>(QStringLiteral("bosMetin"))->isVisibleTo(&p));
        QVERIFY(!p.findChild<QLabel *>(QStringLiteral("yabancilar"))->isVisibleTo(&p));
        QStringList basliklar;
        for (int c = 0; c < t->columnCount(); ++c)
            basliklar << t->horizontalHeaderItem(c)->text();
        QCOMPARE(basliklar,
                 (QStringList{QStringLiteral("Gün"), QStringLiteral("Yedeklenen"), QStringLiteral("Gönderildi"),
                              QStringLiteral("Hata"), QStringLiteral("Arşivler")}));
        QCOMPARE(t->rowCount(), 2);
        QCOMPARE(satir(t, 0),
                 (QStringList{QStringLiteral("02.01.2027"), QStringLiteral("Stok"), QStringLiteral("Yarım"), GirisYok,
                              QStringLiteral("4,4 MB")}));
        QCOMPARE(satir(t, 1),
                 (QStringList{QStringLiteral("14.12.2026"), QStringLiteral("Muhasebe_2026, Musteri_Kayıt"),
                              QStringLiteral("Evet"), QString(), QStringLiteral("5,0 MB")}));
        // The archives one by one, where the total stands.
        QCOMPARE(t->item(1, GecmisPenceresi::ArsivSutunu)->toolTip(),
                 QStringLiteral("Muhasebe_2026_14_12_2026vRD.DLL  2,0 MB\nMusteri_Kayıt_14_12_2026vRD.DLL  3,0 MB"));

        QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(t->selectionBehavior(), QAbstractItemView::SelectRows);
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c)
                QVERIFY(!t->item(r, c)->flags().testFlag(Qt::ItemIsEditable));
        QVERIFY(!t->isSortingEnabled()); // the day's text would sort by day of the month

        // The short columns show their whole text.
        goster(p);
        for (int c : {GecmisPenceresi::GunSutunu, GecmisPenceresi::GonderildiSutunu, GecmisPenceresi::ArsivSutunu})
            for (int r = 0; r < t->rowCount(); ++r)
                QVERIFY2(t->fontMetrics().horizontalAdvance(t->item(r, c)->text()) + 8 <= t->columnWidth(c),
                         qPrintable(t->item(r, c)->text()));
    }

    // A day folder others may write into is no day of the history: its row is left out and the
    // line under the table says how many and why.
    void yabanciGununSatiriYok()
    {
        ikiGunKur();
        const QString yabanci = tmp->filePath(QStringLiteral("14_12_2026"));
        QVERIFY(QFile::setPermissions(yabanci, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                   | QFile::WriteGroup | QFile::ExeGroup));
        GecmisPenceresi p(yedekYol());
        QCOMPARE(tablo(p)->rowCount(), 1);
        QCOMPARE(tablo(p)->item(0, GecmisPenceresi::GunSutunu)->text(), QStringLiteral("02.01.2027"));
        const QLabel *yabancilar = p.findChild<QLabel *>(QStringLiteral("yabancilar"));
        QVERIFY(yabancilar->isVisibleTo(&p));
        QVERIFY2(yabancilar->text().startsWith(QStringLiteral("1 klasör ya da arşiv listeye alınmadı, çünkü ")),
                 qPrintable(yabancilar->text()));
        QVERIFY2(yabancilar->text().contains(yabanci + QStringLiteral(": başka kullanıcılara da açık (izinleri 0770")),
                 qPrintable(yabancilar->text()));
    }

    void gunYokkenTekSatir_data()
    {
        QTest::addColumn<QString>("altKlasor"); // made in the backup folder
        QTest::addColumn<bool>("yolVar");
        QTest::addColumn<QString>("metin"); // "%1": the backup folder
        const QString yok = QStringLiteral("Bu yedek klasöründe henüz bir günün klasörü yok: %1");
        QTest::newRow("boş klasör") << QString() << true << yok;
        QTest::newRow("gün olmayan klasörler") << QStringLiteral("eski") << true << yok;
        QTest::newRow("yedek klasörü seçilmemiş")
            << QString() << false << QStringLiteral("Yedek klasörü henüz seçilmemiş (Ayarlar › Hedef (Path)).");
    }
    void gunYokkenTekSatir()
    {
        QFETCH(QString, altKlasor);
        QFETCH(bool, yolVar);
        QFETCH(QString, metin);
        if (!altKlasor.isEmpty())
            QVERIFY(QDir(tmp->path()).mkdir(altKlasor));
        GecmisPenceresi p(yolVar ? yedekYol() : QString());
        const QLabel *bos = p.findChild<QLabel *>(QStringLiteral("bosMetin"));
        QCOMPARE(bos->text(), metin.contains(u'%') ? metin.arg(yedekYol()) : metin);
        QVERIFY(bos->isVisibleTo(&p));
        QVERIFY(!tablo(p)->isVisibleTo(&p));
    }

    void gunlukCiftTiklamaVeEnterIleAcilir()
    {
        ikiGunKur();
        gunKur(tmp->path(), QStringLiteral("20_12_2026"), {{Stok.arg(QStringLiteral("20_12_2026")), 10}}, std::nullopt);
        GecmisPenceresi p(yedekYol());
        goster(p);
        QTableWidget *t = tablo(p);
        QCOMPARE(t->item(2, GecmisPenceresi::GunSutunu)->text(), QStringLiteral("14.12.2026"));

        ciftTikla(t, 2, GecmisPenceresi::YedeklenenSutunu);
        QCOMPARE(gunlukPencereleri(p).size(), 1);
        QDialog *gunluk = gunlukPencereleri(p).first();
        QCOMPARE(gunluk->windowTitle(), QStringLiteral("Çalışma günlüğü — 14.12.2026"));
        QVERIFY(gunluk->isVisible());
        const auto *alan = gunluk->findChild<QPlainTextEdit *>();
        QVERIFY(alan->isReadOnly());
        QCOMPARE(alan->toPlainText(), iyiGunSatirlari.join(u'\n'));

        t->setCurrentCell(0, 0);
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(gunlukPencereleri(p).size(), 2);
        QVERIFY(p.isVisible()); // Enter opened the log, it did not close the window

        // A day without a log says so, and opens nothing.
        QCOMPARE(t->item(1, GecmisPenceresi::GunSutunu)->text(), QStringLiteral("20.12.2026"));
        ciftTikla(t, 1, GecmisPenceresi::GunSutunu);
        QCOMPARE(gunlukPencereleri(p).size(), 2);
        QCOMPARE(mesaj.hatalar.size(), 1);
        QVERIFY2(mesaj.hatalar.first().startsWith(QStringLiteral("Bu günün klasöründe çalışma günlüğü (ZuzorAzuvir.Log) yok")),
                 qPrintable(mesaj.hatalar.first()));
    }

    // The guide's picture: a whole day, a day with a failed job, a half day and a day without its
    // log, in the program's own style.
    void ekranGoruntusu()
    {
        const QString hedef = qEnvironmentVariable("ZUZOR_EKRAN_GORUNTUSU");
        if (hedef.isEmpty())
            QSKIP("ZUZOR_EKRAN_GORUNTUSU names no file");
        const qint64 mb = 1000000;
        auto gun = [&](const QString &t, const QList<QPair<QString, qint64>> &arsivler, const QStringList &onceki,
                       bool bulut, bool gunlukVar = true) {
            QMap<QString, qint64> boylar;
            QStringList satirlar = onceki;
            for (const auto &[ad, boy] : arsivler) {
                boylar.insert(ad.arg(t), boy);
                satirlar << yedeklendi(ad.arg(t));
            }
            if (bulut)
                satirlar << BulutTamam;
            gunKur(tmp->path(), t, boylar, gunlukVar ? std::optional(satirlar) : std::nullopt);
        };
        gun(QStringLiteral("05_01_2027"), {{Muhasebe, 9489006}, {Musteri, 9488962}, {Stok, 9488882}}, {}, true);
        gun(QStringLiteral("04_01_2027"), {{Muhasebe, 9412340}, {Musteri, 9401120}}, {hata(GirisYok)}, true);
        gun(QStringLiteral("03_01_2027"), {{Muhasebe, 9398213}, {Musteri, 9390004}, {Stok, 12 * mb}}, {}, false);
        gun(QStringLiteral("31_12_2026"), {{Muhasebe, 9301222}, {Stok, 11 * mb}}, {}, false, false);

        StilUygula(QStringLiteral("Carbon"));
        const auto stilsiz = qScopeGuard([] { qApp->setStyleSheet({}); });
        GecmisPenceresi p(yedekYol());
        goster(p);
        QVERIFY(p.grab().save(hedef));
    }
};

QTEST_MAIN(TestGecmisPenceresi)
#include "tst_gecmispenceresi.moc"
