#pragma once
// The one error path of the windows: every handler, tick and command runs through koru, which shows
// the error's Turkish message in the standard error box. Nothing is thrown across Qt code.
#include <functional>

class MesajKutusu;

// Where koru reports; set once at start-up (and by tests).
void korumaBildiricisi(MesajKutusu *mesaj);
// Runs the handler; returns false when it ended with an error (already reported).
bool koru(const std::function<void()> &isleyici);
