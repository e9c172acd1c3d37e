#pragma once
// Control characters, which must not enter a line-based file inside a value: a line break there
// starts a line, a section or a key of its own. A tab splits nothing and is let through.
#include <QString>

#include <algorithm>

inline bool denetimKarakteri(QChar c)
{
    return (c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F;
}

inline bool denetimKarakteriVar(const QString &metin)
{
    return std::any_of(metin.cbegin(), metin.cend(), denetimKarakteri);
}

// A peer's words (a server's reply, a command's output) for a person: each control character
// becomes "?", so an escape sequence can neither steer a terminal nor split a line of the journal.
inline QString denetimsiz(QString metin)
{
    std::replace_if(metin.begin(), metin.end(), denetimKarakteri, QChar(u'?'));
    return metin;
}
