#include "dialogs/DatabaseForm1.h"

#include "platform/Koruma.h"
#include "session/Oturum.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {
QPushButton *buton(const QString &ad, const QString &metin, const QRect &yer, QWidget *ust)
{
    auto *b = new QPushButton(metin, ust);
    b->setObjectName(ad);
    b->setGeometry(yer);
    b->setAutoDefault(false);
    return b;
}
} // namespace

TDatabaseForm1::TDatabaseForm1(Oturum &oturum, QWidget *parent)
    : QDialog(parent), oturum_(oturum), arama_(oturum.arama())
{
    setObjectName(QStringLiteral("DatabaseForm1"));
    setWindowTitle(QStringLiteral("Yedeklenecek Veritabanı seç"));
    setFixedSize(534, 563);

    auto *duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->setSpacing(0);
    auto *grup = new QGroupBox(QStringLiteral("Ara"), this);
    grup->setFixedHeight(47);
    cxTextEdit1_ = new QLineEdit(arama_.aramaMetni(), grup);
    cxTextEdit1_->setObjectName(QStringLiteral("cxTextEdit1"));
    cxTextEdit1_->setGeometry(12, 18, 309, 22);
    auto *Button1 = buton(QStringLiteral("Button1"), QStringLiteral("Bul"), QRect(327, 16, 49, 25), grup);
    auto *Button2 = buton(QStringLiteral("Button2"), QStringLiteral("Seç"), QRect(382, 16, 49, 25), grup);
    auto *Button3 = buton(QStringLiteral("Button3"), QStringLiteral("Tümünü Seç"), QRect(437, 16, 76, 25), grup);
    duzen->addWidget(grup);

    sonucModeli_ = new QStandardItemModel(0, 2, this);
    sonucModeli_->setHorizontalHeaderLabels({QStringLiteral("Veritabanı Adı"), QStringLiteral("Dosya")});
    cxGrid1_ = new QTableView(this);
    cxGrid1_->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1_->setModel(sonucModeli_);
    cxGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1_->verticalHeader()->setFixedWidth(14);
    cxGrid1_->verticalHeader()->setDefaultSectionSize(18);
    cxGrid1_->setColumnWidth(0, 244);
    cxGrid1_->setColumnWidth(1, 251);
    QFont kalin = cxGrid1_->horizontalHeader()->font();
    kalin.setBold(true);
    sonucModeli_->horizontalHeaderItem(0)->setFont(kalin);
    duzen->addWidget(cxGrid1_, 1);

    auto *durum = new QStatusBar(this);
    durum->setObjectName(QStringLiteral("dxStatusBar1"));
    durum->setFixedHeight(25);
    durum->setSizeGripEnabled(false);
    auto *kayit = new QLabel(QStringLiteral("Kayıt:"), durum);
    kayit->setFixedWidth(50);
    kayit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    kayitSayisi_ = new QLabel(durum);
    kayitSayisi_->setObjectName(QStringLiteral("dxStatusBar1Panel1"));
    kayitSayisi_->setFixedWidth(60);
    auto *bos = new QLabel(durum);
    bos->setFixedWidth(60);
    durum->addWidget(kayit);
    durum->addWidget(kayitSayisi_);
    durum->addWidget(bos);
    duzen->addWidget(durum);

    connect(Button1, &QPushButton::clicked, this, [this] { koru([this] { Bul(); }); });
    connect(cxTextEdit1_, &QLineEdit::textChanged, this, [this](const QString &metin) { oturum_.aramaMetniYaz(metin); });
    connect(cxTextEdit1_, &QLineEdit::returnPressed, this, [this] { koru([this] { Bul(); }); }); // cxTextEdit1KeyPress
    connect(Button2, &QPushButton::clicked, this, [this] { koru([this] { Sec(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { koru([this] { TumSec(); }); });
    connect(&arama_, &VeritabaniArama::sonucDegisti, this, &TDatabaseForm1::sonucuGoster);
    connect(cxGrid1_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) { oturum_.aramaSatiriSec(i.row()); });
}

void TDatabaseForm1::sonucuGoster()
{
    sonucModeli_->removeRows(0, sonucModeli_->rowCount());
    QFont kalin = cxGrid1_->font();
    kalin.setBold(true);
    for (const KatalogSatiri &s : arama_.sonuc()) {
        auto *ad = new QStandardItem(s.name);
        ad->setFont(kalin);
        sonucModeli_->appendRow({ad, new QStandardItem(s.filename)});
    }
    if (arama_.current() >= 0)
        cxGrid1_->setCurrentIndex(sonucModeli_->index(arama_.current(), 0));
    kayitSayisi_->setText(arama_.sayi() >= 0 ? QString::number(arama_.sayi()) : QString());
}

void TDatabaseForm1::Bul()
{
    oturum_.Bul();
}

void TDatabaseForm1::Sec()
{
    oturum_.Sec();
    close();
}

void TDatabaseForm1::TumSec()
{
    oturum_.TumSec();
    emit isEditoruKapatilsin();
    close();
}
