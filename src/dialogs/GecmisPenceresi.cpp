#include "dialogs/GecmisPenceresi.h"

#include "dialogs/DuzIpucu.h"
#include "dialogs/GunlukPenceresi.h"
#include "platform/Koruma.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Shades that read on the dark style and on a light one alike.
const QColor Kirmizi(0xe0, 0x60, 0x60);
const QColor Turuncu(0xe0, 0x90, 0x30);
const QColor Gri(0x90, 0x98, 0xa0);

QTableWidgetItem *hucre(const QString &metin, const QString &ipucu = {})
{
    auto *h = new QTableWidgetItem(metin);
    h->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    h->setToolTip(duzIpucu(ipucu)); // the log's words, a server's among them
    return h;
}

QString gunMetni(const QDate &gun)
{
    return gun.toString(QStringLiteral("dd.MM.yyyy"));
}
} // namespace

GecmisPenceresi::GecmisPenceresi(const QString &yedekYol, QWidget *parent) : QDialog(parent), yedekYol_(yedekYol)
{
    setObjectName(QStringLiteral("GecmisPenceresi"));
    setWindowTitle(QStringLiteral("Geçmiş"));
    resize(860, 380);

    auto *duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(6, 6, 6, 6);
    tablo_ = new QTableWidget(0, SutunSayisi, this);
    tablo_->setObjectName(QStringLiteral("gecmisTablosu"));
    tablo_->setHorizontalHeaderLabels({QStringLiteral("Gün"), QStringLiteral("Yedeklenen"),
                                       QStringLiteral("Gönderildi"), QStringLiteral("Hata"),
                                       QStringLiteral("Arşivler")});
    tablo_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tablo_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tablo_->setSelectionMode(QAbstractItemView::SingleSelection);
    tablo_->setAlternatingRowColors(true);
    tablo_->setWordWrap(false);
    tablo_->setTextElideMode(Qt::ElideRight);
    tablo_->verticalHeader()->hide();
    tablo_->verticalHeader()->setDefaultSectionSize(22);
    QHeaderView *baslik = tablo_->horizontalHeader();
    baslik->setHighlightSections(false);
    tablo_->setColumnWidth(GunSutunu, 92);
    tablo_->setColumnWidth(YedeklenenSutunu, 250);
    tablo_->setColumnWidth(GonderildiSutunu, 88);
    tablo_->setColumnWidth(ArsivSutunu, 92);
    baslik->setSectionResizeMode(HataSutunu, QHeaderView::Stretch);
    baslik->setStretchLastSection(false);
    duzen->addWidget(tablo_, 1);
    ipucu_ = new QLabel(QStringLiteral("Bir günün günlüğünü açmak için satırına çift tıklayın ya da Enter'a basın."),
                        this);
    ipucu_->setStyleSheet(QStringLiteral("color: %1;").arg(Gri.name()));
    duzen->addWidget(ipucu_);

    bosMetin_ = new QLabel(this);
    bosMetin_->setObjectName(QStringLiteral("bosMetin"));
    bosMetin_->setTextFormat(Qt::PlainText); // the folder's name as it is
    bosMetin_->setAlignment(Qt::AlignCenter);
    bosMetin_->setWordWrap(true);
    bosMetin_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    duzen->addWidget(bosMetin_, 1);

    yabancilar_ = new QLabel(this);
    yabancilar_->setObjectName(QStringLiteral("yabancilar"));
    yabancilar_->setTextFormat(Qt::PlainText); // a path as it is
    yabancilar_->setWordWrap(true);
    yabancilar_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    yabancilar_->setStyleSheet(QStringLiteral("color: %1;").arg(Turuncu.name()));
    yabancilar_->hide();
    duzen->addWidget(yabancilar_);

    // A double click, or Enter on the current row (a single click where the desktop opens items so).
    connect(tablo_, &QTableWidget::activated, this,
            [this](const QModelIndex &i) { koru([this, i] { gunluguAc(i.row()); }); });

    yenile();
}

