#pragma once
// A command line split into its words by the shell's quoting rules, so that a command written as
// for a shell (KapatKomutu) means the same here, where it runs without one: blanks separate words;
// 'single quotes' keep everything; "double quotes" keep everything but \" \\ \$ \` ; a backslash
// outside quotes keeps the next character. Nothing is expanded: $, *, ; and | are plain characters.
#include <QString>
#include <QStringList>

// Raises Hata when a quote is left open or the line ends in a lone backslash.
QStringList splitShellWords(const QString &command);
