#include "dialogs/AyarlarForm1.h"

#include "app/Koruma.h"
#include "remote/BulutBaglantisi.h"
#include "session/Oturum.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace {
// The busy pointer, back to normal on every path out of the command.
class MesgulImlec {
public:
    MesgulImlec() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~MesgulImlec() { QApplication::restoreOverrideCursor(); }
    MesgulImlec(const MesgulImlec &) = delete;
    MesgulImlec &operator=(const MesgulImlec &) = delete;
};
} // namespace

TAyarlarForm1::TAyarlarForm1(Oturum &oturum, QWidget *parent) : QDialog(parent), oturum_(oturum)
{
    setObjectName(QStringLiteral("AyarlarForm1"));
    setWindowTitle(QStringLiteral("Ayarlar"));
    setFixedSize(753, 400);

    ListView1_ = new QTreeWidget(this);
    ListView1_->setObjectName(QStringLiteral("ListView1"));
    ListView1_->setGeometry(0, 0, 355, 360);
    ListView1_->setRootIsDecorated(false);
    ListView1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1_->setMouseTracking(true); // the row under the pointer is highlighted
    ListView1_->setHeaderLabels({QStringLiteral("Adı"), QStringLiteral("Boy"), QStringLiteral("Tarih")});
    ListView1_->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    const int genislikler[] = {180, 60, 80};
    for (int i = 0; i < 3; ++i)
        ListView1_->setColumnWidth(i, genislikler[i]);

    BaglanButton_ = new QPushButton(QStringLiteral("Bağlan"), this);
    BaglanButton_->setObjectName(QStringLiteral("Button4"));
    BaglanButton_->setGeometry(447, 364, 95, 30);
    BaglanButton_->setAutoDefault(false);
    connect(BaglanButton_, &QPushButton::clicked, this, [this] { Koru([this] { BaglanClick(); }); });

    BulutBaglantisi &IdFTP1 = oturum_.IdFTP1();
    connect(&IdFTP1, &BulutBaglantisi::baglandi, BaglanButton_, [this] { BaglanButton_->setText(QStringLiteral("Bağlandı")); });
    connect(&IdFTP1, &BulutBaglantisi::kesildi, BaglanButton_, [this] { BaglanButton_->setText(QStringLiteral("Bağlan")); });
}

void TAyarlarForm1::BaglanClick()
{
    MesgulImlec imlec;
    // A failed listing raises before the list is touched: it keeps its rows.
    ListView1Doldur(oturum_.IdFTP1().baglanKomutu());
}

void TAyarlarForm1::ListView1Doldur(const QList<UzakGirdi> &girdiler)
{
    ListView1_->clear();
    for (const UzakGirdi &g : girdiler) {
        auto *satir = new QTreeWidgetItem(ListView1_, {g.ad, FtpListesi::BoyMetni(g.boy), FtpListesi::TarihMetni(g)});
        satir->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
}
