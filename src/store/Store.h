#pragma once
// The main window's non-visual data parts: the settings database connection (ADOConnection1), the
// settings row (qAyar), the job list (qIslem), the flag AyarBaglandi and both progress states.
#include "store/Database.h"
#include "store/Dataset.h"
#include "store/Progress.h"

#include <QObject>

class Store : public QObject {
    Q_OBJECT
public:
    static constexpr auto AyarSorgusu = "SELECT * FROM Ayarlar ";
    static constexpr auto IslemSorgusu = "SELECT * FROM Islemler order By Id ";
    static constexpr auto GeceSorgusu = "UPDATE Islemler SET BAK=0,ZIP=0,FTP=0 ";

    explicit Store(QObject *parent = nullptr);

    Database ADOConnection1;
    Dataset qAyar;
    Dataset qIslem;
    Progress cxProgressBar1; // backup
    Progress cxProgressBar2; // upload
    int AyarBaglandi = 0;    // the settings database has connected once; never cleared

    // Settings load: replaces qAyar's statement (dropping an unsaved edit) and opens it; the first
    // time this opens the connection, whose completion loads the job list first.
    void AyarlariOku();
    // Re-query of the job list; both progress maximums become the number of jobs.
    void SorguCek();
    // Every job's BAK, ZIP and FTP cleared in the file, then the list re-read.
    void GeceSifirla();
    void ADOConnection1ConnectComplete();
};
