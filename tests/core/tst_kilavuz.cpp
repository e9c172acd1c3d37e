// The user guide (docs/kullanim.md) against the program: every message its messages section lists
// must be one the program can show, word for word, and every picture it shows must be there.
//
// A listed message is the first cell of a table row in that section, between backticks; each place
// the program fills in (a name, a path, the server's words) is written as "…" (U+2026). The message
// is cut at each "…"; every piece of at least EnKisaParca characters must occur in one string
// literal of the sources under src/ and tools/ (adjacent literals joined, as the compiler joins
// them), and all the pieces of one message in the same file. Blanks count as one blank, and beside a
// "…" blanks and the punctuation ": ; , ." are left out: there the program joins its text to text
// from elsewhere ("%1 buluta gönderilemedi" + ": " + the reason).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

namespace {
constexpr qsizetype EnKisaParca = 8;
constexpr int EnAzIleti = 15;
const QChar YerTutucu(0x2026); // …

QString kaynakKlasoru()
{
    return qEnvironmentVariable("ZUZOR_SOURCE_DIR");
}

QString oku(const QString &yol)
{
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// One escape sequence at kod[i] (the backslash), decoded; i is left after it.
QString kacisCoz(const QString &kod, qsizetype &i)
{
    const qsizetype n = kod.size();
    ++i; // the backslash
    if (i >= n)
        return {};
    const QChar c = kod[i++];
    switch (c.unicode()) {
    case 'n': return QStringLiteral("\n");
    case 't': return QStringLiteral("\t");
    case 'r': return QStringLiteral("\r");
    case 'a': return QStringLiteral("\a");
    case 'b': return QStringLiteral("\b");
    case 'f': return QStringLiteral("\f");
    case 'v': return QStringLiteral("\v");
    case 'x':
    case 'u':
    case 'U': {
        const qsizetype azami = c == u'x' ? n : c == u'u' ? 4 : 8;
        qsizetype j = i;
        while (j < n && j - i < azami && QStringLiteral("0123456789abcdefABCDEF").contains(kod[j]))
            ++j;
        const uint kodNoktasi = kod.mid(i, j - i).toUInt(nullptr, 16);
        i = j;
        return QString::fromUcs4(reinterpret_cast<const char32_t *>(&kodNoktasi), 1);
    }
    default:
        if (c >= u'0' && c <= u'7') {
            qsizetype j = i - 1;
            while (j < n && j - (i - 1) < 3 && kod[j] >= u'0' && kod[j] <= u'7')
                ++j;
            const uint deger = kod.mid(i - 1, j - (i - 1)).toUInt(nullptr, 8);
            i = j;
            return QString(QChar(char16_t(deger)));
        }
        return QString(c); // \\ \" \' \?
    }
}

// The string literals of a C++ source, decoded; literals separated by nothing but blanks and
// comments are joined into one, as the compiler joins them. Character literals, comments and digit
// separators (1'000) are passed over.
QStringList metinleriOku(const QString &kod)
{
    static const QStringList metinOnekleri{QStringLiteral("u8"), QStringLiteral("u"), QStringLiteral("U"),
                                           QStringLiteral("L"), QStringLiteral("R"), QStringLiteral("u8R"),
                                           QStringLiteral("uR"), QStringLiteral("UR"), QStringLiteral("LR")};
    QStringList metinler;
    QString birikim;
    bool birikiyor = false;
    const auto bitir = [&] {
        if (birikiyor)
            metinler << birikim;
        birikim.clear();
        birikiyor = false;
    };
    const qsizetype n = kod.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = kod[i];
        if (c.isSpace()) {
            ++i;
        } else if (kod.mid(i, 2) == u"//") {
            const qsizetype son = kod.indexOf(u'\n', i);
            i = son < 0 ? n : son + 1;
        } else if (kod.mid(i, 2) == u"/*") {
            const qsizetype son = kod.indexOf(QStringLiteral("*/"), i + 2);
            i = son < 0 ? n : son + 2;
        } else if (c.isDigit()) { // a number, digit separators and exponents included
            ++i;
            while (i < n
                   && (kod[i].isLetterOrNumber() || kod[i] == u'_' || kod[i] == u'.'
                       || (kod[i] == u'\'' && i + 1 < n && kod[i + 1].isLetterOrNumber())
                       || ((kod[i] == u'+' || kod[i] == u'-') && QStringLiteral("eEpP").contains(kod[i - 1]))))
                ++i;
            bitir();
        } else if (c.isLetter() || c == u'_') {
            qsizetype j = i;
            while (j < n && (kod[j].isLetterOrNumber() || kod[j] == u'_'))
                ++j;
            const QString ad = kod.mid(i, j - i);
            if (j < n && (kod[j] == u'"' || kod[j] == u'\'') && metinOnekleri.contains(ad)) {
                // The prefix of a literal: the literal is read at the quote, raw or not.
                if (kod[j] == u'"' && ad.endsWith(u'R')) {
                    const qsizetype ac = kod.indexOf(u'(', j + 1);
                    if (ac < 0)
                        return metinler;
                    const QString kapanis = u')' + kod.mid(j + 1, ac - j - 1) + u'"';
                    const qsizetype son = kod.indexOf(kapanis, ac + 1);
                    if (son < 0)
                        return metinler;
                    birikim += kod.mid(ac + 1, son - ac - 1);
                    birikiyor = true;
                    i = son + kapanis.size();
                } else {
                    i = j;
                }
                continue;
            }
            i = j;
            bitir();
        } else if (c == u'"') {
            ++i;
            while (i < n && kod[i] != u'"') {
                if (kod[i] == u'\\')
                    birikim += kacisCoz(kod, i);
                else
                    birikim += kod[i++];
            }
            ++i;
            birikiyor = true;
        } else if (c == u'\'') {
            ++i;
            while (i < n && kod[i] != u'\'')
                i += kod[i] == u'\\' ? 2 : 1;
            ++i;
            bitir();
        } else {
            ++i;
            bitir();
        }
    }
    bitir();
    return metinler;
}

// The pieces of a listed message that are checked against the sources.
QStringList parcalar(const QString &ileti)
{
    static const QString yapistirici = QStringLiteral(":;,.");
    const QStringList bolumler = ileti.split(YerTutucu);
    QStringList sonuc;
    for (qsizetype k = 0; k < bolumler.size(); ++k) {
        QString p = bolumler[k].simplified();
        if (k > 0)
            while (!p.isEmpty() && (p.front().isSpace() || yapistirici.contains(p.front())))
                p.remove(0, 1);
        if (k + 1 < bolumler.size())
            while (!p.isEmpty() && (p.back().isSpace() || yapistirici.contains(p.back())))
                p.chop(1);
        if (p.size() >= EnKisaParca)
            sonuc << p;
    }
    return sonuc;
}

struct Kaynak {
    QString yol;          // under the source folder
    QStringList metinler; // its literals, blanks made single
};

QList<Kaynak> kaynaklariOku(const QString &kok)
{
    QList<Kaynak> kaynaklar;
    for (const QString &klasor : {QStringLiteral("src"), QStringLiteral("tools")}) {
        QDirIterator it(kok + u'/' + klasor, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString yol = it.next();
            Kaynak k{QDir(kok).relativeFilePath(yol), {}};
            for (const QString &m : metinleriOku(oku(yol)))
                k.metinler << m.simplified();
            kaynaklar << k;
        }
    }
    std::sort(kaynaklar.begin(), kaynaklar.end(), [](const Kaynak &a, const Kaynak &b) { return a.yol < b.yol; });
    return kaynaklar;
}

bool icerir(const Kaynak &k, const QString &parca)
{
    return std::any_of(k.metinler.cbegin(), k.metinler.cend(), [&](const QString &m) { return m.contains(parca); });
}

// The first source file holding every piece of the message; empty, with the reason, when none does.
QString kaynagiBul(const QString &ileti, const QList<Kaynak> &kaynaklar, QString *neden)
{
    static const QRegularExpression yuzde(QStringLiteral("%[0-9]"));
    if (yuzde.match(ileti).hasMatch()) {
        *neden = QStringLiteral("programın doldurduğu yerler \"%1\" gibi değil, \"…\" ile yazılır");
        return {};
    }
    const QStringList p = parcalar(ileti);
    if (p.isEmpty()) {
        *neden = QStringLiteral("denetlenecek parçası yok (en az %1 karakterlik bir parça gerekir)").arg(EnKisaParca);
        return {};
    }
    for (const Kaynak &k : kaynaklar)
        if (std::all_of(p.cbegin(), p.cend(), [&](const QString &parca) { return icerir(k, parca); }))
            return k.yol;
    QStringList eksik;
    for (const QString &parca : p)
        if (std::none_of(kaynaklar.cbegin(), kaynaklar.cend(), [&](const Kaynak &k) { return icerir(k, parca); }))
            eksik << u'«' + parca + u'»';
    *neden = eksik.isEmpty() ? QStringLiteral("parçaların her biri bir yerde var ama hepsi aynı dosyada değil: %1")
                                   .arg(p.join(QStringLiteral(" | ")))
                             : QStringLiteral("programın metinlerinde yok: %1").arg(eksik.join(QStringLiteral(", ")));
    return {};
}

struct Bolum {
    QStringList iletiler;
    QStringList bicimHatalari; // table rows not in the fixed form
    bool bulundu = false;
};

// The messages section: from its heading to the next heading of the same level.
Bolum iletileriOku(const QString &kilavuz)
{
    static const QRegularExpression baslik(QStringLiteral("^## .*Hata mesajları"));
    static const QRegularExpression ayirici(QStringLiteral("^\\|[\\s:|-]+\\|\\s*$"));
    static const QRegularExpression satir(QStringLiteral("^\\|\\s*`([^`]+)`\\s*\\|"));
    Bolum b;
    const QStringList satirlar = kilavuz.split(u'\n');
    qsizetype i = 0;
    while (i < satirlar.size() && !baslik.match(satirlar[i]).hasMatch())
        ++i;
    if (i == satirlar.size())
        return b;
    b.bulundu = true;
    for (++i; i < satirlar.size() && !satirlar[i].startsWith(QStringLiteral("## ")); ++i) {
        const QString s = satirlar[i].trimmed();
        if (!s.startsWith(u'|') || ayirici.match(s).hasMatch())
            continue;
        if (i + 1 < satirlar.size() && ayirici.match(satirlar[i + 1].trimmed()).hasMatch())
            continue; // a table's header row
        const QRegularExpressionMatch m = satir.match(s);
        if (m.hasMatch())
            b.iletiler << m.captured(1);
        else
            b.bicimHatalari << s;
    }
    return b;
}
} // namespace

