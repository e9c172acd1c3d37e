#pragma once
// The program's one error type: every failure the user may see carries a Turkish message.
#include <QString>
#include <exception>
#include <string>

class Hata : public std::exception {
public:
    explicit Hata(QString mesaj) : mesaj_(std::move(mesaj)), utf8_(mesaj_.toStdString()) {}
    const QString &mesaj() const noexcept { return mesaj_; }
    const char *what() const noexcept override { return utf8_.c_str(); }
    // More of what the catcher knows (what is left undone), before the error goes on as it is.
    void mesajaEkle(const QString &ek)
    {
        mesaj_ += ek;
        utf8_ = mesaj_.toStdString();
    }

private:
    QString mesaj_;
    std::string utf8_;
};

// No room for what is being written (a full disk, a quota, a file size limit): no other database of
// the run would fare better, so the run stops at the first.
class DiskDoluHatasi : public Hata {
public:
    using Hata::Hata;
};

// A failure to reach or talk to a peer (database, SQL Server, FTP, mail); some callers report these
// in the status bar instead of the error box.
class BaglantiHatasi : public Hata {
public:
    using Hata::Hata;
};
