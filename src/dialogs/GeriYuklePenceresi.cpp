#include "dialogs/GeriYuklePenceresi.h"

#include "dialogs/Dugme.h"
#include "dialogs/Renkler.h"
#include "platform/Gosterge.h"
#include "platform/Hata.h"
#include "platform/Koruma.h"
#include "session/Oturum.h"
#include "backup/Gecmis.h"

#include <QCloseEvent>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace {
const QString Gri = QStringLiteral("#9098a0");

QLabel *duzEtiket(QWidget *ust, const QString &ad)
{
    auto *l = new QLabel(ust);
    l->setObjectName(ad);
    l->setTextFormat(Qt::PlainText); // servers' words and database names as they are
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Keys of the window's text fields. Alt and a letter is a mnemonic, never text: the one of
// "Geri Yükle" while it is disabled would otherwise type its letter into the target's name. In the
// filter, Return and Down go to the list: the name typed, the archive is chosen there, and Enter
// must not restore whatever row happens to be first.
class AlanTuslari : public QObject {
public:
    AlanTuslari(QObject *suzgec, QWidget *liste, QObject *ust) : QObject(ust), suzgec_(suzgec), liste_(liste) {}
    bool eventFilter(QObject *nesne, QEvent *olay) override
    {
        if (olay->type() != QEvent::KeyPress)
            return QObject::eventFilter(nesne, olay);
        const auto *tus = static_cast<QKeyEvent *>(olay);
        const auto ekler = tus->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
        if (ekler == Qt::AltModifier && !tus->text().isEmpty())
            return true;
        if (nesne == suzgec_ && ekler == Qt::NoModifier
            && (tus->key() == Qt::Key_Return || tus->key() == Qt::Key_Enter || tus->key() == Qt::Key_Down)) {
            liste_->setFocus(Qt::TabFocusReason);
            return true;
        }
        return QObject::eventFilter(nesne, olay);
    }

private:
    QObject *suzgec_;
    QWidget *liste_;
};
} // namespace

// The window's own calls to the server or the cloud: the long call's phase goes to the status
// line meanwhile. A restore also takes the inputs out of reach, and gives the focus back after.
class GeriYuklePenceresi::Mesgul {
public:
    Mesgul(GeriYuklePenceresi &p, bool girdileriKapat) : p_(p), kapat_(girdileriKapat)
    {
        ++p_.mesgul_;
        if (!kapat_)
            return;
        odak_ = p_.focusWidget();
        p_.girdilerKapali_ = true;
        p_.durumlariGuncelle();
    }
    ~Mesgul()
    {
        --p_.mesgul_;
        if (!kapat_)
            return;
        p_.girdilerKapali_ = false;
        p_.durumlariGuncelle();
        if (odak_ && odak_->isEnabled() && odak_->isVisible())
            odak_->setFocus(Qt::OtherFocusReason);
    }
    Mesgul(const Mesgul &) = delete;
    Mesgul &operator=(const Mesgul &) = delete;

private:
    GeriYuklePenceresi &p_;
    bool kapat_;
    QPointer<QWidget> odak_;
};

QString GeriYuklePenceresi::sadelestir(const QString &metin)
{
    // By hand, not by QLocale: without ICU its lower case is not the Turkish one. Dotted and
    // dotless i are one letter here, whichever keyboard typed them.
    QString s = metin;
    s.replace(u'İ', u'i').replace(u'I', u'i');
    s = s.toLower();
    static const std::pair<char16_t, char16_t> harfler[] = {{u'ı', u'i'}, {u'ş', u's'}, {u'ç', u'c'},
                                                            {u'ğ', u'g'}, {u'ö', u'o'}, {u'ü', u'u'},
                                                            {u'â', u'a'}, {u'î', u'i'}, {u'û', u'u'}};
    for (QChar &c : s)
        for (const auto &[turkce, duz] : harfler)
            if (c == QChar(turkce))
                c = QChar(duz);
    return s;
}

GeriYuklePenceresi::GeriYuklePenceresi(Oturum &oturum, QWidget *parent)
    : QDialog(parent), oturum_(oturum)
{
    setObjectName(QStringLiteral("GeriYuklePenceresi"));
    setWindowTitle(QStringLiteral("Geri Yükle"));
    yerlesimKur();
    resize(680, 460);

    connect(&oturum_.gosterge(), &Gosterge::calismaGosterildi, this, [this](const QString &metin, bool suruyor) {
        if (mesgul_ > 0 && suruyor && !metin.isEmpty())
            durumuYaz(metin);
    });
    satirlariYaz();
}

