#include "backup/Convert.h"

#include "platform/Kod1254.h"

namespace {
struct Degisim {
    char16_t harf;
    char16_t yerine;
};

// Applied in this order; no replacement produces a letter of a later row, so the order only
// matters for anyone who extends the table.
constexpr Degisim tablo[] = {
    {u'\u0130', u'I'}, {u'\u015E', u'S'}, {u'\u00D6', u'O'}, {u'\u011E', u'G'},
    {u'\u00DC', u'U'}, {u'\u00C7', u'C'}, {u'\u015F', u's'}, {u'\u00F6', u'o'},
    {u'\u011F', u'g'}, {u'\u00FC', u'u'}, {u'\u00E7', u'c'}, {u' ', u'_'},
};
} // namespace

QByteArray Convert(const QString &ad)
{
    QString metin = ad;
    for (const Degisim &d : tablo)
        metin.replace(QChar(d.harf), QChar(d.yerine));
    return Kod1254::kodla(metin);
}

QString convertGenis(const QString &ad)
{
    return Kod1254::coz(Convert(ad));
}

QString dosyaAdi(const QString &ad)
{
    // Percent-escapes, so that two names never give the same file name: "a/b", "a_b" and "a%2Fb"
    // must stay three backups.
    QString sonuc;
    sonuc.reserve(ad.size());
    for (const QChar c : ad) {
        if (c == u'%' || c == u'/' || c == u'\\' || c == QChar(0))
            sonuc += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            sonuc += c;
    }
    if (sonuc == u"." || sonuc == u"..")
        sonuc.replace(u'.', QStringLiteral("%2E"));
    return sonuc;
}
