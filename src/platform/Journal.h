#pragma once
// Lines for the journal: standard error, which systemd connects to journald for the service (and
// many desktops for the programs they start). journald puts the program's name before every line
// itself, so the program's own "zuzorazuvir: " goes in front only where standard error is something
// else (a terminal, a file, a pipe), where a line's priority cannot be told either.
#include <QString>

namespace Journal {
// How much a line matters to whoever reads the journal (`journalctl -p err` shows Error only).
enum class Priority { Info, Warning, Error };
// Whether standard error is the stream journald gave this process (JOURNAL_STREAM names it); a
// program started from the service, or a redirected standard error, inherits the variable but not
// the stream.
bool isStderr();
// One message as one line (a message of several lines is joined with " / "). On journald's own
// stream a warning or an error carries the syslog priority in front ("<4>", "<3>").
void write(const QString &line, Priority priority = Priority::Info);
} // namespace Journal
