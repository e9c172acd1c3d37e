#pragma once
// The server's clock: real time, or, with --clock-file, the moment that file holds as ISO 8601 text
// ("2026-03-14T10:30:00"), read again whenever the server needs the time, so that a test moves the
// server's clock by rewriting the file. GETDATE(), create_date, every backup's dates and STOPAT
// all read this one clock.
#include <QDateTime>
#include <QString>
#include <optional>

namespace Saat {
// Throws SqlHatasi (50000) when the clock file is named but holds no moment it can read: a test
// that wrote it wrong hears of it rather than getting real time unawares.
QDateTime simdi(const QString &saatDosyasi);
// A moment as T-SQL takes it from text: "2026-03-14T10:30:00", "2026-03-14 10:30:00.500",
// "20260314 10:30:00"; a local time.
std::optional<QDateTime> metindenZaman(const QString &metin);
// "2026-03-14 10:30:00.000", as a client reads a datetime as text.
QString sunucuBicimi(const QDateTime &an);
}
