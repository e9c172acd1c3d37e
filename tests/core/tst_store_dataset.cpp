// The settings and jobs database: schema, the two views, the statements and their effects.
#include "CalismaKlasoru.h"

#include "platform/Hata.h"
#include "store/Schema.h"
#include "store/VeritabaniOlustur.h"
#include "store/Store.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

// Checks the settings and jobs store against real SQLite files, from the schema up to what a
// second process or the setup tool does to the file. Tests that use the store set up a
// CalismaKlasoru first, then a Store, then call ayarlariOku(), because the jobs dataset is not
// open before that load. Changes then go through qAyar() or qIslem() as edit() or insert(),
// setValue() and post(), while k.sorgu() looks at the table with plain SQL, so a value that
// changed only in the dataset's memory is told apart from one that was written. k.calistir() works
// the other way round and alters the file behind the store's back, which shows when ayarlariOku(),
// SorguCek() or geceSifirla() read it again.
class TestStoreDataset : public QObject {
    Q_OBJECT

    static void isEkle(Store &s, const QString &db)
    {
        // insert() opens a pending row and post() writes it. The cursor then stands on the new
        // row, which the walk test counts on when it reads Id and recNo right after its third
        // call.
        s.qIslem().insert();
        s.qIslem().setValue(QStringLiteral("SQLDB"), db);
        s.qIslem().setValue(QStringLiteral("Aciklama"), db);
        s.qIslem().post();
    }

private slots:
    void schemaHasEveryColumnInOrder_data()
    {
        QTest::addColumn<QString>("tablo");
        QTest::newRow("Ayarlar") << QStringLiteral("Ayarlar");
        QTest::newRow("Islemler") << QStringLiteral("Islemler");
    }
    void schemaHasEveryColumnInOrder()
    {
        QFETCH(QString, tablo);
        CalismaKlasoru k;
        const Table &t = tablo == QLatin1String("Ayarlar") ? Ayar() : Islem();
        QStringList dosyada;
        for (const auto &satir : k.sorgu(QStringLiteral("PRAGMA table_info(%1)").arg(tablo)))
            dosyada << satir[1].toString();
        QStringList beklenen;
        for (const Column &c : t.columns)
            beklenen << c.name;
        QCOMPARE(dosyada, beklenen);
        // A new database already holds its one settings row, which is why other tests can call
        // edit() on qAyar() or run a bare UPDATE without inserting first.
        if (tablo == QLatin1String("Ayarlar"))
            QCOMPARE(k.sorgu(QStringLiteral("SELECT COUNT(*) FROM Ayarlar")).first().first().toInt(), 1);
    }

