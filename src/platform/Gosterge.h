#pragma once
// What the core shows the user outside the windows' own controls: the tray balloon and the line of
// the status bar that tells the current target or the last connection error (status panel 3).
// The core sets them; the main window displays them, and tests read them here.
#include <QObject>
#include <QString>

class Gosterge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The balloon's text, set and shown at once; "Beklemede" until the first one.
    void balonGoster(const QString &metin);
    const QString &balonMetni() const { return balonMetni_; }

    // A connect that failed, in the driver's or server's words.
    void baglantiHatasiGoster(const QString &metin);
    // The cloud connection's state: its host name while open, "Sonlandı" when closed.
    void bulutDurumuGoster(const QString &metin);
    // The saved backup time (status panel 0).
    void yedekSaatiGoster(const QString &metin);
    // A long call under way (what it does, possibly empty) or ended: status panel 3, the tray's
    // tooltip and the busy pointer.
    void calismaGoster(const QString &metin, bool suruyor) { emit calismaGosterildi(metin, suruyor); }

    // How the last night went, always in sight: the tray icon's overlay and the tooltip's line.
    enum class Durum { Normal, Calisiyor, Hata };
    void durumGoster(Durum durum, const QString &metin);
    Durum durum() const { return durum_; }
    const QString &durumMetni() const { return durumMetni_; }
    // The last connect that failed, for a line of the log that says why a stage did not run.
    const QString &sonBaglantiHatasi() const { return sonBaglantiHatasi_; }

signals:
    void balonGosterildi(const QString &metin);
    void baglantiHatasiGosterildi(const QString &metin);
    void bulutDurumuGosterildi(const QString &metin);
    void yedekSaatiGosterildi(const QString &metin);
    void calismaGosterildi(const QString &metin, bool suruyor);
    void durumGosterildi(Gosterge::Durum durum, const QString &metin);

private:
    QString balonMetni_ = QStringLiteral("Beklemede");
    Durum durum_ = Durum::Normal;
    QString durumMetni_;
    QString sonBaglantiHatasi_;
};
