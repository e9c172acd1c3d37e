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
    QStringList b{l.dateFormat(QLocale::ShortFormat), QStringLiteral("d.M.yyyy"), QStringLiteral("yyyy-MM-dd")};
    b.removeDuplicates();
    return b;
}

bool saatCoz(const QString &metin, const QLocale &l, QTime &saat)
{
    for (const QString &b : saatBicimleri(l)) {
        saat = l.toTime(metin, b);
        if (saat.isValid())
            return true;
    }
    return false;
}

bool tarihCoz(const QString &metin, const QLocale &l, QDate &tarih)
{
    for (const QString &b : tarihBicimleri(l)) {
        tarih = l.toDate(metin, b);
        if (tarih.isValid())
            return true;
    }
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
    const QLocale l;
    const QString t = metin.simplified();
    if (t.isEmpty())
        throw saatHatasi(metin);
    QTime saat;
    QDate tarih;
    if (saatCoz(t, l, saat))
        return msOlarak(SifirGun, saat);
    // A date first, then optionally a time after the first blank.
    const qsizetype bosluk = t.indexOf(u' ');
    const QString tarihKismi = bosluk < 0 ? t : t.left(bosluk);
    if (!tarihCoz(tarihKismi, l, tarih))
        throw saatHatasi(metin);
    if (bosluk < 0)
        return msOlarak(tarih, QTime(0, 0));
    if (!saatCoz(t.mid(bosluk + 1), l, saat))
        throw saatHatasi(metin);
    return msOlarak(tarih, saat);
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
    const QLocale l;
    const QString tarih = l.dateFormat(QLocale::ShortFormat);
    const QDateTime an = l.toDateTime(metin.trimmed(), tarih + QLatin1Char(' ') + uzunSaatBicimi());
    if (an.isValid())
        return an;
    const QDate gun = l.toDate(metin.trimmed(), tarih);
    return gun.isValid() ? QDateTime(gun, QTime(0, 0)) : QDateTime();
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