void GeriYuklePenceresi::yerlesimKur()
{
    auto *duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(8, 8, 8, 8);
    duzen->setSpacing(6);

    auto *ust = new QHBoxLayout;
    auto *suzEtiketi = new QLabel(QStringLiteral("&Süz:"), this);
    suzgec_ = new QLineEdit(this);
    suzgec_->setObjectName(QStringLiteral("suzgec"));
    suzgec_->setPlaceholderText(QStringLiteral("Veritabanı adı"));
    suzgec_->setClearButtonEnabled(true);
    suzgec_->setToolTip(QStringLiteral("Yalnız adında bu yazı geçen veritabanlarının arşivleri gösterilir."));
    suzEtiketi->setBuddy(suzgec_);
    yenileDugmesi_ = Dugme(QStringLiteral("yenile"), QStringLiteral("&Yenile"), QRect(), this);
    yenileDugmesi_->setAutoDefault(true); // Enter on it reloads, not restores
    yenileDugmesi_->setToolTip(QStringLiteral("Yedek klasörünü ve bulut klasörünü yeniden okur."));
    ust->addWidget(suzEtiketi);
    ust->addWidget(suzgec_, 1);
    ust->addWidget(yenileDugmesi_);
    duzen->addLayout(ust);

    liste_ = new QTableWidget(0, SutunSayisi, this);
    liste_->setObjectName(QStringLiteral("arsivListesi"));
    liste_->setHorizontalHeaderLabels(
        {QStringLiteral("Gün"), QStringLiteral("Veritabanı"), QStringLiteral("Boyut"), QStringLiteral("Yer")});
    liste_->horizontalHeaderItem(BoyutSutunu)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    liste_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    liste_->setSelectionBehavior(QAbstractItemView::SelectRows);
    liste_->setSelectionMode(QAbstractItemView::SingleSelection);
    liste_->setAlternatingRowColors(true);
    liste_->setShowGrid(false);
    liste_->setWordWrap(false);
    liste_->setTextElideMode(Qt::ElideMiddle); // a long name keeps both its ends
    liste_->verticalHeader()->hide();
    liste_->verticalHeader()->setDefaultSectionSize(22);
    QHeaderView *baslik = liste_->horizontalHeader();
    baslik->setHighlightSections(false);
    baslik->setStretchLastSection(false);
    baslik->setSectionResizeMode(VeritabaniSutunu, QHeaderView::Stretch);
    liste_->setColumnWidth(GunSutunu, 100);
    liste_->setColumnWidth(BoyutSutunu, 90);
    liste_->setColumnWidth(YerSutunu, 110);
    duzen->addWidget(liste_, 1);

    bosMetin_ = duzEtiket(this, QStringLiteral("bosMetin"));
    bosMetin_->setAlignment(Qt::AlignCenter);
    bosMetin_->setText(QStringLiteral(
        "Yedek arşivi bulunamadı. Ayarlar'da yedek klasörünün (Hedef (Path)) doğru seçildiğini ve bulut "
        "bağlantısının çalıştığını denetleyip Yenile'ye basın. Arşivler, yedekleme bir kez çalıştıktan sonra "
        "burada görünür."));
    bosMetin_->setContentsMargins(24, 0, 24, 0);
    bosMetin_->hide();
    duzen->addWidget(bosMetin_, 1);

    bulutHatasi_ = duzEtiket(this, QStringLiteral("bulutHatasi"));
    bulutHatasi_->setStyleSheet(QStringLiteral("color: %1;").arg(Renkler::Bordo));
    bulutHatasi_->hide();
    duzen->addWidget(bulutHatasi_);

    yabancilar_ = duzEtiket(this, QStringLiteral("yabancilar"));
    yabancilar_->setStyleSheet(QStringLiteral("color: %1;").arg(Renkler::Bordo));
    yabancilar_->hide();
    duzen->addWidget(yabancilar_);

    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(8);
    hedef_ = new QLineEdit(this);
    hedef_->setObjectName(QStringLiteral("hedef"));
    hedef_->setToolTip(
        QStringLiteral("Arşivin yükleneceği veritabanı. Varsayılan olarak sunucuda olmayan bir ad verilir; var olan bir "
                       "veritabanının yerine yüklemek için adı onaylanmalıdır."));
    auto *hedefEtiketi = new QLabel(QStringLiteral("&Hedef veritabanı:"), this);
    hedefEtiketi->setBuddy(hedef_);
    form->addRow(hedefEtiketi, hedef_);
    onay_ = new QLineEdit(this);
    onay_->setObjectName(QStringLiteral("onay"));
    onayEtiketi_ = new QLabel(QStringLiteral("Üzerine yazmak için veritabanının adını yeniden ya&zın:"), this);
    onayEtiketi_->setObjectName(QStringLiteral("onayEtiketi"));
    onayEtiketi_->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(Renkler::Kirmizi));
    onayEtiketi_->setBuddy(onay_);
    onay_->setToolTip(QStringLiteral("Var olan veritabanı silinip yerine arşivdeki yüklenir; geri alınamaz."));
    form->addRow(onayEtiketi_, onay_);
    onayEtiketi_->hide();
    onay_->hide();
    duzen->addLayout(form);

    durum_ = duzEtiket(this, QStringLiteral("durum"));
    durum_->setStyleSheet(QStringLiteral("color: %1;").arg(Gri));
    // Room for a server's refusal without the window growing under the user's eyes.
    durum_->setMinimumHeight(2 * fontMetrics().lineSpacing() + 2);
    durum_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    duzen->addWidget(durum_);

    auto *alt = new QHBoxLayout;
    alt->addStretch();
    geriYukleDugmesi_ = Dugme(QStringLiteral("geriYukle"), QStringLiteral("&Geri Yükle"), QRect(), this, true);
    geriYukleDugmesi_->setDefault(true); // Enter restores, once everything it needs is there
    kapatDugmesi_ = Dugme(QStringLiteral("kapat"), QStringLiteral("&Kapat"), QRect(), this);
    kapatDugmesi_->setAutoDefault(true);
    alt->addWidget(geriYukleDugmesi_);
    alt->addWidget(kapatDugmesi_);
    duzen->addLayout(alt);

    setTabOrder(suzgec_, yenileDugmesi_);
    setTabOrder(yenileDugmesi_, liste_);
    setTabOrder(liste_, hedef_);
    setTabOrder(hedef_, onay_);
    setTabOrder(onay_, geriYukleDugmesi_);
    setTabOrder(geriYukleDugmesi_, kapatDugmesi_);
    liste_->setFocus();

    auto *tuslar = new AlanTuslari(suzgec_, liste_, this);
    for (QLineEdit *alan : {suzgec_, hedef_, onay_})
        alan->installEventFilter(tuslar);
    connect(suzgec_, &QLineEdit::textChanged, this, [this] { koru([this] { suz(); }); });
    connect(yenileDugmesi_, &QPushButton::clicked, this, [this] { koru([this] { yenile(); }); });
    connect(liste_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!yaziliyor_)
            koru([this] { secimDegisti(); });
    });
    connect(hedef_, &QLineEdit::textChanged, this, [this] { hedefDegisti(); });
    connect(onay_, &QLineEdit::textChanged, this, [this] { durumlariGuncelle(); });
    connect(geriYukleDugmesi_, &QPushButton::clicked, this, [this] { koru([this] { geriYukle(); }); });
    connect(kapatDugmesi_, &QPushButton::clicked, this, &QDialog::close);
}

