#include "app/Menu1.h"

#include "app/IslemGrid.h"
#include "app/MasaustuBildirimi.h"
#include "app/Resimler.h"
#include "dialogs/DuzIpucu.h"
#include "platform/CalismaYeri.h"
#include "platform/Gosterge.h"
#include "platform/KlavyeDurumu.h"
#include "platform/Koruma.h"
#include "platform/Platform.h"
#include "platform/Saat.h"
#include "platform/Urun.h"
#include "session/Oturum.h"
#include "store/DatasetModel.h"
#include "store/Donusum.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {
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

TMenu1::TMenu1(Oturum &oturum, KlavyeDurumu *klavye, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowCloseButtonHint)
    , oturum_(oturum)
    , klavye_(klavye)
{
    setObjectName(QStringLiteral("Menu1"));
    setWindowTitle(anaPencereBasligi());
    setWindowIcon(Resimler::tepsiKaresi(0));
    setFont(Resimler::yazitipi(8));
    buildToolbar();
    auto *merkez = new QWidget(this);
    auto *duzen = new QVBoxLayout(merkez);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->setSpacing(0);
    buildGrid();
    duzen->addWidget(cxGrid1_, 1);
    duzen->addWidget(altSatir());
    buildProgressBars(duzen);
    setCentralWidget(merkez);
    buildStatusBar();
    klavyeYaz();
    buildTray();
    wireCursor();
    // Never narrower than the panels: fixed ones would run off the window's right edge.
    statusBar()->layout()->activate(); // its panels counted now, not at the first show
    setMinimumWidth(statusBar()->minimumSizeHint().width());
    resize(std::max(285, minimumWidth()), 501);
    move(0, 0);

    oturum_.saatiBaslat();
    yerDenetimi_.setInterval(250);
    connect(&yerDenetimi_, &QTimer::timeout, this, &TMenu1::yerineOturt);
    wireSession();
}

TMenu1::~TMenu1()
{
    if (TrayIcon1_)
        TrayIcon1_->hide();
}

void TMenu1::wireSession()
{
    connect(&oturum_.gosterge(), &Gosterge::balonGosterildi, this, &TMenu1::balonGoster);
    // A connection error, or the cloud's state: the whole text on hovering.
    const auto hedef = [this](const QString &metin) { hedefYaz(metin); };
    connect(&oturum_.gosterge(), &Gosterge::baglantiHatasiGosterildi, this, hedef);
    connect(&oturum_.gosterge(), &Gosterge::bulutDurumuGosterildi, this, hedef);
    connect(&oturum_.gosterge(), &Gosterge::yedekSaatiGosterildi, this, &TMenu1::yedekSaatiYaz);
    connect(&oturum_.zamanlayici(), &Zamanlayici::saatGosterildi, this, &TMenu1::saatYaz);
    connect(&oturum_.zamanlayici(), &Zamanlayici::hedefGosterildi, this, &TMenu1::hedefYaz);
    connect(&oturum_.gosterge(), &Gosterge::calismaGosterildi, this, &TMenu1::calismaYaz);
    connect(&oturum_.gosterge(), &Gosterge::durumGosterildi, this, [this] { tepsiIpucunuYaz(); });
    tepsiIpucunuYaz();
}

// The tray's tooltip: what a long call does while it lasts, else how the last night went; and the
// working folder when it is not the default one, so that two copies can be told apart.
void TMenu1::tepsiIpucunuYaz(const QString &calisma)
{
    if (!TrayIcon1_)
        return;
    QString ipucu = balonBasligi() + (calisma.isEmpty() ? oturum_.gosterge().durumMetni() : calisma);
    if (QDir::current() != QDir(CalismaYeri::veriKlasoru()))
        ipucu += u'\n' + QDir::toNativeSeparators(QDir::currentPath());
    TrayIcon1_->setToolTip(duzIpucu(ipucu));
    TrayIcon1_->setIcon(Resimler::tepsiKaresi(trayFrame_, oturum_.gosterge().durum()));
}

