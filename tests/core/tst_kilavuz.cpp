// The guides against the program. The technician's guide (docs/teknisyen.md) lists every message:
// each one listed in its messages section must be one the program can show, word for word. Every
// picture either guide (docs/kullanim.md, the user's) shows must be there. And the words the
// glossary retired must not come back, in the guides, the manual pages, the menu entries or the
// program's texts.
//
// A listed message is the first cell of a table row in that section, between backticks; each place
// the program fills in (a name, a path, the server's words) is written as "…" (U+2026). The message
// is cut at each "…"; every piece of at least EnKisaParca characters must occur in one string
// literal of the sources under src/ and tools/ (adjacent literals joined, as the compiler joins
// them), and all the pieces of one message in the same file. Blanks count as one blank, and beside a
// "…" blanks and the punctuation ": ; , ." are left out: there the program joins its text to text
// from elsewhere ("%1 buluta gönderilemedi" + ": " + the reason).
//
// The other way round, every message the sources hand to the error type (Hata, or a class derived
// from it) must be listed there: a literal that is the whole of a QStringLiteral(...) among the
// constructor's own arguments (not one inside .arg(...) or another call), cut at its "%1"s as a
// listed message is cut at its "…"s, with each piece found within one piece of one listed message.
// A message built in a variable before it is thrown is not seen; the guide lists those by hand.
//
// A retired word is a pattern of the table below (case-insensitive, as it may begin a sentence)
// with the word the glossary puts in its place. The texts checked are the guides, the manual
// pages, the menu entries and doc-base's registrations whole, and the string literals of src/ and
// tools/ (comments and names are the code's, in English). Fixed texts and names that hold such a
// word are allowed by the list below it, each with its reason; they are blanked before the search.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <algorithm>

namespace {
constexpr qsizetype EnKisaParca = 8;
constexpr int EnAzIleti = 15;
constexpr int EnAzHataMetni = 100;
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

// A C++ source as the checks need it: string literals (decoded), names, parentheses; everything
// else is one kind. Comments, blanks and digit separators (1'000) are passed over; a character
// literal counts as "other".
struct Simge {
    enum class Tur { Metin, Ad, Ac, Kapa, Diger };
    Tur tur;
    QString metin; // a literal's text, a name
};

QList<Simge> simgeler(const QString &kod)
{
    static const QStringList metinOnekleri{QStringLiteral("u8"), QStringLiteral("u"), QStringLiteral("U"),
                                           QStringLiteral("L"), QStringLiteral("R"), QStringLiteral("u8R"),
                                           QStringLiteral("uR"), QStringLiteral("UR"), QStringLiteral("LR")};
    using T = Simge::Tur;
    QList<Simge> sonuc;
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
            sonuc.append({T::Diger, {}});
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
                        return sonuc;
                    const QString kapanis = u')' + kod.mid(j + 1, ac - j - 1) + u'"';
                    const qsizetype son = kod.indexOf(kapanis, ac + 1);
                    if (son < 0)
                        return sonuc;
                    sonuc.append({T::Metin, kod.mid(ac + 1, son - ac - 1)});
                    i = son + kapanis.size();
                } else {
                    i = j;
                }
                continue;
            }
            sonuc.append({T::Ad, ad});
            i = j;
        } else if (c == u'"') {
            QString metin;
            ++i;
            while (i < n && kod[i] != u'"') {
                if (kod[i] == u'\\')
                    metin += kacisCoz(kod, i);
                else
                    metin += kod[i++];
            }
            ++i;
            sonuc.append({T::Metin, metin});
        } else if (c == u'\'') {
            ++i;
            while (i < n && kod[i] != u'\'')
                i += kod[i] == u'\\' ? 2 : 1;
            ++i;
            sonuc.append({T::Diger, {}});
        } else {
            sonuc.append({c == u'(' ? T::Ac : c == u')' ? T::Kapa : T::Diger, {}});
            ++i;
        }
    }
    return sonuc;
}

