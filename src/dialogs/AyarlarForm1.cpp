#include "dialogs/AyarlarForm1.h"

#include "dialogs/Dugme.h"
#include "dialogs/DuzIpucu.h"
#include "dialogs/MaskeliAlan.h"
#include "dialogs/Renkler.h"
#include "platform/Hata.h"
#include "platform/Koruma.h"
#include "session/Oturum.h"
#include "store/Dataset.h"
#include "store/Donusum.h"

#include <QEvent>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimeEdit>
#include <QTreeWidget>

namespace {
using namespace Renkler;

constexpr int EtiketX = 362, EditorX = 472, DugmeX = 672;

} // namespace

TAyarlarForm1::TAyarlarForm1(Oturum &oturum, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , oturum_(oturum)
{
    setObjectName(QStringLiteral("AyarlarForm1"));
    setWindowTitle(QStringLiteral("Ayarlar"));
    setFixedSize(753, 400);
    yerlesimKur();

    const BulutBaglantisi &IdFTP1 = oturum_.IdFTP1();
    connect(&IdFTP1, &BulutBaglantisi::baglandi, BaglanButton_, [this] { BaglanButton_->setText(QStringLiteral("Bağlandı")); });
    connect(&IdFTP1, &BulutBaglantisi::kesildi, BaglanButton_, [this] { BaglanButton_->setText(QStringLiteral("Bağlan")); });
    connect(&IdFTP1, &BulutBaglantisi::yenileniyor, YenileButton_, [this](bool suruyor) { YenileButton_->setEnabled(!suruyor); });
    connect(&IdFTP1, &BulutBaglantisi::maskelensin, this, &TAyarlarForm1::maskele);

    const Dataset &qAyar = oturum_.qAyar();
    connect(&qAyar, &Dataset::reset, this, [this] { satiriGoster(true); });
    connect(&qAyar, &Dataset::currentChanged, this, [this] { satiriGoster(true); });
    connect(&qAyar, &Dataset::rowChanged, this, [this] { satiriGoster(); });
}

QLabel *TAyarlarForm1::etiket(const QString &metin, const QString &renk, const QRect &yer)
{
    auto *l = new QLabel(metin, this);
    l->setGeometry(yer);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(renk));
    return l;
}

QLabel *TAyarlarForm1::ayarSatiri(int y, const QString &metin, const QString &renk, QWidget *editor, int genislik)
{
    editor->setGeometry(EditorX, y, genislik, 24);
    return etiket(metin, renk, QRect(EtiketX, y, EditorX - EtiketX - 6, 24));
}