const QTimer &TMenu1::Timer1() const
{
    return oturum_.Timer1();
}

const QTimer &TMenu1::Timer2() const
{
    return oturum_.Timer2();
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

    auto *yeniMenu = new QMenu(this);
    // Each item carries its designer name, and its hint repeats its caption.
    auto ekle = [this](auto *yer, const QString &nesne, const QString &ad, const QString &simge, auto isleyici) {
        QAction *a = yer->addAction(Resimler::simge(simge), ad);
        a->setObjectName(nesne);
        a->setToolTip(ad);
        connect(a, &QAction::triggered, this, [isleyici] { koru(isleyici); });
        return a;
    };
    ekle(yeniMenu, QStringLiteral("dxBarLargeButton2"), QStringLiteral("MSSQL Yedek"), QStringLiteral("mssql"),
         [this] { dxBarLargeButton2Click(); });
    ekle(yeniMenu, QStringLiteral("dxBarLargeButton8"), QStringLiteral("Dosya Yedek"), QStringLiteral("dosya"), [] {});
    ekle(yeniMenu, QStringLiteral("dxBarButton1"), QStringLiteral("PC Kapat"), QStringLiteral("pckapat"),
         [this] { dxBarButton1Click(); });
    yeniMenu->addSeparator();
    ekle(yeniMenu, QStringLiteral("yeniGeriYukle"), QStringLiteral("Geri Yükle"), QStringLiteral("geriyukle"),
         [this] { emit geriYuklemeIstendi(); });

    auto *yeni = new QToolButton(bar);
    yeni->setObjectName(QStringLiteral("dxBarSubItem2"));
    yeni->setIcon(Resimler::simge(QStringLiteral("yeni")));
    yeni->setText(QStringLiteral("Yeni"));
    yeni->setToolTip(QStringLiteral("Yeni"));
    yeni->setAccessibleDescription(QStringLiteral("Yeni Seçimler"));
    yeni->setMenu(yeniMenu);
    yeni->setPopupMode(QToolButton::InstantPopup);
    yeni->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->addWidget(yeni);

    ekle(bar, QStringLiteral("dxBarLargeButton3"), QStringLiteral("Yedekle"), QStringLiteral("yedekle"),
         [this] { dxBarLargeButton3Click(); });
    ekle(bar, QStringLiteral("dxBarLargeButton4"), QStringLiteral("Ayarlar"), QStringLiteral("ayarlar"),
         [this] { dxBarLargeButton4Click(); });
    ekle(bar, QStringLiteral("dxBarLargeButton6"), QStringLiteral("Kapat"), QStringLiteral("kapat"),
         [this] { dxBarLargeButton6Click(); });
    auto *bosluk = new QWidget(bar);
    bosluk->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bosluk->setStyleSheet(QStringLiteral("background: transparent;"));
    bar->addWidget(bosluk);
    QAction *yanaGel = ekle(bar, QStringLiteral("dxBarLargeButton7"), QStringLiteral(">"), QStringLiteral("yanagel"),
                            [this] { YanaGel(); });
    if (auto *b = qobject_cast<QToolButton *>(bar->widgetForAction(yanaGel)))
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void TMenu1::buildGrid()
{
    cxGrid1_ = new IslemGrid(this);
    cxGrid1_->setObjectName(QStringLiteral("cxGrid1"));
    gridModel_ = new DatasetModel(oturum_.qIslem(), gridColumns(), this);
    gridModel_->setObjectName(QStringLiteral("DSIslem")); // the grid's data source
    cxGrid1_->setDatasetModel(gridModel_, QStringLiteral("Aciklama"));
    connect(cxGrid1_, &QAbstractItemView::doubleClicked, this, [this] { koru([this] { cxGrid1DblClick(); }); });
    gridFooter_ = new QLabel(this);
    gridFooter_->setObjectName(QStringLiteral("cxGrid1Footer"));
    gridFooter_->setContentsMargins(18, 1, 4, 1);
    connect(gridModel_, &QAbstractItemModel::modelReset, this, &TMenu1::updateFooter);
    connect(gridModel_, &QAbstractItemModel::dataChanged, this, &TMenu1::updateFooter);
    updateFooter();
}

// The grid's footer row: the job count at the left; at the right, while a long call lasts, what it
// does in full (status panel 3 is too narrow for it).
QWidget *TMenu1::altSatir()
{
    auto *satir = new QWidget(this);
    auto *yatay = new QHBoxLayout(satir);
    yatay->setContentsMargins(0, 0, 0, 0);
    yatay->setSpacing(0);
    yatay->addWidget(gridFooter_, 1);
    calismaSatiri_ = new QLabel(satir);
    calismaSatiri_->setObjectName(QStringLiteral("calismaSatiri"));
    calismaSatiri_->setTextFormat(Qt::PlainText); // database names as they are
    calismaSatiri_->setContentsMargins(4, 1, 4, 1);
    calismaSatiri_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    calismaSatiri_->hide();
    yatay->addWidget(calismaSatiri_);
    return satir;
}

void TMenu1::updateFooter()
{
    // "####0": the plain count, at least one digit.
    gridFooter_->setText(QString::number(gridModel_->countOf(QStringLiteral("SQLDB"))));
}

// The grid's focused row follows the job list's current row, and the other way round.
void TMenu1::wireCursor()
{
    const Dataset &qIslem = oturum_.qIslem();
    connect(&qIslem, &Dataset::currentChanged, this, [this](int row) {
        if (syncingCursor_ || row < 0)
            return;
        syncingCursor_ = true;
        const QModelIndex odak = cxGrid1_->currentIndex();
        cxGrid1_->setCurrentIndex(gridModel_->index(row, odak.isValid() ? odak.column() : 0));
        syncingCursor_ = false;
    });
    connect(gridModel_, &QAbstractItemModel::modelReset, this, [this, &qIslem] {
        const int row = qIslem.recNo() - 1;
        if (row >= 0) {
            syncingCursor_ = true;
            cxGrid1_->setCurrentIndex(gridModel_->index(row, 0));
            syncingCursor_ = false;
        }
    });
    connect(cxGrid1_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (syncingCursor_ || !current.isValid())
                    return;
                syncingCursor_ = true;
                koru([&] { oturum_.isSec(current.row()); });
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
    cxProgressBar1_ = yap(QStringLiteral("cxProgressBar1"));
    cxProgressBar2_ = yap(QStringLiteral("cxProgressBar2"));
    const AsamaSayaci &yedek = oturum_.yedekSayaci();
    const AsamaSayaci &gonderim = oturum_.gonderimSayaci();
    connect(&yedek, &AsamaSayaci::changed, this, [this, &yedek] { showProgress(cxProgressBar1_, yedek); });
    connect(&gonderim, &AsamaSayaci::changed, this, [this, &gonderim] { showProgress(cxProgressBar2_, gonderim); });
    showProgress(cxProgressBar1_, yedek);
    showProgress(cxProgressBar2_, gonderim);
}

// The bar draws the run's own rounded percentage, never one of its own, written the Turkish way
// ("%37").
void TMenu1::showProgress(QProgressBar *bar, const AsamaSayaci &state)
{
    bar->setMaximum(std::max(state.maximum(), 1));
    bar->setValue(std::clamp(state.position(), 0, std::max(state.maximum(), 1)));
    bar->setFormat(u'%' + QString::number(state.percent()));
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
        l->setTextFormat(Qt::PlainText); // panel 3 shows servers' words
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
    // As wide as its widest text, so that it never jumps (the slack is the style's padding and border).
    const QFontMetrics yazi = panels_[4]->fontMetrics();
    panels_[4]->setFixedWidth(std::max(yazi.horizontalAdvance(klavyeMetni({true, true, true}, false)),
                                       yazi.horizontalAdvance(klavyeMetni({true, true, true}, true)))
                              + 6);
}

void TMenu1::buildTray()
{
    PopupMenu1_ = new QMenu(this);
    PopupMenu1_->setObjectName(QStringLiteral("PopupMenu1"));
    auto ekle = [this](const QString &ad, const QString &nesne, auto isleyici) {
        QAction *a = PopupMenu1_->addAction(ad);
        a->setObjectName(nesne);
        connect(a, &QAction::triggered, this, [isleyici] { koru(isleyici); });
    };
    ekle(QStringLiteral("Göster"), QStringLiteral("Gster1"), [this] { Gster1Click(); });
    ekle(QStringLiteral("Şimdi Yedekle"), QStringLiteral("simdiYedekle"), [this] { dxBarLargeButton3Click(); });
    ekle(QStringLiteral("Ayarlar"), QStringLiteral("Hakknda1"), [this] { Hakknda1Click(); });
    ekle(QStringLiteral("Gelişmiş Ayarlar"), QStringLiteral("gelismisAyarlar"), [this] { emit gelismisAyarlarIstendi(); });
    ekle(QStringLiteral("Kurulum Sihirbazı"), QStringLiteral("kurulumSihirbazi"), [this] { emit sihirbazIstendi(); });
    PopupMenu1_->addSeparator();
    ekle(QStringLiteral("Geçmiş"), QStringLiteral("gecmis"), [this] { emit gecmisIstendi(); });
    ekle(QStringLiteral("Geri Yükle"), QStringLiteral("geriYukle"), [this] { emit geriYuklemeIstendi(); });
    ekle(QStringLiteral("Günlüğü Aç"), QStringLiteral("gunluguAc"), [this] { emit gunlukIstendi(); });
    ekle(QStringLiteral("Yedek Klasörünü Aç"), QStringLiteral("yedekKlasorunuAc"), [this] { oturum_.yedekKlasorunuAc(); });
    PopupMenu1_->addSeparator();
    ekle(QStringLiteral("Kullanım Kılavuzu"), QStringLiteral("kullanimKilavuzu"), [this] { oturum_.kilavuzuAc(); });
    ekle(QStringLiteral("Teknisyen Kılavuzu"), QStringLiteral("teknisyenKilavuzu"),
         [this] { oturum_.kilavuzuAc(Oturum::Kilavuz::Teknisyen); });
    ekle(QStringLiteral("Hakkında"), QStringLiteral("Hakknda2"), [this] { Hakknda2Click(); });
    PopupMenu1_->addSeparator();
    ekle(QStringLiteral("Çıkış"), QStringLiteral("k1"), [this] { k1Click(); });

    TrayIcon1_ = new QSystemTrayIcon(Resimler::tepsiKaresi(0), this);
    TrayIcon1_->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1_->setToolTip(balonBasligi());
    TrayIcon1_->setContextMenu(PopupMenu1_);
    TrayIcon1_->show();
    bildirim_ = new MasaustuBildirimi(*TrayIcon1_, this);
    // The first run's notice stays until it is clicked, and opens the guide to the set-up.
    connect(bildirim_, &MasaustuBildirimi::tiklandi, this, [this] { koru([this] { emit sihirbazIstendi(); }); });
    trayAnimation_.setInterval(1000);
    connect(&trayAnimation_, &QTimer::timeout, this, [this] {
        trayFrame_ = (trayFrame_ + 1) % 3;
        TrayIcon1_->setIcon(Resimler::tepsiKaresi(trayFrame_, oturum_.gosterge().durum()));
    });
    trayAnimation_.start();
}

QString TMenu1::calismaSatiri() const
{
    return calismaSatiri_->isHidden() ? QString() : calismaSatiri_->text();
}

QString TMenu1::panelText(int panel) const
{
    return panels_.value(panel) ? panels_[panel]->text() : QString();
}

void TMenu1::yedekSaatiYaz(const QString &metin)
{
    panels_[0]->setText(metin);
}

void TMenu1::saatYaz(const QString &metin)
{
    panels_[2]->setText(metin);
}

void TMenu1::hedefYaz(const QString &metin, const QString &tamMetin)
{
    QLabel *panel = panels_[3];
    // A server's long words are cut where the panel ends, with "…", never in the middle of nowhere.
    panel->setText(panel->fontMetrics().elidedText(metin, Qt::ElideRight, panel->width() - 4));
    panel->setToolTip(duzIpucu(tamMetin.isEmpty() ? metin : tamMetin));
}

void TMenu1::klavyeYaz()
{
    panels_[4]->setText(klavyeMetni(klavye_ ? klavye_->kilitler() : KlavyeKilitleri{}, ekleme_));
}

// A long call: what it does in panel 3 and the tray's tooltip, the busy pointer over the windows.
// When it ends the pointer goes back; panel 3 is the clock tick's again at its next tick.
void TMenu1::calismaYaz(const QString &metin, bool suruyor)
{
    if (!suruyor && etkinlesmeBekliyor_) {
        etkinlesmeBekliyor_ = false;
        QTimer::singleShot(0, this, [this] { koru([this] { FormActivate(); }); });
    }
    if (suruyor && !mesgul_) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        mesgul_ = true;
    } else if (!suruyor && mesgul_) {
        QApplication::restoreOverrideCursor();
        mesgul_ = false;
    }
    if (!metin.isEmpty())
        hedefYaz(metin);
    panels_[3]->setToolTip(duzIpucu(metin));
    calismaSatiri_->setText(metin);
    calismaSatiri_->setVisible(suruyor && !metin.isEmpty());
    tepsiIpucunuYaz(metin);
}

void TMenu1::balonGoster(const QString &metin)
{
    bildirim_->goster(balonBasligi(), metin);
}

void TMenu1::kurulumBalonu(const QString &metin)
{
    bildirim_->goster(balonBasligi(), metin, true);
}

void TMenu1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Every key this window gets passes its window first, whichever control has the focus.
    if (windowHandle())
        windowHandle()->installEventFilter(this);
    if (!event->spontaneous())
        koru([this] { FormShow(); });
}