    // An empty ileti means that just the field's name or label and the width are looked for in the
    // refusal; otherwise the full text must match.
    void widthsBind_data()
    {
        QTest::addColumn<QString>("tablo");
        QTest::addColumn<QString>("alan");
        QTest::addColumn<int>("genislik");
        QTest::addColumn<QString>("ileti"); // the whole refusal, where a row checks it
        QTest::newRow("SQLSunucu") << "Ayarlar" << "SQLSunucu" << 50 << QString();
        QTest::newRow("SQLParola (clear width)") << "Ayarlar" << "SQLParola" << 50 << QString();
        QTest::newRow("YedekYol") << "Ayarlar" << "YedekYol" << 200 << QString();
        QTest::newRow("HaftaSonu") << "Ayarlar" << "HaftaSonu" << 20 << QString();
        QTest::newRow("Mesaj") << "Ayarlar" << "Mesaj" << 255 << QString();
        QTest::newRow("Aciklama") << "Islemler" << "Aciklama" << 255 << QString();
        // The window's label, and for the mail address what to do instead.
        QTest::newRow("EPosta") << "Ayarlar"
                                << "EPosta" << 50
                                << QStringLiteral(
                                       "Ayarlar penceresinin Log E-Posta alanı en çok 50 karakter alabilir; "
                                       "verilen değer 51 karakter. Kayıt yazılmadı. Birden çok adres yerine tek "
                                       "bir dağıtım adresi girin: posta sunucunuzda, gelen postayı bu adreslerin "
                                       "hepsine ileten bir adres (örneğin yedek@firmaniz.example) tanımlatın.");
        QTest::newRow("Joker") << "Islemler" << "Joker" << 50
                               << QStringLiteral("'Joker' alanı en çok 50 karakter alabilir; verilen değer 51 karakter. Kayıt "
                                                 "yazılmadı. Daha kısa bir değer girin.");
    }
    // Tries one character too many, then exactly the width, on the same pending row, so both sides
    // of the limit are covered: 51 and 50 for SQLSunucu.
    void widthsBind()
    {
        QFETCH(QString, tablo);
        QFETCH(QString, alan);
        QFETCH(int, genislik);
        QFETCH(QString, ileti);
        CalismaKlasoru k;
        Store s;
        s.ayarlariOku();
        Dataset &d = tablo == QLatin1String("Ayarlar") ? s.qAyar() : s.qIslem();
        // The settings row exists already and is edited; the jobs table of a new database is
        // empty, so a row has to be inserted there.
        tablo == QLatin1String("Ayarlar") ? d.edit() : d.insert();
        // 'ş' is one QChar but two bytes in UTF-8. A limit counted in bytes would refuse the
        // 50-character text further down, which takes 100 bytes.
        d.setValue(alan, QString(genislik + 1, u'ş'));
        try {
            // The refusal has to come from post(): setValue() stands outside the try block, so an
            // exception there would fail the test.
            d.post();
            QFAIL("an over-long text was written");
        } catch (const Hata &h) {
            // The field by its label where a window shows it, else by its name.
            const QString etiket = (tablo == QLatin1String("Ayarlar") ? Ayar() : Islem()).column(alan).label;
            QVERIFY2(h.mesaj().contains(etiket.isEmpty() ? alan : etiket)
                         && h.mesaj().contains(QString::number(genislik)),
                     qPrintable(h.mesaj()));
            if (!ileti.isEmpty())
                QCOMPARE(h.mesaj(), ileti);
        }
        QVERIFY(d.state() != Dataset::State::Browse); // the refused row stays pending
        // No second edit() or insert() is needed, since the refused row is still pending and a
        // shorter value is enough to post it.
        d.setValue(alan, QString(genislik, u'ş'));
        d.post();
        QCOMPARE(d.state(), Dataset::State::Browse);
        // ayarlariOku() rereads the settings and SorguCek() the jobs, so whichever table d belongs
        // to, the text compared next comes from the file and not from the edit.
        s.ayarlariOku();
        s.SorguCek();
        QCOMPARE(d.text(alan), QString(genislik, u'ş'));
    }

    // bozma is SQL to run against a good database, with two exceptions: empty means there is no
    // file at all, and "garbage" is a marker the test handles itself.
    void missingFileTableOrColumnNamesTheFileAndIsRetried_data()
    {
        QTest::addColumn<QString>("bozma");
        QTest::newRow("no file") << QString();
        QTest::newRow("no table") << QStringLiteral("DROP TABLE Islemler");
        QTest::newRow("no column") << QStringLiteral("ALTER TABLE Ayarlar DROP COLUMN HaftaSonu");
        QTest::newRow("not a database") << QStringLiteral("garbage");
    }
    void missingFileTableOrColumnNamesTheFileAndIsRetried()
    {
        QFETCH(QString, bozma);
        // The argument is false only for the "no file" row, which gives a folder without a
        // database.
        CalismaKlasoru k(!bozma.isEmpty());
        if (bozma == QLatin1String("garbage")) {
            QFile::remove(k.veritabani());
            QFile f(k.veritabani());
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 4096 bytes of 'x' lack the header an SQLite file starts with. f closes at the end of
            // this branch, so the bytes are on disk before the store opens the file.
            f.write(QByteArray(4096, 'x'));
        } else if (!bozma.isEmpty()) {
            k.calistir(bozma);
        }
        Store s;
        // Loaded twice: here for the exception's type, below for its message. Should the second
        // load succeed, AyarBaglandi() would no longer be 0 and the check after it would fail.
        QVERIFY_THROWS_EXCEPTION(Hata, s.ayarlariOku());
        try {
            s.ayarlariOku();
        } catch (const Hata &h) {
            QVERIFY2(h.mesaj().contains(QLatin1String("ZuzorAzuvir.mdb")), qPrintable(h.mesaj()));
        }
        QCOMPARE(s.AyarBaglandi(), 0);
        // The second operand limits this to the "no file" row, as the other rows start with a file
        // in place.
        QVERIFY(!QFile(k.veritabani()).exists() || !bozma.isEmpty()); // never created by the program
        // Mended outside the program, the next attempt succeeds.
        QFile::remove(k.veritabani());
        veritabaniOlustur(k.veritabani());
        // The same Store object is used on purpose: the failed loads must leave nothing behind
        // that blocks a later one, and the open jobs dataset shows that this load ran to its end.
        s.ayarlariOku();
        QCOMPARE(s.AyarBaglandi(), 1);
        QVERIFY(s.qIslem().isOpen());
    }

