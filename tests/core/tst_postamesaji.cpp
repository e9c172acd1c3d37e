// The log mail: the address list of the settings, and the message read back by an independent
// reader (Python's email package).
#include "remote/PostaMesaji.h"

#include "platform/Hata.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

namespace {
// The message as Python's email package reads it: headers decoded, addresses split, body decoded.
// Python joins adjacent encoded words before decoding them, so each one is also decoded alone here:
// other readers need every encoded word to hold whole characters and be at most 75 long.
const char *const PythonOkuyucu = R"(
import sys, json, re, base64, email.parser, email.policy
ham = sys.stdin.buffer.read()
m = email.parser.BytesParser(policy=email.policy.default).parsebytes(ham)
def adresler(ad):
    b = m[ad]
    return [] if b is None else [a.display_name + '|' + a.addr_spec for a in b.addresses]
kusurlar = [repr(k) for k in m.defects]
for ad, deger in m.items():
    kusurlar += [ad + ': ' + repr(k) for k in deger.defects]
for sozcuk in re.findall(rb'=\?[^?\s]*\?[^?\s]*\?[^?\s]*\?=', ham.split(b'\r\n\r\n', 1)[0]):
    try:
        assert len(sozcuk) <= 75 and sozcuk.upper().startswith(b'=?UTF-8?B?')
        base64.b64decode(sozcuk[10:-2], validate=True).decode('utf-8')
    except Exception:
        kusurlar.append('kodlanmis sozcuk: ' + sozcuk.decode('ascii', 'replace'))
print(json.dumps(dict(
    basliklar=list(m.keys()), konu=str(m['Subject']), kimden=adresler('From'), yanit=adresler('Reply-To'),
    kime=adresler('To'), tarih=m['Date'].datetime.isoformat(), kimlik=str(m['Message-ID']),
    tur=m.get_content_type(), karakter=m.get_content_charset(), kodlama=str(m['Content-Transfer-Encoding']),
    satirlar=m.get_content().replace('\r\n', '\n').split('\n'), kusurlar=kusurlar)))
)";

// Gives the raw message to the script and returns its findings as one object. The script also
// stops with an exception when a header it needs, such as Date, is absent; any failure gives an
// empty object, with Python's own error text in the test log.
QJsonObject pythonIleOku(const QByteArray &ham)
{
    QProcess p;
    // The script is plain ASCII, so reading it as Latin-1 changes nothing. Turkish letters added
    // to it would arrive garbled.
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(PythonOkuyucu)});
    p.write(ham);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// A missing key gives an empty list as well, just like a list of no defects. That is why olustur
// first checks that the object itself is not empty.
QStringList dizgeler(const QJsonValue &v)
{
    QStringList l;
    for (const QJsonValue &d : v.toArray())
        l << d.toString();
    return l;
}

QStringList adresMetinleri(const QList<Adres> &adresler)
{
    QStringList l;
    for (const Adres &a : adresler)
        l << a.ad + u'|' + a.eposta;
    return l;
}

// A complete message from which the tests change only what they are about. The sender's domain
// matters beyond From: tarihVeKimlik expects it in the Message-ID.
PostaMesaji ornekMesaj()
{
    PostaMesaji m;
    m.gonderen = {u"yedek@firma.com.tr"_qs, u"yedek@firma.com.tr"_qs};
    // Differs from the sender, so that a Reply-To filled from the wrong field shows up.
    m.yanitAdresi = u"destek@firma.com.tr"_qs;
    m.alicilar = {{QString(), u"ali@x.com"_qs}};
    m.konu = u"Şirket Zuzorazuvir Yedeklendi"_qs;
    m.satirlar = {u"Zuzorazuvir "_qs, u"yedekleme..."_qs, QString(), QString()};
    m.tarih = QDateTime(QDate(2024, 1, 5), QTime(15, 45, 7));
    return m;
}
} // namespace

// Covers the way from the settings text to the finished mail. adresListesi checks the parser
// alone; olustur feeds the parser's result into a message and compares what Python reads back;
// tarihVeKimlik checks the Date line under several time zones and that the Message-ID is unique.
class TestPostaMesaji : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void adresListesi_data();
    void adresListesi();
    void olustur_data();
    void olustur();
    void tarihVeKimlik_data();
    void tarihVeKimlik();
};

