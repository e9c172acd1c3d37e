#pragma once
// Turkish suffixes after a number written in digits, which follow the number as it is read aloud:
// "1'i", "3'ü", "6'sı", "10'u", "40'ı".
#include <QString>

// The possessive ("3 veritabanından 1'i"), apostrophe included.
inline QString iyelikEki(long long sayi)
{
    // The word the number ends in when read, and its suffix.
    static const char *const birler[] = {"", "'i", "'si", "'ü", "'ü", "'i", "'sı", "'si", "'i", "'u"};
    static const char *const onlar[] = {"", "'u", "'si", "'u", "'ı", "'si", "'ı", "'i", "'i", "'ı"};
    if (sayi < 0)
        sayi = -sayi;
    if (sayi % 10 != 0)
        return QString::fromUtf8(birler[sayi % 10]);
    if (sayi % 100 != 0)
        return QString::fromUtf8(onlar[(sayi / 10) % 10]);
    if (sayi == 0)
        return QStringLiteral("'ı"); // sıfır
    if (sayi % 1000 != 0)
        return QStringLiteral("'ü"); // yüz
    if (sayi % 1000000 != 0)
        return QStringLiteral("'i"); // bin
    return QStringLiteral("'u"); // milyon, milyar
}