// The string literals of a C++ source, decoded; literals separated by nothing but blanks and
// comments are joined into one, as the compiler joins them.
QStringList metinleriOku(const QString &kod)
{
    QStringList metinler;
    bool oncekiMetin = false;
    for (const Simge &s : simgeler(kod)) {
        const bool metin = s.tur == Simge::Tur::Metin;
        if (metin && oncekiMetin)
            metinler.last() += s.metin;
        else if (metin)
            metinler << s.metin;
        oncekiMetin = metin;
    }
    return metinler;
}

// The error types: Hata and every class or struct that derives from one of them.
QStringList hataTurleri(const QStringList &kodlar)
{
    static const QRegularExpression turetme(
        QStringLiteral("\\b(?:class|struct)\\s+(\\w+)\\s*(?:final\\s*)?:\\s*(?:public\\s+)?(\\w+)"));
    QStringList turler{QStringLiteral("Hata")};
    for (bool yeni = true; yeni;) {
        yeni = false;
        for (const QString &kod : kodlar)
            for (auto it = turetme.globalMatch(kod); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                if (turler.contains(m.captured(2)) && !turler.contains(m.captured(1))) {
                    turler << m.captured(1);
                    yeni = true;
                }
            }
    }
    return turler;
}

// The messages a source hands to an error type: each literal (adjacent ones joined) that is the
// whole of a QStringLiteral(...) standing directly among the constructor's arguments, or a
// literal standing there itself. A literal inside another call (.arg(...), a helper) is not one.
QStringList hataMetinleriOku(const QString &kod, const QStringList &turler)
{
    using T = Simge::Tur;
    const QList<Simge> s = simgeler(kod);
    QStringList metinler;
    QStringList acanlar; // for each open parenthesis, the name before it
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].tur == T::Ac) {
            acanlar << (i > 0 && s[i - 1].tur == T::Ad ? s[i - 1].metin : QString());
        } else if (s[i].tur == T::Kapa) {
            if (!acanlar.isEmpty())
                acanlar.removeLast();
        } else if (s[i].tur == T::Metin) {
            QString metin = s[i].metin;
            while (i + 1 < s.size() && s[i + 1].tur == T::Metin)
                metin += s[++i].metin;
            const qsizetype k = acanlar.size();
            const bool dogrudan = k >= 1 && turler.contains(acanlar[k - 1]);
            const bool sarili = k >= 2 && acanlar[k - 1] == u"QStringLiteral" && turler.contains(acanlar[k - 2]);
            if (dogrudan || sarili)
                metinler << metin;
        }
    }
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
    QString kod;          // the whole text
};

