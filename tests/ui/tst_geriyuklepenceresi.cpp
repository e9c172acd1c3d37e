// The restore window over the session: the archives of the backup folder and of the cloud in
// rows, the filter, the cloud's failure and the empty list said in words; the target offered by
// what the server has, the confirmation an existing database asks for, the refusals and failures
// in the error box, the live phase while a restore runs; the keyboard; the menus that open it.
#include "ArsivYollari.h"
#include "PencereOrtami.h"
#include "TdsSunucu.h"

#include "app/Formlar.h"
#include "app/Menu1.h"
#include "backup/BaglantiMetni.h"
#include "backup/OdbcBaglanti.h"
#include "backup/Ziple.h"
#include "dialogs/GeriYuklePenceresi.h"
#include "platform/Gosterge.h"
#include "platform/Koruma.h"
#include "session/Yedekleyici.h"
#include "store/AsamaSayaci.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTest>

#include <functional>

namespace {
const QDate Gun14(2026, 12, 14);
const QDate Gun13(2026, 12, 13);
const QDate Gun12(2026, 12, 12);
const QString Muhasebe = QStringLiteral("Muhasebe");
const QString Musteri = QStringLiteral("Müşteri Kayıt");
const QString Istanbul = QStringLiteral("İstanbul Şube");
const QString Stok = QStringLiteral("Stok");
const QString SunucuYok = QStringLiteral("öğrenilemedi");
} // namespace

class TestGeriYuklePenceresi : public QObject {
    Q_OBJECT

    PencereOrtami ortam;
    std::unique_ptr<QTemporaryDir> disari; // archives made here go to the cloud only
    KayitliMesajKutusu *mesaj = nullptr;

