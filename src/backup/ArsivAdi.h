#pragma once
// The names the day writes, made and read back in one place: the day folder ("14_12_2026" joined to
// the backup folder), the backup file SQL Server writes ("Müşteri Kayıt_14_12_2026vRD.BAK") and the
// archive it is packed into ("Musteri_Kayıt_14_12_2026vRD.DLL", "_2" before "vRD.DLL" for a second
// database of the same archive name). Log and differential backups taken during the day carry the
// time as well ("Stok_14_12_2026_1415vRDL.DLL", "…vRDF.DLL"). Whoever reads a day folder (the
// restore list, retention, the history) reads it through these, so a name the run writes is a name
// they see.
#include <QDate>
#include <QString>
#include <QTime>

namespace ArsivAdi {

// What a backup holds: the day's full backup, a differential one, or a transaction-log one.
enum class Tur { Tam, Fark, Log };

// "dd_MM_yyyy" of a day, and back: invalid unless the text is exactly that form of a real day.
QString tarihMetni(const QDate &gun);
QDate tarihOku(const QString &metin);

// The day's folder: the backup folder and the date joined as they are (a backup folder without a
// separator at its end gives "…/yedek14_12_2026"), with the separator after it.
QString gunKlasoru(const QString &yedekYol, const QDate &gun);
// Where the day folders of a backup folder are, and the prefix their names start with: the
// folder above a backup folder without a separator at its end, and its last part.
struct GunKlasorleri {
    QString ust;  // the folder that holds them
    QString onek; // what their names start with before the date; empty for "…/yedek/"
};
GunKlasorleri gunKlasorleri(const QString &yedekYol);
// The day a name in that folder stands for; invalid when it is no day folder's.
QDate gunKlasoruGunu(const QString &ad, const GunKlasorleri &yer);

// The backup file's name, from the database's name as the server has it (dosyaAdi: no separator
// can reach the path). `saat` only for a log or differential backup.
QString yedekDosyasiAdi(const QString &sqldb, const QDate &gun, Tur tur = Tur::Tam, const QTime &saat = {});
// The first part of a database's archive names: its transliterated name (convertGenis), in the
// file-name form (dosyaAdi). Two databases can share it ("Şirket" and "Sirket").
QString arsivKoku(const QString &sqldb);
// The archive's name, from the transliterated name (arsivKoku); `sira` 2, 3 …
// for a second, third database whose names give the same one.
QString arsivAdi(const QString &sqldb, const QDate &gun, int sira = 1, Tur tur = Tur::Tam, const QTime &saat = {});

// What a name says, read back; `gecerli` false for any name these do not make.
struct Okunan {
    bool gecerli = false;
    QString ad;      // the name's first part: for an archive the transliterated form, for a backup file
                     // the database's name as the server has it (its "%xx" escapes undone)
    QDate gun;
    QTime saat;      // a log or differential backup's; invalid for a full one
    int sira = 1;    // an archive's number, 1 without one
    Tur tur = Tur::Tam;
};
Okunan arsivOku(const QString &dosyaAdi);
Okunan yedekDosyasiOku(const QString &dosyaAdi);

// dosyaAdi's "%" and two hex digits back to the character they stand for.
QString dosyaAdiniCoz(const QString &ad);

} // namespace ArsivAdi
