#pragma once
// The settings and jobs data: the settings database connection (ADOConnection1), the settings row
// (qAyar), the job list (qIslem), the flag AyarBaglandi and both progress values of the day's run.
#include "store/AyarKaydi.h"
#include "store/Database.h"
#include "store/Dataset.h"
#include "store/AsamaSayaci.h"

#include <QObject>

class Store : public QObject {
    Q_OBJECT
public:
    static constexpr auto AyarSorgusu = "SELECT * FROM Ayarlar ";
    static constexpr auto IslemSorgusu = "SELECT * FROM Islemler order By Id ";
    static constexpr auto GeceSorgusu = "UPDATE Islemler SET BAK=0,ZIP=0,FTP=0 ";

    explicit Store(QObject *parent = nullptr);

    Database &ADOConnection1() { return ADOConnection1_; }
    Dataset &qAyar() { return qAyar_; }
    const Dataset &qAyar() const { return qAyar_; }
    // The settings row's fields, typed.
    AyarKaydi ayar() const { return AyarKaydi(qAyar_); }
    Dataset &qIslem() { return qIslem_; }
    const Dataset &qIslem() const { return qIslem_; }
    // The day's backup progress, which the main window's cxProgressBar1 shows.
    AsamaSayaci &yedekSayaci() { return cxProgressBar1_; }
    const AsamaSayaci &yedekSayaci() const { return cxProgressBar1_; }
    // The day's upload progress, which cxProgressBar2 shows.
    AsamaSayaci &gonderimSayaci() { return cxProgressBar2_; }
    const AsamaSayaci &gonderimSayaci() const { return cxProgressBar2_; }
    // 1 once the settings database has connected; never cleared.
    int AyarBaglandi() const { return AyarBaglandi_; }

    // Settings load: replaces qAyar's statement (dropping an unsaved edit) and opens it; the first
    // time this opens the connection, whose completion loads the job list first.
    void ayarlariOku();
    // Re-query of the job list; both progress maximums become the number of jobs.
    void SorguCek();
    // Every job's BAK, ZIP and FTP cleared in the file, then the list re-read.
    void geceSifirla();

    // One job as a stage of the run takes it: read once when the stage begins, so nothing the
    // windows do to the job list's current row changes what the stage walks.
    struct Is {
        QVariant id;       // the row's key, by which its flags are written back
        QString sqldb;     // the database's name; empty when the stored one cannot be used
        QString aciklama;
        bool bak = false, zip = false, ftp = false;
        QString hata;      // why the row cannot be used (Dataset::rowError); empty when it can
        // The name messages give it: the database's, or the description of a row whose name is refused.
        QString ad() const { return hata.isEmpty() ? sqldb : aciklama; }
    };
    // The job list re-queried (SorguCek) and taken whole, in its order.
    QList<Is> isler();
    // A job's flag (BAK, ZIP or FTP) written at once, by the job's key; the current row stays.
    void bayrakYaz(const Is &is, const QString &alan, bool deger);

private:
    void ADOConnection1ConnectComplete();

    Database ADOConnection1_;
    Dataset qAyar_;
    Dataset qIslem_;
    AsamaSayaci cxProgressBar1_;
    AsamaSayaci cxProgressBar2_;
    int AyarBaglandi_ = 0;
};
