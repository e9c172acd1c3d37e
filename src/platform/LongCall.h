#pragma once
// Long calls (connecting, a backup statement, packing a backup, an upload) run on a worker thread
// while the calling thread waits in an event loop that delivers every event but user input: the
// windows repaint and answer the desktop, while no command can start. Timers would still tick in
// that loop, so every timer whose tick must not run meanwhile is registered here and rests for the
// call's length. The session owns one and hands it to every part that makes such calls.
//
// Besides the worker started here, the program's own threads are the parallel packing's
// (ParallelDeflate) and the extractor's writer (Cikar), each inside one such call; a call's progress
// (Ilerleme) is written from its worker.
#include <QList>
#include <QPointer>
#include <QTimer>

#include <functional>

class LongCall {
public:
    LongCall() = default;
    LongCall(const LongCall &) = delete;
    LongCall &operator=(const LongCall &) = delete;

    // Runs the call and returns when it has finished; an error it raised is raised here. Outside the
    // application's own thread, or without an application, the call simply runs.
    void run(const std::function<void()> &call);
    // The timer rests during every long call (if it was running, it runs again afterwards, whatever
    // way the call ended). It leaves the registry by itself when it is destroyed.
    void pause(QTimer &timer);
    // What shows that the program works while a call lasts: called with true when a call starts and
    // every half second while it runs (a display-only tick: the registered timers still rest), with
    // false when it has ended. One observer; none by default.
    void setObserver(std::function<void(bool running)> observer);
    // Whether a call is under way: window-system events (an activation, a second start raising the
    // window) are delivered meanwhile, and what they would do to state the call holds must wait.
    bool running() const { return depth_ > 0; }
    // Between two steps of a longer task (the run's jobs): what has come meanwhile is delivered,
    // paint and the timers' ticks among it, but no user input, so no command or dialog opens in the
    // middle. The only other place the program's own code lets the event loop run.
    void betweenSteps();

private:
    friend class LongCallDisplay;
    friend class LongCallRest;
    QList<QPointer<QTimer>> paused_;
    std::function<void(bool)> observer_;
    int depth_ = 0;
};
