#include "dialogs/DatabaseForm1.h"

#include "app/Formlar.h"
#include "app/Koruma.h"
#include "app/Menu1.h"
#include "dialogs/KayitForm1.h"

#include <QApplication>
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
// The wait cursor for as long as a search lasts, whatever way it ends.
struct BeklemeImleci {
    BeklemeImleci() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BeklemeImleci() { QApplication::restoreOverrideCursor(); }
};

QPushButton *buton(const QString &metin, const QRect &yer, QWidget *ust)
{
    auto *b = new QPushButton(metin, ust);
    b->setGeometry(yer);
    b->setAutoDefault(false);
    return b;
}
} // namespace

TDatabaseForm1::TDatabaseForm1(TMenu1 &menu, const Saat &saat, QWidget *parent)
    : QDialog(parent), arama(menu.store, menu.SQLServer, menu, saat)
{
    setObjectName(QStringLiteral("DatabaseForm1"));
    setWindowTitle(QStringLiteral("Yedeklenecek Veritabanı seç"));
    setFixedSize(534, 563);

    auto *duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->setSpacing(0);
    auto *grup = new QGroupBox(QStringLiteral("Ara"), this);
    grup->setFixedHeight(47);
    cxTextEdit1 = new QLineEdit(grup);
    cxTextEdit1->setGeometry(12, 18, 309, 22);
    Button1 = buton(QStringLiteral("Bul"), QRect(327, 16, 49, 25), grup);
    Button2 = buton(QStringLiteral("Seç"), QRect(382, 16, 49, 25), grup);
    Button3 = buton(QStringLiteral("Tümünü Seç"), QRect(437, 16, 76, 25), grup);
    duzen->addWidget(grup);

    sonucModeli = new QStandardItemModel(0, 2, this);
    sonucModeli->setHorizontalHeaderLabels({QStringLiteral("Veritabanı Adı"), QStringLiteral("Dosya")});
    cxGrid1 = new QTableView(this);
    cxGrid1->setModel(sonucModeli);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->verticalHeader()->setFixedWidth(14);
    cxGrid1->verticalHeader()->setDefaultSectionSize(18);
    cxGrid1->setColumnWidth(0, 244);
    cxGrid1->setColumnWidth(1, 251);
    QFont kalin = cxGrid1->horizontalHeader()->font();
    kalin.setBold(true);
    sonucModeli->horizontalHeaderItem(0)->setFont(kalin);
    duzen->addWidget(cxGrid1, 1);

    auto *durum = new QStatusBar(this);
    durum->setFixedHeight(25);
    durum->setSizeGripEnabled(false);
    auto *kayit = new QLabel(QStringLiteral("Kayıt:"), durum);
    kayit->setFixedWidth(50);
    kayit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    kayitSayisi = new QLabel(durum);
    kayitSayisi->setFixedWidth(60);
    auto *bos = new QLabel(durum);
    bos->setFixedWidth(60);
    durum->addWidget(kayit);
    durum->addWidget(kayitSayisi);
    durum->addWidget(bos);
    duzen->addWidget(durum);

    connect(Button1, &QPushButton::clicked, this, [this] { Koru([this] { Bul(); }); });
    connect(cxTextEdit1, &QLineEdit::returnPressed, this, [this] { Koru([this] { Bul(); }); }); // cxTextEdit1KeyPress
    connect(Button2, &QPushButton::clicked, this, [this] { Koru([this] { Sec(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { Koru([this] { TumSec(); }); });
    connect(&arama, &VeritabaniArama::sonucDegisti, this, &TDatabaseForm1::sonucuGoster);
    connect(cxGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) { arama.setCurrent(i.row()); });
}

void TDatabaseForm1::sonucuGoster()
{
    sonucModeli->removeRows(0, sonucModeli->rowCount());
    QFont kalin = cxGrid1->font();
    kalin.setBold(true);
    for (const KatalogSatiri &s : arama.sonuc()) {
        auto *ad = new QStandardItem(s.name);
        ad->setFont(kalin);
        sonucModeli->appendRow({ad, new QStandardItem(s.filename)});
    }
    if (arama.current() >= 0)
        cxGrid1->setCurrentIndex(sonucModeli->index(arama.current(), 0));
}

void TDatabaseForm1::Bul()
{
    BeklemeImleci imlec;
    kayitSayisi->clear();
    kayitSayisi->setText(QString::number(arama.Bul(cxTextEdit1->text())));
}

void TDatabaseForm1::Sec()
{
    arama.Sec();
    close();
}

void TDatabaseForm1::TumSec()
{
    arama.TumSec();
    KayitForm1->close();
    close();
}
