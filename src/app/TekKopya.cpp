#include "app/TekKopya.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

#include <unistd.h>

namespace {
constexpr auto Istek = "goster\n";
constexpr auto Yanit = "tamam\n";
constexpr int BeklemeMs = 3000;
} // namespace

TekKopya::TekKopya(const QString &klasor, QObject *parent) : QObject(parent), ad_(soketAdi(klasor))
{
    sunucu_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&sunucu_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = sunucu_.nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                if (!s->canReadLine())
                    return;
                if (s->readLine(64) == Istek) {
                    s->write(Yanit);
                    s->flush();
                    emit gosterIstendi();
                }
                s->disconnectFromServer();
            });
        }
    });
}

QString TekKopya::soketAdi(const QString &klasor)
{
    const QByteArray yol = QDir(klasor).absolutePath().toUtf8();
    return QStringLiteral("zuzorazuvir-%1-%2")
        .arg(::getuid())
        .arg(QString::fromLatin1(QCryptographicHash::hash(yol, QCryptographicHash::Sha256).toHex().left(16)));
}

bool TekKopya::dinle()
{
    QLocalServer::removeServer(ad_);
    return sunucu_.listen(ad_);
}

bool TekKopya::oncekineBildir(const QString &klasor)
{
    QLocalSocket s;
    s.connectToServer(soketAdi(klasor));
    if (!s.waitForConnected(BeklemeMs))
        return false;
    s.write(Istek);
    if (!s.waitForBytesWritten(BeklemeMs))
        return false;
    while (!s.canReadLine())
        if (!s.waitForReadyRead(BeklemeMs))
            return false;
    return s.readLine(64) == Yanit;
}