class TestKilavuz : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void metinler_data();
    void metinler();
    void eslesme_data();
    void eslesme();
    void bolum();
    void iletiler_data();
    void iletiler();
    void resimler();

private:
    QString kilavuzYolu_;
    QString kilavuz_;
    QList<Kaynak> kaynaklar_;
};

void TestKilavuz::initTestCase()
{
    const QString kok = kaynakKlasoru();
    QVERIFY2(!kok.isEmpty(), "ZUZOR_SOURCE_DIR yok: testi ctest ile çalıştırın");
    kilavuzYolu_ = kok + QStringLiteral("/docs/kullanim.md");
    kilavuz_ = oku(kilavuzYolu_);
    QVERIFY2(!kilavuz_.isEmpty(), qPrintable(kilavuzYolu_ + QStringLiteral(" okunamadı")));
    kaynaklar_ = kaynaklariOku(kok);
    QVERIFY2(kaynaklar_.size() > 20, qPrintable(QStringLiteral("src/ ve tools/ altında yalnızca %1 dosya").arg(kaynaklar_.size())));
}

// The literal reader on the forms the sources use.
void TestKilavuz::metinler_data()
{
    QTest::addColumn<QString>("kod");
    QTest::addColumn<QStringList>("beklenen");

    QTest::newRow("QStringLiteral, yer tutucuyla")
        << uR"(throw Hata(QStringLiteral("%1 buluta gönderilemedi").arg(ad));)"_qs
        << QStringList{u"%1 buluta gönderilemedi"_qs};
    QTest::newRow("yan yana metinler birleşir, yorum araya girse de")
        << uR"(QStringLiteral("Yedek dosyasını "  // ilk satır
                                 /* ara */ "SQL Server hizmeti yazar"))"_qs
        << QStringList{u"Yedek dosyasını SQL Server hizmeti yazar"_qs};
    QTest::newRow("arada işleç varsa ayrı metinler")
        << uR"(ne + QStringLiteral(": ") + QStringLiteral("sebep"))"_qs << QStringList{u": "_qs, u"sebep"_qs};
    QTest::newRow("kaçış dizileri çözülür")
        << uR"(x("\nSQL Server, \"Kurulum\" bölümü\t\\ \x41\101"))"_qs
        << QStringList{u"\nSQL Server, \"Kurulum\" bölümü\t\\ AA"_qs};
    QTest::newRow("yorumdaki tırnak ve kesme metin değildir")
        << uR"(// the server's "words"
