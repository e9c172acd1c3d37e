#pragma once
// A second start of the program in the same working folder finds the first one holding the folder's
// lock; instead of only refusing, it asks the running one to bring its window to the front (on a
// desktop without a notification area that window is the only way back to the program). The
// request goes over a local socket that only this user may open.
#include <QLocalServer>
#include <QObject>
#include <QString>

class TekKopya : public QObject {
    Q_OBJECT
public:
    explicit TekKopya(const QString &klasor, QObject *parent = nullptr);

    // Listens for later starts; called once the folder's lock is ours, so a socket left by a
    // killed run is stale and may be replaced.
    bool dinle();
    // From the later start: whether a running program in that folder took the request.
    static bool oncekineBildir(const QString &klasor);
    // The socket's name: the user and the folder, so neither another user's program nor one in
    // another folder is asked.
    static QString soketAdi(const QString &klasor);

signals:
    void gosterIstendi();

private:
    QLocalServer sunucu_;
    QString ad_;
};
