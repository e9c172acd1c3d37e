#pragma once
// What the day's run says, in one place: the messages the run, the scheduler, the session and the
// tray's night read alike, so that a sentence written once reads the same everywhere.
#include <QDate>
#include <QString>
#include <QStringList>

namespace YedeklemeIletileri {

// What a database that failed asks of the user: its flags stay clear, and a press on a completed
// day takes the missing ones alone (before that, a press carries the day on).
QString eksikYedekIcin();
// A database whose backup could not be packed, for `neden`; its flags stay clear.
QString sikistirilamadi(const QString &sqldb, const QString &neden);
// The balloon after a backup phase in which `sayi` databases failed, and the tray's line for it.
QString isHatasiBalonu(int sayi);
// The completed day's last balloon: the fixed words only for a day that has everything.
QString gunSonuBalonu(int gonderilen, int toplam, const QStringList &eksikler);

// Whether an error is the ODBC driver's own words (English, tagged "[FreeTDS]..."), which never
// stand alone in a message: they follow a Turkish sentence as its technical detail.
bool surucuSozleri(const QString &mesaj);
// A failed connect of the backup's connection to `sunucu`: what to check before the driver's
// words; the program's own Turkish reasons as they are.
QString baglanmaHatasi(const QString &sunucu, const QString &neden);
// A hint for a backup the server could not write: the folder and the permission it lacks
// (operating system error 5), or that the server does not see the folder at all (error 3);
// empty otherwise.
QString yazmaIpucu(const QString &sunucuMesaji, const QString &klasor);
// SQL Server's words for a disk without room.
bool sunucudaYerYok(const QString &sunucuMesaji);
// The run stopped short of the upload: the cloud could not be connected, for `neden` (the
// connection's last error; may be empty), and what to do about it.
QString bulutaBaglanilamadi(const QString &neden);

// The completed day in one line, for the service's journal, whose lines above it tell each
// failure: how many databases were archived and sent, which were not, which drills failed, where
// the log went (`adres` empty: nowhere).
struct GunSonu {
    QDate gun;
    int gonderilen = 0;
    int toplam = 0;
    QStringList eksikler;
    QStringList basarisizDenemeler;
    QString adres;
};
QString gunOzeti(const GunSonu &g);

} // namespace YedeklemeIletileri