    void firstLoadConnectsThenLoadsJobsThenSettings()
    {
        CalismaKlasoru k;
        // Both jobs are in the file before the first load, so the record count and the maximum of
        // both counters must come out as 2.
        k.calistir(QStringLiteral("INSERT INTO Islemler (SQLDB) VALUES ('A'), ('B')"));
        k.calistir(QStringLiteral("UPDATE Ayarlar SET YedekSaat = '07:30:00'"));
        Store s;
        QSignalSpy max(&s.yedekSayaci(), &AsamaSayaci::changed);
        QVERIFY(!s.qIslem().isOpen());
        s.ayarlariOku();
        QCOMPARE(s.AyarBaglandi(), 1);
        // The statements are compared to the letter, including the trailing space and the mixed
        // case.
        QCOMPARE(s.qIslem().sql(), QStringLiteral("SELECT * FROM Islemler order By Id "));
        QCOMPARE(s.qAyar().sql(), QStringLiteral("SELECT * FROM Ayarlar "));
        QCOMPARE(s.qIslem().recordCount(), 2);
        QCOMPARE(s.yedekSayaci().maximum(), 2);
        QCOMPARE(s.gonderimSayaci().maximum(), 2);
        QCOMPARE(s.qAyar().text(QStringLiteral("YedekSaat")), QStringLiteral("07:30:00"));
        // Later loads re-read the settings only.
        k.calistir(QStringLiteral("INSERT INTO Islemler (SQLDB) VALUES ('C')"));
        // 'C' is the third job in the file, yet the count stays 2: a later ayarlariOku() leaves
        // the jobs dataset alone, and SorguCek() is the call that rereads it.
        s.ayarlariOku();
        QCOMPARE(s.qIslem().recordCount(), 2);
    }

    void walkInsertEditDeleteAndTheCurrentRow()
    {
        CalismaKlasoru k;
        Store s;
        s.ayarlariOku();
        // On an empty table the cursor is at the end at once and recNo() is 0; with rows it counts
        // from 1.
        QVERIFY(s.qIslem().eof());
        QCOMPARE(s.qIslem().recNo(), 0);
        for (const char *db : {"A", "B", "C"})
            isEkle(s, QString::fromLatin1(db));
        // Keys come from the database, in creation order.
        const auto idler = k.sorgu(QStringLiteral("SELECT Id, SQLDB FROM Islemler ORDER BY Id"));
        QCOMPARE(idler.size(), 3);
        QVERIFY(idler[0][0].toInt() < idler[1][0].toInt());
        // The key SQLite assigned must be back in the dataset after post(), without a reread.
        QCOMPARE(s.qIslem().value(QStringLiteral("Id")).toInt(), idler[2][0].toInt());
        QCOMPARE(s.qIslem().recNo(), 3);

        QStringList gezilen;
        for (s.qIslem().first(); !s.qIslem().eof(); s.qIslem().next())
            gezilen << s.qIslem().text(QStringLiteral("SQLDB")) + QString::number(s.qIslem().recNo());
        QCOMPARE(gezilen, (QStringList{"A1", "B2", "C3"}));

        // Steps onto B, so that the edits and the first removal below act on a middle row.
        s.qIslem().first();
        s.qIslem().next();
        s.qIslem().edit();
        s.qIslem().setValue(QStringLiteral("BAK"), true);
        s.qIslem().post(); // written at once
        QCOMPARE(k.sorgu(QStringLiteral("SELECT BAK FROM Islemler WHERE SQLDB = 'B'")).first().first().toInt(), 1);

        s.qIslem().edit();
        s.qIslem().setValue(QStringLiteral("ZIP"), true);
        s.qIslem().cancel();
        // cancel() has to restore the value in memory as well as leave the file untouched, so both
        // are checked.
        QCOMPARE(s.qIslem().value(QStringLiteral("ZIP")).toBool(), false);
        QCOMPARE(k.sorgu(QStringLiteral("SELECT ZIP FROM Islemler WHERE SQLDB = 'B'")).first().first().toInt(), 0);

        s.qIslem().remove(); // B goes, the cursor moves onto C
        QCOMPARE(s.qIslem().text(QStringLiteral("SQLDB")), QStringLiteral("C"));
        QCOMPARE(s.qIslem().recordCount(), 2);
        QCOMPARE(k.sorgu(QStringLiteral("SELECT COUNT(*) FROM Islemler")).first().first().toInt(), 2);
        s.qIslem().remove(); // the last row: the cursor stays on the new last
        QCOMPARE(s.qIslem().text(QStringLiteral("SQLDB")), QStringLiteral("A"));
    }