    std::unique_ptr<GeriYuklePenceresi> pencere()
    {
        auto p = std::make_unique<GeriYuklePenceresi>(*ortam.oturum);
        p->yenile();
        return p;
    }
    template <typename T>
    static T *parca(const GeriYuklePenceresi &p, const char *ad)
    {
        T *w = p.findChild<T *>(QLatin1String(ad));
        if (!w)
            qFatal("pencerede %s yok", ad);
        return w;
    }
    static QTableWidget *liste(const GeriYuklePenceresi &p) { return parca<QTableWidget>(p, "arsivListesi"); }
    static QLineEdit *hedef(const GeriYuklePenceresi &p) { return parca<QLineEdit>(p, "hedef"); }
    static QLineEdit *onay(const GeriYuklePenceresi &p) { return parca<QLineEdit>(p, "onay"); }
    static QPushButton *dugme(const GeriYuklePenceresi &p) { return parca<QPushButton>(p, "geriYukle"); }
    static QString durum(const GeriYuklePenceresi &p) { return parca<QLabel>(p, "durum")->text(); }
    // The rows shown, each as "day | database | size | place".
    static QStringList satirlar(const GeriYuklePenceresi &p)
    {
        QStringList s;
        const QTableWidget *t = liste(p);
        for (int r = 0; r < t->rowCount(); ++r) {
            if (t->isRowHidden(r))
                continue;
            QStringList hucreler;
            for (int c = 0; c < t->columnCount(); ++c)
                hucreler << t->item(r, c)->text();
            s << hucreler.join(QStringLiteral(" | "));
        }
        return s;
    }
    static QStringList veritabanlari(const GeriYuklePenceresi &p)
    {
        QStringList s;
        for (const QString &satir : satirlar(p))
            s << satir.section(QStringLiteral(" | "), 1, 1);
        return s;
    }
    static void sec(GeriYuklePenceresi &p, const QString &veritabani, const QDate &gun)
    {
        QTableWidget *t = liste(p);
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, GeriYuklePenceresi::VeritabaniSutunu)->text() == veritabani
                && t->item(r, GeriYuklePenceresi::GunSutunu)->text() == gun.toString(QStringLiteral("dd.MM.yyyy"))) {
                t->setCurrentCell(r, GeriYuklePenceresi::YerSutunu);
                return;
            }
        QFAIL(qPrintable(QStringLiteral("satır yok: ") + veritabani));
    }
    static bool onayGorunur(const GeriYuklePenceresi &p) { return onay(p)->isVisibleTo(&p); }

    // Settings open, the backup folder made and set; the SQL login points where nobody listens,
    // unless a test starts the stand-in.
    void klasorHazirla()
    {
        ortam.oturum->ayarlariOku();
        QVERIFY(QDir().mkpath(ortam.yedekKlasoru()));
        ortam.ayarYaz(QStringLiteral("YedekYol"), ortam.yedekKlasoru());
        ortam.ayarYaz(QStringLiteral("SQLSunucu"), QStringLiteral("127.0.0.1,1"));
    }
    bool sunucuylaHazirla(const QStringList &veritabanlari)
    {
        if (!ortam.sunucuBaslat(veritabanlari))
            return false;
        ortam.sunucuyaYonelt();
        return true;
    }
    // A database's archive of a day as the run names and packs it, holding `icerik` as the backup
    // file: in the backup folder's day folder (yerel), in the cloud folder (bulut), or both.
    QString arsivKoy(const QString &db, const QDate &gun, const QByteArray &icerik, bool yerel = true,
                     bool bulut = false)
    {
        const QString t = ArsivAdi::tarihMetni(gun);
        const QString klasor = yerel ? ArsivYollari::gunKlasoru(ortam.yedekKlasoru(), t) : disari->path() + u'/';
        QDir().mkpath(klasor);
        if (yerel) // the owner's alone, as the run makes it
            QFile::setPermissions(klasor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString bak = ArsivYollari::yedekDosyasi(db, t, disari->path());
        QFile f(bak);
        if (!f.open(QIODevice::WriteOnly) || f.write(icerik) != icerik.size())
            qFatal("yazılamadı: %s", qPrintable(bak));
        f.close();
        const QString arsiv = ArsivYollari::arsiv(klasor, db, t);
        Ziple(bak, arsiv, QStringLiteral("ZIP"));
        QFile::remove(bak);
        if (bulut) {
            QFile a(arsiv);
            a.open(QIODevice::ReadOnly);
            ortam.bulut.uzak[QFileInfo(arsiv).fileName()] = a.readAll();
        }
        if (!yerel)
            QFile::remove(arsiv);
        return arsiv;
    }
    // What the stand-in's BACKUP writes for the database: what its RESTORE reads.
    QByteArray sunucuYedegi(const QString &db)
    {
        OdbcBaglanti b;
        b.ac(baglantiMetni({TdsSunucu::odbcSurucusu(), ortam.sunucu->sunucu(), ortam.sunucu->kullanici(),
                            ortam.sunucu->parola()}),
             15);
        const QString yol = disari->filePath(QStringLiteral("sunucu.yedek"));
        QFile::remove(yol);
        b.calistir(QStringLiteral("BACKUP DATABASE %1 TO DISK = %2").arg(koseliAd(db), metinSabiti(yol)), 60);
        QFile f(yol);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // The days of the examples: one archive local and in the cloud, one in the cloud only.
    void ornekleriKur(const std::function<QByteArray(const QString &)> &icerik)
    {
        arsivKoy(Muhasebe, Gun14, icerik(Muhasebe), true, true);
        arsivKoy(Musteri, Gun14, icerik(Musteri));
        arsivKoy(Istanbul, Gun13, icerik(Istanbul));
        arsivKoy(Muhasebe, Gun13, icerik(Muhasebe));
        arsivKoy(Stok, Gun12, icerik(Stok), false, true);
        ortam.bulut.baglanabilir = true;
    }
    void ornekleriKur()
    {
        ornekleriKur([](const QString &) { return QByteArrayLiteral("yedek"); });
    }
    int veritabaniSorulari() const
    {
        return int(ortam.sunucu->komutlar().filter(QStringLiteral("sysdatabases")).size());
    }
    static void goster(QWidget &w)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }

private slots:
    void init()
    {
        ortam.kur();
        mesaj = &ortam.sahte->mesaj;
        disari = std::make_unique<QTemporaryDir>();
    }
    void cleanup()
    {
        disari.reset();
        ortam.kaldir();
    }

    // Newest day first, then by name as Turkish sorts it; the sizes for people; where each copy
    // is. A server that cannot be asked is taken to have the database: the name offered is the
    // safe one, and the line under the list says why.
    void arsivlerSatirSatir()
    {
        klasorHazirla();
        QRandomGenerator rastgele(14);
        QByteArray buyuk(1200000, Qt::Uninitialized);
        rastgele.fillRange(reinterpret_cast<quint32 *>(buyuk.data()), buyuk.size() / 4);
        ornekleriKur([&](const QString &db) { return db == Muhasebe ? buyuk : QByteArrayLiteral("yedek"); });
        auto p = pencere();
        QCOMPARE(p->windowTitle(), QStringLiteral("Geri Yükle"));
        QTableWidget *t = liste(*p);
        QStringList basliklar;
        for (int c = 0; c < t->columnCount(); ++c)
            basliklar << t->horizontalHeaderItem(c)->text();
        QCOMPARE(basliklar, (QStringList{"Gün", "Veritabanı", "Boyut", "Yer"}));
        const QStringList s = satirlar(*p);
        QCOMPARE(s.size(), 5);
        QCOMPARE(s[0], QStringLiteral("14.12.2026 | Muhasebe | 1,2 MB | Yerel, Bulut"));
        QVERIFY2(QRegularExpression(QStringLiteral("^14\\.12\\.2026 \\| Müşteri Kayıt \\| \\d+ bayt \\| Yerel$"))
                     .match(s[1])
                     .hasMatch(),
                 qPrintable(s[1]));
        QCOMPARE(veritabanlari(*p), (QStringList{Muhasebe, Musteri, Istanbul, Muhasebe, Stok}));
        QVERIFY(s[2].startsWith(QStringLiteral("13.12.2026 | İstanbul Şube"))
                && s[2].endsWith(QStringLiteral("| Yerel")));
        QVERIFY(s[3].startsWith(QStringLiteral("13.12.2026 | Muhasebe")));
        QVERIFY(s[4].startsWith(QStringLiteral("12.12.2026 | Stok")) && s[4].endsWith(QStringLiteral("| Bulut")));
        QVERIFY(!parca<QLabel>(*p, "bulutHatasi")->isVisibleTo(p.get()));
        QVERIFY(!parca<QLabel>(*p, "bosMetin")->isVisibleTo(p.get()));
        QVERIFY(!parca<QLabel>(*p, "yabancilar")->isVisibleTo(p.get()));

        // The newest row chosen, the server not reachable: the suffixed name, and why.
        QCOMPARE(p->seciliArsiv()->ad, QStringLiteral("Muhasebe_14_12_2026vRD.DLL"));
        QCOMPARE(hedef(*p)->text(), QStringLiteral("Muhasebe_14_12_2026"));
        QVERIFY2(durum(*p).contains(SunucuYok), qPrintable(durum(*p)));
        QVERIFY(dugme(*p)->isEnabled());
        QVERIFY(!onayGorunur(*p));
        QCOMPARE(mesaj->hatalar, QStringList()); // no box for a question the row asked

        // Read again: the new day's row comes, the chosen archive stays chosen.
        sec(*p, Stok, Gun12);
        QCOMPARE(hedef(*p)->text(), QStringLiteral("Stok_12_12_2026"));
        arsivKoy(Stok, Gun14, "yedek");
        parca<QPushButton>(*p, "yenile")->click();
        QCOMPARE(satirlar(*p).size(), 6);
        QCOMPARE(p->seciliArsiv()->ad, QStringLiteral("Stok_12_12_2026vRD.DLL"));
        QCOMPARE(hedef(*p)->text(), QStringLiteral("Stok_12_12_2026"));
    }

    void suzgec_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QStringList>("gorunen");
        QTest::addColumn<QString>("secili"); // the database of the chosen row after filtering; empty: none
        const QStringList hepsi{Muhasebe, Musteri, Istanbul, Muhasebe, Stok};
        QTest::newRow("boş") << QString() << hepsi << Muhasebe;
        QTest::newRow("yalnız boşluk") << QStringLiteral("  ") << hepsi << Muhasebe;
        QTest::newRow("küçük harf") << QStringLiteral("muhasebe") << QStringList{Muhasebe, Muhasebe} << Muhasebe;
        QTest::newRow("adın ortası") << QStringLiteral("hase") << QStringList{Muhasebe, Muhasebe} << Muhasebe;
        QTest::newRow("Türkçe büyük harf") << QStringLiteral("MÜŞTERİ") << QStringList{Musteri} << Musteri;
        QTest::newRow("Türkçe harfsiz") << QStringLiteral("musteri") << QStringList{Musteri} << Musteri;
        QTest::newRow("noktasız ı için I") << QStringLiteral("KAYIT") << QStringList{Musteri} << Musteri;
        QTest::newRow("noktalı İ için i") << QStringLiteral("istanbul") << QStringList{Istanbul} << Istanbul;
        QTest::newRow("İ büyük yazılınca") << QStringLiteral("İSTANBUL") << QStringList{Istanbul} << Istanbul;
        QTest::newRow("yalnız bulutta") << QStringLiteral("sto") << QStringList{Stok} << Stok;
        QTest::newRow("uyan yok") << QStringLiteral("Bordro") << QStringList{} << QString();
    }
    // Rows whose database's name does not hold the text hide; a hidden row is never the one
    // restored, so the choice moves to the first row left, or there is none.
    void suzgec()
    {
        QFETCH(QString, metin);
        QFETCH(QStringList, gorunen);
        QFETCH(QString, secili);
        klasorHazirla();
        ornekleriKur();
        auto p = pencere();
        parca<QLineEdit>(*p, "suzgec")->setText(metin);
        QCOMPARE(veritabanlari(*p), gorunen);
        QCOMPARE(p->seciliArsiv() ? p->seciliArsiv()->veritabani : QString(), secili);
        QCOMPARE(hedef(*p)->text().isEmpty(), secili.isEmpty());
        QCOMPARE(dugme(*p)->isEnabled(), !secili.isEmpty());
        // The filter emptied: every row again, the choice where it went.
        parca<QLineEdit>(*p, "suzgec")->clear();
        QCOMPARE(veritabanlari(*p).size(), 5);
        QCOMPARE(p->seciliArsiv() ? p->seciliArsiv()->veritabani : QString(), secili);
    }

    // A day folder others may enter is not the program's own: its archives are no rows, and the
    // line under the list says how many were left out and why, until the folder is mended.
    void yabanciKlasorListedeYok()
    {
        klasorHazirla();
        ornekleriKur();
        const QString yabanci = ArsivYollari::gunKlasoru(ortam.yedekKlasoru(), ArsivAdi::tarihMetni(Gun13));
        const QFile::Permissions kendi = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        QVERIFY(QFile::setPermissions(yabanci, kendi | QFile::ReadOther | QFile::ExeOther));
        auto p = pencere();
        QCOMPARE(veritabanlari(*p), (QStringList{Muhasebe, Musteri, Stok}));
        const QLabel *yabancilar = parca<QLabel>(*p, "yabancilar");
        QVERIFY(yabancilar->isVisibleTo(p.get()));
        QVERIFY2(yabancilar->text().startsWith(QStringLiteral("1 klasör ya da arşiv listeye alınmadı, çünkü ")),
                 qPrintable(yabancilar->text()));
        QVERIFY2(yabancilar->text().contains(QDir::cleanPath(yabanci) + QStringLiteral(": başka kullanıcılara da açık")),
                 qPrintable(yabancilar->text()));

        QVERIFY(QFile::setPermissions(yabanci, kendi));
        parca<QPushButton>(*p, "yenile")->click();
        QCOMPARE(satirlar(*p).size(), 5);
        QVERIFY(!yabancilar->isVisibleTo(p.get()));
    }

    void bulutVeBosListe_data()
    {
        QTest::addColumn<bool>("arsivVar");
        QTest::addColumn<bool>("bulutBaglanir");
        QTest::addColumn<QStringList>("yerler");
        QTest::newRow("bulut yok") << true << false << QStringList{"Yerel", "Yerel", "Yerel", "Yerel"};
        QTest::newRow("hiç arşiv yok") << false << true << QStringList{};
        QTest::newRow("arşiv de bulut da yok") << false << false << QStringList{};
    }
    // A cloud that cannot be listed leaves its rows out and says so above the buttons; a list
    // without a row says what to check instead.
    void bulutVeBosListe()
    {
        QFETCH(bool, arsivVar);
        QFETCH(bool, bulutBaglanir);
        QFETCH(QStringList, yerler);
        klasorHazirla();
        if (arsivVar)
            ornekleriKur();
        ortam.bulut.baglanabilir = bulutBaglanir;
        auto p = pencere();
        QStringList bulunan;
        for (const QString &s : satirlar(*p))
            bulunan << s.section(QStringLiteral(" | "), 3);
        QCOMPARE(bulunan, yerler);
        const QLabel *bulut = parca<QLabel>(*p, "bulutHatasi");
        QCOMPARE(bulut->isVisibleTo(p.get()), !bulutBaglanir);
        if (!bulutBaglanir)
            QVERIFY2(bulut->text().startsWith(
                         QStringLiteral("Buluttaki arşivler listede yok. Bulut sunucusuna bağlanılamadı")),
                     qPrintable(bulut->text()));
        const QLabel *bos = parca<QLabel>(*p, "bosMetin");
        QCOMPARE(bos->isVisibleTo(p.get()), yerler.isEmpty());
        QCOMPARE(liste(*p)->isVisibleTo(p.get()), !yerler.isEmpty());
        if (yerler.isEmpty()) {
            QVERIFY(bos->text().startsWith(QStringLiteral("Yedek arşivi bulunamadı.")));
            QVERIFY(bos->text().contains(QStringLiteral("Ayarlar")) && bos->text().contains(QStringLiteral("bulut")));
            QCOMPARE(hedef(*p)->text(), QString());
            QVERIFY(!dugme(*p)->isEnabled());
        }
        QCOMPARE(ortam.bulut.acik, false); // a connect made for the listing is closed again
    }

    void hedefSunucudakilereGore_data()
    {
        QTest::addColumn<QString>("veritabani");
        QTest::addColumn<QDate>("gun");
        QTest::addColumn<QString>("onerilen");
        QTest::addColumn<bool>("sunucudaVar");
        QTest::newRow("sunucuda var") << Muhasebe << Gun14 << QStringLiteral("Muhasebe_14_12_2026") << true;
        QTest::newRow("eski günün") << Muhasebe << Gun13 << QStringLiteral("Muhasebe_13_12_2026") << true;
        QTest::newRow("sunucuda yok") << Musteri << Gun14 << Musteri << false;
        QTest::newRow("buluttaki, sunucuda var") << Stok << Gun12 << QStringLiteral("Stok_12_12_2026") << true;
    }
    // The name offered never replaces a database; the original name typed over it brings the
    // confirmation at once when the server has it. The server is asked once per name.
    void hedefSunucudakilereGore()
    {
        QFETCH(QString, veritabani);
        QFETCH(QDate, gun);
        QFETCH(QString, onerilen);
        QFETCH(bool, sunucudaVar);
        if (!sunucuylaHazirla({Muhasebe, Stok}))
            return;
        ornekleriKur();
        auto p = pencere();
        const int ilkSorular = veritabaniSorulari();
        QCOMPARE(ilkSorular, 1); // the newest row's
        sec(*p, veritabani, gun);
        QCOMPARE(hedef(*p)->text(), onerilen);
        QVERIFY(!onayGorunur(*p));
        QVERIFY(dugme(*p)->isEnabled());
        QVERIFY2(durum(*p).contains(sunucudaVar ? QStringLiteral("sunucuda var") : QStringLiteral("sunucuda yok")),
                 qPrintable(durum(*p)));

        hedef(*p)->setText(veritabani);
        QCOMPARE(onayGorunur(*p), sunucudaVar);
        QCOMPARE(p->onayGerekli(), sunucudaVar);
        QCOMPARE(dugme(*p)->isEnabled(), !sunucudaVar);

        // Back and forth over the rows: no new question for a name already asked.
        const int sorular = veritabaniSorulari();
        sec(*p, Muhasebe, Gun14);
        sec(*p, veritabani, gun);
        sec(*p, Muhasebe, Gun13);
        QCOMPARE(veritabaniSorulari(), sorular);
        QCOMPARE(sorular, ilkSorular + (veritabani == Muhasebe ? 0 : 1));
    }

    void onayAlani_data()
    {
        QTest::addColumn<QString>("hedefAdi");
        QTest::addColumn<QString>("onayMetni");
        QTest::addColumn<bool>("onayGorunur");
        QTest::addColumn<bool>("dugmeAcik");
        QTest::newRow("önerilen ad") << QStringLiteral("Muhasebe_14_12_2026") << QString() << false << true;
        QTest::newRow("var olan, onaysız") << Muhasebe << QString() << true << false;
        QTest::newRow("var olan, harfleri farklı") << Muhasebe << QStringLiteral("muhasebe") << true << false;
        QTest::newRow("var olan, eksik") << Muhasebe << QStringLiteral("Muhaseb") << true << false;
        QTest::newRow("var olan, aynen") << Muhasebe << Muhasebe << true << true;
        QTest::newRow("var olan, çevresinde boşluk") << QStringLiteral(" Muhasebe ") << Muhasebe << true << true;
        QTest::newRow("boş") << QString() << QString() << false << false;
        QTest::newRow("bilinmeyen ad") << QStringLiteral("Muhasebe_Eski") << QString() << false << true;
    }
    // The restore over an existing database is offered only once its name is typed again, exactly;
    // a confirmation is for the name it was typed for.
    void onayAlani()
    {
        QFETCH(QString, hedefAdi);
        QFETCH(QString, onayMetni);
        QFETCH(bool, onayGorunur);
        QFETCH(bool, dugmeAcik);
        if (!sunucuylaHazirla({Muhasebe}))
            return;
        ornekleriKur();
        auto p = pencere();
        hedef(*p)->setText(hedefAdi);
        QVERIFY(onay(*p)->text().isEmpty());
        onay(*p)->setText(onayMetni);
        QCOMPARE(this->onayGorunur(*p), onayGorunur);
        QCOMPARE(dugme(*p)->isEnabled(), dugmeAcik);
        if (!onayGorunur)
            return;
        // Another target takes the confirmation away; the same again asks for it anew.
        hedef(*p)->setText(QStringLiteral("Başka"));
        QVERIFY(!this->onayGorunur(*p));
        hedef(*p)->setText(hedefAdi);
        QVERIFY(this->onayGorunur(*p));
        QCOMPARE(onay(*p)->text(), QString());
        QVERIFY(!dugme(*p)->isEnabled());
    }

    // A typed name the window has not asked about is asked when "Geri Yükle" is pressed: the server
    // has it, so nothing is restored; the confirmation comes up with what to do.
    void basincaSunucuyaSorulur()
    {
        if (!sunucuylaHazirla({Muhasebe, Stok}))
            return;
        ornekleriKur();
        auto p = pencere();
        goster(*p);
        hedef(*p)->setText(Stok);
        QVERIFY(!onayGorunur(*p));
        QVERIFY(dugme(*p)->isEnabled());
        QTest::mouseClick(dugme(*p), Qt::LeftButton);
        QVERIFY(onayGorunur(*p));
        QVERIFY(!dugme(*p)->isEnabled());
        QCOMPARE(p->focusWidget(), onay(*p));
        QVERIFY2(durum(*p).startsWith(QStringLiteral("Stok veritabanı sunucuda var.")), qPrintable(durum(*p)));
        QCOMPARE(mesaj->hatalar, QStringList());
        QCOMPARE(mesaj->bilgiler, QStringList());
        QCOMPARE(ortam.sunucu->komutlar().filter(QStringLiteral("RESTORE")), QStringList());
        QCOMPARE(ortam.bulut.cagrilar.filter(QStringLiteral("al ")), QStringList());
    }

    void basarisizGeriYukleme_data()
    {
        QTest::addColumn<QString>("veritabani");
        QTest::addColumn<QDate>("gun");
        QTest::addColumn<QString>("hata"); // how the error box's message starts
        QTest::newRow("bozuk arşiv") << QStringLiteral("Bordro") << Gun14
                                     << QStringLiteral("Arşivden çıkarma adımında hata:");
        QTest::newRow("buluttan silinmiş") << Stok << Gun12 << QStringLiteral("Buluttan alma adımında hata:");
    }
    // A failing step is told in the error box in the core's words; meanwhile the inputs were out of
    // reach and the status line followed the phases; afterwards all is as before.
    void basarisizGeriYukleme()
    {
        QFETCH(QString, veritabani);
        QFETCH(QDate, gun);
        QFETCH(QString, hata);
        if (!sunucuylaHazirla({Muhasebe}))
            return;
        ornekleriKur();
        // Not a zip archive, under an archive's name.
        const QString bozuk = ArsivYollari::arsiv(ArsivYollari::gunKlasoru(ortam.yedekKlasoru(),
                                                                         ArsivAdi::tarihMetni(Gun14)),
                                                 QStringLiteral("Bordro"), ArsivAdi::tarihMetni(Gun14));
        QFile f(bozuk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        auto p = pencere();
        goster(*p);
        sec(*p, veritabani, gun);
        ortam.bulut.uzak.clear(); // gone from the cloud since it was listed

        QStringList gorulenler;
        bool girdilerKapaliydi = true;
        connect(&ortam.oturum->gosterge(), &Gosterge::calismaGosterildi, p.get(), [&](const QString &, bool suruyor) {
            if (!suruyor || p->mesgul() == false)
                return;
            for (const char *ad : {"arsivListesi", "hedef", "suzgec", "yenile", "kapat", "geriYukle"})
                if (p->findChild<QWidget *>(QLatin1String(ad))->isEnabled())
                    girdilerKapaliydi = false;
            gorulenler << durum(*p);
        });
        QTest::keyClick(liste(*p), Qt::Key_Return);
        QCOMPARE(mesaj->hatalar.size(), 1);
        QVERIFY2(mesaj->hatalar.first().startsWith(hata), qPrintable(mesaj->hatalar.first()));
        QCOMPARE(mesaj->bilgiler, QStringList());
        QVERIFY2(durum(*p).startsWith(QStringLiteral("Geri yükleme yapılamadı.")), qPrintable(durum(*p)));
        QVERIFY(girdilerKapaliydi);
        // What the core said of each phase, as it said it.
        QVERIFY2(!gorulenler
                      .filter(QRegularExpression(QStringLiteral("^Bağlanılıyor: SQL Server \\(\\d\\d:\\d\\d\\)$")))
                      .isEmpty(),
                 qPrintable(gorulenler.join(u'\n')));
        for (QWidget *w : p->findChildren<QWidget *>())
            if (w->isVisibleTo(p.get()) && qobject_cast<QLineEdit *>(w) && w != onay(*p))
                QVERIFY(w->isEnabled());
        QVERIFY(dugme(*p)->isEnabled());
        QVERIFY(!ortam.oturum->geriYuklemeSuruyor());
        QCOMPARE(ortam.sunucu->komutlar().filter(QStringLiteral("RESTORE")), QStringList());
    }

    // While a backup run is under way nothing is restored; the box says why.
    void yedeklemeSurerkenReddedilir()
    {
        if (!sunucuylaHazirla({Muhasebe}))
            return;
        ortam.isEkle({Muhasebe});
        arsivKoy(Muhasebe, Gun13, "yedek");
        auto p = pencere();
        QCOMPARE(hedef(*p)->text(), QStringLiteral("Muhasebe_13_12_2026"));
        int denemeler = 0;
        connect(&ortam.store().yedekSayaci(), &AsamaSayaci::changed, p.get(), [&] {
            if (ortam.yedekleyici().calisiyor() && denemeler++ == 0)
                koru([&] { p->geriYukle(); });
        });
        ortam.oturum->Yedekle();
        QVERIFY(denemeler > 0);
        QCOMPARE(mesaj->hatalar,
                 QStringList{QStringLiteral(
                     "Yedekleme sürüyor; geri yükleme şimdi yapılamaz. Yedekleme bitince yeniden deneyin.")});
        QCOMPARE(ortam.sunucu->komutlar().filter(QStringLiteral("RESTORE")), QStringList());
    }

    void geriYukleme_data()
    {
        QTest::addColumn<QString>("veritabani");
        QTest::addColumn<QDate>("gun");
        QTest::addColumn<QString>("hedefAdi"); // empty: the one offered
        QTest::addColumn<QString>("yuklenen");
        QTest::addColumn<bool>("ustuneYaz");
        QTest::newRow("önerilen adla") << Muhasebe << Gun14 << QString() << QStringLiteral("Muhasebe_14_12_2026")
                                       << false;
        QTest::newRow("buluttan") << Stok << Gun12 << QString() << Stok << false;
        QTest::newRow("var olanın üzerine") << Muhasebe << Gun13 << Muhasebe << Muhasebe << true;
    }
    // The whole restore through the window: the server's RESTORE with REPLACE only for a confirmed
    // name, the box that tells what was restored, how big and how long; the name restored is then
    // one the server has.
    void geriYukleme()
    {
        QFETCH(QString, veritabani);
        QFETCH(QDate, gun);
        QFETCH(QString, hedefAdi);
        QFETCH(QString, yuklenen);
        QFETCH(bool, ustuneYaz);
        if (!sunucuylaHazirla({Muhasebe}))
            return;
        // One backup set for every archive: a restore under another name is what is tried.
        const QByteArray yedek = sunucuYedegi(Muhasebe);
        ornekleriKur([&](const QString &) { return yedek; });
        auto p = pencere();
        goster(*p);
        sec(*p, veritabani, gun);
        if (!hedefAdi.isEmpty())
            hedef(*p)->setText(hedefAdi);
        if (ustuneYaz)
            onay(*p)->setText(hedefAdi);
        QVERIFY(dugme(*p)->isEnabled());
        QTest::mouseClick(dugme(*p), Qt::LeftButton);
        QCOMPARE(mesaj->hatalar, QStringList());
        QCOMPARE(mesaj->bilgiler.size(), 1);
        const QString kutu = mesaj->bilgiler.first();
        QVERIFY2(kutu.startsWith(yuklenen + QStringLiteral(" veritabanı geri yüklendi.\n")), qPrintable(kutu));
        QVERIFY2(kutu.contains(QStringLiteral("Arşiv: ") + p->seciliArsiv()->ad), qPrintable(kutu));
        QVERIFY2(QRegularExpression(QStringLiteral("\\d+,\\d MB\\b.*\\n.*\\d+,\\d saniye"),
                                    QRegularExpression::DotMatchesEverythingOption)
                     .match(kutu)
                     .hasMatch(),
                 qPrintable(kutu));
        const QStringList yuklemeler = ortam.sunucu->komutlar().filter(QStringLiteral("RESTORE DATABASE"));
        QCOMPARE(yuklemeler.size(), 1);
        QVERIFY2(yuklemeler.first().contains(koseliAd(yuklenen)), qPrintable(yuklemeler.first()));
        QCOMPARE(yuklemeler.first().contains(QStringLiteral("REPLACE")), ustuneYaz);
        QVERIFY2(durum(*p).contains(QStringLiteral("geri yüklendi")), qPrintable(durum(*p)));
        // Pressed again: the name is the server's now and asks for its confirmation.
        hedef(*p)->setText(yuklenen);
        QVERIFY(p->onayGerekli());
        QVERIFY(!dugme(*p)->isEnabled());
    }

    // Enter in the filter goes to the list; Enter there presses "Geri Yükle" (the server cannot be
    // reached here: its error box shows the restore was started); Escape closes.
    void klavye()
    {
        klasorHazirla();
        ornekleriKur();
        auto p = pencere();
        goster(*p);
        auto *suzgec = parca<QLineEdit>(*p, "suzgec");
        suzgec->setFocus();
        QTest::keyClicks(suzgec, QStringLiteral("stok"));
        QTest::keyClick(suzgec, Qt::Key_Return);
        QCOMPARE(p->focusWidget(), liste(*p));
        QCOMPARE(mesaj->hatalar, QStringList());
        QCOMPARE(p->seciliArsiv()->veritabani, Stok);

        QTest::keyClick(liste(*p), Qt::Key_Return);
        QCOMPARE(mesaj->hatalar.size(), 1);
        QVERIFY2(mesaj->hatalar.first().startsWith(QStringLiteral("SQL Server'a bağlanma adımında hata")),
                 qPrintable(mesaj->hatalar.first()));
        QVERIFY(p->isVisible());

        // The tab order as the eye reads the window; the confirmation joins it when it shows.
        QList<QWidget *> sira;
        QWidget *w = suzgec;
        do {
            if (w->isVisibleTo(p.get()) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                sira << w;
            w = w->nextInFocusChain();
        } while (w != suzgec);
        QStringList adlar;
        for (QWidget *x : sira)
            if (!x->objectName().isEmpty() && x->parentWidget() == p.get())
                adlar << x->objectName();
        QCOMPARE(adlar, (QStringList{"suzgec", "yenile", "arsivListesi", "hedef", "geriYukle", "kapat"}));

        // The disabled button's mnemonic types nothing into the name.
        hedef(*p)->setFocus();
        hedef(*p)->clear();
        QVERIFY(!dugme(*p)->isEnabled());
        QTest::keyClick(hedef(*p), Qt::Key_G, Qt::AltModifier);
        QCOMPARE(hedef(*p)->text(), QString());
        QCOMPARE(mesaj->hatalar.size(), 1);

        QTest::keyClick(liste(*p), Qt::Key_Escape);
        QVERIFY(!p->isVisible());
    }

    // From the tray menu and from the toolbar's menu, the one window: opened, listed, brought forward.
    void menulerdenAcilir()
    {
        klasorHazirla();
        ornekleriKur();
        ortam.pencereler();
        auto *tepsi = Menu1->findChild<QMenu *>(QStringLiteral("PopupMenu1"));
        QStringList metinler;
        for (const QAction *a : tepsi->actions())
            metinler << a->text();
        QCOMPARE(metinler.indexOf(QStringLiteral("Geri Yükle")), metinler.indexOf(QStringLiteral("Geçmiş")) + 1);
        auto pencereler = [] {
            QList<GeriYuklePenceresi *> l;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *g = qobject_cast<GeriYuklePenceresi *>(w))
                    l << g;
            return l;
        };
        Menu1->findChild<QAction *>(QStringLiteral("geriYukle"))->trigger();
        QCOMPARE(pencereler().size(), 1);
        GeriYuklePenceresi *g = pencereler().first();
        QVERIFY(g->isVisible());
        QCOMPARE(satirlar(*g).size(), 5);
        g->hide();
        Menu1->findChild<QAction *>(QStringLiteral("yeniGeriYukle"))->trigger();
        QCOMPARE(pencereler(), QList<GeriYuklePenceresi *>{g});
        QVERIFY(g->isVisible());
        QCOMPARE(mesaj->hatalar, QStringList());
    }
};

QTEST_MAIN(TestGeriYuklePenceresi)
#include "tst_geriyuklepenceresi.moc"
