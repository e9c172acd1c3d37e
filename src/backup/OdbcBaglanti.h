#pragma once
// A small RAII wrapper over the ODBC C API (unixODBC + FreeTDS): one connection, statements run on
// it to the end. Every return code is checked; errors carry the driver's and server's texts.
#include "platform/Hata.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// A statement the server refused: the message as any Hata has it, and SQL Server's own error
// numbers (3154, 3013 ...) of the diagnostic records, in the order it sent them, for a caller whose
// next step depends on what exactly failed.
class KomutHatasi : public Hata {
public:
    KomutHatasi(QString mesaj, QList<int> numaralar) : Hata(std::move(mesaj)), numaralar_(std::move(numaralar)) {}
    const QList<int> &numaralar() const noexcept { return numaralar_; }

private:
    QList<int> numaralar_;
};

class OdbcBaglanti {
public:
    OdbcBaglanti();
    ~OdbcBaglanti();
    OdbcBaglanti(const OdbcBaglanti &) = delete;
    OdbcBaglanti &operator=(const OdbcBaglanti &) = delete;

    // Opens with the connection string; the login waits at most girisSaniye. Raises BaglantiHatasi
    // with the driver's text; gizli (the password) never appears in it.
    void ac(const QString &baglantiMetni, int girisSaniye, const QString &gizli = {});
    void kapat();
    bool acikMi() const;

    // Runs a statement and waits until the server has finished it: every result and message is
    // read, and an error anywhere among them (even after informational messages) raises KomutHatasi
    // with the server's text and numbers. Text parameters bind to ? marks in order. The time-out is
    // in seconds.
    void calistir(const QString &sql, int zamanAsimiSaniye, const QStringList &parametreler = {});
    // The same, returning the rows of the first result as text (NULL as an empty text).
    QList<QStringList> sorgula(const QString &sql, int zamanAsimiSaniye, const QStringList &parametreler = {});
    // Informational messages of the last statement (for example a backup's progress lines).
    const QStringList &bilgiler() const { return bilgiler_; }
    // Called with each informational message as it is read, while the statement still runs (a
    // restore's "n percent processed."), on the thread that runs it; empty: none.
    void setBilgiIzleyici(std::function<void(const QString &)> izleyici) { bilgiIzleyici_ = std::move(izleyici); }

private:
    QList<QStringList> yurut(const QString &sql, int zamanAsimiSaniye, const QStringList &parametreler, bool satirlar);
    void *dbc_ = nullptr; // SQLHDBC
    bool acik_ = false;
    QString gizli_;
    QStringList bilgiler_;
    std::function<void(const QString &)> bilgiIzleyici_;
};
