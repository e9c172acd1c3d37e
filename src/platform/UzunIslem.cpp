#include "platform/UzunIslem.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

#include <exception>
#include <thread>

namespace {
std::function<void()> durdurucu;
std::function<void()> surdurucu;
}

void UzunIslem::duraklatici(std::function<void()> durdur, std::function<void()> surdur)
{
    durdurucu = std::move(durdur);
    surdurucu = std::move(surdur);
}

void UzunIslem::calistir(const std::function<void()> &cagri)
{
    auto *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        cagri();
        return;
    }
    QEventLoop dongu;
    std::exception_ptr hata;
    if (durdurucu)
        durdurucu();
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
    if (surdurucu)
        surdurucu();
    if (hata)
        std::rethrow_exception(hata);
}