void GecmisPenceresi::yenile()
{
    QString yabancilar;
    gunler_ = gecmisiOku(yedekYol_, &yabancilar);
    yabancilar_->setText(yabancilar);
    yabancilar_->setVisible(!yabancilar.isEmpty());
    tablo_->setRowCount(int(gunler_.size()));
    for (int satir = 0; satir < gunler_.size(); ++satir)
        satirYaz(satir, gunler_[satir]);
    if (!gunler_.isEmpty())
        tablo_->setCurrentCell(0, GunSutunu);
    if (yedekYol_.isEmpty())
        bosMetin_->setText(QStringLiteral("Yedek klasörü henüz seçilmemiş (Ayarlar › Hedef (Path))."));
    else
        bosMetin_->setText(QStringLiteral("Bu yedek klasöründe henüz bir günün klasörü yok: %1")
                               .arg(QDir::toNativeSeparators(yedekYol_)));
    tablo_->setVisible(!gunler_.isEmpty());
    ipucu_->setVisible(!gunler_.isEmpty());
    bosMetin_->setVisible(gunler_.isEmpty());
}

void GecmisPenceresi::satirYaz(int satir, const GecmisGunu &g)
{
    auto *gun = hucre(gunMetni(g.gun), QDir::toNativeSeparators(g.klasor));
    tablo_->setItem(satir, GunSutunu, gun);

    tablo_->setItem(satir, YedeklenenSutunu,
                    hucre(g.yedeklenenler.join(QStringLiteral(", ")), g.yedeklenenler.join(u'\n')));

    static const QString gonderimler[] = {QStringLiteral("Evet"), QStringLiteral("Hayır"), QStringLiteral("Yarım"),
                                          QStringLiteral("Eksik")};
    const GecmisGunu::Gonderim gonderim = g.gonderim();
    // "Evet" only for a day that has every job's archive in the cloud.
    auto *gonderildi = hucre(gonderimler[int(gonderim)],
                             gonderim == GecmisGunu::Gonderim::Eksik
                                 ? QStringLiteral("%1 veritabanından %2 tanesi buluta gönderildi; eksikler Hata sütununda.")
                                       .arg(g.toplamIs)
                                       .arg(g.gonderilenIs)
                                 : QString());
    gonderildi->setTextAlignment(Qt::AlignCenter);
    if (gonderim == GecmisGunu::Gonderim::Yarim || gonderim == GecmisGunu::Gonderim::Eksik)
        gonderildi->setForeground(Turuncu);
    tablo_->setItem(satir, GonderildiSutunu, gonderildi);

    QTableWidgetItem *hata = nullptr;
    if (!g.gunlukHatasi.isEmpty()) {
        hata = hucre(QStringLiteral("Günlük okunamadı"), g.gunlukHatasi);
        hata->setForeground(Kirmizi);
    } else if (g.gunlukYolu.isEmpty()) {
        hata = hucre(QStringLiteral("(günlük yok)"));
        hata->setForeground(Gri);
    } else {
        hata = hucre(g.hatalar.join(QStringLiteral("; ")), g.hatalar.join(u'\n'));
        hata->setForeground(Kirmizi);
    }
    tablo_->setItem(satir, HataSutunu, hata);

    QStringList arsivler;
    for (const GecmisArsivi &a : g.arsivler)
        arsivler << QStringLiteral("%1  %2").arg(a.ad, arsivBoyuMetni(a.boy));
    auto *boy = hucre(g.arsivler.isEmpty() ? QStringLiteral("Yok") : arsivBoyuMetni(g.toplamBoy), arsivler.join(u'\n'));
    boy->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tablo_->setItem(satir, ArsivSutunu, boy);
}

void GecmisPenceresi::gunluguAc(int satir)
{
    if (satir < 0 || satir >= gunler_.size())
        return;
    const GecmisGunu &g = gunler_[satir];
    const QString metin = gunlukMetni(g); // raises before a window opens for a log that cannot be shown
    gunlukPenceresiAc(QStringLiteral("Çalışma günlüğü — %1").arg(gunMetni(g.gun)), metin, this);
}