void TAyarlarForm1::yerlesimKur()
{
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

    Baslangic_ = saatAlani(QStringLiteral("YedekSaat"));
    ayarSatiri(10, QStringLiteral("Başlangıç:"), Siyah, Baslangic_, 70);
    Baslangic_->installEventFilter(this);
    HaftaSonu_ = saatAlani(QStringLiteral("HaftaSonu"));
    etiket(QStringLiteral("Hafta Sonu:"), Siyah, QRect(548, 10, 80, 24));
    HaftaSonu_->setGeometry(632, 10, 70, 24);

    SQLSunucu_ = metinAlani(QStringLiteral("SQLSunucu"));
    ayarSatiri(46, QStringLiteral("SQL Sunucu:"), Mavi, SQLSunucu_, 130);
    auto *port = metinAlani(QStringLiteral("SQLPort"));
    port->setValidator(new QIntValidator(0, 65535, port));
    auto *portEtiketi = etiket(QStringLiteral("Port"), Mavi, QRect(604, 46, 34, 24));
    portEtiketi->setStyleSheet(QStringLiteral("color: %1;").arg(Mavi));
    port->setGeometry(642, 46, 60, 24);
    SQLKullanici_ = metinAlani(QStringLiteral("SQLKullanici"));
    ayarSatiri(78, QStringLiteral("Kullanıcı:"), Mavi, SQLKullanici_);
    SQLParola_ = static_cast<MaskeliAlan *>(metinAlani(QStringLiteral("SQLParola"), new MaskeliAlan(true, this)));
    ayarSatiri(110, QStringLiteral("Şifre:"), Mavi, SQLParola_);
    auto *Test = Dugme(QStringLiteral("Button3"), QStringLiteral("Test"), QRect(DugmeX, 78, 72, 56), this);
    connect(Test, &QPushButton::clicked, this, [this] { koru([this] { this->Test(); }); });

    FtpSunucu_ = static_cast<MaskeliAlan *>(metinAlani(QStringLiteral("FtpSunucu"), new MaskeliAlan(false, this)));
    BulutSunucuEtiketi_ = ayarSatiri(150, QStringLiteral("Bulut Sunucu:"), Bordo, FtpSunucu_);
    FtpKullanici_ = static_cast<MaskeliAlan *>(metinAlani(QStringLiteral("FtpKullanici"), new MaskeliAlan(false, this)));
    BulutKullaniciEtiketi_ = ayarSatiri(182, QStringLiteral("Kullanıcı:"), Bordo, FtpKullanici_);
    for (QLabel *l : {BulutSunucuEtiketi_, BulutKullaniciEtiketi_})
        l->installEventFilter(this);
    auto *ftpParola = metinAlani(QStringLiteral("FtpParola"), new MaskeliAlan(true, this));
    ayarSatiri(214, QStringLiteral("Şifre:"), Bordo, ftpParola);
    YenileButton_ = Dugme(QStringLiteral("Button5"), QStringLiteral("Yenile"), QRect(DugmeX, 182, 72, 56), this);
    connect(YenileButton_, &QPushButton::clicked, this, [this] { koru([this] { Yenile(); }); });

    auto *hedef = metinAlani(QStringLiteral("YedekYol"));
    ayarSatiri(254, QStringLiteral("Hedef (Path):"), Kirmizi, hedef, 166);
    auto *elipsis = Dugme(QStringLiteral("cxDBButtonEdit1Elipsis"), QStringLiteral("..."), QRect(EditorX + 166, 254, 24, 24), this);
    connect(elipsis, &QPushButton::clicked, this, [this] { koru([this] { KlasorSec(); }); });

    auto *eposta = metinAlani(QStringLiteral("EPosta"));
    ayarSatiri(290, QStringLiteral("Log E-Posta:"), Mor, eposta);
    auto *Gonder = Dugme(QStringLiteral("Button6"), QStringLiteral("Gönder"), QRect(DugmeX, 290, 72, 24), this);
    connect(Gonder, &QPushButton::clicked, this, [this] { koru([this] { this->Gonder(); }); });

    // The switch shows its state as text on a red ground.
    SistemKapat_ = Dugme(QStringLiteral("SistemKapat"), QString(), QRect(EditorX, 326, 90, 24), this);
    SistemKapat_->setCheckable(true);
    SistemKapat_->setStyleSheet(QStringLiteral("QPushButton { background: #8b1a1a; color: white; font-weight: bold; "
                                               "border: 1px solid #c03030; border-radius: 3px; }"
                                               "QPushButton:checked { background: #d03030; }"));
    ayarSatiri(326, QStringLiteral("Sistem Kapat:"), Siyah, SistemKapat_, 90);
    // Written as a truth value in text, as the run reads it.
    baglar_.append({QStringLiteral("SistemKapat"),
                    [this] { return SistemKapat_->isChecked() ? QStringLiteral("True") : QStringLiteral("False"); },
                    [this](const QString &v) { SistemKapatGoster(dogruMu(v)); }});
    connect(SistemKapat_, &QPushButton::toggled, this, [this, i = baglar_.size() - 1](bool acik) {
        SistemKapat_->setText(acik ? QStringLiteral("Açık") : QStringLiteral("Kapalı"));
        if (gosteriliyor_)
            return;
        // A switch has nothing to leave: its value reaches the row at once.
        degisti(int(i));
        koru([this] { editorleriYaz(); });
    });
    SistemKapatGoster(false);

    Orvel_ = new QLabel(QStringLiteral("Orvel Yazılım"), this);
    Orvel_->setGeometry(10, 368, 160, 24);
    Orvel_->setEnabled(false);
    TestSonucu_ = new QLabel(this);
    TestSonucu_->setObjectName(QStringLiteral("TestSonucu"));
    TestSonucu_->setTextFormat(Qt::PlainText); // the driver's words as they are
    TestSonucu_->setWordWrap(true);
    TestSonucu_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    TestSonucu_->setStyleSheet(QStringLiteral("color: %1;").arg(Kirmizi));
    TestSonucu_->setGeometry(10, 361, 356, 38);
    TestSonucu_->hide();
    // The installation's own settings (mail relay, encryption, retention), in a window of their own.
    auto *gelismis = Dugme(QStringLiteral("GelismisAyarlarButton"), QStringLiteral("Gelişmiş Ayarlar…"), QRect(372, 366, 130, 28), this);
    connect(gelismis, &QPushButton::clicked, this, [this] { koru([this] { emit gelismisAyarlarIstendi(); }); });
    BaglanButton_ = Dugme(QStringLiteral("Button4"), QStringLiteral("Bağlan"), QRect(506, 366, 78, 28), this);
    connect(BaglanButton_, &QPushButton::clicked, this, [this] { koru([this] { BaglanClick(); }); });
    auto *Vazgec = Dugme(QStringLiteral("Button2"), QStringLiteral("Vazgeç"), QRect(588, 366, 78, 28), this);
    connect(Vazgec, &QPushButton::clicked, this, [this] { koru([this] { this->Vazgec(); }); });
    auto *Kaydet = Dugme(QStringLiteral("Button1"), QStringLiteral("Kaydet"), QRect(670, 366, 78, 28), this, true);
    connect(Kaydet, &QPushButton::clicked, this, [this] { koru([this] { this->Kaydet(); }); });
}