void TestPostaMesaji::initTestCase()
{
    // In a POSIX TZ string the sign is turned round: "-3" means three hours east of UTC, so header
    // dates carry +0300. The rule gives the zone without relying on installed zone data.
    qputenv("TZ", "<+03>-3");
    // Header dates are English whatever the user's language.
    QLocale::setDefault(QLocale(QStringLiteral("tr_TR")));
}

// The rows up to "yalnız virgüller" must be accepted, the later ones refused. A refused row leaves
// the address list empty because it is not compared.
void TestPostaMesaji::adresListesi_data()
{
    QTest::addColumn<QString>("metin");
    QTest::addColumn<QStringList>("adresler");  // "ad|eposta"
    QTest::addColumn<QString>("reddedilen");    // the entry the error names, empty when none is refused

    QTest::newRow("tek") << u"a@b.com"_qs << QStringList{u"|a@b.com"_qs} << QString();
    QTest::newRow("iki") << u"a@b.com, c@d.com"_qs << QStringList{u"|a@b.com"_qs, u"|c@d.com"_qs} << QString();
    // A comma within quotes belongs to the name and does not end the entry.
    QTest::newRow("adlı, tırnak içinde virgül")
        << u"Ali Veli <ali@x.com>, \"Soyad, Ad\" <y@z.com>"_qs
        << QStringList{u"Ali Veli|ali@x.com"_qs, u"Soyad, Ad|y@z.com"_qs} << QString();
    // Blanks and tabs around an entry are trimmed, and the blank entry after the last comma is
    // skipped instead of refused.
    QTest::newRow("boşluklar ve sondaki virgül") << u"  a@b.com ,\tc@d.com , "_qs
                                                 << QStringList{u"|a@b.com"_qs, u"|c@d.com"_qs} << QString();
    QTest::newRow("yalnız köşeli") << u"<a@b.com>"_qs << QStringList{u"|a@b.com"_qs} << QString();
    QTest::newRow("kaçışlı tırnak") << u"\"a \\\"b\\\" <c>\" <a@b.com>"_qs << QStringList{u"a \"b\" <c>|a@b.com"_qs}
                                    << QString();
    QTest::newRow("Türkçe ad") << u"Çağrı Öztürk <cagri@x.com>"_qs << QStringList{u"Çağrı Öztürk|cagri@x.com"_qs}
                               << QString();
    // No address is not an error for the parser; the result is an empty list.
    QTest::newRow("boş") << QString() << QStringList() << QString();
    QTest::newRow("yalnız virgüller") << u" , ,"_qs << QStringList() << QString();

    // One bad entry refuses the whole list, the good address before it included, and the error
    // names the bad entry alone.
    QTest::newRow("@ yok") << u"a@b.com, ab.com"_qs << QStringList() << u"ab.com"_qs;
    QTest::newRow("iki @") << u"a@b@c.com"_qs << QStringList() << u"a@b@c.com"_qs;
    QTest::newRow("bitişik iki @") << u"a@@b.com"_qs << QStringList() << u"a@@b.com"_qs;
    QTest::newRow("@ önünde metin yok") << u"@b.com"_qs << QStringList() << u"@b.com"_qs;
    QTest::newRow("@ ardında metin yok") << u"Ali <a@>"_qs << QStringList() << u"Ali <a@>"_qs;
    QTest::newRow("boş köşeli") << u"Ali <>"_qs << QStringList() << u"Ali <>"_qs;
    QTest::newRow("adreste boşluk") << u"a@b.com, c d@e.com"_qs << QStringList() << u"c d@e.com"_qs;
    QTest::newRow("köşeli adreste sekme") << u"Ali <a\tb@c.com>"_qs << QStringList() << u"Ali <a b@c.com>"_qs;
    // The literal is split because "\x01b" would be read as one longer hex escape, taking the
    // letter b with it.
    QTest::newRow("denetim karakteri") << u"a\x01" "b@c.com"_qs << QStringList() << u"a b@c.com"_qs;
    QTest::newRow("kapanmayan köşeli") << u"Ali <ali@x.com"_qs << QStringList() << u"Ali <ali@x.com"_qs;
    QTest::newRow("açılmayan köşeli") << u"Ali ali@x.com>"_qs << QStringList() << u"Ali ali@x.com>"_qs;
    QTest::newRow("iç içe köşeli") << u"<<a@b.com>>"_qs << QStringList() << u"<<a@b.com>>"_qs;
    // The open quote swallows the comma, so the rest of the text is a single entry and the error
    // names it whole.
    QTest::newRow("kapanmayan tırnak") << u"\"Ali <ali@x.com>, b@c.com"_qs << QStringList()
                                       << u"\"Ali <ali@x.com>, b@c.com"_qs;
    QTest::newRow("köşeliden sonra metin") << u"Ali <a@b.com> x"_qs << QStringList() << u"Ali <a@b.com> x"_qs;
    // CR and LF each become one space in the error, hence the two spaces before "Bcc".
    QTest::newRow("CR LF ile başlık") << u"a@b.com\r\nBcc: x@y.com"_qs << QStringList()
                                      << u"a@b.com  Bcc: x@y.com"_qs;
    // Unlike the tab after a comma in the accepted rows, a line break there is refused, even
    // though trimming would have removed it. The error names the trimmed entry.
    QTest::newRow("virgülden sonra LF") << u"a@b.com,\nc@d.com"_qs << QStringList() << u"c@d.com"_qs;
    QTest::newRow("tırnak içinde CR") << u"\"A\rB\" <a@b.com>"_qs << QStringList() << u"\"A B\" <a@b.com>"_qs;
}

