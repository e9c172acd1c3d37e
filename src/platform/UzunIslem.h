#pragma once
// Long calls (a backup statement, packing a backup) run on a worker thread while the calling
// thread waits in a loop that handles only paint and window-system events: the window stays alive
// for the desktop, but no command, no tick and no second invocation runs meanwhile. The only place
// in the program that knows about threads.
#include <functional>

namespace UzunIslem {
// Runs the call and returns when it has finished; an error it raised is raised here.
void calistir(const std::function<void()> &cagri);
// What to pause while a call lasts (the windows' timers) and resume afterwards.
void duraklatici(std::function<void()> durdur, std::function<void()> surdur);
}