QLineEdit *TAyarlarForm1::metinAlani(const QString &alan, QLineEdit *editor)
{
    if (!editor)
        editor = new QLineEdit(this);
    editor->setObjectName(alan);
    baglar_.append({alan, [editor] { return editor->text(); }, [editor](const QString &v) { editor->setText(v); }});
    connect(editor, &QLineEdit::textEdited, this, [this, i = baglar_.size() - 1] { degisti(int(i)); });
    connect(editor, &QLineEdit::editingFinished, this, [this] { koru([this] { editorleriYaz(); }); });
    return editor;
}

QTimeEdit *TAyarlarForm1::saatAlani(const QString &alan)
{
    auto *editor = new QTimeEdit(this);
    editor->setObjectName(alan);
    editor->setDisplayFormat(QStringLiteral("HH:mm"));
    // Stored with its seconds, a form every reader of the field takes.
    baglar_.append({alan, [editor] { return editor->time().toString(QStringLiteral("HH:mm:ss")); },
                    [editor](const QString &v) { editor->setTime(saatDegeri(v)); }});
    connect(editor, &QTimeEdit::timeChanged, this, [this, i = baglar_.size() - 1] {
        if (!gosteriliyor_)
            degisti(int(i));
    });
    connect(editor, &QTimeEdit::editingFinished, this, [this] { koru([this] { editorleriYaz(); }); });
    return editor;
}

void TAyarlarForm1::degisti(int bag)
{
    baglar_[bag].degisti = true;
    // Typing puts the row into editing; the value follows when the editor is left.
    koru([this] { oturum_.ayarDuzenle(); });
}

void TAyarlarForm1::editorleriYaz()
{
    for (Bag &b : baglar_) {
        if (!b.degisti)
            continue;
        oturum_.ayarYaz(b.alan, b.oku());
        b.degisti = false;
    }
}

void TAyarlarForm1::satiriGoster(bool hepsi)
{
    const Dataset &qAyar = oturum_.qAyar();
    if (!qAyar.isOpen())
        return;
    gosteriliyor_ = true;
    for (Bag &b : baglar_) {
        if (b.degisti && !hepsi)
            continue;
        b.yaz(qAyar.text(b.alan));
        b.degisti = false;
    }
    gosteriliyor_ = false;
}