const GeriYuklenecekArsiv *GeriYuklePenceresi::seciliArsiv() const
{
    const int satir = liste_->currentRow();
    if (satir < 0 || liste_->isRowHidden(satir))
        return nullptr;
    const int i = sira(satir);
    return i >= 0 && i < arsivler_.size() ? &arsivler_[i] : nullptr;
}

int GeriYuklePenceresi::sira(int satir) const
{
    const QTableWidgetItem *h = liste_->item(satir, GunSutunu);
    return h ? h->data(Qt::UserRole).toInt() : -1;
}

void GeriYuklePenceresi::satirSec(int satir)
{
    if (satir < 0)
        liste_->setCurrentIndex({});
    else
        liste_->setCurrentCell(satir, GunSutunu);
}

bool GeriYuklePenceresi::onayGerekli() const
{
    const auto v = varliklar_.constFind(hedef_->text().trimmed());
    // Only on the server's own word: a guess made when it could not be asked is asked again anyway.
    return v != varliklar_.cend() && v->var && v->hata.isEmpty();
}

void GeriYuklePenceresi::yenile()
{
    const QString onceki = seciliArsiv() ? seciliArsiv()->ad : QString();
    varliklar_.clear(); // databases may have come and gone since
    {
        Mesgul m(*this, false);
        durumuYaz(QStringLiteral("Arşivler okunuyor…"));
        arsivler_ = oturum_.geriYuklemeListesi(true);
    }
    durumuYaz({});
    satirlariYaz();
    const QString bulut = oturum_.geriYuklemeBulutHatasi();
    bulutHatasi_->setText(bulut.isEmpty() ? QString()
                                          : QStringLiteral("Buluttaki arşivler listede yok. %1").arg(bulut));
    bulutHatasi_->setVisible(!bulut.isEmpty());
    const QString yabanci = oturum_.geriYuklemeYabancilari();
    yabancilar_->setText(yabanci);
    yabancilar_->setVisible(!yabanci.isEmpty());

    // The same archive again, else the newest shown.
    int secilecek = -1;
    for (int satir = 0; satir < liste_->rowCount(); ++satir) {
        if (liste_->isRowHidden(satir))
            continue;
        const bool ayni = !onceki.isEmpty() && arsivler_[sira(satir)].ad == onceki;
        if (secilecek < 0 || ayni)
            secilecek = satir;
        if (ayni)
            break;
    }
    satirSec(secilecek);
    if (secilecek < 0)
        secimDegisti();
}

