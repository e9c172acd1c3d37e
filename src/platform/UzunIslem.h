#pragma once
// Long calls (connecting, a backup statement, packing a backup, an upload) run on a worker thread
// while the calling thread waits in an event loop that delivers every event but user input: the
// windows repaint and answer the desktop, while no command can start. Timers would still tick in
// that loop, so every timer whose tick must not run meanwhile is registered here and rests for the
// call's length. The only place in the program that knows about threads.
#include <functional>

class QTimer;

namespace UzunIslem {
// Runs the call and returns when it has finished; an error it raised is raised here.
void calistir(const std::function<void()> &cagri);
// The timer rests during every long call (if it was running, it runs again afterwards, whatever way
// the call ended). It leaves the registry by itself when it is destroyed.
void duraklat(QTimer &zamanlayici);
// What shows that the program works while a call lasts: called with true when a call starts and
// every half second while it runs (a display-only tick: the registered timers still rest), with
// false when it has ended. One observer, set by the session; none by default.
void gosterim(std::function<void(bool suruyor)> gozlemci);
// Whether a long call is under way: window-system events (an activation, a second start raising the
// window) are delivered meanwhile, and what they would do to state the call holds must wait.
bool suruyor();
}
