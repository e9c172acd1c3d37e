#include "store/Donusum.h"

#include "platform/Hata.h"

#include <QLocale>
#include <QRegularExpression>

namespace {
const QDate SifirGun(1899, 12, 30);

// Qt's long time format carries the zone ("t"); the regional long time the program shows does not.
QString zamanDilimsiz(QString bicim)
{
    bicim.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
    return bicim.trimmed();
}

QStringList saatBicimleri(const QLocale &l)
{
    QStringList b{zamanDilimsiz(l.timeFormat(QLocale::LongFormat)), zamanDilimsiz(l.timeFormat(QLocale::ShortFormat)),
                  QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")};
    b.removeDuplicates();
    return b;
}

QStringList tarihBicimleri(const QLocale &l)
{
    QStringList b{l.dateFormat(QLocale::ShortFormat), l.dateFormat(QLocale::LongFormat), QStringLiteral("d.M.yyyy"),
                  QStringLiteral("yyyy-MM-dd")};
    b.removeDuplicates();
    return b;
}

// The locales a stored text may have been written in: the running one first, then the ones a working
// folder moves between (a Turkish desktop, a service in the C locale, an English server), then the
// system's. A folder written under one and read under another must still read.
QList<QLocale> okumaYerelleri()
{
    static const QList<QLocale> sabitler{QLocale::c(), QLocale(QLocale::Turkish, QLocale::Turkey),
                                         QLocale(QLocale::English, QLocale::UnitedStates),
                                         QLocale(QLocale::English, QLocale::UnitedKingdom),
                                         QLocale(QLocale::German, QLocale::Germany)};
    QList<QLocale> liste{QLocale()};
    for (const QLocale &l : sabitler + QList<QLocale>{QLocale::system()})
        if (!liste.contains(l))
            liste << l;
    return liste;
}

bool saatCoz(const QString &metin, QTime &saat)
{
    for (const QLocale &l : okumaYerelleri())
        for (const QString &b : saatBicimleri(l)) {
            saat = l.toTime(metin, b);
            if (saat.isValid())
                return true;
        }
    return false;
}

// A two-digit year ("12/30/99" of an English short date): the zero day's own text, else this century.
QDate ikiHaneliYil(const QDate &tarih, const QString &bicim)
{
    if (!tarih.isValid() || bicim.contains(QStringLiteral("yyyy")) || !bicim.contains(QStringLiteral("yy")))
        return tarih;
    if (tarih.year() % 100 == 99 && tarih.month() == 12 && tarih.day() == 30)
        return SifirGun;
    return tarih.addYears(2000 + tarih.year() % 100 - tarih.year());
}

bool tarihCoz(const QString &metin, QDate &tarih)
{
    for (const QLocale &l : okumaYerelleri())
        for (const QString &b : tarihBicimleri(l)) {
            tarih = ikiHaneliYil(l.toDate(metin, b), b);
            if (tarih.isValid())
                return true;
        }
    return false;
}

// A date, then optionally a time, in any of the reading locales: the date may hold blanks
// ("30 Dec 1899"), so does the time ("2:30:00 PM"); every blank is tried as the border.
bool tarihSaatCoz(const QString &metin, QDate &tarih, QTime &saat)
{
    const QString t = metin.simplified();
    if (t.isEmpty())
        return false;
    if (tarihCoz(t, tarih)) {
        saat = QTime(0, 0);
        return true;
    }
    for (qsizetype bosluk = t.indexOf(u' '); bosluk > 0; bosluk = t.indexOf(u' ', bosluk + 1))
        if (tarihCoz(t.left(bosluk), tarih) && saatCoz(t.mid(bosluk + 1), saat))
            return true;
    return false;
}

qint64 msOlarak(const QDate &tarih, const QTime &saat)
{
    return SifirGun.daysTo(tarih) * GunMs + saat.msecsSinceStartOfDay();
}

Hata saatHatasi(const QString &metin)
{
    return Hata(QStringLiteral("'%1' geçerli bir tarih ve saat değil.").arg(metin));
}
} // namespace

bool dogruMu(const QString &metin)
{
    if (metin.isEmpty())
        return false;
    const QChar c = metin.at(0);
    return c == u'T' || c == u't' || c == u'Y' || c == u'y';
}

qint64 saatOku(const QString &metin)
{
    const QString t = metin.simplified();
    QTime saat;
    QDate tarih;
    if (!t.isEmpty() && saatCoz(t, saat))
        return msOlarak(SifirGun, saat);
    if (!tarihSaatCoz(t, tarih, saat))
        throw saatHatasi(metin);
    return msOlarak(tarih, saat);
}

QString sifirGunSaatMetni(const QTime &saat)
{
    const QString gun = QStringLiteral("30.12.1899");
    return saat == QTime(0, 0) ? gun : gun + u' ' + saat.toString(QStringLiteral("HH:mm:ss"));
}

QTime saatDegeri(const QString &metin, const QTime &yoksa)
{
    try {
        return QTime::fromMSecsSinceStartOfDay(int(saatOku(metin) % GunMs));
    } catch (const Hata &) {
        return yoksa;
    }
}

QString uzunSaatBicimi()
{
    return zamanDilimsiz(QLocale().timeFormat(QLocale::LongFormat));
}

QString tarihSaatMetni(const QDateTime &an)
{
    const QLocale l;
    const QString tarih = l.toString(an.date(), QLocale::ShortFormat);
    if (an.time() == QTime(0, 0))
        return tarih;
    return tarih + QLatin1Char(' ') + l.toString(an.time(), uzunSaatBicimi());
}

QDateTime tarihSaatOku(const QString &metin)
{
    QDate tarih;
    QTime saat;
    return tarihSaatCoz(metin, tarih, saat) ? QDateTime(tarih, saat) : QDateTime();
}

qlonglong paraOku(const QString &metin)
{
    static const QRegularExpression bicim(QStringLiteral("^\\s*(-?)(\\d{1,15})(?:[.,](\\d{1,4}))?\\s*$"));
    const auto m = bicim.match(metin);
    if (!m.hasMatch())
        throw Hata(QStringLiteral("'%1' geçerli bir para değeri değil (en çok dört ondalık).").arg(metin));
    const qlonglong tam = m.captured(2).toLongLong();
    const qlonglong kesir = m.captured(3).leftJustified(4, u'0').toLongLong();
    const qlonglong deger = tam * 10000 + kesir;
    return m.captured(1).isEmpty() ? deger : -deger;
}

QString paraMetni(qlonglong onBinde)
{
    const bool eksi = onBinde < 0;
    const qulonglong m = eksi ? qulonglong(-(onBinde + 1)) + 1 : qulonglong(onBinde);
    return QStringLiteral("%1%2.%3").arg(eksi ? QStringLiteral("-") : QString()).arg(m / 10000).arg(m % 10000, 4, 10, QLatin1Char('0'));
}
