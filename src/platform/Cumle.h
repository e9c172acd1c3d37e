#pragma once
// A text from elsewhere (a server's reply, a reason) as a sentence of a message, so that the next
// sentence can follow it: a full stop is added unless it ends like a sentence already.
#include <QString>

inline QString cumle(const QString &metin)
{
    const QString t = metin.trimmed();
    if (t.isEmpty() || t.endsWith(u'.') || t.endsWith(u'!') || t.endsWith(u'?') || t.endsWith(u'…'))
        return t;
    return t + u'.';
}