void TestPostaMesaji::adresListesi()
{
    QFETCH(QString, metin);
    QFETCH(QString, reddedilen);
    try {
        // The leading :: picks the parser; without it the name would mean this test method.
        const QList<Adres> l = ::adresListesi(metin);
        QVERIFY2(reddedilen.isEmpty(), "kabul edildi");
        QTEST(adresMetinleri(l), "adresler");
    } catch (const Hata &h) {
        QVERIFY2(!reddedilen.isEmpty(), qPrintable(h.mesaj()));
        // The quote marks around the entry make sure the error names exactly this entry and not a
        // longer piece of the list.
        QVERIFY2(h.mesaj().contains(u'\'' + reddedilen + u'\''), qPrintable(h.mesaj()));
    }
}

// The first four columns build the message; the others are what the reader must get back, with
// kodlama the Content-Transfer-Encoding expected for the body.
void TestPostaMesaji::olustur_data()
{
    QTest::addColumn<QString>("konu");
    QTest::addColumn<QString>("gonderenAdi");
    QTest::addColumn<QString>("alicilar");
    QTest::addColumn<QStringList>("satirlar");
    QTest::addColumn<QString>("okunanKonu");
    QTest::addColumn<QString>("okunanGonderen");
    QTest::addColumn<QStringList>("okunanAlicilar");
    QTest::addColumn<QString>("kodlama");

    const QStringList gunluk{u"Zuzorazuvir "_qs, u"yedekleme..."_qs, QString(), QString()};
    const QString adres = u"yedek@firma.com.tr"_qs;
    const QString gonderen = u"yedek@firma.com.tr|yedek@firma.com.tr"_qs;

    QTest::newRow("Türkçe konu ve gövde")
        << u"Şirket Zuzorazuvir Yedeklendi"_qs << adres << u"Ali Veli <ali@x.com>, \"Soyad, Ad\" <y@z.com>"_qs
        << (QStringList(gunluk) << u"İşlem tamam: ğüşiöç ĞÜŞİÖÇ ı"_qs) << u"Şirket Zuzorazuvir Yedeklendi"_qs
        << gonderen << QStringList{u"Ali Veli|ali@x.com"_qs, u"Soyad, Ad|y@z.com"_qs} << u"8bit"_qs;
    // White space at the start of a header value is normally dropped by readers, so the subject
    // has to be written in a way that protects it.
    QTest::newRow("boş kullanıcı: baştaki boşluk kalır")
        << u" Zuzorazuvir Yedeklendi"_qs << adres << u"a@b.com"_qs << gunluk << u" Zuzorazuvir Yedeklendi"_qs
        << gonderen << QStringList{u"|a@b.com"_qs} << u"8bit"_qs;
    QTest::newRow("düz ASCII konu") << u"Zuzorazuvir Yedeklendi"_qs << adres << u"a@b.com"_qs << gunluk
                                    << u"Zuzorazuvir Yedeklendi"_qs << gonderen << QStringList{u"|a@b.com"_qs}
                                    << u"8bit"_qs;
    // The letter ş takes two bytes in UTF-8, so 451 of them make 902 bytes. One line over 900
    // turns the whole body to base64.
    QTest::newRow("900 baytı aşan satır: base64")
        << u"Rapor"_qs << adres << u"a@b.com"_qs
        << (QStringList(gunluk) << QString(451, u'ş') << u"son satır"_qs) << u"Rapor"_qs << gonderen
        << QStringList{u"|a@b.com"_qs} << u"base64"_qs;
    // 450 letters make exactly 900 bytes, which still goes as 8bit. Together with the row above
    // this fixes the limit, counted in bytes and not in characters.
    QTest::newRow("900 bayt tam: 8bit") << u"Rapor"_qs << adres << u"a@b.com"_qs
                                        << QStringList{QString(450, u'ş'), u"son"_qs} << u"Rapor"_qs << gonderen
                                        << QStringList{u"|a@b.com"_qs} << u"8bit"_qs;
    // Six times 35 characters gives 210, far over one header line. The space at the end is kept on
    // purpose by the comparison: it must come back as well.
    const QString uzunKonu = QString(u"Çok uzun Türkçe konu satırı ğüşiöç "_qs).repeated(6);
    QTest::newRow("uzun Türkçe konu katlanır")
        << uzunKonu << adres << u"a@b.com"_qs << gunluk << uzunKonu << gonderen << QStringList{u"|a@b.com"_qs}
        << u"8bit"_qs;
    // 173 characters after trimming, so the subject has to be folded at its spaces and read back
    // with none lost or added.
    const QString uzunAscii = QString(u"Zuzorazuvir yedekleme raporu "_qs).repeated(6).trimmed();
    QTest::newRow("uzun ASCII konu katlanır") << uzunAscii << adres << u"a@b.com"_qs << gunluk << uzunAscii
                                              << gonderen << QStringList{u"|a@b.com"_qs} << u"8bit"_qs;
    QStringList cokAlici, okunanlar;
    for (int i = 1; i <= 8; ++i) {
        cokAlici << u"Şube Müdürü %1 <sube%1@firma.com.tr>"_qs.arg(i);
        okunanlar << u"Şube Müdürü %1|sube%1@firma.com.tr"_qs.arg(i);
    }
    QTest::newRow("çok alıcı katlanır") << u"Rapor"_qs << adres << cokAlici.join(u", "_qs) << gunluk << u"Rapor"_qs
                                        << gonderen << okunanlar << u"8bit"_qs;
    // In a header the line break is removed without a space in its place, giving "RaporBcc:". The
    // parser, in contrast, refuses such text.
    QTest::newRow("konuda satır sonu başlık eklemez")
        << u"Rapor\r\nBcc: x@y.com"_qs << adres << u"a@b.com"_qs << gunluk << u"RaporBcc: x@y.com"_qs << gonderen
        << QStringList{u"|a@b.com"_qs} << u"8bit"_qs;
    QTest::newRow("gönderen adında satır sonu")
        << u"Rapor"_qs << u"Yedek\r\nBcc: x@y.com"_qs << u"a@b.com"_qs << gunluk << u"Rapor"_qs
        << u"YedekBcc: x@y.com|yedek@firma.com.tr"_qs << QStringList{u"|a@b.com"_qs} << u"8bit"_qs;
    // Without a name only the address is written, which reads back with nothing before the bar.
    QTest::newRow("adsız gönderen") << u"Rapor"_qs << QString() << u"a@b.com"_qs << gunluk << u"Rapor"_qs
                                    << u"|yedek@firma.com.tr"_qs << QStringList{u"|a@b.com"_qs} << u"8bit"_qs;
    QTest::newRow("özel karakterli ad tırnaklanır")
        << u"Rapor"_qs << u"Yedek, \"Sunucu\" \\ 1"_qs << u"a@b.com"_qs << gunluk << u"Rapor"_qs
        << u"Yedek, \"Sunucu\" \\ 1|yedek@firma.com.tr"_qs << QStringList{u"|a@b.com"_qs} << u"8bit"_qs;
    // Written as it stands, this subject would be decoded by the reader and shown as other text.
    // The user's literal characters must come back.
    QTest::newRow("kodlanmış sözcüğe benzeyen konu") << u"=?UTF-8?B?QQ==?="_qs << adres << u"a@b.com"_qs << gunluk
                                                    << u"=?UTF-8?B?QQ==?="_qs << gonderen
                                                    << QStringList{u"|a@b.com"_qs} << u"8bit"_qs;
    // A line break inside an entry becomes a real line end in the body, whether it was LF or CR
    // LF.
    QTest::newRow("satır içinde satır sonu") << u"Rapor"_qs << adres << u"a@b.com"_qs
                                             << QStringList{u"bir\niki"_qs, u"üç\r\ndört"_qs} << u"Rapor"_qs
                                             << gonderen << QStringList{u"|a@b.com"_qs} << u"8bit"_qs;
}

