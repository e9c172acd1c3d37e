#include "remote/FtpListesi.h"

#include "platform/Kod1254.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringDecoder>

#include <optional>

namespace {
bool bosluk(char c)
{
    return c == ' ' || c == '\t';
}

bool rakamlar(QByteArrayView b)
{
    if (b.isEmpty())
        return false;
    for (char c : b)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Servers send what the file system holds: UTF-8 as RFC 3659 asks, or, on older Turkish Windows
// servers, the 8-bit code page.
QString adCoz(const QByteArray &bayt)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString ad = utf8.decode(bayt);
    return utf8.hasError() ? Kod1254::coz(bayt) : ad;
}

// A name is joined onto a local folder when it is fetched: one that would step out of that folder
// or into another ("..", "a/b", "..\\x" read by a Windows share) is not listed at all. With the
// separators refused, ".." alone is the only climbing name; "Stok..vRD.DLL" stays a plain name. A
// NUL would cut the local path short.
bool atlanirMi(const QString &ad)
{
    return ad.isEmpty() || ad == u"." || ad == u".." || ad.contains(u'/') || ad.contains(u'\\')
        || ad.contains(QChar(0));
}

int ay(QByteArrayView ad)
{
    static const char *const adlar[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
    if (ad.size() != 3)
        return 0;
    const QByteArray kucuk = ad.toByteArray().toLower();
    for (int i = 0; i < 12; ++i)
        if (kucuk == adlar[i])
            return i + 1;
    return 0;
}

struct Parca {
    qsizetype bas;
    qsizetype son;  // one past the last byte
};

QList<Parca> parcala(const QByteArray &satir)
{
    QList<Parca> p;
    qsizetype i = 0;
    while (i < satir.size()) {
        while (i < satir.size() && bosluk(satir[i]))
            ++i;
        if (i == satir.size())
            break;
        const qsizetype bas = i;
        while (i < satir.size() && !bosluk(satir[i]))
            ++i;
        p.append({bas, i});
    }
    return p;
}

// "drwxr-xr-x", "-rw-r--r--", "lrwxrwxrwx", with an optional ACL or attribute mark after them.
bool izinlerMi(QByteArrayView b)
{
    static const QByteArray turler = "-dlbcpsD";
    return (b.size() == 10 || (b.size() == 11 && (b[10] == '+' || b[10] == '.' || b[10] == '@')))
        && turler.contains(b[0]);
}

std::optional<UzakGirdi> unixSatiri(const QByteArray &satir, const QDate &bugun)
{
    const QList<Parca> p = parcala(satir);
    auto parca = [&](qsizetype i) { return QByteArrayView(satir).sliced(p[i].bas, p[i].son - p[i].bas); };
    if (p.size() < 6 || !izinlerMi(parca(0)))
        return std::nullopt;

    // Owner and group are optional, may be numbers and may even look like a month, so the size is
    // found as the first number followed by month, day and time or year.
    for (qsizetype i = 1; i + 4 < p.size(); ++i) {
        const int a = ay(parca(i + 1));
        const QByteArrayView gunP = parca(i + 2), son = parca(i + 3);
        if (!rakamlar(parca(i)) || !a || !rakamlar(gunP) || gunP.size() > 2)
            continue;
        const int gun = gunP.toInt();

        UzakGirdi g;
        if (son.size() == 4 && rakamlar(son)) {
            g.tarih = QDate(son.toInt(), a, gun);
        } else {
            const qsizetype iki = son.indexOf(':');
            if (iki < 1 || iki > 2 || son.size() != iki + 3 || !rakamlar(son.first(iki))
                || !rakamlar(son.sliced(iki + 1)))
                continue;
            g.saat = QTime(son.first(iki).toInt(), son.sliced(iki + 1).toInt());
            if (!g.saat.isValid())
                continue;
            g.tarih = QDate(bugun.year(), a, gun);
            if (!g.tarih.isValid() || g.tarih > bugun.addDays(1))
                g.tarih = QDate(bugun.year() - 1, a, gun);
        }
        if (!g.tarih.isValid())
            continue;

        // The name is all after the time or year and its one blank, trailing blanks included.
        QByteArray ad = satir.sliced(p[i + 3].son + 1);
        if (satir[0] == 'l') {
            const qsizetype ok = ad.indexOf(" -> ");
            if (ok >= 0)
                ad.truncate(ok);
        }
        g.ad = adCoz(ad);
        if (atlanirMi(g.ad))
            return std::nullopt;
        g.boy = parca(i).toLongLong();
        g.klasor = satir[0] == 'd';
        return g;
    }
    return std::nullopt;
}

std::optional<UzakGirdi> dosSatiri(const QByteArray &satir)
{
    // Read as Latin-1 so that positions in the text are positions in the bytes.
    static const QRegularExpression bicim(QStringLiteral("^([0-9]{2})-([0-9]{2})-([0-9]{2}|[0-9]{4})"
                                                         "[ \\t]+([0-9]{1,2}):([0-9]{2})[ \\t]*([AaPp][Mm])?"
                                                         "[ \\t]+(<DIR>|[0-9]+)[ \\t]"));
    const QRegularExpressionMatch m = bicim.match(QString::fromLatin1(satir));
    if (!m.hasMatch())
        return std::nullopt;

    int yil = m.capturedView(3).toInt();
    if (m.capturedLength(3) == 2)
        yil += yil < 70 ? 2000 : 1900;
    int saat = m.capturedView(4).toInt();
    if (m.hasCaptured(6)) {
        if (saat < 1 || saat > 12)
            return std::nullopt;
        saat = saat % 12 + (m.capturedView(6).compare(u"pm", Qt::CaseInsensitive) == 0 ? 12 : 0);
    }

    UzakGirdi g;
    g.tarih = QDate(yil, m.capturedView(1).toInt(), m.capturedView(2).toInt());
    g.saat = QTime(saat, m.capturedView(5).toInt());
    if (!g.tarih.isValid() || !g.saat.isValid())
        return std::nullopt;

    // The server pads the size column, so a name's leading blanks cannot be told from the padding.
    qsizetype bas = m.capturedEnd(0);
    while (bas < satir.size() && bosluk(satir[bas]))
        ++bas;
    g.ad = adCoz(satir.sliced(bas));
    if (atlanirMi(g.ad))
        return std::nullopt;
    g.klasor = m.capturedView(7) == u"<DIR>";
    if (!g.klasor)
        g.boy = m.capturedView(7).toLongLong();
    return g;
}

// RFC 3659: "fact=value;" facts, one blank, then the name, which may hold anything but CR and LF.
std::optional<UzakGirdi> mlsdSatiri(const QByteArray &satir)
{
    const qsizetype bosl = satir.indexOf(' ');
    if (bosl < 0)
        return std::nullopt;
    const QByteArray olgular = satir.first(bosl);
    if (!olgular.isEmpty() && !olgular.endsWith(';'))
        return std::nullopt;

    UzakGirdi g;
    const QList<QByteArray> liste = olgular.isEmpty() ? QList<QByteArray>() : olgular.chopped(1).split(';');
    for (const QByteArray &olgu : liste) {
        const qsizetype esit = olgu.indexOf('=');
        if (esit < 1)
            return std::nullopt;
        const QByteArray ad = olgu.first(esit).toLower();
        const QByteArray deger = olgu.sliced(esit + 1);
        if (ad == "type") {
            const QByteArray tur = deger.toLower();
            if (tur == "cdir" || tur == "pdir")
                return std::nullopt;
            g.klasor = tur == "dir";
        } else if (ad == "size") {
            bool tamam = false;
            const qint64 boy = deger.toLongLong(&tamam);
            if (!tamam || boy < 0)
                return std::nullopt;
            g.boy = boy;
        } else if (ad == "modify") {
            // Fractions of a second are dropped: the column shows whole seconds, and a stamp at
            // midnight should show as the date alone.
            if (deger.size() < 14 || !rakamlar(deger.first(14)))
                continue;
            const QDateTime utc(QDate::fromString(QString::fromLatin1(deger.first(8)), u"yyyyMMdd"),
                                QTime::fromString(QString::fromLatin1(deger.sliced(8, 6)), u"HHmmss"), Qt::UTC);
            if (!utc.isValid())
                continue;
            const QDateTime yerel = utc.toLocalTime();
            g.tarih = yerel.date();
            g.saat = yerel.time();
        }
    }
    g.ad = adCoz(satir.sliced(bosl + 1));
    if (atlanirMi(g.ad))
        return std::nullopt;
    return g;
}
} // namespace

QList<UzakGirdi> FtpListesi::coz(const QByteArray &cevap, bool mlsd, const QDate &bugun)
{
    QList<UzakGirdi> girdiler;
    for (QByteArray satir : cevap.split('\n')) {
        if (satir.endsWith('\r'))
            satir.chop(1);
        if (satir.isEmpty() || satir.startsWith("total "))
            continue;
        std::optional<UzakGirdi> g = mlsd ? mlsdSatiri(satir) : unixSatiri(satir, bugun);
        if (!mlsd && !g)
            g = dosSatiri(satir);
        if (!g)
            continue;
        // A folder's listed size is its own block size, not what it holds: it reads "Klasör".
        if (g->klasor)
            g->boy = 0;
        girdiler.append(*g);
    }
    return girdiler;
}

bool FtpListesi::maskeyeUyar(const QString &ad)
{
    return !ad.startsWith(u'.') && ad.contains(u'.');
}

QString FtpListesi::boyMetni(qint64 boy)
{
    if (boy == 0)
        return QStringLiteral("Klasör");
    return QString::number(boy / 1024) + QStringLiteral("KB");
}

QString FtpListesi::tarihMetni(const UzakGirdi &girdi, const QLocale &yerel)
{
    const QTime saat = girdi.saat.isValid() ? girdi.saat : QTime(0, 0);
    // The long time format with seconds, but without the time zone Qt adds to it: the listing's
    // times carry none.
    QString saatBicimi = yerel.timeFormat(QLocale::LongFormat);
    saatBicimi.remove(u't');
    saatBicimi = saatBicimi.trimmed();
    const QString saatMetni = yerel.toString(saat, saatBicimi);
    if (!girdi.tarih.isValid())
        return saatMetni;
    if (saat == QTime(0, 0))
        return yerel.toString(girdi.tarih, QLocale::ShortFormat);
    return yerel.toString(girdi.tarih, QLocale::ShortFormat) + u' ' + saatMetni;
}
