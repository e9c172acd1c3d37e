#pragma once
// msdb's backup history: one row in msdb.dbo.backupset for every backup set the server wrote,
// whichever client asked for it, and one in msdb.dbo.backupmediafamily for the file it went to.
// A file begun anew (a new file, INIT or FORMAT) is a new media set; a set appended to a file
// this server wrote before joins that file's media set. Shared by every session.
#include "KumeBasligi.h"

#include <QList>
#include <QMap>
#include <mutex>

struct YedekKaydi {
    int kimlik;       // backup_set_id
    int ortamKimligi; // media_set_id
    qint64 konum;     // position
    qint64 boyut;     // backup_size
    QString yol;      // physical_device_name
    KumeBasligi baslik;
};

class YedekGecmisi {
public:
    // Records a set written at `konum` of the file at `yol`.
    void ekle(const KumeBasligi &baslik, const QString &yol, qint64 konum, qint64 boyut);
    // In the order they were taken, and a number that changes whenever they do.
    std::pair<QList<YedekKaydi>, quint64> liste() const;

private:
    mutable std::mutex kilit_;
    QList<YedekKaydi> kayitlar_;
    QMap<QString, int> ortamlar_; // file path: its media set
    quint64 surum_ = 0;
};