void TestPostaMesaji::olustur()
{
    QFETCH(QString, konu);
    QFETCH(QString, gonderenAdi);
    QFETCH(QString, alicilar);
    QFETCH(QStringList, satirlar);

    PostaMesaji m = ornekMesaj();
    m.konu = konu;
    m.gonderen.ad = gonderenAdi;
    // Recipients go through the real parser, so names and addresses arrive in the message just as
    // they would from the settings.
    m.alicilar = ::adresListesi(alicilar);
    m.satirlar = satirlar;
    const QByteArray ham = m.olustur();

    // Bare CR or LF would be mended differently by every relay; 998 bytes is SMTP's line limit and
    // 78 the folding limit every header here can keep.
    QList<QByteArray> satirlarHam = ham.split('\n');
    // The message ends with LF, so the split leaves one empty piece at the end; any other text
    // there would be a line without its end.
    QCOMPARE(satirlarHam.takeLast(), QByteArray());
    bool baslikta = true;
    for (qsizetype i = 0; i < satirlarHam.size(); ++i) {
        const QByteArray &s = satirlarHam[i];
        // Splitting at LF and asking for exactly one CR, at the end of the piece, rules out both a
        // bare LF and a bare CR.
        QVERIFY2(s.endsWith('\r') && s.count('\r') == 1, qPrintable(u"satır %1"_qs.arg(i)));
        // The limit leaves out CR LF. LF went with the split, so only the CR is taken off here.
        QVERIFY2(s.size() - 1 <= 998, qPrintable(u"satır %1"_qs.arg(i)));
        // The first empty line closes the headers. It is tested before the 78 limit, so body lines
        // need to keep only the 998 limit.
        if (s == "\r")
            baslikta = false;
        if (baslikta)
            QVERIFY2(s.size() - 1 <= 78, s.constData());
    }
    // Fails when no empty line was found, which would mean the message has no body.
    QVERIFY(!baslikta);

    const QJsonObject o = pythonIleOku(ham);
    QVERIFY(!o.isEmpty());
    QCOMPARE(dizgeler(o[u"kusurlar"]), QStringList());
    // The exact list and order of names also catches a header smuggled in through a line break,
    // since a Bcc would be one name too many.
    QCOMPARE(dizgeler(o[u"basliklar"]),
             (QStringList{u"Date"_qs, u"From"_qs, u"Reply-To"_qs, u"To"_qs, u"Subject"_qs, u"Message-ID"_qs,
                          u"MIME-Version"_qs, u"Content-Type"_qs, u"Content-Transfer-Encoding"_qs}));
    QTEST(o[u"konu"].toString(), "okunanKonu");
    QFETCH(QString, okunanGonderen);
    // Comparing with a list of one also shows that From holds a single address, even where the
    // name contains a comma.
    QCOMPARE(dizgeler(o[u"kimden"]), QStringList{okunanGonderen});
    QCOMPARE(dizgeler(o[u"yanit"]), QStringList{u"|destek@firma.com.tr"_qs});
    QTEST(dizgeler(o[u"kime"]), "okunanAlicilar");
    QCOMPARE(o[u"tur"].toString(), u"text/plain"_qs);
    QCOMPARE(o[u"karakter"].toString(), u"utf-8"_qs);
    QTEST(o[u"kodlama"].toString(), "kodlama");
    // Every line comes back, the empty ones at the end too; the final line end gives the last "".
    QString govde = satirlar.join(u'\n');
    // Python's text has its line ends evened out to LF, so the expected text gets the same.
    // {"bir\niki", "üç\r\ndört"} becomes bir, iki, üç, dört and the last "".
    govde.replace(u"\r\n"_qs, u"\n"_qs);
    QCOMPARE(dizgeler(o[u"satirlar"]), govde.split(u'\n') << QString());
}

