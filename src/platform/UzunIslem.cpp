#include "platform/UzunIslem.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <exception>
#include <thread>

namespace {
std::function<void(bool)> &gozlemci()
{
    static std::function<void(bool)> g;
    return g;
}

// Tells the observer that a call started, ticks it, and tells it the end on every path out.
class Gosterim {
public:
    Gosterim()
    {
        if (!gozlemci())
            return;
        gozlemci()(true);
        saat_.setInterval(500);
        QObject::connect(&saat_, &QTimer::timeout, [] {
            if (gozlemci())
                gozlemci()(true);
        });
        saat_.start();
    }
    ~Gosterim()
    {
        saat_.stop();
        if (gozlemci())
            gozlemci()(false);
    }
    Gosterim(const Gosterim &) = delete;
    Gosterim &operator=(const Gosterim &) = delete;

private:
    QTimer saat_;
};

int &derinlik()
{
    static int d = 0;
    return d;
}

QList<QPointer<QTimer>> &kayitli()
{
    static QList<QPointer<QTimer>> liste;
    return liste;
}

// Stops the registered timers that run and starts them again when it goes, on every path out of
// the call (an error of the call, or a worker thread that could not be started).
class Dinlendirme {
public:
    Dinlendirme()
    {
        kayitli().removeIf([](const QPointer<QTimer> &t) { return t.isNull(); });
        for (const QPointer<QTimer> &t : kayitli())
            if (t->isActive()) {
                durdurulan_ << t;
                t->stop();
            }
    }
    ~Dinlendirme()
    {
        for (const QPointer<QTimer> &t : durdurulan_)
            if (t)
                t->start();
    }
    Dinlendirme(const Dinlendirme &) = delete;
    Dinlendirme &operator=(const Dinlendirme &) = delete;

private:
    QList<QPointer<QTimer>> durdurulan_;
};
} // namespace

void UzunIslem::duraklat(QTimer &zamanlayici)
{
    if (!kayitli().contains(&zamanlayici))
        kayitli().append(&zamanlayici);
}

bool UzunIslem::suruyor()
{
    return derinlik() > 0;
}

void UzunIslem::gosterim(std::function<void(bool suruyor)> g)
{
    gozlemci() = std::move(g);
}

void UzunIslem::calistir(const std::function<void()> &cagri)
{
    auto *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        cagri();
        return;
    }
    ++derinlik();
    const auto bitince = qScopeGuard([] { --derinlik(); });
    Dinlendirme dinlendirme;
    Gosterim gosterim;
    QEventLoop dongu;
    std::exception_ptr hata;
    std::thread isci([&] {
        try {
            cagri();
        } catch (...) {
            hata = std::current_exception();
        }
        QMetaObject::invokeMethod(&dongu, &QEventLoop::quit, Qt::QueuedConnection);
    });
    dongu.exec(QEventLoop::ExcludeUserInputEvents);
    isci.join();
    if (hata)
        std::rethrow_exception(hata);
}