    // A hand-edited file: a control character in a database name would cut the backup statement
    // and the journal's lines short. The row is refused where it is read, with a message naming it
    // and what to do; its neighbours, its other fields and its deletion are untouched.
    void aDatabaseNameWithAControlCharacterIsRefused_data()
    {
        QTest::addColumn<QString>("ad");  // SQLite's expression for the stored name
        QTest::addColumn<QString>("kod"); // the characters named; empty: the name is read
        QTest::addColumn<QString>("gorunen");
        // A '?' stands for each control character in the shown name, so char(13, 10) gives two of
        // them, while the code list names both in order.
        QTest::newRow("NUL") << "'Stok' || char(0) || 'Muhasebe'" << "U+0000" << "Stok?Muhasebe";
        QTest::newRow("satır sonu") << "'Stok' || char(13, 10) || 'X'" << "U+000D, U+000A" << "Stok??X";
        QTest::newRow("sekme") << "'Stok' || char(9)" << "U+0009" << "Stok?";
        QTest::newRow("ESC") << "char(27) || '[2J'" << "U+001B" << "?[2J";
        QTest::newRow("DEL") << "'Stok' || char(127)" << "U+007F" << "Stok?";
        QTest::newRow("Türkçe ve noktalar") << "'Müşteri Kayıt..2026'" << "" << "Müşteri Kayıt..2026";
        // Unicode classes U+0085 as a control character too, but this name must come back
        // unchanged, so a check by Unicode category would refuse too much.
        QTest::newRow("C1 denetimi değil") << "'Stok' || char(133)" << "" << QString(u"Stok\u0085"_qs);
    }
    void aDatabaseNameWithAControlCharacterIsRefused()
    {
        QFETCH(QString, ad);
        QFETCH(QString, kod);
        QFETCH(QString, gorunen);
        CalismaKlasoru k;
        // The name goes in unquoted because it is an SQL expression that SQLite evaluates, which
        // is how char(0) gets into the stored text. The description holds a line feed in all
        // cases, including those where the row must be accepted, so the refusal has to depend on
        // SQLDB alone.
        k.calistir(QStringLiteral("INSERT INTO Islemler (SQLDB, Aciklama) VALUES ('Muhasebe', 'Muhasebe'), (%1, "
                                  "'Stok' || char(10) || 'deposu'), ('Satis', 'Satış')")
                       .arg(ad));
        Store s;
        s.ayarlariOku();
        Dataset &q = s.qIslem();
        QCOMPARE(q.recordCount(), 3);
        const int sutun = q.table().indexOf(QStringLiteral("SQLDB"));
        QCOMPARE(q.cell(0, sutun).toString(), QStringLiteral("Muhasebe"));
        QCOMPARE(q.cell(2, sutun).toString(), QStringLiteral("Satis"));
        // moveTo() and cell() count rows from 0, whereas the message counts from 1: this is its
        // "2. satır".
        q.moveTo(1);
        if (kod.isEmpty()) {
            QCOMPARE(q.text(QStringLiteral("SQLDB")), gorunen);
            QVERIFY(q.rowError().isEmpty());
            return;
        }
        const QString ileti = QStringLiteral("Yedekleme listesi, 2. satır (Stok?deposu): 'SQLDB' alanı denetim karakteri "
                                             "içeriyor (%1): %2. Böyle bir veritabanı adı SQL Server'a ve günlüğe olduğu "
                                             "gibi yazılamaz; ayar veritabanı elle değiştirilmiş olabilir. Satırı silin "
                                             "(ana pencerede satırına çift tıklayıp Kayıt Form'da Sil'e basın), sonra "
                                             "veritabanını Yeni › MSSQL Yedek ile yeniden ekleyin.")
                                  .arg(kod, gorunen);
        // The refusal shows in three ways: rowError() returns the message, text() throws it, and
        // cell() yields null without throwing.
        QCOMPARE(q.rowError(), ileti);
        try {
            q.text(QStringLiteral("SQLDB"));
            QFAIL("the refused name was read");
        } catch (const Hata &h) {
            QCOMPARE(h.mesaj(), ileti);
        }
        QVERIFY(q.cell(1, sutun).isNull());
        QCOMPARE(q.text(QStringLiteral("Aciklama")), QStringLiteral("Stok\ndeposu"));
        q.moveTo(2);
        QVERIFY(q.rowError().isEmpty());

        // What the message asks for mends it.
        q.moveTo(1);
        q.remove();
        // Rereads from the file, so the list proves the row is gone there, and text() now gets
        // through all the rows without an exception.
        s.SorguCek();
        QStringList adlar;
        for (q.first(); !q.eof(); q.next())
            adlar << q.text(QStringLiteral("SQLDB"));
        QCOMPARE(adlar, (QStringList{u"Muhasebe"_qs, u"Satis"_qs}));
    }

