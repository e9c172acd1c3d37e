#include "app/LinuxSistemKapatma.h"

#include "platform/SurecBaslatici.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>

namespace {
const QString Servis = QStringLiteral("org.freedesktop.login1");
const QString Yol = QStringLiteral("/org/freedesktop/login1");
const QString Arayuz = QStringLiteral("org.freedesktop.login1.Manager");
// A bus that does not answer must not hold the window that asked.
constexpr int BeklemeMs = 5000;

QDBusMessage logind(const QDBusConnection &bus, const QString &yontem, const QVariantList &argumanlar = {})
{
    QDBusMessage cagri = QDBusMessage::createMethodCall(Servis, Yol, Arayuz, yontem);
    cagri.setArguments(argumanlar);
    // Not an interface object: that would introspect the service first, without the time limit.
    return bus.call(cagri, QDBus::Block, BeklemeMs);
}
} // namespace

// The program asks only for "power off, forced"; logind's power-off is that, so the flags choose
// nothing here.
bool LinuxSistemKapatma::BilgisayariKapat(int /*bayraklar*/)
{
    const QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    const QDBusMessage hak = logind(bus, QStringLiteral("CanPowerOff"));
    if (hak.type() != QDBusMessage::ReplyMessage || hak.arguments().value(0).toString() != u"yes")
        return false;
    // Not interactive: nobody may be there to answer an authentication prompt.
    if (logind(bus, QStringLiteral("PowerOff"), {false}).type() != QDBusMessage::ReplyMessage)
        return false;
    // Through the process seam: the command inherits no descriptor of the program.
    GercekSurecBaslatici().baslat(QStringLiteral("shutdown"),
                                  {QStringLiteral("-P"), QStringLiteral("now"), QStringLiteral("ZuzorAzuvir Kapatti ")},
                                  QDir::rootPath());
    return true;
}
