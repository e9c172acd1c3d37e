#pragma once
// One client socket, spoken to in TDS packets (MS-TDS 2.2.3): reassembles the packets of a
// request into one message and cuts responses into packets of the negotiated size.
#include <QByteArray>
#include <deque>
#include <optional>

namespace PaketTuru {
constexpr quint8 SqlBatch = 0x01, Rpc = 0x03, Yanit = 0x04, Dikkat = 0x06, Login7 = 0x10,
                 Islem = 0x0E, PreLogin = 0x12;
}

struct TdsMesaji {
    quint8 tur = 0;
    QByteArray veri;
};

class TdsBaglanti {
public:
    TdsBaglanti(int soket, quint16 spid);
    ~TdsBaglanti();
    TdsBaglanti(const TdsBaglanti &) = delete;
    TdsBaglanti &operator=(const TdsBaglanti &) = delete;

    // The next whole message; nothing when the client has closed the connection.
    std::optional<TdsMesaji> oku();
    // With son false the response goes on: its packets leave now, none marked as the last, so a
    // client sees progress messages while the statement still runs.
    void gonder(const QByteArray &yanit, bool son = true);
    void paketBoyutuAyarla(int boyut) { paketBoyutu_ = boyut; }

    enum class Bekleme { SureDoldu, Dikkat, Kapandi };
    // Waits, watching for a cancel from the client; a request that arrives meanwhile is kept
    // for oku().
    Bekleme bekle(int milisaniye);
    // Drops the connection as a server that dies or a network that fails would: no answer, no
    // goodbye.
    void kopar();

private:
    std::optional<TdsMesaji> soketten();
    bool tamOku(char *hedef, size_t n);

    int soket_;
    quint16 spid_;
    int paketBoyutu_ = 4096;
    quint8 paketNo_ = 1;
    std::deque<TdsMesaji> bekleyen_;
};
