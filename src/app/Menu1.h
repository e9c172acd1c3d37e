#pragma once
// The main window: job grid, toolbar, two progress bars, five status panels and the tray icon.
// It shows what the session holds and forwards the user's commands to it; the other windows it
// opens are asked for through its signals, which the form set connects.
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QTimer>

#include <functional>

class DatasetModel;
class IslemGrid;
class KlavyeDurumu;
class Oturum;
class AsamaSayaci;
class MasaustuBildirimi;
class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QSystemTrayIcon;
class QVBoxLayout;

class TMenu1 : public QMainWindow {
    Q_OBJECT
public:
    // klavye: where the lock lights are read for panel 4; none: all off.
    explicit TMenu1(Oturum &oturum, KlavyeDurumu *klavye = nullptr, QWidget *parent = nullptr);
    ~TMenu1() override;

    // The session's timers, as the window shows them: the clock, every 500 ms from the window's
    // creation; the run timer, every 10 s while on.
    const QTimer &Timer1() const;
    const QTimer &Timer2() const;
    // Whether the desktop shows a notification area; without one, closing the window minimises it,
    // for a hidden window could not be brought back. Tests set it.
    static std::function<bool()> tepsiVarMi;
    // Started with the session: what showing and activating the window would do, without the
    // window (minimised when there is no notification area to wait in).
    void tepsideBasla();
    // The window in front, from the tray or from a second start of the program.
    void oneGetir();

    // Handlers.
    void FormShow();
    void FormClose();
    void FormActivate();
    void YanaGel();
    void Timer1Timer();
    void Timer2Timer();
    void dxStatusBar1Panels1Click(); // "Son Versiyon": the updater
    void k1Click();                  // "Çıkış"
    void Gster1Click();              // "Göster"
    void Hakknda1Click();            // tray "Ayarlar": not blocking
    void Hakknda2Click();            // "Hakkında"
    void dxBarLargeButton3Click();   // "Yedekle"
    void dxBarLargeButton4Click();   // toolbar "Ayarlar": modal, Timer2 off meanwhile
    void dxBarLargeButton6Click();   // "Kapat"
    void dxBarButton1Click();        // "PC Kapat"
    void dxBarLargeButton2Click();   // "MSSQL Yedek": connect, then the picker, modal
    void cxGrid1DblClick();          // the job editor on the focused job, modal

    // Status panels 0..4 as shown; the writers below name what they show.
    QString panelText(int panel) const;
    void yedekSaatiYaz(const QString &metin); // panel 0
    void saatYaz(const QString &metin);       // panel 2
    // Panel 3: the current target or the last connection error; cut to the panel's width, the whole
    // text (or `tamMetin`) on hovering.
    void hedefYaz(const QString &metin, const QString &tamMetin = {});
    void klavyeYaz();                         // panel 4: the lock lights and INS/OVR
    QString balonBasligi() const { return QStringLiteral("vRD "); }
    void balonGoster(const QString &metin);
    // A notice that stays until clicked; the click opens the set-up wizard.
    void kurulumBalonu(const QString &metin);
    void calismaYaz(const QString &metin, bool suruyor); // a long call under way, or ended
    void tepsiIpucunuYaz(const QString &calisma = {});
    QString calismaSatiri() const;                       // what a long call does, while it lasts

signals:
    // The windows this one opens; modal ones are shown before the signal returns.
    void ayarlarIstendi(bool modal);
    void veritabaniSeciciIstendi();
    void isEditoruIstendi();
    void kapatmaIstendi();
    void gelismisAyarlarIstendi();
    void sihirbazIstendi();
    void gecmisIstendi();
    void geriYuklemeIstendi(); // the restore window
    void gunlukIstendi(); // the working folder's log, in a viewer
    // The activation has read the settings row.
    void etkinlesti();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolbar();
    void buildGrid();
    void buildProgressBars(QVBoxLayout *layout);
    void buildStatusBar();
    void buildTray();
    void wireCursor();
    void wireSession();
    void showProgress(QProgressBar *bar, const AsamaSayaci &state);
    void updateFooter();
    QWidget *altSatir();
    QPoint ekranIcinde(const QPoint &yer) const;
    void yerineOturt();
    QMargins cerceve() const;

    Oturum &oturum_;
    KlavyeDurumu *klavye_ = nullptr;
    bool ekleme_ = true; // INS; the Insert key in this window switches to OVR and back
    bool mesgul_ = false; // the busy pointer is ours
    bool etkinlesmeBekliyor_ = false; // an activation came during a long call
    IslemGrid *cxGrid1_ = nullptr;
    DatasetModel *gridModel_ = nullptr;
    QLabel *gridFooter_ = nullptr;
    QLabel *calismaSatiri_ = nullptr;
    QProgressBar *cxProgressBar1_ = nullptr;
    QProgressBar *cxProgressBar2_ = nullptr;
    QSystemTrayIcon *TrayIcon1_ = nullptr;
    MasaustuBildirimi *bildirim_ = nullptr;
    QMenu *PopupMenu1_ = nullptr;
    QList<QLabel *> panels_;
    QTimer trayAnimation_;
    int trayFrame_ = 0;
    bool syncingCursor_ = false;
    QDateTime hataKutusuKapandi_; // when the error box of a failed activation was closed
    QPoint hedefYer_;             // where FormShow puts the client area
    QElapsedTimer yerBekleniyor_; // since FormShow
    QTimer yerDenetimi_;          // until the window manager has framed the window
};
