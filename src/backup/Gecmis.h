#pragma once
// The past days as their run folders tell them: what the day's run log says was backed up, failed
// and sent, and the archives still in the folder. Read only: nothing is written or removed.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

struct GecmisArsivi {
    QString ad; // the file's name in the day folder
    qint64 boy = 0;
};

struct GecmisGunu {
    // Whether the day's archives reached the cloud, as the window's "Gönderildi" column says it.
    enum class Gonderim {
        Evet,  // the send stage ran to its end: every archive made that day was sent
        Hayir, // nothing was made, so nothing went
        Yarim, // the day stopped before its send stage ended: some archives may not have gone
        Eksik, // the day was completed without every job's archive sent (a database failed)
    };

    QDate gun;
    QString klasor;               // the day folder
    QString gunlukYolu;           // the run log's path; empty when the folder holds none
    QString gunlukHatasi;         // why the log was not read, as a whole Turkish message; empty when it was
    QStringList yedeklenenler;    // the databases backed up, in the archive's form of the name ("Musteri_Kayıt");
                                  // from the archives themselves when there is no readable log
    QStringList hatalar;          // the failed jobs' messages, from the log's " HATA: " lines
    bool bulutTamam = false;      // the log ends the send stage (" BULUT Gönderim tamamlandı.")
    int gonderilenIs = -1;        // the completed day's outcome line: jobs backed up and sent, of
    int toplamIs = -1;            // all of them; -1 when the log has none (an older version's)
    QList<GecmisArsivi> arsivler; // by name
    qint64 toplamBoy = 0;         // of the archives

    // A day without a log, with one that cannot be read, or whose log stops before the send
    // stage's end: killed, powered off, or the cloud not reached.
    bool yarim() const { return !bulutTamam; }
    bool basarisiz() const { return !hatalar.isEmpty(); }
    Gonderim gonderim() const;
};

// The day folders of the backup folder, newest first. A day folder is the backup folder and the
// date ("dd_MM_yyyy") joined, as the run names it, with or without a separator between them; other
// names are passed over. A log someone else could have written is not read: the day says why. A
// day folder or an archive that is not the program's own (platform/Sahiplik) is left out, so a
// planted one never counts a day as backed up; yabancilarNotu (when given) gets the one line that
// says how many and why, empty when none.
QList<GecmisGunu> gecmisiOku(const QString &yedekYol, QString *yabancilarNotu = nullptr);

// The day's log as text, one line per line; raises Hata when the day has none or it cannot be read.
QString gunlukMetni(const GecmisGunu &gun);

// A size for people: "512 bayt", "12,4 MB" (thousands, as the progress texts count, Turkish comma).
QString arsivBoyuMetni(qint64 bayt);
