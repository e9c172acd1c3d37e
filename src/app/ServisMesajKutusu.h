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
    // A line to the journal, as every note of the service goes. When standard error is the journal's
    // own stream (JOURNAL_STREAM names it), a warning or an error carries the syslog priority in
    // front ("<4>", "<3>"), which journald reads off the line.
    static void yaz(const QString &satir, Oncelik oncelik = Oncelik::Bilgi);
    // Whether standard error is the stream journald gave this process.
    static bool gunlugeBagli();
    // Where an error's line goes besides the journal; set once the session is there.
    std::function<void(const QString &satir)> gunluk;

private:
    QHash<QString, QDateTime> son_; // when each message was last written
};
