#pragma once
// The backup run (Yedekle): each invocation looks at where the day's run stands and carries it
// one or two stages further — backup phase, acknowledgement, upload, completion.
#include <QObject>
#include <QString>

#include <functional>

class Gosterge;
class RunLog;
class Saat;
class Store;

class Yedekleyici : public QObject {
    Q_OBJECT
public:
    Yedekleyici(Store &store, RunLog &memo, Gosterge &gosterge, const Saat &saat, QObject *parent = nullptr);

    // Reconnects SQL Server (SQLBagla of the main window); set by the owner.
    std::function<void()> SQLBagla;
    // The ODBC driver's name for the backup statement's own connection.
    QString odbcSurucusu = QStringLiteral("FreeTDS");

    // One invocation. A request while one is under way (from the events handled between jobs)
    // is ignored: invocations never overlap. Errors end it and reach the caller; nothing is undone.
    void Yedekle();
    bool calisiyor() const { return calisiyor_; }

    // "dd_mm_yyyy" of a day.
    static QString TarihMetni(const QDate &gun);
    // YedekYol + date text + the separator.
    static QString CalismaKlasoru(const QString &yedekYol, const QString &tarihMetni);
    QString yedekDosyasi(const QString &sqldb, const QString &tarihMetni) const;
    static QString arsiv(const QString &calismaKlasoru, const QString &sqldb, const QString &tarihMetni);

    // The backup phase over every job.
    void YedeklemeAsamasi(const QString &calismaKlasoru, const QString &tarihMetni);

protected:
    // The stages after the backup phase; the cloud upload gives them their work.
    virtual void OnayAdimi(const QString &calismaKlasoru) { Q_UNUSED(calismaKlasoru); }
    virtual void BulutGonderimi(const QString &calismaKlasoru, const QString &tarihMetni)
    {
        Q_UNUSED(calismaKlasoru);
        Q_UNUSED(tarihMetni);
    }
    virtual void TamamlamaAdimi(const QString &calismaKlasoru) { Q_UNUSED(calismaKlasoru); }
    virtual bool bulutAcik() const { return false; }

    Store &store_;
    RunLog &memo_;
    Gosterge &gosterge_;
    const Saat &saat_;

private:
    void asamalar(const QString &calismaKlasoru, const QString &tarihMetni);
    void isiYedekle(class OdbcBaglanti &baglanti, int satir, const QString &calismaKlasoru, const QString &tarihMetni);
    void bayrakYaz(const QString &alan);
    void yedekBaglantisiAc(class OdbcBaglanti &baglanti);
    bool calisiyor_ = false;
};
