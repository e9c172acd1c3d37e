#include "Dinleyici.h"

#include "Oturum.h"

#include <QFile>
#include <QSaveFile>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {
[[noreturn]] void sistemHatasi(const char *ne)
{
    throw std::runtime_error(std::string(ne) + ": " + std::strerror(errno));
}
}

Dinleyici::Dinleyici(const Ayarlar &ayarlar)
    : ayarlar_(ayarlar), gunluk_(ayarlar.gunlukDosyasi), veritabanlari_(ayarlar)
{
}

Dinleyici::~Dinleyici()
{
    if (soket_ >= 0)
        ::close(soket_);
}

quint16 Dinleyici::baslat()
{
    soket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (soket_ < 0)
        sistemHatasi("socket");
    sockaddr_in adres{};
    adres.sin_family = AF_INET;
    adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    adres.sin_port = 0;  // the kernel picks a free port, so parallel tests never collide
    if (::bind(soket_, reinterpret_cast<sockaddr *>(&adres), sizeof adres) < 0)
        sistemHatasi("bind");
    if (::listen(soket_, 64) < 0)
        sistemHatasi("listen");
    socklen_t uzunluk = sizeof adres;
    if (::getsockname(soket_, reinterpret_cast<sockaddr *>(&adres), &uzunluk) < 0)
        sistemHatasi("getsockname");
    const quint16 port = ntohs(adres.sin_port);
    portuBildir(port);
    return port;
}

void Dinleyici::portuBildir(quint16 port) const
{
    // Written whole and renamed into place, so a waiting test never reads half a number.
    QSaveFile f(ayarlar_.portDosyasi);
    if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray::number(port) + '\n') < 0 || !f.commit())
        throw std::runtime_error("cannot write the port file " + ayarlar_.portDosyasi.toStdString());
}

void Dinleyici::dinle()
{
    quint16 spid = 51;  // the first session id SQL Server gives a user connection
    for (;;) {
        const int istemci = ::accept4(soket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (istemci < 0) {
            if (errno == EINTR || errno == ECONNABORTED || errno == EMFILE || errno == ENFILE)
                continue;
            sistemHatasi("accept");
        }
        std::thread([this, istemci, spid] {
            Oturum(istemci, spid, ayarlar_, veritabanlari_, gunluk_).calistir();
        }).detach();
        spid = spid == 0x7FFF ? 51 : spid + 1;
    }
}
