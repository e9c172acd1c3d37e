#include "TdsBaglanti.h"

#include <QDeadlineTimer>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr int BaslikBoyutu = 8;
constexpr quint8 SonPaket = 0x01;
}

TdsBaglanti::TdsBaglanti(int soket, quint16 spid) : soket_(soket), spid_(spid) {}

void TdsBaglanti::kopar()
{
    ::shutdown(soket_, SHUT_RDWR);
}

TdsBaglanti::~TdsBaglanti()
{
    ::close(soket_);
}

bool TdsBaglanti::tamOku(char *hedef, size_t n)
{
    while (n > 0) {
        const ssize_t r = ::recv(soket_, hedef, n, 0);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        hedef += r;
        n -= size_t(r);
    }
    return true;
}

std::optional<TdsMesaji> TdsBaglanti::soketten()
{
    TdsMesaji mesaj;
    for (;;) {
        unsigned char baslik[BaslikBoyutu];
        if (!tamOku(reinterpret_cast<char *>(baslik), BaslikBoyutu))
            return std::nullopt;
        const int uzunluk = (baslik[2] << 8) | baslik[3];
        if (uzunluk < BaslikBoyutu)
            return std::nullopt;
        mesaj.tur = baslik[0];
        const qsizetype eski = mesaj.veri.size();
        mesaj.veri.resize(eski + uzunluk - BaslikBoyutu);
        if (!tamOku(mesaj.veri.data() + eski, size_t(uzunluk - BaslikBoyutu)))
            return std::nullopt;
        if (baslik[1] & SonPaket)
            return mesaj;
    }
}

std::optional<TdsMesaji> TdsBaglanti::oku()
{
    if (!bekleyen_.empty()) {
        TdsMesaji m = std::move(bekleyen_.front());
        bekleyen_.pop_front();
        return m;
    }
    return soketten();
}

void TdsBaglanti::gonder(const QByteArray &yanit, bool sonParca)
{
    if (!sonParca && yanit.isEmpty())
        return;
    const int yuk = paketBoyutu_ - BaslikBoyutu;
    qsizetype konum = 0;
    do {
        const qsizetype parca = std::min<qsizetype>(yuk, yanit.size() - konum);
        const bool son = sonParca && konum + parca >= yanit.size();
        const int uzunluk = int(parca) + BaslikBoyutu;
        QByteArray paket;
        paket.reserve(uzunluk);
        paket.append(char(PaketTuru::Yanit));
        paket.append(char(son ? SonPaket : 0));
        paket.append(char(uzunluk >> 8));
        paket.append(char(uzunluk & 0xFF));
        paket.append(char(spid_ >> 8));
        paket.append(char(spid_ & 0xFF));
        paket.append(char(paketNo_++));
        paket.append(char(0));
        paket.append(yanit.constData() + konum, parca);
        const char *p = paket.constData();
        qsizetype kalan = paket.size();
        while (kalan > 0) {
            const ssize_t w = ::send(soket_, p, size_t(kalan), MSG_NOSIGNAL);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return;  // the client went away; its session ends at the next read
            p += w;
            kalan -= w;
        }
        konum += parca;
    } while (konum < yanit.size());
}

TdsBaglanti::Bekleme TdsBaglanti::bekle(int milisaniye)
{
    QDeadlineTimer son(milisaniye);
    for (;;) {
        const qint64 kalan = son.remainingTime();
        if (kalan == 0)
            return Bekleme::SureDoldu;
        pollfd p{soket_, POLLIN, 0};
        const int r = ::poll(&p, 1, int(kalan));
        if (r < 0 && errno == EINTR)
            continue;
        if (r == 0)
            return Bekleme::SureDoldu;
        std::optional<TdsMesaji> m = soketten();
        if (!m)
            return Bekleme::Kapandi;
        if (m->tur == PaketTuru::Dikkat)
            return Bekleme::Dikkat;
        bekleyen_.push_back(std::move(*m));
    }
}
