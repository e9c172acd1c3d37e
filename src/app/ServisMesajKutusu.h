#pragma once
// What the service does where the windows would ask or show a box: nobody is there to click, so an
// error goes to standard error (the journal, under systemd) and to the run log's working copy, and
// a question is answered "Hayır". The same message again within the hour is not repeated.
#include "platform/MesajKutusu.h"

#include <QDateTime>
#include <QHash>

#include <functional>

class ServisMesajKutusu : public MesajKutusu {
public:
    void hata(const QString &mesaj) override;
    void bilgi(const QString &mesaj) override;
    bool sor(const QString &mesaj, const QString &baslik) override;

    // How much a line matters to whoever reads the journal (`journalctl -p err` shows Hata only).
    enum class Oncelik { Bilgi, Uyari, Hata };
    // A line to the journal, as every note of the service goes (Journal::write: under systemd with
    // its priority and without the program's name, which journald adds itself).
    static void yaz(const QString &satir, Oncelik oncelik = Oncelik::Bilgi);
    // Where an error's line goes besides the journal; set once the session is there.
    std::function<void(const QString &satir)> gunluk;

private:
    QHash<QString, QDateTime> son_; // when each message was last written
};
