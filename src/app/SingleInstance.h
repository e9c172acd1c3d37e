#pragma once
// A second start of the program in the same working folder finds the first one holding the folder's
// lock; instead of only refusing, it asks the running one to bring its window to the front (on a
// desktop without a notification area that window is the only way back to the program). The
// request goes over a local socket in the user's own runtime folder, and each side checks that the
// other is the same user.
#include <QLocalServer>
#include <QObject>
#include <QString>

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &klasor, QObject *parent = nullptr);

    // Listens for later starts; called once the folder's lock is ours, so a socket left by a
    // killed run is stale and may be replaced. False with hata() telling why when it cannot.
    bool dinle();
    const QString &hata() const { return hata_; }
    const QString &yol() const { return yol_; }
    // From the later start: whether a running program in that folder took the request.
    static bool oncekineBildir(const QString &klasor);
    // The same over the socket at this path.
    static bool soketeBildir(const QString &yol);
    // The socket's path: in the user's runtime folder, named after the working folder; empty when
    // the user has no safe runtime folder.
    static QString soketYolu(const QString &klasor);

signals:
    void gosterIstendi();

private:
    QLocalServer sunucu_;
    QString yol_;
    QString hata_;
};
