#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr auto Istek = "goster\n";
constexpr auto Yanit = "tamam\n";
constexpr int BeklemeMs = 3000;

// The user id of the process at the other end of a local socket; -1 when it cannot be told.
qint64 karsiKullanici(qintptr tanitici)
{
    ucred kimlik{};
    socklen_t boy = sizeof kimlik;
    if (tanitici < 0 || ::getsockopt(int(tanitici), SOL_SOCKET, SO_PEERCRED, &kimlik, &boy) != 0)
        return -1;
    return qint64(kimlik.uid);
}

bool benimMi(qintptr tanitici)
{
    return karsiKullanici(tanitici) == qint64(::geteuid());
}
} // namespace

SingleInstance::SingleInstance(const QString &klasor, QObject *parent) : QObject(parent), yol_(soketYolu(klasor))
{
    sunucu_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&sunucu_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = sunucu_.nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            // Only this user's own later start may bring the window up.
            if (!benimMi(s->socketDescriptor())) {
                s->abort();
                s->deleteLater();
                continue;
            }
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

QString SingleInstance::soketYolu(const QString &klasor)
{
    // The user's runtime folder is the user's alone (Qt makes sure of it), so nobody else can
    // take the name first, as anyone could in the shared temporary folder.
    const QString calisma = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (calisma.isEmpty())
        return {};
    const QByteArray yol = QDir(klasor).absolutePath().toUtf8();
    return calisma + QStringLiteral("/zuzorazuvir-%1")
                         .arg(QString::fromLatin1(QCryptographicHash::hash(yol, QCryptographicHash::Sha256).toHex().left(16)));
}

bool SingleInstance::dinle()
{
    if (yol_.isEmpty()) {
        hata_ = QStringLiteral("kullanıcının çalışma zamanı klasörü (XDG_RUNTIME_DIR) yok ya da güvenli değil");
        return false;
    }
    QLocalServer::removeServer(yol_);
    if (sunucu_.listen(yol_))
        return true;
    // Qt's own text is English without the translations package: the reason in Turkish, Qt's text
    // only as the detail of a rare one.
    switch (sunucu_.serverError()) {
    case QAbstractSocket::AddressInUseError:
        hata_ = QStringLiteral("bu adı başka bir program kullanıyor");
        break;
    case QAbstractSocket::SocketAccessError:
        hata_ = QStringLiteral("erişim izni yok");
        break;
    case QAbstractSocket::SocketResourceError:
        hata_ = QStringLiteral("sistemin kaynakları yetmedi");
        break;
    default:
        hata_ = QStringLiteral("teknik ayrıntı: %1").arg(sunucu_.errorString());
        break;
    }
    return false;
}

bool SingleInstance::oncekineBildir(const QString &klasor)
{
    const QString yol = soketYolu(klasor);
    return !yol.isEmpty() && soketeBildir(yol);
}

bool SingleInstance::soketeBildir(const QString &yol)
{
    QLocalSocket s;
    s.connectToServer(yol);
    if (!s.waitForConnected(BeklemeMs))
        return false;
    // Whoever listens there must be this user's program: nobody else is told anything.
    if (!benimMi(s.socketDescriptor()))
        return false;
    s.write(Istek);
    if (!s.waitForBytesWritten(BeklemeMs))
        return false;
    while (!s.canReadLine())
        if (!s.waitForReadyRead(BeklemeMs))
            return false;
    return s.readLine(64) == Yanit;
}