QList<Kaynak> kaynaklariOku(const QString &kok)
{
    QList<Kaynak> kaynaklar;
    for (const QString &klasor : {QStringLiteral("src"), QStringLiteral("tools")}) {
        QDirIterator it(kok + u'/' + klasor, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString yol = it.next();
            Kaynak k{QDir(kok).relativeFilePath(yol), {}, oku(yol)};
            for (const QString &m : metinleriOku(k.kod))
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

// The guide's message that lists one the program hands to an error type: each piece of the
// program's text (cut at its "%1"s as the guide's are cut at "…") lies within one piece of that
// message. The index of the first such message; -1 when none; -2 when the text has no piece long
// enough to be checked.
qsizetype iletiyiBul(const QString &metin, const QStringList &iletiler)
{
    static const QRegularExpression yerTutucu(QStringLiteral("%[0-9]+"));
    const QStringList p = parcalar(QString(metin).replace(yerTutucu, QString(YerTutucu)));
    if (p.isEmpty())
        return -2;
    for (qsizetype i = 0; i < iletiler.size(); ++i) {
        QStringList bolumler = iletiler[i].split(YerTutucu);
        for (QString &b : bolumler)
            b = b.simplified();
        const auto bolumde = [&](const QString &parca) {
            return std::any_of(bolumler.cbegin(), bolumler.cend(), [&](const QString &b) { return b.contains(parca); });
        };
        if (std::all_of(p.cbegin(), p.cend(), bolumde))
            return i;
    }
    return -1;
}

// The glossary's retired words, each with what stands in its place.
struct EskiTerim {
    QString desen; // a regular expression, matched case-insensitively
    QString yerine;
};
const QList<EskiTerim> &eskiTerimler()
{
    static const QList<EskiTerim> t{
        // "günlük" is the run log (çalışma günlüğü) and nothing else: not "daily".
        {QStringLiteral("\\bgünlük\\s+(yedek|e-posta|sıfırla|kontrol|denetim)"), QStringLiteral("her gün / günün …")},
        // One name for each mail: the run log's is "log e-postası", the alert's "hata e-postası".
        {QStringLiteral("\\b(günlük|günün|gün sonu|günlüğün|uyarı)\\s+e-postas|günlüğün\\s+postas|\\bhata\\s+postas"),
         QStringLiteral("log e-postası / hata e-postası")},
        {QStringLiteral("\\bhata\\s+bildirimleri"), QStringLiteral("hata e-postaları")},
        // The systemd journal is the "sistem günlüğü (journal)", never a bare "günlük".
        {QStringLiteral("(?<!sistem\\s)\\bgünlü\\w*:?\\s+\\(?journal"), QStringLiteral("sistem günlüğü (journal)")},
        {QStringLiteral("\\byedek\\s+saat"), QStringLiteral("yedekleme saati")},
        // Seconds are "saniye": "95 s", "15 sn", "%2 s".
        {QStringLiteral("(\\d|%\\d)\\s*sn?\\b(?![.'’]?\\w)"), QStringLiteral("saniye")},
        // The SQL Server login is the "SQL Server kullanıcısı"; "oturum" is the desktop session only.
        {QStringLiteral(
             "\\b(SQL Server|bir)\\s+oturum(u|udur)?\\b|\\boturum\\s+açan|\\boturumu\\s+açtı|\\bbulutta\\s+oturum|"
             "\\boturum\\s+açarken|\\boturum\\s+kapalı|\\bile\\s+oturum\\s+açılır"),
         QStringLiteral("SQL Server kullanıcısı / bağlanmak")},
        // "açık" is on (of a switch) only: unencrypted is "şifresiz", TLS "şifreli (TLS)".
        {QStringLiteral("\\b(ağda|İnternet'te)\\s+açık\\b|\\baçık\\s+(gider|gitti|gidebilir)\\b|\\bsunmuyorsa\\s+açık|"
                        "\\baçık\\s+TLS"),
         QStringLiteral("şifresiz / şifreli (TLS)")},
        // The server's words follow "Sunucunun iletisi:".
        {QStringLiteral("\\bsunucunun\\s+yanıtı\\s*:"), QStringLiteral("Sunucunun iletisi:")},
        // The password is "parola"; "Şifre" is only a field's own label.
        {QStringLiteral("\\bkullanıcı\\s+adı\\s+ve\\s+şifres|\\bbulut\\s+şifresi\\b"), QStringLiteral("parola")},
        // The older glossary's.
        {QStringLiteral("\\bkapı(sı|yı|dan|ya|sını)?\\b"), QStringLiteral("port")},
        {QStringLiteral("\\bdizin"), QStringLiteral("klasör")},
        {QStringLiteral("\\btepsi"), QStringLiteral("bildirim alanı")},
        {QStringLiteral("\\bpaketle(n\\w*|m\\w*|y\\w*|d\\w*)?\\b"), QStringLiteral("sıkıştırmak")},
        {QStringLiteral("\\bmakine"), QStringLiteral("bilgisayar")},
        {QStringLiteral("\\bhak(kı|kınız|ları)?\\b"), QStringLiteral("izin")},
        {QStringLiteral("\\bversiyon"), QStringLiteral("sürüm")},
        {QStringLiteral("\\böntanımlı"), QStringLiteral("varsayılan")},
    };
    return t;
}

// Fixed texts and names that hold a retired word, and why each may stay. One marked whole is allowed
// only as a whole string literal of its own.
struct IzinliMetin {
    QString metin;
    bool butun;
    QString neden;
};
const QList<IzinliMetin> &izinliMetinler()
{
    static const QList<IzinliMetin> t{
        {QStringLiteral("--tepside"), false,
         QStringLiteral("a command-line option that autostart entries name: an interface")},
        {QStringLiteral("\\-\\-tepside"), false, QStringLiteral("the same option, as a manual page writes its dashes")},
        {QStringLiteral("tepside"), true, QStringLiteral("the same option's name as the parser is given it")},
        {QStringLiteral("Son Versiyon"), false, QStringLiteral("the status bar's fixed link text")},
    };
    return t;
}

// The retired words in a text, each with its place-taker; empty when none.
QStringList eskiTerimleriBul(QString metin)
{
    for (const IzinliMetin &i : izinliMetinler())
        if (!i.butun)
            metin.replace(i.metin, QString(i.metin.size(), u' '));
        else if (metin == i.metin)
            return {};
    QStringList bulunan;
    for (const EskiTerim &t : eskiTerimler()) {
        const QRegularExpression desen(t.desen,
                                       QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::UseUnicodePropertiesOption);
        for (auto it = desen.globalMatch(metin); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const qsizetype bas = std::max<qsizetype>(0, m.capturedStart() - 30);
            bulunan << QStringLiteral("«%1» (yerine: %2) …%3…")
                           .arg(m.captured(), t.yerine, metin.mid(bas, m.capturedLength() + 60).simplified());
        }
    }
    return bulunan;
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
    void hataMetinleri_data();
    void hataMetinleri();
    void hataIletileri_data();
    void hataIletileri();
    void resimler_data();
    void resimler();
    void eskiTerimDenetimi_data();
    void eskiTerimDenetimi();
    void eskiTerimler_data();
    void eskiTerimler();
    void bolumAtiflari();

private:
    QString kok_;
    QString kilavuzYolu_; // the technician's guide, which lists the messages
    QString kilavuz_;
    QList<Kaynak> kaynaklar_;
};

void TestKilavuz::initTestCase()
{
    const QString kok = kaynakKlasoru();
    QVERIFY2(!kok.isEmpty(), "ZUZOR_SOURCE_DIR yok: testi ctest ile çalıştırın");
    kok_ = kok;
    kilavuzYolu_ = kok + QStringLiteral("/docs/teknisyen.md");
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
        Kaynak k{yol, {}, kod};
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
    QVERIFY2(b.bulundu, "teknisyen kılavuzunda \"## … Hata mesajları\" başlıklı bölüm yok");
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

// The reader of the messages handed to an error type, on sources made up for the case.
void TestKilavuz::hataMetinleri_data()
{
    QTest::addColumn<QString>("kod");
    QTest::addColumn<QStringList>("beklenen");

    const QString turler = uR"(class Hata : public std::exception {};
                               class BaglantiHatasi : public Hata { using Hata::Hata; };
                               struct IsHatasi final : BaglantiHatasi {};)"_qs;
    QTest::newRow("Hata ve ondan türeyenler")
        << turler + uR"(throw Hata(QStringLiteral("bir"));
                        throw BaglantiHatasi(QStringLiteral("iki " "parça").arg(a));
                        throw IsHatasi(QStringLiteral("üç"));
                        throw Baska(QStringLiteral("değil"));)"_qs
        << QStringList{u"bir"_qs, u"iki parça"_qs, u"üç"_qs};
    QTest::newRow("birleştirme ve koşul: doğrudan argümanlar")
        << turler + uR"(throw Hata(ne + QStringLiteral(": ek"));
                        throw Hata(bos ? QStringLiteral("boş") : QStringLiteral("dolu").arg(x));)"_qs
        << QStringList{u": ek"_qs, u"boş"_qs, u"dolu"_qs};
    QTest::newRow("başka bir çağrının içindekiler ileti değil")
        << turler + uR"(throw Hata(adimHatasi(QStringLiteral("Adım"), h.mesaj()));
                        throw Hata(QStringLiteral("%1 ve %2").arg(QStringLiteral("iç"), f(QStringLiteral("daha iç"))));
                        return Hata(QStringLiteral("dönen"));)"_qs
        << QStringList{u"%1 ve %2"_qs, u"dönen"_qs};
    QTest::newRow("bildirim, yorum, düz metin")
        << turler + uR"(explicit Hata(QString mesaj) : mesaj_(mesaj) {}
                        // throw Hata(QStringLiteral("yorumda"));
                        f(QStringLiteral("hata değil")); Hata("düz");)"_qs
        << QStringList{u"düz"_qs};
}

