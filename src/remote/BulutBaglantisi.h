#pragma once
// The cloud FTP connection (IdFTP1): one for the whole program, owned by the session. The run
// connects, uploads and disconnects through it; the settings window shows its state and lists the
// remote folder. Tests put a fake in its place.
#include "remote/FtpListesi.h"
#include "store/InstallSettings.h"

#include <QList>
#include <QObject>
#include <QString>

// What a trial login to the cloud found, for the setup wizard's "Bağlan": an account tried before
// it is saved, with the encryption chosen there.
struct BulutDenemesi {
    enum class Sonuc {
        Baglandi,            // logged in and entered the account's folder
        TlsYok,              // encryption required, and the server offers none
        SertifikaGuvenilmez, // encryption required, and the server's certificate is not trusted
        Basarisiz            // anything else: refused, out of reach, no folder, a value it cannot send
    };
    Sonuc sonuc = Sonuc::Basarisiz;
    QString sunucu;       // the server tried: the one given, or the discovery page's
    bool sifreli = false; // the login went over TLS
    QString mesaj;        // what happened and what to do next, in Turkish
};

class BulutBaglantisi : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Connected, and in the user's remote folder.
    virtual bool acikMi() const = 0;
    // The host name the connection uses.
    virtual QString host() const = 0;
    // Finds the server through the discovery page when the stored one asks for it; in every case
    // the server and user fields go back to masked display.
    virtual void Yenile() = 0;
    // Refreshes the server, connects and enters the user's remote folder. A failed connect is
    // shown as the connection error and raises nothing; failing to enter the folder raises.
    virtual void BulutBaglan() = 0;
    // Stores the whole local file under the remote name in the remote folder, replacing a file of
    // that name. Raises on failure.
    virtual void dosyaGonder(const QString &yerelYol, const QString &uzakAd) = 0;
    // Writes the whole remote file of that name from the remote folder to the open file `fd` (the
    // caller's, at its start). Raises on failure, and when fewer bytes came than the server holds.
    virtual void dosyaAl(const QString &uzakAd, int fd) = 0;
    // Closes the connection; nothing happens when it is closed.
    virtual void kapat() = 0;
    // What the run log should say about the last connect, one line each: a discovery page that
    // failed (and which server was used), a login that went without encryption although the
    // installation asked for it where offered.
    virtual QStringList baglantiNotlari() const { return {}; }
    // The entries of the remote folder; raises when not connected or when the listing fails.
    virtual QList<UzakGirdi> listele() = 0;
    // Logs in with these values (unsaved) and this encryption, enters the account's folder and
    // logs out again, on a connection of its own: the program's connection stays as it is. The
    // port is the settings row's, the prefixes and the trusted certificates the installation's; a
    // server the night would take from the discovery page is taken from it here too. A refusal
    // raises nothing: the result says it.
    virtual BulutDenemesi dene(const QString &sunucu, const QString &kullanici, const QString &parola,
                               FtpTlsKipi tls) = 0;

    // The "Bağlan" command without its pointer: disconnects when connected (no rows then), else
    // connects and lists the remote folder.
    QList<UzakGirdi> baglanKomutu();

signals:
    void baglandi(const QString &host);
    void kesildi();
    // Discovery under way: its button is off meanwhile.
    void yenileniyor(bool suruyor);
    // The cloud server and user fields go back to masked display.
    void maskelensin();
};