void TAyarlarForm1::showEvent(QShowEvent *event)
{
    satiriGoster(true);
    testSonucuYaz({});
    if (const QScreen *ekran = screen())
        move(ekran->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

void TAyarlarForm1::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    emit kapandi();
}

bool TAyarlarForm1::eventFilter(QObject *nesne, QEvent *olay)
{
    if (nesne == Baslangic_ && olay->type() == QEvent::KeyRelease)
        koru([this] { BaslangicKeyUp(); });
    else if (olay->type() == QEvent::MouseButtonDblClick && nesne == BulutSunucuEtiketi_)
        BulutSunucuGoster();
    else if (olay->type() == QEvent::MouseButtonDblClick && nesne == BulutKullaniciEtiketi_)
        BulutKullaniciGoster();
    return QDialog::eventFilter(nesne, olay);
}

void TAyarlarForm1::SistemKapatGoster(bool acik)
{
    const bool onceki = gosteriliyor_;
    gosteriliyor_ = true;
    SistemKapat_->setChecked(acik);
    SistemKapat_->setText(acik ? QStringLiteral("Açık") : QStringLiteral("Kapalı"));
    gosteriliyor_ = onceki;
}

void TAyarlarForm1::maskele()
{
    FtpSunucu_->setAcik(false);
    FtpKullanici_->setAcik(false);
}

void TAyarlarForm1::BulutSunucuGoster()
{
    FtpSunucu_->setAcik(true);
}

void TAyarlarForm1::BulutKullaniciGoster()
{
    FtpKullanici_->setAcik(true);
}

void TAyarlarForm1::Test()
{
    testSonucuYaz({});
    testSonucuYaz(oturum_.Test(SQLSunucu_->text(), SQLKullanici_->text(), SQLParola_->text()));
}

// A failed test stays in the window, where the user looks, until the next test or the next opening;
// status panel 3 behind the window has it too.
void TAyarlarForm1::testSonucuYaz(const QString &hata)
{
    TestSonucu_->setText(hata);
    TestSonucu_->setToolTip(duzIpucu(hata));
    TestSonucu_->setVisible(!hata.isEmpty());
    Orvel_->setVisible(hata.isEmpty());
}

void TAyarlarForm1::Kaydet()
{
    editorleriYaz();
    oturum_.ayarlariKaydet();
    maskele();
    close();
}

void TAyarlarForm1::Vazgec()
{
    close();
}

void TAyarlarForm1::KlasorSec()
{
    editorleriYaz();
    oturum_.yedekYoluSec();
    for (Bag &b : baglar_)
        if (b.alan == u"YedekYol")
            b.yaz(oturum_.qAyar().text(b.alan));
}

void TAyarlarForm1::BaslangicKeyUp()
{
    oturum_.haftaSonuKurali(Baslangic_->time());
    gosteriliyor_ = true;
    HaftaSonu_->setTime(saatDegeri(oturum_.ayar().HaftaSonu()));
    gosteriliyor_ = false;
}

void TAyarlarForm1::Yenile()
{
    editorleriYaz();
    oturum_.Yenile();
}

void TAyarlarForm1::BaglanClick()
{
    editorleriYaz();
    // A failed listing raises before the list is touched: it keeps its rows.
    ListView1Doldur(oturum_.baglanKomutu());
}

void TAyarlarForm1::Gonder()
{
    editorleriYaz();
    oturum_.gunluguGonder();
}

void TAyarlarForm1::ListView1Doldur(const QList<UzakGirdi> &girdiler)
{
    ListView1_->clear();
    for (const UzakGirdi &g : girdiler) {
        auto *satir = new QTreeWidgetItem(ListView1_, {g.ad, FtpListesi::boyMetni(g.boy), FtpListesi::tarihMetni(g)});
        satir->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
}
