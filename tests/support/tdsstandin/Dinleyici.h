#pragma once
// The listening socket on 127.0.0.1: one thread per accepted connection, all sharing the
// server's databases and request log.
#include "Ayarlar.h"
#include "Gunluk.h"
#include "Veritabanlari.h"

class Dinleyici {
public:
    explicit Dinleyici(const Ayarlar &ayarlar);
    ~Dinleyici();
    Dinleyici(const Dinleyici &) = delete;
    Dinleyici &operator=(const Dinleyici &) = delete;

    // Binds to a free port and reports it in the port file; throws std::runtime_error on failure.
    quint16 baslat();
    // Accepts until the process ends.
    [[noreturn]] void dinle();

private:
    void portuBildir(quint16 port) const;

    const Ayarlar &ayarlar_;
    Gunluk gunluk_;
    Veritabanlari veritabanlari_;
    int soket_ = -1;
};