void TestKilavuz::hataMetinleri()
{
    QFETCH(QString, kod);
    QFETCH(QStringList, beklenen);
    QCOMPARE(hataMetinleriOku(kod, hataTurleri({kod})), beklenen);
}

// Every message the program hands to its error type is listed in the guide's messages section.
void TestKilavuz::hataIletileri_data()
{
    QTest::addColumn<QString>("yol");
    QTest::addColumn<QString>("metin");
    QStringList kodlar;
    for (const Kaynak &k : kaynaklar_)
        kodlar << k.kod;
    const QStringList turler = hataTurleri(kodlar);
    QSet<QString> adlar;
    int sayi = 0;
    for (const Kaynak &k : kaynaklar_)
        for (const QString &metin : hataMetinleriOku(k.kod, turler)) {
            QString ad = k.yol + QStringLiteral(": ") + metin.simplified().left(60);
            for (int n = 2; adlar.contains(ad); ++n)
                ad = k.yol + QStringLiteral(": (%1) ").arg(n) + metin.simplified().left(60);
            adlar.insert(ad);
            QTest::newRow(qPrintable(ad)) << k.yol << metin;
            ++sayi;
        }
    // The reader itself must not quietly find nothing: the program has far more messages than this.
    if (sayi < EnAzHataMetni)
        QTest::newRow("çok az ileti") << QString() << QString::number(sayi);
}