// A window manager frames the window and may place it by its own rules once it has mapped it;
// only then is the frame known, so that a place at the desktop's edge can keep the title bar on
// the screen. The first time the frame is seen after FormShow, the window is put where FormShow
// meant it; after that (or two seconds without a frame) the user places it.
void TMenu1::yerineOturt()
{
    if (!yerDenetimi_.isActive())
        return;
    if (!isVisible() || cerceve().isNull()) {
        if (yerBekleniyor_.elapsed() > 2000)
            yerDenetimi_.stop();
        return;
    }
    yerDenetimi_.stop();
    const QPoint yer = ekranIcinde(hedefYer_);
    if (yer != geometry().topLeft())
        setGeometry(QRect(yer, size()));
}

void TMenu1::closeEvent(QCloseEvent *event)
{
    event->ignore(); // the window is hidden, never closed
    koru([this] { FormClose(); });
}

bool TMenu1::event(QEvent *event)
{
    // koru returns once the error box is closed; its closing activates this window again.
    if (event->type() == QEvent::WindowActivate) {
        klavyeYaz(); // the lights may have changed in another window
        yerineOturt();
        if (!koru([this] { FormActivate(); }))
            hataKutusuKapandi_ = oturum_.simdi();
    }
    return QMainWindow::event(event);
}

