#include "app/Menu1.h"

#include "app/Formlar.h"
#include "app/IslemGrid.h"
#include "app/Koruma.h"
#include "app/Resimler.h"
#include "app/Splash.h"
#include "backup/Yedekleyici.h"
#include "platform/UzunIslem.h"
#include "dialogs/AyarlarForm1.h"
#include "dialogs/DatabaseForm1.h"
#include "dialogs/KayitForm1.h"
#include "dialogs/KapatForm1.h"
#include "platform/MesajKutusu.h"
#include "platform/Saat.h"
#include "platform/SurecBaslatici.h"
#include "platform/Urun.h"
#include "store/DatasetModel.h"
#include "store/Donusum.h"
#include "store/IniFile.h"
#include "store/InstallSettings.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString FormBolumu = QStringLiteral("Form");

QList<GridColumn> gridColumns()
{
    QList<GridColumn> c{
        {QStringLiteral("Aciklama"), QStringLiteral("Veri Tabanı Adı"), 267, true},
        {QStringLiteral("SQLDB"), {}, 277, false},
        {QStringLiteral("BAK"), {}, 44, true},
        {QStringLiteral("ZIP"), {}, 44, true},
        {QStringLiteral("FTP"), QStringLiteral("BULUT"), 44, true},
    };
    for (const char *gizli : {"SQLOnay", "Sonek", "Onek", "TarihliYedek", "Joker", "Kaynak", "Hedef", "Yedekle",
                              "SatOnay", "TarOnay", "Tutar", "Durum", "Onay", "Konu", "Bit_Saat", "Bit_Tarih"})
        c.append({QString::fromLatin1(gizli), {}, 64, false});
    return c;
}
} // namespace

TMenu1::TMenu1(Platform &platform, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , platform_(platform)
{
    setObjectName(QStringLiteral("Menu1"));
    setWindowTitle(AnaPencereBasligi());
    setWindowIcon(Resimler::tepsiKaresi(0));
    setFont(Resimler::yazitipi(8));
    buildToolbar();
    auto *merkez = new QWidget(this);
    auto *duzen = new QVBoxLayout(merkez);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->setSpacing(0);
    buildGrid();
    duzen->addWidget(cxGrid1, 1);
    duzen->addWidget(gridFooter);
    buildProgressBars(duzen);
    setCentralWidget(merkez);
    buildStatusBar();
    buildTray();
    wireCursor();
    resize(285, 501);
    move(0, 0);

    Timer1.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, [this] { Koru([this] { Timer1Timer(); }); });
    Timer1.start();
    SQLServer.connectComplete = [this](bool basarili) { SQLServerConnectComplete(basarili); };
    Timer2.setInterval(10000);
    connect(&Timer2, &QTimer::timeout, this, [this] { Koru([this] { Timer2Timer(); }); });
}

TMenu1::~TMenu1()
{
    UzunIslem::duraklatici({}, {});
    if (TrayIcon1)
        TrayIcon1->hide();
}

