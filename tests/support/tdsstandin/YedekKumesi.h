#pragma once
// One backup set of a file, as the RESTORE statements read it: found, its header read, then
// compared page by page with the bytes BACKUP writes for the database its first page names and
// the header it carries; and the files the set holds.
#include "Ayarlar.h"
#include "KumeBasligi.h"
#include "Veritabanlari.h"

namespace YedekKumesi {

struct Okuma {
    enum Durum { Saglam, Acilamadi, Bos, KumeYok, Kisa, Bicimsiz, Hasarli };
    Durum durum = Saglam;
    int hata = 0;             // errno, when Acilamadi
    QString veritabani;       // what the set's first page names
    KumeBasligi baslik;       // what its header says, when it could be read
    qint64 hasarliSayfa = -1;  // the first page that differs, when Hasarli
};

// Sets the file holds: every whole one, and one cut short at its end; 0 when it cannot be read.
qint64 kumeSayisi(const QString &yol, qint64 kumeBoyutu);

// Set `kume` (from 1) of the file. Without `tamami` only its first page is read (the database it
// names and its header), as a statement that lists the set's contents reads its header alone. A
// first page whose header is missing or damaged is Bicimsiz.
Okuma oku(const QString &yol, qint64 kume, qint64 kumeBoyutu, bool tamami);

struct Dosya {
    QString mantiksal;  // the database's name for the data file, "<name>_log" for the log
    QString fiziksel;  // where the database had it when backed up
    bool gunluk;
    qint64 sayfa;  // pages the set holds for it
};

// The data file, then the log file, of a set of that database. The paths are those the database
// has on this server, or, when the server no longer holds it, the default folders'.
QList<Dosya> dosyalar(const QString &veritabani, qint64 kumeBoyutu, const Ayarlar &ayarlar,
                      const Veritabanlari &veritabanlari);

}  // namespace YedekKumesi
