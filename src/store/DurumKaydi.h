#pragma once
// The state file ("ZuzorAzuvir.ini" in the working folder), typed: every key the program keeps there
// is read and written through this class only, so its names and forms live in one place. Each write
// is a write of its own (the file's private-profile semantics); a file that cannot be trusted or
// written raises as IniFile does.
//
//   [Form]      Top, Left, LastLogin                 the main window's place and its last close
//   [Durum]     SonSifirlama                          the day of the last daily reset (ISO date)
//               YedekStart, YedekEnd, BulutStart, BulutEnd   the stages' moments (the locale's text)
//               TamamlananGun, TamamlananSaat, TamamlananIs the last completed day, when, "3/4"
//               HataPostasi                           the day and the digests of the alerts mailed
//               YeniDB                                the last search's count ("2 adet")
//   [Arsivler]  <digest of the path>                  the archives written today (backup/ArsivKaydi)
#include "store/IniFile.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <utility>

class DurumKaydi {
public:
    // The working folder's state file, or another one (a report on a folder, a test).
    DurumKaydi();
    explicit DurumKaydi(IniFile ini);

    const QString &yol() const { return ini_.path(); }

    // The stages of the day's pass, each with the moment it was reached.
    enum class Asama { YedekStart, YedekEnd, BulutStart, BulutEnd };
    static QString anahtar(Asama asama);
    // The moment as the file holds it (the locale's text of whoever wrote it), and read back
    // whichever locale wrote it; invalid when missing or unreadable.
    QString asamaMetni(Asama asama) const;
    QDateTime asamaAni(Asama asama) const;
    void asamaYaz(Asama asama, const QDateTime &an) const;
    // A new pass begins: the later stages' moments are an earlier pass's until this one reaches them.
    void sonrakiAsamalariSil() const;

    QDate sonSifirlama() const;
    void sonSifirlamaYaz(const QDate &gun) const;

    // The last day whose completion step ran: the day, the time ("02:31") and how many of how many
    // jobs were archived and sent.
    struct TamamlananGun {
        QDate gun;
        QString saat;
        int gonderilen = -1; // -1: not recorded (an earlier version kept the day alone)
        int toplam = -1;
    };
    TamamlananGun tamamlanan() const;
    void tamamlananYaz(const TamamlananGun &t) const;
    bool gunTamamlandiMi(const QDate &gun) const;

    // The alerts mailed on `gun`, by their digests; another day's record counts as empty.
    QStringList gidenUyarilar(const QDate &gun) const;
    void uyariGitti(const QDate &gun, const QString &ozet) const;

    // The database search's last count.
    void yeniVeritabaniSayisiYaz(int sayi) const;

    // The main window's place, each coordinate defaulting to the given one; and where it was left.
    QPoint pencereKonumu(const QPoint &varsayilan) const;
    void pencereKonumuYaz(const QPoint &konum, const QDateTime &an) const;

    // The archives record (backup/ArsivKaydi): a key and its value each, the section whole, keys gone.
    QString arsivKaydi(const QString &anahtar) const;
    void arsivKaydiYaz(const QString &anahtar, const QString &deger) const;
    QList<std::pair<QString, QString>> arsivKayitlari() const;
    void arsivKayitlariniSil(const QStringList &anahtarlar) const;

private:
    IniFile ini_;
};
