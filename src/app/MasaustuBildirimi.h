#pragma once
// Notices through the desktop's notification service (org.freedesktop.Notifications on the session
// bus) when there is one, so that they look and stay as the desktop's own; the tray's balloon
// otherwise.
#include <QObject>
#include <QString>

class QDBusInterface;
class QSystemTrayIcon;

class MasaustuBildirimi : public QObject {
    Q_OBJECT
public:
    MasaustuBildirimi(QSystemTrayIcon &tepsi, QObject *parent = nullptr);

    // A notice for a few seconds; a lasting one stays until the user clicks or closes it. The text
    // is plain: a service that reads markup in it gets it escaped, so that a command's output or a
    // server's words show as they are.
    void goster(const QString &baslik, const QString &metin, bool kalici = false);

signals:
    // The user clicked a lasting notice (either kind).
    void tiklandi();

private slots:
    void eylemGeldi(uint kimlik, const QString &eylem);

private:
    bool servisVar() const;
    // Whether the service reads the body as markup ("body-markup" among its capabilities), asked
    // once; while it cannot be asked, taken as yes, as showing "&amp;" is the lesser harm.
    bool imleriOkur(QDBusInterface &bildirim);

    QSystemTrayIcon &tepsi_;
    uint kaliciKimlik_ = 0;
    bool kaliciBalon_ = false;
    int imOkuma_ = -1; // body-markup: -1 not known yet, 0 no, 1 yes
};