    void exactValuesSurviveTheFile()
    {
        CalismaKlasoru k;
        Store s;
        s.ayarlariOku();
        const QDateTime an(QDate(2026, 12, 14), QTime(23, 59, 58));
        s.qIslem().insert();
        // The decimal comma is accepted and the amount is stored as an integer scaled by 10000:
        // 123456789012345,6789 becomes 1234567890123456789. A double could not hold these 19
        // digits exactly, hence the typeof() check below.
        s.qIslem().setValue(QStringLiteral("Tutar"), QStringLiteral("123456789012345,6789"));
        s.qIslem().setValue(QStringLiteral("Bas_Saat"), an);
        // The smallest 32-bit value, written as a subtraction because 2147483648 does not fit an
        // int literal.
        s.qIslem().setValue(QStringLiteral("Durum"), -2147483647 - 1);
        s.qIslem().post();
        QCOMPARE(k.sorgu(QStringLiteral("SELECT typeof(Tutar), Tutar FROM Islemler")).first(),
                 (QVariantList{QStringLiteral("integer"), 1234567890123456789LL}));
        s.SorguCek();
        QCOMPARE(s.qIslem().value(QStringLiteral("Tutar")).toLongLong(), 1234567890123456789LL);
        QCOMPARE(s.qIslem().value(QStringLiteral("Bas_Saat")).toDateTime(), an);
        QCOMPARE(s.qIslem().value(QStringLiteral("Durum")).toInt(), -2147483647 - 1);
        QCOMPARE(s.qIslem().value(QStringLiteral("Onay")).toBool(), false);
        s.qIslem().edit();
        // Unlike an over-long text, these are refused by setValue() itself: a number one above the
        // 32-bit maximum, an amount given as a double, and the key, which the database assigns.
        QVERIFY_THROWS_EXCEPTION(Hata, s.qIslem().setValue(QStringLiteral("Durum"), 2147483648LL));
        QVERIFY_THROWS_EXCEPTION(Hata, s.qIslem().setValue(QStringLiteral("Tutar"), 1.5));
        QVERIFY_THROWS_EXCEPTION(Hata, s.qIslem().setValue(QStringLiteral("Id"), 7));
    }