void GeriYuklePenceresi::satirlariYaz()
{
    // The rows go and come without a choice: the caller chooses once they are all there.
    yaziliyor_ = true;
    const auto bitti = qScopeGuard([this] { yaziliyor_ = false; });
    liste_->setRowCount(0);
    liste_->setRowCount(int(arsivler_.size()));
    const QLocale yerel(QLocale::Turkish); // "9.489.006 bayt" whatever the desktop's locale
    const auto hucre = [this](int satir, int sutun, const QString &metin, const QString &ipucu) {
        auto *h = new QTableWidgetItem(metin);
        h->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        h->setToolTip(ipucu);
        liste_->setItem(satir, sutun, h);
        return h;
    };
    for (int i = 0; i < arsivler_.size(); ++i) {
        const GeriYuklenecekArsiv &a = arsivler_[i];
        const QString yer = a.yerelYol.isEmpty() ? QStringLiteral("Bulut klasöründe: %1").arg(a.ad)
                                                 : QDir::toNativeSeparators(a.yerelYol);
        hucre(i, GunSutunu, a.gun.toString(QStringLiteral("dd.MM.yyyy")), yer)->setData(Qt::UserRole, i);
        hucre(i, VeritabaniSutunu, a.veritabani, yer);
        hucre(i, BoyutSutunu, arsivBoyuMetni(a.boyut), QStringLiteral("%1 bayt").arg(yerel.toString(a.boyut)))
            ->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        hucre(i, YerSutunu, a.yerMetni(), yer);
        liste_->setRowHidden(i, false);
    }
    liste_->setVisible(!arsivler_.isEmpty());
    bosMetin_->setVisible(arsivler_.isEmpty());
    suz();
}

void GeriYuklePenceresi::suz()
{
    const QString aranan = sadelestir(suzgec_->text().trimmed());
    int ilkGorunen = -1;
    for (int satir = 0; satir < liste_->rowCount(); ++satir) {
        const GeriYuklenecekArsiv &a = arsivler_[sira(satir)];
        liste_->setRowHidden(satir, !aranan.isEmpty() && !sadelestir(a.veritabani).contains(aranan));
        if (ilkGorunen < 0 && !liste_->isRowHidden(satir))
            ilkGorunen = satir;
    }
    // A hidden row is never the one restored: the choice moves to the first row left.
    const int secili = liste_->currentRow();
    if (secili >= 0 && liste_->isRowHidden(secili))
        satirSec(ilkGorunen);
}

void GeriYuklePenceresi::secimDegisti()
{
    const GeriYuklenecekArsiv *a = seciliArsiv();
    if (!a) {
        hedef_->clear();
        durumuYaz({});
        durumlariGuncelle();
        return;
    }
    const QString ad = a->veritabani;
    const Varlik v = varlik(ad);
    // The row may have gone meanwhile (a reload); the choice is then the new row's.
    if (seciliArsiv() != a)
        return;
    hedef_->setText(GeriYukleyici::varsayilanHedef(*a, v.var));
    if (!v.hata.isEmpty())
        durumuYaz(QStringLiteral("%1 veritabanının sunucuda olup olmadığı öğrenilemedi; var sayılıp başka bir ad "
                                 "önerildi. %2")
                      .arg(ad, v.hata));
    else if (v.var)
        durumuYaz(QStringLiteral("%1 veritabanı sunucuda var; ona dokunulmaz, yedek yeni bir veritabanı olarak %2 adıyla "
                                 "yüklenir. Var olanın yerine yüklemek için hedefe %1 yazın.")
                      .arg(ad, hedef_->text()));
    else
        durumuYaz(QStringLiteral("%1 veritabanı sunucuda yok: arşiv bu adla yüklenir.").arg(ad));
    durumlariGuncelle();
}

