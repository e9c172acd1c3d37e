#pragma once
// The program's visual styles, carried in its resources as style sheets.
#include <QString>

// Applies the named style to the whole application; raises when it is not there.
void StilUygula(const QString &ad);