bool TMenu1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == panels_.value(1) && event->type() == QEvent::MouseButtonRelease) {
        koru([this] { dxStatusBar1Panels1Click(); });
        return true;
    }
    if (watched == windowHandle() && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const auto *tus = static_cast<QKeyEvent *>(event);
        if (tus->type() == QEvent::KeyPress && tus->key() == Qt::Key_Insert && !tus->isAutoRepeat())
            ekleme_ = !ekleme_;
        klavyeYaz();
    }
    return QMainWindow::eventFilter(watched, event);
}

// The place is the client area's, saved and restored alike: the frame's is not known before the
// window manager has framed the window, and mixing the two moved it by the title bar every time.
void TMenu1::FormShow()
{
    YanaGel();
    oturum_.timer2Ac();
    hedefYer_ = oturum_.kayitliKonum(geometry().topLeft());
    setGeometry(QRect(ekranIcinde(hedefYer_), size()));
    yerBekleniyor_.start();
    yerDenetimi_.start();
}

void TMenu1::FormClose()
{
    oturum_.konumuKaydet(geometry().topLeft());
    if (tepsiVarMi())
        hide();
    else
        showMinimized();
}

std::function<bool()> TMenu1::tepsiVarMi = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };

void TMenu1::tepsideBasla()
{
    if (tepsiVarMi()) {
        koru([this] { oturum_.timer2Ac(); });
    } else {
        showMinimized();
    }
    koru([this] { FormActivate(); });
}

