#pragma once
// The main window: job grid, toolbar, two progress bars, five status panels and the tray icon.
// It owns the program's non-visual parts (the stores, the timers) and wires them to the views.
#include "backup/SqlSunucuBaglantisi.h"
#include "platform/Gosterge.h"
#include "platform/Platform.h"
#include "store/Store.h"

#include <QMainWindow>
#include <QStringList>
#include <QTimer>

class DatasetModel;
class Yedekleyici;
class IslemGrid;
class QLabel;
class QMenu;
class QProgressBar;
class QSystemTrayIcon;
class QToolButton;
class QAction;

class TMenu1 : public QMainWindow, public Gosterge {
    Q_OBJECT
public:
    explicit TMenu1(Platform &platform, QWidget *parent = nullptr);
    ~TMenu1() override;

    Store store;  // ADOConnection1, qAyar, qIslem, AyarBaglandi, the progress states
    QTimer Timer1; // the clock, every 500 ms from creation
    QTimer Timer2; // the run timer, every 10 s while on
    SqlSunucuBaglantisi SQLServer;
    Yedekleyici *yedekleyici = nullptr; // the backup run; wired once every window exists

    // The parts that span windows (the run log lives in the settings window), wired at the end
    // of start-up.
    void FormlarHazir();
    void Yedekle();                      // "Yedekle": one invocation of the run

    // SQL Server: (re)connect with the settings; a failure shows in status panel 3.
    void SQLBagla();
    // After every connect attempt: a successful one runs the picker's search once the settings
    // database has been opened.
    void SQLServerConnectComplete(bool basarili);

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
    void dxBarLargeButton4Click();   // toolbar "Ayarlar": modal, Timer2 off meanwhile
    void dxBarLargeButton6Click();   // "Kapat"
    void dxBarButton1Click();        // "PC Kapat"
    void dxBarLargeButton2Click();   // "MSSQL Yedek": connect, then the picker, modal
    void cxGrid1DblClick();          // the job editor on the focused job, modal

    // Status panels 0..4 and the tray balloon.
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString &text);
    QString balloonTitle() const { return balloonTitle_; }
    QString balloonText() const { return balloonText_; }
    void showBalloon(const QString &text);
    void panelYaz(int panel, const QString &metin) override { setPanelText(panel, metin); }
    void balonGoster(const QString &metin) override { showBalloon(metin); }

    IslemGrid *cxGrid1 = nullptr;
    DatasetModel *gridModel = nullptr;
    QLabel *gridFooter = nullptr;
    QProgressBar *cxProgressBar1View = nullptr;
    QProgressBar *cxProgressBar2View = nullptr;
    QSystemTrayIcon *TrayIcon1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QMenu *yeniMenu = nullptr;
    QList<QAction *> toolbarActions; // left to right, for the hints

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolbar();
    void buildGrid();
    void buildProgressBars(class QVBoxLayout *layout);
    void buildStatusBar();
    void buildTray();
    void wireCursor();
    void showProgress(QProgressBar *bar, const Progress &state);
    void updateFooter();

    Platform &platform_;
    QList<QLabel *> panels_;
    QTimer trayAnimation_;
    int trayFrame_ = 0;
    QString balloonTitle_ = QStringLiteral("vRD ");
    QString balloonText_ = QStringLiteral("Beklemede");
    bool syncingCursor_ = false;
    bool timer1Acikti_ = false;
    bool timer2Acikti_ = false;
};