void TestKilavuz::hataIletileri()
{
    QFETCH(QString, yol);
    QFETCH(QString, metin);
    QVERIFY2(!yol.isEmpty(), qPrintable(QStringLiteral("kaynaklarda yalnızca %1 hata iletisi bulundu; en az %2 beklenir")
                                            .arg(metin)
                                            .arg(EnAzHataMetni)));
    const qsizetype bulunan = iletiyiBul(metin, iletileriOku(kilavuz_).iletiler);
    QVERIFY2(bulunan != -1,
             qPrintable(QStringLiteral("%1: programın iletisi teknisyen kılavuzunun (docs/teknisyen.md) “Hata "
                                       "mesajları” bölümünde yok: %2\n"
                                       "   (her \"%N\" yerine \"…\" yazarak bir tablo satırına ekleyin)")
                            .arg(yol, metin.simplified())));
}

// Every picture a guide shows is a PNG file beside it.
void TestKilavuz::resimler_data()
{
    QTest::addColumn<QString>("yol");
    QTest::newRow("kullanım") << QStringLiteral("docs/kullanim.md");
    QTest::newRow("teknisyen") << QStringLiteral("docs/teknisyen.md");
}

void TestKilavuz::resimler()
{
    QFETCH(QString, yol);
    static const QRegularExpression resim(QStringLiteral("!\\[[^\\]]*\\]\\(([^)\\s]+)"));
    const QString kilavuz = oku(kok_ + u'/' + yol);
    QVERIFY2(!kilavuz.isEmpty(), qPrintable(yol + QStringLiteral(" okunamadı")));
    const QDir docs = QFileInfo(kok_ + u'/' + yol).dir();
    int sayi = 0;
    for (auto it = resim.globalMatch(kilavuz); it.hasNext(); ++sayi) {
        const QString ad = it.next().captured(1);
        QFile f(docs.filePath(ad));
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(QStringLiteral("kılavuzun resmi yok: ") + ad));
        QVERIFY2(f.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8), qPrintable(QStringLiteral("PNG değil: ") + ad));
    }
    QVERIFY2(sayi > 0, "kılavuzda hiç resim bulunamadı");
}

