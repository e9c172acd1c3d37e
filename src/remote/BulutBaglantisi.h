#pragma once
// The cloud FTP connection (IdFTP1) as the day's run uses it. One object for the whole program,
// owned by the session; tests put a fake in its place.
#include <QString>

class BulutBaglantisi {
public:
    virtual ~BulutBaglantisi() = default;

    // Connected, and in the user's remote folder.
    virtual bool acikMi() const = 0;
    // Connects and enters the user's remote folder. A failed connect is shown as the connection
    // error and raises nothing; failing to enter the folder after a connect raises.
    virtual void BulutBaglan() = 0;
    // Stores the whole local file under the remote name in the remote folder, replacing a file of
    // that name. Raises on failure. A long call: the run makes it through UzunIslem.
    virtual void dosyaGonder(const QString &yerelYol, const QString &uzakAd) = 0;
    // Closes the connection; nothing happens when it is closed.
    virtual void kapat() = 0;
};