/* "değil" */ f(u'_', '"', 1'000'000, 0x1p-3); g("evet");)"_qs
        << QStringList{u"evet"_qs};
    QTest::newRow("önekli ve ham metinler")
        << uR"~(a(u"bir"); b(u8"iki" "üç"); c(R"x(ham "metin")x");)~"_qs
        << QStringList{u"bir"_qs, u"ikiüç"_qs, u"ham \"metin\""_qs};
    QTest::newRow("#include da bir metin") << uR"(#include "backup/Convert.h")"_qs
                                           << QStringList{u"backup/Convert.h"_qs};
}

void TestKilavuz::metinler()
{
    QFETCH(QString, kod);
    QFETCH(QStringList, beklenen);
    QCOMPARE(metinleriOku(kod), beklenen);
}

// The matching of a listed message against sources made up for the case.
void TestKilavuz::eslesme_data()
{
    QTest::addColumn<QString>("ileti");
    QTest::addColumn<QString>("bulunan"); // the file expected, empty for none
    QTest::addColumn<QString>("neden");   // a part of the reason given when none

    QTest::newRow("yer tutucunun iki yanı aynı metinde")
        << u"… veritabanının yedeği alınamadı: …"_qs << u"a.cpp"_qs << QString();
    QTest::newRow("satırlara bölünmüş metin, satır sonu boşluk sayılır")
        << u"SQL Server, … klasörüne yazamıyor: erişim reddedildi. Yedek dosyasını SQL Server yazar."_qs
        << u"a.cpp"_qs << QString();
    QTest::newRow("yer tutucu yanındaki iki nokta yapıştırıcıdır")
        << u"… buluta gönderilemedi: …"_qs << u"b.cpp"_qs << QString();
    QTest::newRow("tek harf yanlış") << u"… veritabanının yedegi alınamadı: …"_qs << QString()
                                     << u"«veritabanının yedegi alınamadı»"_qs;
    QTest::newRow("yer tutucu yerine %1") << u"%1 veritabanının yedeği alınamadı: %2"_qs << QString()
                                          << u"ile yazılır"_qs;
    QTest::newRow("parçalar iki ayrı dosyada")
        << u"… buluta gönderilemedi: … Sunucuyla bağlantı koptu."_qs << QString() << u"aynı dosyada değil"_qs;
    QTest::newRow("denetlenecek parça yok") << u"… (…)"_qs << QString() << u"denetlenecek parçası yok"_qs;
}

