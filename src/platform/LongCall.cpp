#include "platform/LongCall.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QScopeGuard>
#include <QThread>

#include <exception>
#include <thread>

// Tells the observer that a call started, ticks it, and tells it the end on every path out.
class LongCallDisplay {
public:
    explicit LongCallDisplay(LongCall &call) : call_(call)
    {
        if (!call_.observer_)
            return;
        call_.observer_(true);
        tick_.setInterval(500);
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            if (call_.observer_)
                call_.observer_(true);
        });
        tick_.start();
    }
    ~LongCallDisplay()
    {
        tick_.stop();
        if (call_.observer_)
            call_.observer_(false);
    }
    LongCallDisplay(const LongCallDisplay &) = delete;
    LongCallDisplay &operator=(const LongCallDisplay &) = delete;

private:
    LongCall &call_;
    QTimer tick_;
};

// Stops the registered timers that run and starts them again when it goes, on every path out of
// the call (an error of the call, or a worker thread that could not be started).
class LongCallRest {
public:
    explicit LongCallRest(LongCall &call)
    {
        call.paused_.removeIf([](const QPointer<QTimer> &t) { return t.isNull(); });
        for (const QPointer<QTimer> &t : call.paused_)
            if (t->isActive()) {
                stopped_ << t;
                t->stop();
            }
    }
    ~LongCallRest()
    {
        for (const QPointer<QTimer> &t : stopped_)
            if (t)
                t->start();
    }
    LongCallRest(const LongCallRest &) = delete;
    LongCallRest &operator=(const LongCallRest &) = delete;

private:
    QList<QPointer<QTimer>> stopped_;
};

void LongCall::pause(QTimer &timer)
{
    if (!paused_.contains(&timer))
        paused_.append(&timer);
}

void LongCall::setObserver(std::function<void(bool running)> observer)
{
    observer_ = std::move(observer);
}

void LongCall::run(const std::function<void()> &call)
{
    auto *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        call();
        return;
    }
    ++depth_;
    const auto ended = qScopeGuard([this] { --depth_; });
    LongCallRest rest(*this);
    LongCallDisplay display(*this);
    QEventLoop loop;
    std::exception_ptr error;
    std::thread worker([&] {
        try {
            call();
        } catch (...) {
            error = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    if (error)
        std::rethrow_exception(error);
}

void LongCall::betweenSteps()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