    void midnightStatementClearsEveryFlagAndRereadsInIdOrder()
    {
        CalismaKlasoru k;
        k.calistir(QStringLiteral("INSERT INTO Islemler (SQLDB, BAK, ZIP, FTP) VALUES "
                                  "('A', 1, 1, 1), ('B', 1, 0, 1), ('C', 0, 0, 0)"));
        // With A gone and D added, the table holds B, C and D in Id order, with four flags set
        // among them: two in B and two in D.
        k.calistir(QStringLiteral("DELETE FROM Islemler WHERE SQLDB = 'A'"));
        k.calistir(QStringLiteral("INSERT INTO Islemler (SQLDB, BAK, ZIP, FTP) VALUES ('D', 1, 1, 0)"));
        Store s;
        s.ayarlariOku();
        // Leaves the first row, so that recNo() being 1 afterwards shows that the reset reread the
        // list and put the cursor back at its start.
        s.qIslem().next();
        s.geceSifirla();
        QCOMPARE(k.sorgu(QStringLiteral("SELECT SUM(BAK) + SUM(ZIP) + SUM(FTP) FROM Islemler")).first().first().toInt(), 0);
        QCOMPARE(s.qIslem().recNo(), 1);
        QStringList sira;
        for (s.qIslem().first(); !s.qIslem().eof(); s.qIslem().next()) {
            sira << s.qIslem().text(QStringLiteral("SQLDB"));
            // The SUM above covers the file; this covers the rows in memory, which would still
            // show the old flags without the reread.
            QVERIFY(!s.qIslem().value(QStringLiteral("BAK")).toBool());
        }
        QCOMPARE(sira, (QStringList{"B", "C", "D"}));
    }

    void SorguCekDropsAPendingInsertOrEdit()
    {
        CalismaKlasoru k;
        k.calistir(QStringLiteral("INSERT INTO Islemler (SQLDB) VALUES ('A')"));
        Store s;
        s.ayarlariOku();
        s.qIslem().insert();
        s.qIslem().setValue(QStringLiteral("SQLDB"), QStringLiteral("yeni"));
        s.SorguCek();
        // The dropped insert must leave the cursor on A, since this edit is meant for the stored
        // row.
        s.qIslem().edit();
        s.qIslem().setValue(QStringLiteral("SQLDB"), QStringLiteral("değişti"));
        s.SorguCek();
        QCOMPARE(k.sorgu(QStringLiteral("SELECT SQLDB FROM Islemler")), (QList<QVariantList>{{QStringLiteral("A")}}));
        QCOMPARE(s.qIslem().state(), Dataset::State::Browse);
        QCOMPARE(s.qIslem().text(QStringLiteral("SQLDB")), QStringLiteral("A"));
    }

    void settingsUseTheFirstRowOnlyAndAnEmptyTableStartsOne()
    {
        CalismaKlasoru k;
        // Has no WHERE and needs none while the table has its single row; the second row is added
        // after it.
        k.calistir(QStringLiteral("UPDATE Ayarlar SET EPosta = 'bir@ornek.example'"));
        k.calistir(QStringLiteral("INSERT INTO Ayarlar (EPosta) VALUES ('iki@ornek.example')"));
        Store s;
        s.ayarlariOku();
        s.qAyar().edit();
        s.qAyar().setValue(QStringLiteral("YedekSaat"), QStringLiteral("07:30"));
        s.qAyar().post();
        // The second row's YedekSaat stays NULL, which the null string variant stands for, so the
        // post touched the first row alone.
        QCOMPARE(k.sorgu(QStringLiteral("SELECT EPosta, YedekSaat FROM Ayarlar ORDER BY Kimlik")),
                 (QList<QVariantList>{{QStringLiteral("bir@ornek.example"), QStringLiteral("07:30")},
                                      {QStringLiteral("iki@ornek.example"), QVariant(QMetaType::fromType<QString>())}}));

        // With no row to read, the fields give an empty text, 0 and false, and edit() followed by
        // post() creates the row, so callers need no separate insert path for settings.
        k.calistir(QStringLiteral("DELETE FROM Ayarlar"));
        s.ayarlariOku();
        QCOMPARE(s.qAyar().text(QStringLiteral("SQLSunucu")), QString());
        QCOMPARE(s.qAyar().value(QStringLiteral("FtpPort")).toInt(), 0);
        QCOMPARE(s.qAyar().value(QStringLiteral("Zips")).toBool(), false);
        s.qAyar().edit();
        s.qAyar().setValue(QStringLiteral("SQLSunucu"), QStringLiteral("SUNUCU\\SQL"));
        s.qAyar().post();
        QCOMPARE(k.sorgu(QStringLiteral("SELECT SQLSunucu FROM Ayarlar")), (QList<QVariantList>{{QStringLiteral("SUNUCU\\SQL")}}));
    }

