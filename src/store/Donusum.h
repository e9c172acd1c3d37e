#pragma once
// Values the settings row keeps as text, and the date-time text of the state file.
#include <QDateTime>
#include <QString>

// True when the text begins with T, t, Y or y ("True", "yes", "Y"); anything else is false.
bool dogruMu(const QString &metin);

// A time of day written as text ("14:30", "14:30:00", "30.12.1899 14:30:00", "30 Dec 1899 14:30:00"),
// as milliseconds since 30.12.1899 00:00: a bare time gives less than one day, a later date at least
// one day. Read in the default locale's formats and in those of the locales a working folder moves
// between (C, Turkish, English), so a text written under one reads under any. Raises on an empty or
// unreadable text.
qint64 saatOku(const QString &metin);
// A bare time as the zero day's date and time, the same text in every locale ("30.12.1899 14:30:00";
// midnight as the date alone).
QString sifirGunSaatMetni(const QTime &saat);
// The time as a time editor shows it: hours and minutes of whatever form the field holds; `yoksa`
// when it is empty or cannot be read.
QTime saatDegeri(const QString &metin, const QTime &yoksa = QTime(0, 0));
inline constexpr qint64 GunMs = 24LL * 60 * 60 * 1000;

// The default locale's short date, a blank and its long time (without a time-zone name);
// the date alone when the moment falls exactly on midnight.
QString tarihSaatMetni(const QDateTime &an);
// The same text read back, whichever of the reading locales (see saatOku) wrote it; invalid when
// it does not read.
QDateTime tarihSaatOku(const QString &metin);
// The locale's long time format without a time-zone name (the clock of the status bar uses it too).
QString uzunSaatBicimi();

// Currency as ten-thousandths: "12,5" / "12.5" -> 125000, and back with four decimals.
qlonglong paraOku(const QString &metin);
QString paraMetni(qlonglong onBinde);
