#pragma once
// Notices through the desktop's notification service (org.freedesktop.Notifications on the session
// bus) when there is one, so that they look and stay as the desktop's own; the tray's balloon
// otherwise.
#include <QObject>
#include <QString>

class QSystemTrayIcon;

class MasaustuBildirimi : public QObject {
    Q_OBJECT
public:
    MasaustuBildirimi(QSystemTrayIcon &tepsi, QObject *parent = nullptr);

    // A notice for a few seconds; a lasting one stays until the user clicks or closes it.
    void goster(const QString &baslik, const QString &metin, bool kalici = false);

signals:
    // The user clicked a lasting notice (either kind).
    void tiklandi();

private slots:
    void eylemGeldi(uint kimlik, const QString &eylem);

private:
    bool servisVar() const;

    QSystemTrayIcon &tepsi_;
    uint kaliciKimlik_ = 0;
    bool kaliciBalon_ = false;
};