// Every section of a guide the program's texts point to ("teknisyen kılavuzu, bölüm 1.2",
// "teknisyen kılavuzunun 1.2 bölümündedir") is a heading of that guide.
void TestKilavuz::bolumAtiflari()
{
    static const QRegularExpression atif(QStringLiteral("(teknisyen|kullanım) kılavuzu(?:, bölüm |nun )(\\d+\\.\\d+)"));
    QSet<QString> basliklar[2];
    for (int i = 0; i < 2; ++i) {
        static const QRegularExpression baslik(QStringLiteral("^#{2,3} (\\d+(?:\\.\\d+)?)\\.? "),
                                               QRegularExpression::MultilineOption);
        const QString kilavuz = oku(
            kok_ + (i == 0 ? QStringLiteral("/docs/teknisyen.md") : QStringLiteral("/docs/kullanim.md")));
        for (auto it = baslik.globalMatch(kilavuz); it.hasNext();)
            basliklar[i].insert(it.next().captured(1));
    }
    int sayi = 0;
    for (const Kaynak &k : std::as_const(kaynaklar_))
        for (const QString &metin : k.metinler)
            for (auto it = atif.globalMatch(metin); it.hasNext(); ++sayi) {
                const QRegularExpressionMatch m = it.next();
                const bool teknisyen = m.captured(1) == u"teknisyen";
                QVERIFY2(basliklar[teknisyen ? 0 : 1].contains(m.captured(2)),
                         qPrintable(QStringLiteral("%1: “%2” bölümü %3 kılavuzunda yok")
                                        .arg(k.yol, m.captured(),
                                             teknisyen ? QStringLiteral("teknisyen") : QStringLiteral("kullanım"))));
            }
    QVERIFY2(sayi > 0, "programın metinlerinde hiçbir kılavuz bölümü anılmıyor");
}

// The matcher itself: the retired uses are found, the legitimate ones around them are not.
void TestKilavuz::eskiTerimDenetimi_data()
{
    QTest::addColumn<QString>("metin");
    QTest::addColumn<bool>("eski");
    const auto eski = [](const char *ad, const QString &metin) { QTest::newRow(ad) << metin << true; };
    const auto yeni = [](const char *ad, const QString &metin) { QTest::newRow(ad) << metin << false; };
    eski("günlük yedekleme", u"ZuzorAzuvir: günlük yedekleme bitti"_qs);
    eski("sihirbazın eski sayfası", u"Günlük E-Postası"_qs);
    eski("günlük sıfırlama", u"Son günlük sıfırlama: 14.12.2026"_qs);
    eski("gün sonu e-postası", u"gün sonu e-postasının konusu"_qs);
    eski("hata postası", u"Hata postası:"_qs);
    eski("journal günlük diye", u"hizmet günlüğe (journal) HATA satırı yazar"_qs);
    eski("yedek saati", u"bugünün yedek saati"_qs);
    eski("saniye kısaltması", u"(812 MB, 95 s)"_qs);
    eski("sn", u"15 sn sonra"_qs);
    eski("yer tutuculu s", u"%1 MB, %2 s"_qs);
    eski("SQL Server oturumu", u"Kullanıcı ve Şifre onun bir oturumudur"_qs);
    eski("posta oturumu", u"posta sunucusunda oturum açan hesap"_qs);
    eski("açık gider", u"kullanıcı adı ve parola ağda açık gider"_qs);
    eski("açık TLS", u"sunucu sunuyorsa açık TLS"_qs);
    eski("sunucunun yanıtı", u"Sunucunun yanıtı: 550"_qs);
    eski("şifre kavramı", u"bulut kullanıcı adı ve şifresi İnternet'te"_qs);
    eski("dizin", u"yedek dizini"_qs);
    eski("tepsi", u"tepsideki simge"_qs);
    eski("paketlemek", u"yedek paketlenir"_qs);
    eski("versiyon", u"yeni versiyonu"_qs);
    yeni("çalışma günlüğü", u"nedeni çalışma günlüğünde (log); Günlüğü Aç"_qs);
    yeni("sistem günlüğü", u"standart hataya, yani sistem günlüğüne (journal) gider"_qs);
    yeni("her gün", u"her günün yedeklemesi, günün yedeklemesi"_qs);
    yeni("saniye", u"15 saniyede yanıt vermedi; 3 satır; 2 sayfa"_qs);
    yeni("masaüstü oturumu", u"Oturum açılınca başlat; oturumu kapatıp açın; oturum açılışında"_qs);
    yeni("açık ve kapalı",
         u"\"1\" (açık) ya da \"0\" (kapalı); bilgisayar o saatte açık olmalıdır; açık dosya sınırı"_qs);
    yeni("alanın adı Şifre", u"Ayarlar'daki Kullanıcı ve Şifre alanları"_qs);
    yeni("paketler", u"Paketleri yeniden kurun; paketin kurduğu polkit kuralı"_qs);
    yeni("seçenek", u"zuzorazuvir --tepside --klasor x"_qs);
    yeni("sabit metinler", u"Son Versiyon; Hakkında"_qs);
    yeni("sunucunun iletisi", u"Sunucunun iletisi: 550; sayfa 404 yanıtını verdi"_qs);
}