void TestKilavuz::eslesme()
{
    QFETCH(QString, ileti);
    QFETCH(QString, bulunan);
    QFETCH(QString, neden);
    const auto kaynak = [](const QString &yol, const QString &kod) {
        Kaynak k{yol, {}};
        for (const QString &m : metinleriOku(kod))
            k.metinler << m.simplified();
        return k;
    };
    const QList<Kaynak> kaynaklar{
        kaynak(u"a.cpp"_qs, uR"(Hata(QStringLiteral("%1 veritabanının yedeği alınamadı: %2").arg(a, b));
                               QStringLiteral("\nSQL Server, %1 klasörüne yazamıyor: erişim reddedildi. Yedek dosyasını "
                                              "SQL Server yazar.");)"_qs),
        kaynak(u"b.cpp"_qs, uR"(const QString ne = QStringLiteral("%1 buluta gönderilemedi").arg(ad);
                               throw Hata(ne + QStringLiteral(": ") + neden);)"_qs),
        kaynak(u"c.cpp"_qs, uR"(return QStringLiteral("Sunucuyla bağlantı koptu.");)"_qs),
    };
    QString gercekNeden;
    QCOMPARE(kaynagiBul(ileti, kaynaklar, &gercekNeden), bulunan);
    QVERIFY2(gercekNeden.contains(neden), qPrintable(gercekNeden));
}