void TMenu1::buildToolbar()
{
    auto *bar = addToolBar(QStringLiteral("Menü"));
    bar->setObjectName(QStringLiteral("dxBarManager1Bar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->setFixedHeight(54);
    bar->setIconSize(QSize(24, 24));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    yeniMenu = new QMenu(this);
    auto ekle = [this](QMenu *menu, const QString &ad, const QString &simge, auto isleyici) {
        QAction *a = menu->addAction(Resimler::simge(simge), ad);
        a->setToolTip(ad);
        connect(a, &QAction::triggered, this, [isleyici] { Koru(isleyici); });
        return a;
    };
    ekle(yeniMenu, QStringLiteral("MSSQL Yedek"), QStringLiteral("mssql"), [this] { dxBarLargeButton2Click(); });
    ekle(yeniMenu, QStringLiteral("Dosya Yedek"), QStringLiteral("dosya"), [] {});
    ekle(yeniMenu, QStringLiteral("PC Kapat"), QStringLiteral("pckapat"), [this] { dxBarButton1Click(); });

    auto *yeni = new QToolButton(bar);
    yeni->setObjectName(QStringLiteral("dxBarSubItem2"));
    yeni->setIcon(Resimler::simge(QStringLiteral("yeni")));
    yeni->setToolTip(QStringLiteral("Yeni Seçimler"));
    yeni->setMenu(yeniMenu);
    yeni->setPopupMode(QToolButton::InstantPopup);
    yeni->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolbarActions << bar->addWidget(yeni);

    auto buton = [&](const QString &ad, const QString &simge, auto isleyici) {
        QAction *a = bar->addAction(Resimler::simge(simge), ad);
        a->setToolTip(ad);
        connect(a, &QAction::triggered, this, [isleyici] { Koru(isleyici); });
        toolbarActions << a;
        return a;
    };
    buton(QStringLiteral("Yedekle"), QStringLiteral("yedekle"), [this] { Yedekle(); });
    buton(QStringLiteral("Ayarlar"), QStringLiteral("ayarlar"), [this] { dxBarLargeButton4Click(); });
    buton(QStringLiteral("Kapat"), QStringLiteral("kapat"), [this] { dxBarLargeButton6Click(); });
    auto *bosluk = new QWidget(bar);
    bosluk->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bosluk->setStyleSheet(QStringLiteral("background: transparent;"));
    bar->addWidget(bosluk);
    QAction *yanaGel = buton(QStringLiteral(">"), QStringLiteral("yanagel"), [this] { YanaGel(); });
    if (auto *b = qobject_cast<QToolButton *>(bar->widgetForAction(yanaGel)))
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void TMenu1::buildGrid()
{
    cxGrid1 = new IslemGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    gridModel = new DatasetModel(store.qIslem, gridColumns(), this);
    cxGrid1->setDatasetModel(gridModel, QStringLiteral("Aciklama"));
    connect(cxGrid1, &QAbstractItemView::doubleClicked, this, [this] { Koru([this] { cxGrid1DblClick(); }); });
    gridFooter = new QLabel(this);
    gridFooter->setObjectName(QStringLiteral("cxGrid1Footer"));
    gridFooter->setContentsMargins(18, 1, 4, 1);
    connect(gridModel, &QAbstractItemModel::modelReset, this, &TMenu1::updateFooter);
    connect(gridModel, &QAbstractItemModel::dataChanged, this, &TMenu1::updateFooter);
    updateFooter();
}

void TMenu1::updateFooter()
{
    // "####0": the plain count, at least one digit.
    gridFooter->setText(QString::number(gridModel->countOf(QStringLiteral("SQLDB"))));
}

// The grid's focused row follows the job list's current row, and the other way round.
void TMenu1::wireCursor()
{
    connect(&store.qIslem, &Dataset::currentChanged, this, [this](int row) {
        if (syncingCursor_ || row < 0)
            return;
        syncingCursor_ = true;
        cxGrid1->setCurrentIndex(gridModel->index(row, cxGrid1->currentIndex().isValid() ? cxGrid1->currentIndex().column() : 0));
        syncingCursor_ = false;
    });
    connect(gridModel, &QAbstractItemModel::modelReset, this, [this] {
        const int row = store.qIslem.recNo() - 1;
        if (row >= 0) {
            syncingCursor_ = true;
            cxGrid1->setCurrentIndex(gridModel->index(row, 0));
            syncingCursor_ = false;
        }
    });
    connect(cxGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (syncingCursor_ || !current.isValid())
                    return;
                syncingCursor_ = true;
                Koru([&] { store.qIslem.moveTo(current.row()); });
                syncingCursor_ = false;
            });
}

void TMenu1::buildProgressBars(QVBoxLayout *layout)
{
    auto yap = [&](const QString &ad) {
        auto *b = new QProgressBar(this);
        b->setObjectName(ad);
        b->setFixedHeight(12);
        b->setMinimum(0);
        b->setTextVisible(true);
        layout->addWidget(b);
        return b;
    };
    cxProgressBar1View = yap(QStringLiteral("cxProgressBar1"));
    cxProgressBar2View = yap(QStringLiteral("cxProgressBar2"));
    connect(&store.cxProgressBar1, &Progress::changed, this, [this] { showProgress(cxProgressBar1View, store.cxProgressBar1); });
    connect(&store.cxProgressBar2, &Progress::changed, this, [this] { showProgress(cxProgressBar2View, store.cxProgressBar2); });
    showProgress(cxProgressBar1View, store.cxProgressBar1);
    showProgress(cxProgressBar2View, store.cxProgressBar2);
}

// The bar draws the run's own rounded percentage, never one of its own.
void TMenu1::showProgress(QProgressBar *bar, const Progress &state)
{
    bar->setMaximum(std::max(state.maximum(), 1));
    bar->setValue(std::clamp(state.position(), 0, std::max(state.maximum(), 1)));
    bar->setFormat(QStringLiteral("%1%").arg(state.percent()));
}

void TMenu1::buildStatusBar()
{
    auto *bar = statusBar();
    bar->setObjectName(QStringLiteral("dxStatusBar1"));
    bar->setFixedHeight(20);
    bar->setSizeGripEnabled(false); // the border sizes the window; the panels need the room
    const int genislik[5] = {0, 68, 62, 90, 0};
    for (int i = 0; i < 5; ++i) {
        auto *l = new QLabel(bar);
        l->setObjectName(QStringLiteral("dxStatusBar1Panel%1").arg(i));
        if (genislik[i] > 0)
            l->setFixedWidth(genislik[i]);
        else
            l->setMinimumWidth(i == 0 ? 34 : 6);
        bar->addWidget(l, i == 0 ? 1 : 0);
        panels_ << l;
    }
    panels_[1]->setText(QStringLiteral("Son Versiyon"));
    panels_[1]->setStyleSheet(QStringLiteral("color: navy; text-decoration: underline; padding: 0;"));
    panels_[1]->setCursor(Qt::PointingHandCursor);
    panels_[1]->installEventFilter(this);
    panels_[2]->setText(QStringLiteral("18:22:22"));
    // Panel 4 would show the keyboard's lock states; Qt offers no portable way to read them.
}

void TMenu1::buildTray()
{
    PopupMenu1 = new QMenu(this);
    auto ekle = [this](const QString &ad, const QString &nesne, auto isleyici) {
        QAction *a = PopupMenu1->addAction(ad);
        a->setObjectName(nesne);
        connect(a, &QAction::triggered, this, [isleyici] { Koru(isleyici); });
    };
    ekle(QStringLiteral("Göster"), QStringLiteral("Gster1"), [this] { Gster1Click(); });
    ekle(QStringLiteral("Ayarlar"), QStringLiteral("Hakknda1"), [this] { Hakknda1Click(); });
    PopupMenu1->addSeparator();
    ekle(QStringLiteral("Hakkında"), QStringLiteral("Hakknda2"), [this] { Hakknda2Click(); });
    PopupMenu1->addSeparator();
    ekle(QStringLiteral("Çıkış"), QStringLiteral("k1"), [this] { k1Click(); });

    TrayIcon1 = new QSystemTrayIcon(Resimler::tepsiKaresi(0), this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setToolTip(balloonTitle_);
    TrayIcon1->setContextMenu(PopupMenu1);
    TrayIcon1->show();
    trayAnimation_.setInterval(1000);
    connect(&trayAnimation_, &QTimer::timeout, this, [this] {
        trayFrame_ = (trayFrame_ + 1) % 3;
        TrayIcon1->setIcon(Resimler::tepsiKaresi(trayFrame_));
    });
    trayAnimation_.start();
}

QString TMenu1::panelText(int panel) const
{
    return panels_.value(panel) ? panels_[panel]->text() : QString();
}

void TMenu1::setPanelText(int panel, const QString &text)
{
    if (panel != 1 && panels_.value(panel))
        panels_[panel]->setText(text);
}

void TMenu1::showBalloon(const QString &text)
{
    balloonText_ = text;
    if (QSystemTrayIcon::supportsMessages())
        TrayIcon1->showMessage(balloonTitle_, balloonText_, QSystemTrayIcon::Information, 1000);
}

void TMenu1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        Koru([this] { FormShow(); });
}

void TMenu1::closeEvent(QCloseEvent *event)
{
    event->ignore(); // the window is hidden, never closed
    Koru([this] { FormClose(); });
}

bool TMenu1::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Koru([this] { FormActivate(); });
    return QMainWindow::event(event);
}

bool TMenu1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == panels_.value(1) && event->type() == QEvent::MouseButtonRelease) {
        Koru([this] { dxStatusBar1Panels1Click(); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMenu1::FormShow()
{
    YanaGel();
    Timer2.start();
    const IniFile ini = DurumDosyasi();
    const int top = ini.readInteger(FormBolumu, QStringLiteral("Top"), y());
    move(x(), top);
    const int left = ini.readInteger(FormBolumu, QStringLiteral("Left"), x());
    move(left, y());
}

void TMenu1::FormClose()
{
    const IniFile ini = DurumDosyasi();
    ini.writeInteger(FormBolumu, QStringLiteral("Top"), y());
    ini.writeInteger(FormBolumu, QStringLiteral("Left"), x());
    ini.writeString(FormBolumu, QStringLiteral("LastLogin"), TarihSaatMetni(platform_.saat->simdi()));
    hide();
}

void TMenu1::FormActivate()
{
    store.AyarlariOku();
    setPanelText(0, store.qAyar.text(QStringLiteral("YedekSaat")).left(5));
    if (Splash1)
        Splash1->close();
}

void TMenu1::YanaGel()
{
    const QScreen *ekran = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!ekran)
        return;
    move(ekran->virtualGeometry().width() - frameGeometry().width(), y());
}

void TMenu1::Timer1Timer()
{
    setPanelText(2, platform_.saat->simdi().time().toString(UzunSaatBicimi()));
}

void TMenu1::Timer2Timer()
{
}

void TMenu1::dxStatusBar1Panels1Click()
{
    platform_.surec->baslat(QStringLiteral("./vRD1Update"), {}, QDir::currentPath());
    platform_.sonlandir();
}

void TMenu1::k1Click()
{
    platform_.sonlandir();
}

void TMenu1::Gster1Click()
{
    show();
    raise();
    activateWindow();
}

void TMenu1::Hakknda1Click()
{
    AyarlarForm1->show();
    AyarlarForm1->raise();
}

void TMenu1::Hakknda2Click()
{
    platform_.mesaj->bilgi(QStringLiteral("ZuzorAzuvir ") + windowTitle());
}

void TMenu1::dxBarLargeButton4Click()
{
    Timer2.stop();
    AyarlarForm1->exec();
    Timer2.start();
}

void TMenu1::dxBarLargeButton6Click()
{
    close();
}

void TMenu1::dxBarButton1Click()
{
    KapatForm1->show();
}

void TMenu1::FormlarHazir()
{
    yedekleyici = new Yedekleyici(store, AyarlarForm1->Memo1, *this, *platform_.saat, this);
    yedekleyici->SQLBagla = [this] { SQLBagla(); };
    // While a long call lasts the timers rest, and tick again afterwards.
    UzunIslem::duraklatici(
        [this] {
            timer1Acikti_ = Timer1.isActive();
            timer2Acikti_ = Timer2.isActive();
            Timer1.stop();
            Timer2.stop();
        },
        [this] {
            if (timer1Acikti_)
                Timer1.start();
            if (timer2Acikti_)
                Timer2.start();
        });
}

void TMenu1::Yedekle()
{
    yedekleyici->odbcSurucusu = InstallSettings::load().OdbcSurucu;
    yedekleyici->Yedekle();
}

void TMenu1::SQLBagla()
{
    SQLServer.SQLBagla(store.qAyar, InstallSettings::load().OdbcSurucu, *this);
}

void TMenu1::SQLServerConnectComplete(bool basarili)
{
    // A failed attempt leaves nothing to search with; the failure is already in panel 3.
    if (basarili && store.AyarBaglandi == 1)
        Koru([] { DatabaseForm1->Bul(); });
}

void TMenu1::dxBarLargeButton2Click()
{
    SQLBagla();
    DatabaseForm1->setModal(true);
    DatabaseForm1->exec();
}

void TMenu1::cxGrid1DblClick()
{
    KayitForm1->exec();
}
