#pragma once
// Creation of an empty settings and jobs database. Only the setup tool (and tests) make one;
// the program itself never creates the file or its tables.
#include <QString>

// Both tables and one settings row of empty values; refuses an existing file. Built under a
// temporary name and renamed at the end, so a half-made database never looks ready.
void veritabaniOlustur(const QString &path);