void GeriYuklePenceresi::hedefDegisti()
{
    // A confirmation holds for the name it was typed for only.
    onay_->clear();
    durumlariGuncelle();
}

GeriYuklePenceresi::Varlik GeriYuklePenceresi::varlik(const QString &ad)
{
    const auto bilinen = varliklar_.constFind(ad);
    if (bilinen != varliklar_.cend())
        return *bilinen;
    Varlik v;
    try {
        Mesgul m(*this, false);
        v.var = oturum_.veritabaniVar(ad);
    } catch (const Hata &h) {
        v.var = true; // the safe side: a name of its own
        v.hata = h.mesaj();
    }
    varliklar_.insert(ad, v);
    return v;
}

void GeriYuklePenceresi::durumuYaz(const QString &metin)
{
    durum_->setText(metin);
}

void GeriYuklePenceresi::durumlariGuncelle()
{
    const bool acik = !girdilerKapali_;
    const QList<QWidget *> girdiler{suzgec_, yenileDugmesi_, liste_, hedef_, onay_, kapatDugmesi_};
    for (QWidget *w : girdiler)
        w->setEnabled(acik);
    const QString hedef = hedef_->text().trimmed();
    const bool onayla = onayGerekli();
    onayEtiketi_->setVisible(onayla);
    onay_->setVisible(onayla);
    geriYukleDugmesi_->setEnabled(acik && seciliArsiv() && !hedef.isEmpty()
                                  && (!onayla || onay_->text().trimmed() == hedef));
}

void GeriYuklePenceresi::geriYukle()
{
    const GeriYuklenecekArsiv *secili = seciliArsiv();
    if (!secili)
        throw Hata(QStringLiteral("Önce listeden geri yüklenecek arşivi seçin."));
    const GeriYuklenecekArsiv arsiv = *secili; // the list may be read again before this ends
    const QString hedef = hedef_->text().trimmed();
    if (hedef.isEmpty())
        throw Hata(QStringLiteral("Hedef veritabanının adını yazın."));
    if (oturum_.calisiyor())
        throw Hata(
            QStringLiteral("Yedekleme sürüyor; geri yükleme şimdi yapılamaz. Yedekleme bitince yeniden deneyin."));
    if (oturum_.geriYuklemeSuruyor())
        throw Hata(QStringLiteral("Bir geri yükleme sürüyor; o bitince yeniden deneyin."));

    // Asked anew: a database of that name may have come or gone since the row was chosen.
    bool var = true;
    {
        Mesgul m(*this, true);
        var = oturum_.veritabaniVar(hedef);
    }
    varliklar_.insert(hedef, Varlik{var, {}});
    if (var && onay_->text().trimmed() != hedef) {
        durumlariGuncelle();
        durumuYaz(QStringLiteral("%1 veritabanı sunucuda var. Yerine yüklemek için adını aşağıdaki alana yeniden "
                                 "yazın; ya da başka bir hedef adı seçin.")
                      .arg(hedef));
        onay_->setFocus(Qt::OtherFocusReason);
        return;
    }

    GeriYukleyici::Sonuc sonuc;
    {
        Mesgul m(*this, true);
        durumuYaz(QStringLiteral("Geri yükleniyor: %1 → %2").arg(arsiv.ad, hedef));
        try {
            sonuc = oturum_.geriYukle(arsiv, hedef, var);
        } catch (const Hata &h) {
            durumuYaz(QStringLiteral("Geri yükleme yapılamadı. %1").arg(h.mesaj()));
            throw;
        }
    }
    varliklar_.insert(hedef, Varlik{true, {}});
    onay_->clear();
    durumlariGuncelle();
    const QLocale yerel(QLocale::Turkish); // "9.489.006 bayt" whatever the desktop's locale
    const QString mb = yerel.toString(double(sonuc.boy) / (1024.0 * 1024.0), 'f', 1);
    const QString saniye = yerel.toString(sonuc.saniye, 'f', 1);
    durumuYaz(QStringLiteral("%1 veritabanı geri yüklendi (%2 MB, %3 saniye).").arg(hedef, mb, saniye));
    oturum_.bilgi(
        QStringLiteral("%1 veritabanı geri yüklendi.\n\nArşiv: %2 (%3, %4)\nYedek dosyası: %5 MB\nSüre: %6 saniye")
            .arg(hedef, arsiv.ad, arsiv.gun.toString(QStringLiteral("dd.MM.yyyy")), arsiv.yerMetni(), mb, saniye));
}

void GeriYuklePenceresi::closeEvent(QCloseEvent *event)
{
    // The window manager's close comes through while a call blocks; the call's caller is this window.
    if (mesgul_ > 0) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
