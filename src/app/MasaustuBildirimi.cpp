#include "app/MasaustuBildirimi.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QSystemTrayIcon>
#include <QVariantMap>

namespace {
const QString Servis = QStringLiteral("org.freedesktop.Notifications");
const QString Yol = QStringLiteral("/org/freedesktop/Notifications");
// A bus that does not answer must not hold the program.
constexpr int CagriMs = 2000;
constexpr int KisaMs = 6000;
} // namespace

MasaustuBildirimi::MasaustuBildirimi(QSystemTrayIcon &tepsi, QObject *parent) : QObject(parent), tepsi_(tepsi)
{
    QDBusConnection::sessionBus().connect(Servis, Yol, Servis, QStringLiteral("ActionInvoked"), this,
                                          SLOT(eylemGeldi(uint, QString)));
    connect(&tepsi_, &QSystemTrayIcon::messageClicked, this, [this] {
        if (kaliciBalon_) {
            kaliciBalon_ = false;
            emit tiklandi();
        }
    });
}

bool MasaustuBildirimi::servisVar() const
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(Servis).value();
}

bool MasaustuBildirimi::imleriOkur(QDBusInterface &bildirim)
{
    if (imOkuma_ < 0) {
        const QDBusReply<QStringList> yetenekler = bildirim.call(QStringLiteral("GetCapabilities"));
        if (!yetenekler.isValid())
            return true;
        imOkuma_ = yetenekler.value().contains(QStringLiteral("body-markup")) ? 1 : 0;
    }
    return imOkuma_ == 1;
}

void MasaustuBildirimi::goster(const QString &baslik, const QString &metin, bool kalici)
{
    if (servisVar()) {
        QDBusInterface bildirim(Servis, Yol, Servis, QDBusConnection::sessionBus());
        bildirim.setTimeout(CagriMs);
        // The body's markup is a small part of HTML: "&", "<" and ">" escaped keep a text whole (a
        // bare "&" makes some services drop the body) and keep its links and images mere text.
        const QString govde = imleriOkur(bildirim) ? metin.toHtmlEscaped() : metin;
        const QStringList eylemler = kalici ? QStringList{QStringLiteral("default"), QStringLiteral("Aç")}
                                            : QStringList{};
        QVariantMap ipuclari;
        if (kalici)
            ipuclari.insert(QStringLiteral("resident"), true);
        const QDBusReply<uint> yanit = bildirim.call(QStringLiteral("Notify"), QStringLiteral("ZuzorAzuvir"), uint(0),
                                                     QStringLiteral("zuzorazuvir"), baslik, govde, eylemler, ipuclari,
                                                     kalici ? 0 : KisaMs);
        if (yanit.isValid()) {
            if (kalici)
                kaliciKimlik_ = yanit.value();
            return;
        }
    }
    if (!QSystemTrayIcon::supportsMessages())
        return;
    kaliciBalon_ = kalici;
    // The tray's balloon cannot stay for ever; a minute is the longest the hosts honour.
    tepsi_.showMessage(baslik, metin, QSystemTrayIcon::Information, kalici ? 60000 : 1000);
}

void MasaustuBildirimi::eylemGeldi(uint kimlik, const QString &eylem)
{
    if (kimlik != 0 && kimlik == kaliciKimlik_ && eylem == u"default") {
        kaliciKimlik_ = 0;
        emit tiklandi();
    }
}