// The section is there, in its fixed form, and lists enough messages, each once.
void TestKilavuz::bolum()
{
    const Bolum b = iletileriOku(kilavuz_);
    QVERIFY2(b.bulundu, "kılavuzda \"## … Hata mesajları\" başlıklı bölüm yok");
    QVERIFY2(b.bicimHatalari.isEmpty(),
             qPrintable(QStringLiteral("ilk sütunu ters tırnak içinde bir ileti olmayan tablo satırları:\n")
                        + b.bicimHatalari.join(u'\n')));
    QVERIFY2(b.iletiler.size() >= EnAzIleti,
             qPrintable(QStringLiteral("bölüm %1 ileti listeliyor; en az %2 beklenir").arg(b.iletiler.size()).arg(EnAzIleti)));
    QStringList gorulen;
    for (const QString &ileti : b.iletiler) {
        QVERIFY2(!gorulen.contains(ileti), qPrintable(QStringLiteral("iki kez listelenmiş: ") + ileti));
        gorulen << ileti;
    }
}

void TestKilavuz::iletiler_data()
{
    QTest::addColumn<QString>("ileti");
    const QStringList iletiler = iletileriOku(kilavuz_).iletiler;
    for (const QString &ileti : iletiler)
        QTest::newRow(qPrintable(ileti.left(70))) << ileti;
    if (iletiler.isEmpty())
        QTest::newRow("ileti yok") << QString(); // QtTest stops the whole run on a test without rows
}

void TestKilavuz::iletiler()
{
    QFETCH(QString, ileti);
    if (ileti.isEmpty())
        QSKIP("bölümde ileti yok; bolum() bunu bildirir");
    QString neden;
    const QString kaynak = kaynagiBul(ileti, kaynaklar_, &neden);
    QVERIFY2(!kaynak.isEmpty(), qPrintable(QStringLiteral("Kılavuzdaki ileti programda yok: %1\n   %2").arg(ileti, neden)));
}

// Every picture the guide shows is a PNG file beside it.
void TestKilavuz::resimler()
{
    static const QRegularExpression resim(QStringLiteral("!\\[[^\\]]*\\]\\(([^)\\s]+)"));
    const QDir docs = QFileInfo(kilavuzYolu_).dir();
    int sayi = 0;
    for (auto it = resim.globalMatch(kilavuz_); it.hasNext(); ++sayi) {
        const QString ad = it.next().captured(1);
        QFile f(docs.filePath(ad));
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(QStringLiteral("kılavuzun resmi yok: ") + ad));
        QVERIFY2(f.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8), qPrintable(QStringLiteral("PNG değil: ") + ad));
    }
    QVERIFY2(sayi > 0, "kılavuzda hiç resim bulunamadı");
}

QTEST_GUILESS_MAIN(TestKilavuz)
#include "tst_kilavuz.moc"