// Each date is checked twice: as the literal header line and as the moment Python reads from it.
void TestPostaMesaji::tarihVeKimlik_data()
{
    QTest::addColumn<QByteArray>("tz");
    QTest::addColumn<QDateTime>("tarih");
    QTest::addColumn<QByteArray>("satir");
    QTest::addColumn<QString>("okunan");

    QTest::newRow("yerel saat") << QByteArray("<+03>-3") << QDateTime(QDate(2024, 1, 5), QTime(15, 45, 7))
                                << QByteArray("Date: Fri, 05 Jan 2024 15:45:07 +0300") << u"2024-01-05T15:45:07+03:00"_qs;
    // 22:30 UTC is 01:30 the next day at +03:00, so day, weekday, month and year all have to move
    // along with the hour.
    QTest::newRow("UTC verilen yerel saate") << QByteArray("<+03>-3")
                                             << QDateTime(QDate(2024, 12, 31), QTime(22, 30), Qt::UTC)
                                             << QByteArray("Date: Wed, 01 Jan 2025 01:30:00 +0300")
                                             << u"2025-01-01T01:30:00+03:00"_qs;
    // A positive number in TZ lies west of UTC. The minutes of the offset must appear, and the
    // minus sign covers hours and minutes together.
    QTest::newRow("batıda, yarım saatli") << QByteArray("<-0330>3:30") << QDateTime(QDate(2023, 7, 2), QTime(9, 5))
                                          << QByteArray("Date: Sun, 02 Jul 2023 09:05:00 -0330")
                                          << u"2023-07-02T09:05:00-03:30"_qs;
}