void TMenu1::oneGetir()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

// The frame's width on each side, as the window system tells it; none before it has framed the window.
QMargins TMenu1::cerceve() const
{
    return windowHandle() ? windowHandle()->frameMargins() : QMargins();
}

// The place moved in as little as needed for the whole window, frame included as far as it is
// known, to stand on the desktop.
QPoint TMenu1::ekranIcinde(const QPoint &yer) const
{
    const QScreen *ekran = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!ekran)
        return yer;
    const QRect alan = ekran->availableVirtualGeometry().marginsRemoved(cerceve());
    return {std::max(alan.left(), std::min(yer.x(), alan.right() + 1 - width())),
            std::max(alan.top(), std::min(yer.y(), alan.bottom() + 1 - height()))};
}

void TMenu1::FormActivate()
{
    // During a long call (discovery holds the settings row in editing, a backup statement runs) the
    // row is not read anew under it: the activation is done once the call has returned.
    if (oturum_.uzunIslemSuruyor()) {
        etkinlesmeBekliyor_ = true;
        return;
    }
    // The activation that follows the error box's closing, or any within a few seconds of it,
    // does not try again: the box would come back for ever.
    if (hataKutusuKapandi_.isValid() && hataKutusuKapandi_.msecsTo(oturum_.simdi()) < 3000)
        return;
    hataKutusuKapandi_ = {};
    oturum_.ayarlariOku();
    yedekSaatiYaz(oturum_.yedekSaati());
    emit etkinlesti();
}