    void rereadingSettingsDropsAnUncommittedEdit()
    {
        CalismaKlasoru k;
        Store s;
        s.ayarlariOku();
        s.qAyar().edit();
        s.qAyar().setValue(QStringLiteral("EPosta"), QStringLiteral("yazilmadi@ornek.example"));
        s.ayarlariOku();
        QCOMPARE(s.qAyar().text(QStringLiteral("EPosta")), QString());
        QCOMPARE(k.sorgu(QStringLiteral("SELECT EPosta FROM Ayarlar")).first().first().toString(), QString());
    }

    void anotherProcessHoldingTheFileIsWaitedFor()
    {
        CalismaKlasoru k;
        Store s;
        s.ayarlariOku();
        QProcess p;
        // isolation_level=None stops Python from opening transactions of its own, so the explicit
        // BEGIN EXCLUSIVE holds the lock until COMMIT. "locked" is printed once the lock is held,
        // and waiting for that output ensures that post() meets a locked file.
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import sqlite3,sys,time\n"
                                "c=sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                "c.execute('BEGIN EXCLUSIVE')\n"
                                "c.execute(\"UPDATE Ayarlar SET Mesaj='baska'\")\n"
                                "print('locked', flush=True)\n"
                                "time.sleep(1.5)\n"
                                "c.execute('COMMIT')\n"),
                 k.veritabani()});
        QVERIFY(p.waitForReadyRead(10000));
        s.qAyar().edit();
        s.qAyar().setValue(QStringLiteral("EPosta"), QStringLiteral("a@ornek.example"));
        s.qAyar().post(); // waits for the other writer instead of failing
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        // The store read Mesaj before the other process changed it. Finding 'baska' here means
        // that post() did not write its stale copy back over it.
        QCOMPARE(k.sorgu(QStringLiteral("SELECT EPosta, Mesaj FROM Ayarlar")).first(),
                 (QVariantList{QStringLiteral("a@ornek.example"), QStringLiteral("baska")}));
        QCOMPARE(k.sorgu(QStringLiteral("PRAGMA integrity_check")).first().first().toString(), QStringLiteral("ok"));
    }

    void setupToolKeepsAnExistingDatabase()
    {
        CalismaKlasoru k(false);
        // ZUZOR_BUILD_DIR has to be set for the test run; without it the path starts at /tools and
        // the program is not found there.
        const QString arac = qEnvironmentVariable("ZUZOR_BUILD_DIR") + QStringLiteral("/tools/zuzorazuvir-kur");
        QProcess p;
        p.start(arac, {k.yol(QStringLiteral("yeni")), QStringLiteral("PostaPort=2525")});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(QFile::exists(k.yol(QStringLiteral("yeni/ZuzorAzuvir.mdb"))));
        QFile db(k.yol(QStringLiteral("yeni/ZuzorAzuvir.mdb")));
        const qint64 boy = db.size();
        // The second run on the same folder must still exit with 0, say that the database is there
        // already, and leave its size as it was.
        p.start(arac, {k.yol(QStringLiteral("yeni"))});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(QString::fromUtf8(p.readAllStandardOutput()).contains(QLatin1String("zaten var")));
        QCOMPARE(db.size(), boy);
    }
};

QTEST_GUILESS_MAIN(TestStoreDataset)
#include "tst_store_dataset.moc"
