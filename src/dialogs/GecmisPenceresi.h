#pragma once
// "Geçmiş": the past days of the backup folder, one row each, newest first; a day's row opens its
// run log. What a day holds is read by the core (gecmisiOku); this only shows it.
#include "backup/Gecmis.h"

#include <QDialog>

class QLabel;
class QTableWidget;

class GecmisPenceresi : public QDialog {
    Q_OBJECT
public:
    enum Sutun { GunSutunu, YedeklenenSutunu, GonderildiSutunu, HataSutunu, ArsivSutunu, SutunSayisi };

    explicit GecmisPenceresi(const QString &yedekYol, QWidget *parent = nullptr);

    // Reads the backup folder again (a run may have added a day since the window was made).
    void yenile();
    // The row's log in a read-only window of its own ("Günlük — 14.12.2026").
    void gunluguAc(int satir);

private:
    void satirYaz(int satir, const GecmisGunu &g);

    QString yedekYol_;
    QList<GecmisGunu> gunler_; // the table's rows, in order
    QTableWidget *tablo_ = nullptr;
    QLabel *ipucu_ = nullptr;
    QLabel *bosMetin_ = nullptr; // in the table's place when the folder holds no day yet
    QLabel *yabancilar_ = nullptr; // how many folders and archives were left out as not ours, and why
};