void TMenu1::YanaGel()
{
    const QScreen *ekran = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!ekran)
        return;
    // The outer right edge on the desktop's: the client area stands in by the frame's right side.
    const int x = ekran->virtualGeometry().width() - cerceve().right() - width();
    setGeometry(QRect(QPoint(x, geometry().y()), size()));
}

void TMenu1::Timer1Timer()
{
    oturum_.Timer1Timer();
}

void TMenu1::Timer2Timer()
{
    oturum_.Timer2Timer();
}

void TMenu1::dxStatusBar1Panels1Click()
{
    oturum_.guncelle();
}

void TMenu1::k1Click()
{
    oturum_.cikis();
}

void TMenu1::Gster1Click()
{
    oneGetir();
}

void TMenu1::Hakknda1Click()
{
    emit ayarlarIstendi(false);
}

void TMenu1::Hakknda2Click()
{
    oturum_.hakkinda();
}

void TMenu1::dxBarLargeButton3Click()
{
    oturum_.Yedekle();
}

void TMenu1::dxBarLargeButton4Click()
{
    oturum_.ayarlarAcik(true);
    emit ayarlarIstendi(true);
    oturum_.ayarlarAcik(false);
}

void TMenu1::dxBarLargeButton6Click()
{
    close();
}

void TMenu1::dxBarButton1Click()
{
    emit kapatmaIstendi();
}

void TMenu1::dxBarLargeButton2Click()
{
    oturum_.SQLBagla();
    emit veritabaniSeciciIstendi();
}

void TMenu1::cxGrid1DblClick()
{
    emit isEditoruIstendi();
}
