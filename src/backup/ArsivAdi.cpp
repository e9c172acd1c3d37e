#include "backup/ArsivAdi.h"

#include "backup/Convert.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
const QString TarihBicimi = QStringLiteral("dd_MM_yyyy");
const QString SaatBicimi = QStringLiteral("HHmm");

// "vRD", "vRDF", "vRDL": what stands before the extension tells the kind.
QString turEki(ArsivAdi::Tur tur)
{
    switch (tur) {
    case ArsivAdi::Tur::Fark:
        return QStringLiteral("vRDF");
    case ArsivAdi::Tur::Log:
        return QStringLiteral("vRDL");
    case ArsivAdi::Tur::Tam:
        break;
    }
    return QStringLiteral("vRD");
}

// The first part, the date, and for a log or differential backup the time: "Stok_14_12_2026_1415".
QString govde(const QString &ad, const QDate &gun, ArsivAdi::Tur tur, const QTime &saat)
{
    QString g = ad + u'_' + ArsivAdi::tarihMetni(gun);
    if (tur != ArsivAdi::Tur::Tam)
        g += u'_' + saat.toString(SaatBicimi);
    return g;
}

ArsivAdi::Tur turOku(const QString &harf)
{
    return harf == u"F" ? ArsivAdi::Tur::Fark : harf == u"L" ? ArsivAdi::Tur::Log : ArsivAdi::Tur::Tam;
}

// Name, date, the time of a log or differential backup, an archive's number, and the kind: the
// first part takes as much as it can, so a database named like a date keeps its name.
ArsivAdi::Okunan oku(const QString &dosyaAdi, const QString &uzanti, bool siraOlur)
{
    static const QString sira = QStringLiteral("(?:_(\\d+))?");
    const QString son = QStringLiteral("vRD([FL]?)\\.") + uzanti + u'$';
    const QRegularExpression tam(QStringLiteral("^(.+)_(\\d\\d_\\d\\d_\\d{4})") + (siraOlur ? sira : QString())
                                 + QStringLiteral("vRD\\.") + uzanti + u'$');
    const QRegularExpression gunici(QStringLiteral("^(.+)_(\\d\\d_\\d\\d_\\d{4})_(\\d{4})") + (siraOlur ? sira : QString())
                                    + son);
    ArsivAdi::Okunan o;
    QRegularExpressionMatch m = tam.match(dosyaAdi);
    if (m.hasMatch()) {
        o.ad = m.captured(1);
        o.gun = ArsivAdi::tarihOku(m.captured(2));
        o.sira = siraOlur && m.hasCaptured(3) ? m.captured(3).toInt() : 1;
        o.gecerli = o.gun.isValid() && o.sira >= 1;
        return o;
    }
    m = gunici.match(dosyaAdi);
    if (!m.hasMatch())
        return o;
    const int turGrubu = siraOlur ? 5 : 4;
    o.tur = turOku(m.captured(turGrubu));
    if (o.tur == ArsivAdi::Tur::Tam)
        return o; // a full backup carries no time
    o.ad = m.captured(1);
    o.gun = ArsivAdi::tarihOku(m.captured(2));
    o.saat = QTime::fromString(m.captured(3), SaatBicimi);
    o.sira = siraOlur && m.hasCaptured(4) ? m.captured(4).toInt() : 1;
    o.gecerli = o.gun.isValid() && o.saat.isValid() && o.sira >= 1;
    return o;
}
} // namespace

namespace ArsivAdi {

QString tarihMetni(const QDate &gun)
{
    return gun.toString(TarihBicimi);
}

QDate tarihOku(const QString &metin)
{
    static const QRegularExpression bicim(QStringLiteral("^\\d\\d_\\d\\d_\\d{4}$"));
    if (!bicim.match(metin).hasMatch())
        return {};
    const QDate gun = QDate::fromString(metin, TarihBicimi);
    return gun.isValid() && tarihMetni(gun) == metin ? gun : QDate();
}

QString gunKlasoru(const QString &yedekYol, const QDate &gun)
{
    return yedekYol + tarihMetni(gun) + QDir::separator();
}

GunKlasorleri gunKlasorleri(const QString &yedekYol)
{
    // The day folder is the backup folder and the date joined, with or without a separator
    // between them; so is where they are found.
    const QFileInfo ornek(yedekYol + tarihMetni(QDate(2000, 1, 1)));
    return {ornek.path(), ornek.fileName().chopped(10)};
}

QDate gunKlasoruGunu(const QString &ad, const GunKlasorleri &yer)
{
    if (!ad.startsWith(yer.onek) || ad.size() != yer.onek.size() + 10)
        return {};
    return tarihOku(ad.mid(yer.onek.size()));
}

QString yedekDosyasiAdi(const QString &sqldb, const QDate &gun, Tur tur, const QTime &saat)
{
    return govde(dosyaAdi(sqldb), gun, tur, saat) + turEki(tur) + QStringLiteral(".BAK");
}

QString arsivKoku(const QString &sqldb)
{
    return dosyaAdi(convertGenis(sqldb));
}

QString arsivAdi(const QString &sqldb, const QDate &gun, int sira, Tur tur, const QTime &saat)
{
    QString ad = govde(arsivKoku(sqldb), gun, tur, saat);
    if (sira > 1)
        ad += QStringLiteral("_%1").arg(sira);
    return ad + turEki(tur) + QStringLiteral(".DLL");
}

Okunan arsivOku(const QString &dosyaAdi)
{
    return oku(dosyaAdi, QStringLiteral("DLL"), true);
}

Okunan yedekDosyasiOku(const QString &dosyaAdi)
{
    Okunan o = oku(dosyaAdi, QStringLiteral("BAK"), false);
    if (o.gecerli)
        o.ad = dosyaAdiniCoz(o.ad);
    return o;
}

QString dosyaAdiniCoz(const QString &ad)
{
    QString sonuc;
    for (qsizetype i = 0; i < ad.size(); ++i) {
        bool tamam = false;
        const ushort kod = i + 2 < ad.size() && ad[i] == u'%' ? ad.mid(i + 1, 2).toUShort(&tamam, 16) : 0;
        if (tamam) {
            sonuc += QChar(kod);
            i += 2;
        } else {
            sonuc += ad[i];
        }
    }
    return sonuc;
}

} // namespace ArsivAdi
