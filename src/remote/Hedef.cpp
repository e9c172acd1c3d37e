/*
 * Name rules the destinations share: adDenetle turns a refusal by duzAdMi into a Hata, and
 * geciciAd builds a name that duzAdMi itself refuses, which keeps unfinished copies apart from
 * finished ones.
 */
#include "remote/Hedef.h"

#include "platform/DenetimKarakteri.h"
#include "platform/Hata.h"

#include <QLocale>

bool Hedef::duzAdMi(const QString &ad)
{
    if (ad.isEmpty() || ad.startsWith(u'.'))
        return false; // ".", ".." and hidden names alike
    for (const QChar c : ad)
        if (c == u'/' || c == u'\\' || c.unicode() == 0 || denetimKarakteri(c) || c == u'\t')
            return false;
    return true;
}

QString Hedef::geciciAd(const QString &uzakAd)
{
    // "a.zip" becomes ".a.zip.yarim"; the leading dot is what duzAdMi rejects, so it must stay.
    return u'.' + uzakAd + QStringLiteral(".yarim");
}

void Hedef::adDenetle(const QString &uzakAd) const
{
    // denetimsiz is applied because the refused name may hold the very control characters it was
    // refused for.
    if (!duzAdMi(uzakAd))
        throw Hata(QStringLiteral("%1: '%2' bir yedek kopyasının adı olamaz (boş, nokta ile başlayan ya da '/', '\\' "
                                  "veya denetim karakteri içeren bir ad). Bu bir program hatasıdır; çalışma günlüğüyle "
                                  "(log) birlikte destek ekibine bildirin.")
                       .arg(basHarfiBuyukAd(), denetimsiz(uzakAd)));
}

QString Hedef::basHarfiBuyukAd() const
{
    const QString a = ad();
    if (a.isEmpty())
        return a;
    // "klasör" → "Klasör"; the Turkish rules, so that an "i" would become "İ".
    return QLocale(QLocale::Turkish).toUpper(a.left(1)) + a.mid(1);
}