void TestPostaMesaji::tarihVeKimlik()
{
    QFETCH(QByteArray, tz);
    QFETCH(QDateTime, tarih);
    const QByteArray eski = qgetenv("TZ");
    qputenv("TZ", tz);
    PostaMesaji m = ornekMesaj();
    // Made again under the zone, so that no offset worked out under the old one is kept.
    m.tarih = QDateTime(tarih.date(), tarih.time(), tarih.timeSpec());
    const QByteArray ham = m.olustur();
    // Made from the same unchanged message, so only a Message-ID produced anew on each call can
    // differ.
    const QByteArray ikinci = m.olustur();
    // Put back before the first check, because a failing check leaves the function at once and the
    // later rows would run in the wrong zone.
    qputenv("TZ", eski);

    QFETCH(QByteArray, satir);
    // Date must be the first header, and the line end directly after the offset leaves no room for
    // a zone name or comment.
    QVERIFY2(ham.startsWith(satir + "\r\n"), ham.first(ham.indexOf('\r')).constData());
    const QJsonObject o = pythonIleOku(ham);
    QTEST(o[u"tarih"].toString(), "okunan");

    // 32 lower case hex digits, then the domain of the sender's address from ornekMesaj.
    static const QRegularExpression kimlik(u"^<[0-9a-f]{32}@firma\\.com\\.tr>$"_qs);
    const QString k = o[u"kimlik"].toString();
    QVERIFY2(kimlik.match(k).hasMatch(), qPrintable(k));
    QVERIFY2(pythonIleOku(ikinci)[u"kimlik"].toString() != k, "iki iletinin kimliği aynı");
}

QTEST_GUILESS_MAIN(TestPostaMesaji)
#include "tst_postamesaji.moc"
