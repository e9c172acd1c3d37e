#pragma once
// Weekday names by the weekday number in which 1 is Sunday and 7 is Saturday; 0 is a filler.
#include <QString>
#include <array>

extern const std::array<QString, 8> GunAdlari;