void TestKilavuz::eskiTerimDenetimi()
{
    QFETCH(QString, metin);
    QFETCH(bool, eski);
    const QStringList bulunan = eskiTerimleriBul(metin);
    QVERIFY2(bulunan.isEmpty() != eski,
             qPrintable(bulunan.isEmpty() ? QStringLiteral("bulunmadı") : bulunan.join(u'\n')));
}

// No retired word in the guides, the manual pages, the menu entries, doc-base's registrations and
// the program's texts.
void TestKilavuz::eskiTerimler_data()
{
    QTest::addColumn<QString>("yol");
    QTest::addColumn<QString>("metin");
    QStringList belgeler{QStringLiteral("docs/kullanim.md"), QStringLiteral("docs/teknisyen.md")};
    for (const QString &klasor : {QStringLiteral("packaging/man"), QStringLiteral("packaging/man/tr")})
        for (const QString &ad : QDir(kok_ + u'/' + klasor).entryList({QStringLiteral("*.1")}, QDir::Files))
            belgeler << klasor + u'/' + ad;
    for (const QString &ad :
         QDir(kok_ + QStringLiteral("/packaging")).entryList({QStringLiteral("*.desktop")}, QDir::Files))
        belgeler << QStringLiteral("packaging/") + ad;
    for (const QString &ad :
         QDir(kok_ + QStringLiteral("/debian")).entryList({QStringLiteral("*.doc-base*")}, QDir::Files))
        belgeler << QStringLiteral("debian/") + ad;
    for (const QString &yol : std::as_const(belgeler))
        QTest::newRow(qPrintable(yol)) << yol << oku(kok_ + u'/' + yol);
    // A source's literals one by one: a name allowed as a whole literal is allowed there alone.
    for (const Kaynak &k : std::as_const(kaynaklar_))
        QTest::newRow(qPrintable(k.yol)) << k.yol << metinleriOku(k.kod).join(QChar(0));
}

void TestKilavuz::eskiTerimler()
{
    QFETCH(QString, yol);
    QFETCH(QString, metin);
    QVERIFY2(!metin.isEmpty() || yol.startsWith(u"src/") || yol.startsWith(u"tools/"),
             qPrintable(yol + QStringLiteral(" okunamadı")));
    QStringList bulunan;
    for (const QString &parca : metin.split(QChar(0)))
        bulunan << eskiTerimleriBul(parca);
    QVERIFY2(bulunan.isEmpty(),
             qPrintable(yol + QStringLiteral(": sözlüğün bıraktığı sözcükler:\n   ")
                        + bulunan.join(QStringLiteral("\n   "))));
}

QTEST_GUILESS_MAIN(TestKilavuz)
#include "tst_kilavuz.moc"
