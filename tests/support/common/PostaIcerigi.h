#pragma once
// A mail's subject and body as an independent reader (Python's email package) sees them, for the
// tests that check what the program mailed.
#include <QByteArray>
#include <QStringList>

// The message's raw bytes; [subject, body with LF line ends].
QStringList konuVeGovde(const QByteArray &ham);
