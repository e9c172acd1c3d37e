/*
 * Builds an eight-page set-up wizard, fills it from the session's settings and writes the answers
 * back through the session. The page builders create the fields, so the constructor makes the
 * pages first and loads the values afterwards. The SQL and cloud pages remember the values that
 * last connected and let the user go on only while the fields still equal them. Values typed
 * earlier can reach the session's settings before the end, but kaydet is what stores the whole
 * set, adds the jobs and sets the automatic start. The summary page can run a first backup, whose
 * progress comes back through the session's signals and is followed by the state in ilkYedek_.
 */
#include "dialogs/KurulumSihirbazi.h"

#include "dialogs/MaskeliAlan.h"
#include "dialogs/Renkler.h"
#include "platform/Gosterge.h"
#include "platform/Hata.h"
#include "platform/Koruma.h"
#include "platform/OtomatikBaslatma.h"
#include "remote/BulutBaglantisi.h"
#include "session/Oturum.h"
#include "store/Dataset.h"
#include "store/Donusum.h"
#include "store/Schema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace {
using namespace Renkler;
// A result that went, with a warning: unencrypted, or the server's identity unchecked.
const QString Uyari = QStringLiteral("#e6b450");

// Plain text matters here: the help texts contain pieces such as "/web/<kullanıcı>" and "< Geri",
// which must be shown as typed and not be read as markup. The parent widget owns the label.
QLabel *aciklama(const QString &metin, QWidget *ust)
{
    auto *l = new QLabel(metin, ust);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Reserves the height of satir text lines so that the page does not jump when a result appears:
// with a line spacing of 16 pixels the default 3 lines give a minimum of 48. A longer text may
// still grow past it, and 0 reserves nothing.
QLabel *sonucEtiketi(const QString &ad, QWidget *ust, int satir = 3)
{
    auto *l = new QLabel(ust);
    l->setObjectName(ad);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText); // a driver's or a server's words as they are
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setMinimumHeight(satir * l->fontMetrics().lineSpacing());
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// The stretch after the button keeps it at its natural width at the left edge. The row joins the
// page's layout during this call, so where a caller calls it decides where the button stands;
// connecting it is left to the caller.
QPushButton *dugme(const QString &ad, const QString &metin, QWidget *ust, QVBoxLayout *d)
{
    auto *b = new QPushButton(metin, ust);
    b->setObjectName(ad);
    auto *satir = new QHBoxLayout;
    satir->addWidget(b);
    satir->addStretch();
    d->addLayout(satir);
    return b;
}

// A page whose "İleri" waits for its condition: its fields filled, its test passed.
class KosulluSayfa : public QWizardPage {
public:
    // The condition is stored here, not run, so a page builder may pass a lambda that reads fields
    // it creates a few lines later.
    KosulluSayfa(QWidget *ust, std::function<bool()> tamam) : QWizardPage(ust), tamam_(std::move(tamam)) {}
    // QWizard asks this again when completeChanged is emitted. A condition that depends on
    // something other than a watched field therefore needs a call of tamamlandiMi after the
    // change.
    bool isComplete() const override { return tamam_(); }
    // Emits completeChanged at each edit, so "İleri" closes as soon as a tested value is altered.
    void izle(QLineEdit *e) { connect(e, &QLineEdit::textChanged, this, &QWizardPage::completeChanged); }

private:
    std::function<bool()> tamam_;
};

// A field holding nothing but spaces counts as empty, in line with the trimming done when the
// values are saved.
bool dolu(const QLineEdit *e)
{
    return !e->text().trimmed().isEmpty();
}
} // namespace

// The order inside matters: the discovery page's address, then the pages, then the stored values,
// then the signals. Loading a value before its page is built would go through a field pointer that
// is not set yet.
KurulumSihirbazi::KurulumSihirbazi(Oturum &oturum, QWidget *parent) : QWizard(parent), oturum_(oturum)
{
    setObjectName(QStringLiteral("KurulumSihirbazi"));
    setWindowTitle(QStringLiteral("ZuzorAzuvir Kurulumu"));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage);
    setButtonText(QWizard::BackButton, QStringLiteral("< Geri"));
    setButtonText(QWizard::NextButton, QStringLiteral("İleri >"));
    setButtonText(QWizard::FinishButton, QStringLiteral("Bitir"));
    setButtonText(QWizard::CancelButton, QStringLiteral("Vazgeç"));
    try {
        // Needed before bulutSayfasi runs, which picks its help text and placeholder by it once;
        // the cloud page's condition also reads it later, to decide whether a blank server is
        // allowed.
        kesifSayfasi_ = oturum_.kurulumAyarlari().BulutSayfa;
    } catch (const Hata &) {
        // Said at the start and in the tray; the cloud page then asks for the server by name.
    }
    // QWizard's own nextId moves to the next higher id, so the numeric order of the page ids sets
    // the sequence, not the order of these calls.
    setPage(SqlSayfasi, sqlSayfasi());
    setPage(VeritabaniSayfasi, veritabaniSayfasi());
    setPage(KlasorSayfasi, klasorSayfasi());
    setPage(BulutSayfasi, bulutSayfasi());
    setPage(SaatSayfasi, saatSayfasi());
    setPage(PostaSayfasi, postaSayfasi());
    setPage(BaslatmaSayfasi, baslatmaSayfasi());
    setPage(OzetSayfasi, ozetSayfasi());
    resize(660, 520);

    // Stored values fill the fields but do not count as tested: the remembered lists are still
    // empty, so an already configured installation also has to pass "Bağlantıyı Dene" and "Bağlan"
    // before it can go on.
    const AyarKaydi ayar = oturum_.ayar();
    SQLSunucu_->setText(ayar.SQLSunucu());
    SQLKullanici_->setText(ayar.SQLKullanici());
    SQLParola_->setText(ayar.SQLParola());
    YedekYol_->setText(ayar.YedekYol());
    FtpSunucu_->setText(ayar.FtpSunucu());
    FtpKullanici_->setText(ayar.FtpKullanici());
    FtpParola_->setText(ayar.FtpParola());
    // Typed in clear; a stored server or user stays masked, as in the settings window, until it
    // is typed anew.
    for (MaskeliAlan *m : {FtpSunucu_, FtpKullanici_})
        m->setAcik(m->text().isEmpty());
    YedekSaat_->setTime(saatDegeri(ayar.YedekSaat(), QTime(23, 0)));
    // The weekend's second argument is the weekday time already placed in its field, so YedekSaat_
    // has to be set first.
    HaftaSonu_->setTime(saatDegeri(ayar.HaftaSonu(), YedekSaat_->time()));
    EPosta_->setText(ayar.EPosta());
    // The program backs up only while it runs: a new installation starts with the session.
    otomatik_->setChecked(OtomatikBaslatma::acikMi() || eksik(oturum_));

    // The first backup's progress and end, as the session tells them.
    connect(&oturum_.gosterge(), &Gosterge::balonGosterildi, this, [this](const QString &metin) {
        // The session's balloons also come from work this page did not start; they are taken up
        // only while the first backup runs.
        if (ilkYedek_ != IlkYedek::Suruyor)
            return;
        // Kept as well as shown, because ilkYedekIzle names the last stage again while the run
        // waits between two steps.
        ilkYedekAsamasi_ = metin;
        ilkYedekYaz(QStringLiteral("İlk yedekleme sürüyor: %1").arg(metin), Siyah);
    });
    // Each status change is used as an occasion to look at the session's state; ilkYedekIzle
    // itself returns when no first backup is being followed.
    connect(&oturum_.gosterge(), &Gosterge::durumGosterildi, this, [this] { koru([this] { ilkYedekIzle(); }); });
    connect(&oturum_, &Oturum::isHatasi, this, [this](const QString &mesaj) {
        // One entry per reported job error. ilkYedekHataSatirlari takes the length of this list as
        // the number of databases that failed.
        if (ilkYedek_ == IlkYedek::Suruyor)
            ilkYedekHatalari_ << mesaj;
    });
    // Within this lambda eksik is the signal's flag and hides the static method of the same name.
    connect(&oturum_, &Oturum::gunTamamlandi, this, [this](const QString &ozet, bool eksik) {
        if (ilkYedek_ == IlkYedek::Suruyor)
            ilkYedekBitti(ozet, eksik);
    });
}

// Decides whether the installation still lacks what a backup needs: one blank among server,
// weekday time and folder is enough. With a server and a folder stored but the time blank the
// answer is true. The weekend time, the cloud account and the mail address do not count.
bool KurulumSihirbazi::eksik(const Oturum &oturum)
{
    // A settings database that could not be opened has said so already, in a box of its own.
    if (oturum.AyarBaglandi() != 1)
        return false;
    const AyarKaydi ayar = oturum.ayar();
    return ayar.SQLSunucu().trimmed().isEmpty() || ayar.YedekSaat().trimmed().isEmpty()
        || ayar.YedekYol().trimmed().isEmpty();
}

// Makes the wizard ask the page's isComplete again and set "İleri" accordingly; it decides nothing
// itself. An id without a page is passed over.
void KurulumSihirbazi::tamamlandiMi(int sayfa)
{
    if (QWizardPage *s = page(sayfa))
        emit s->completeChanged();
}

// Sets text and colour together, so a red left by an earlier failure cannot stay on a later
// success.
void KurulumSihirbazi::sonucYaz(QLabel *etiket, const QString &metin, const QString &renk)
{
    etiket->setText(metin);
    etiket->setStyleSheet(QStringLiteral("color: %1;").arg(renk));
}

// ---- SQL Server

QWizardPage *KurulumSihirbazi::sqlSayfasi()
{
    // Complete only while the fields equal the values that last connected. After a successful test
    // of "localhost", typing "localhost,1435" closes "İleri", and typing "localhost" again opens
    // it without a new test. The password may be empty, but it is part of the comparison.
    auto *s = new KosulluSayfa(this, [this] { return dolu(SQLSunucu_) && dolu(SQLKullanici_) && sqlDenenen_ == sqlDegerleri(); });
    s->setTitle(QStringLiteral("SQL Server"));
    s->setSubTitle(QStringLiteral("Yedeği alınacak veritabanlarının bulunduğu SQL Server ve onun bir kullanıcısı."));
    auto *d = new QVBoxLayout(s);
    d->addWidget(aciklama(QStringLiteral("Sunucu, SQL Server'ın adresidir: aynı bilgisayardaysa localhost. SQL Server "
                                         "1433 dışında bir porttan dinliyorsa portu virgülle ekleyin: localhost,1435. "
                                         "Kullanıcının veritabanlarını yedekleme izni (db_backupoperator ya da "
                                         "sysadmin) olmalıdır. İleri, bağlantı denenip başarılı olunca açılır."),
                          s));
    auto *f = new QFormLayout;
    SQLSunucu_ = new QLineEdit(s);
    SQLSunucu_->setObjectName(QStringLiteral("SQLSunucu"));
    SQLSunucu_->setPlaceholderText(QStringLiteral("localhost"));
    SQLKullanici_ = new QLineEdit(s);
    SQLKullanici_->setObjectName(QStringLiteral("SQLKullanici"));
    SQLParola_ = new QLineEdit(s);
    SQLParola_->setObjectName(QStringLiteral("SQLParola"));
    SQLParola_->setEchoMode(QLineEdit::Password);
    f->addRow(QStringLiteral("Sunucu:"), SQLSunucu_);
    f->addRow(QStringLiteral("Kullanıcı:"), SQLKullanici_);
    f->addRow(QStringLiteral("Şifre:"), SQLParola_);
    d->addLayout(f);
    connect(dugme(QStringLiteral("SqlDene"), QStringLiteral("Bağlantıyı Dene"), s, d), &QPushButton::clicked, this,
            [this] { koru([this] { sqlDene(); }); });
    sqlSonucu_ = sonucEtiketi(QStringLiteral("SqlSonucu"), s);
    d->addWidget(sqlSonucu_);
    d->addStretch();
    for (QLineEdit *e : {SQLSunucu_, SQLKullanici_, SQLParola_})
        s->izle(e);
    return s;
}

// Serves both as the arguments of the test and as the key compared afterwards. The password is
// left untrimmed because a space can belong to it. Keep the trimming the same as in
// sqlBilgileriniYaz, or the values saved would differ from those tested.
QStringList KurulumSihirbazi::sqlDegerleri() const
{
    return {SQLSunucu_->text().trimmed(), SQLKullanici_->text().trimmed(), SQLParola_->text()};
}

// Hands the values to the session without calling ayarlariKaydet; kaydet does that at the end.
// Listing the databases needs this earlier step too.
void KurulumSihirbazi::sqlBilgileriniYaz()
{
    oturum_.ayarYaz(QStringLiteral("SQLSunucu"), SQLSunucu_->text().trimmed());
    oturum_.ayarYaz(QStringLiteral("SQLKullanici"), SQLKullanici_->text().trimmed());
    oturum_.ayarYaz(QStringLiteral("SQLParola"), SQLParola_->text());
}

void KurulumSihirbazi::sqlDene()
{
    // Forgotten before the attempt: an empty list can never equal the three values of
    // sqlDegerleri, so a failed test leaves the page incomplete.
    sqlDenenen_.clear();
    sqlSonucu_->clear();
    // Taken once, so that what is remembered is exactly what was passed to Test, even if a field
    // should change meanwhile.
    const QStringList degerler = sqlDegerleri();
    // An empty string means success; otherwise the text is the reason, and it is shown as it came.
    const QString hata = oturum_.Test(degerler[0], degerler[1], degerler[2]);
    if (hata.isEmpty())
        sqlDenenen_ = degerler;
    sonucYaz(sqlSonucu_, hata.isEmpty() ? QStringLiteral("Bağlantı başarılı.") : hata, hata.isEmpty() ? Yesil : Kirmizi);
    tamamlandiMi(SqlSayfasi);
}

// ---- The databases

QWizardPage *KurulumSihirbazi::veritabaniSayfasi()
{
    // Databases that already have a job are ticked in the list, so the page is complete at once
    // where jobs exist, even when nothing new is chosen.
    auto *s = new KosulluSayfa(this, [this] { return !secilenVeritabanlari().isEmpty(); });
    s->setTitle(QStringLiteral("Veritabanları"));
    s->setSubTitle(QStringLiteral("Her gün yedeklenecek veritabanlarını işaretleyin."));
    auto *d = new QVBoxLayout(s);
    veritabanlari_ = new QListWidget(s);
    veritabanlari_->setObjectName(QStringLiteral("Veritabanlari"));
    connect(veritabanlari_, &QListWidget::itemChanged, this, [this](QListWidgetItem *oge) {
        // Rows of existing jobs cannot be ticked by the user and stay out of isaretli_, which
        // holds just the choices made here.
        if (!(oge->flags() & Qt::ItemIsUserCheckable))
            return;
        // isaretli_ outlives the rows: the list is rebuilt on each listing and the ticks are
        // restored from it. A name kept there but no longer listed is not chosen, since
        // secilenVeritabanlari reads the rows.
        if (oge->checkState() == Qt::Checked)
            isaretli_ << oge->text();
        else
            isaretli_.remove(oge->text());
        veritabaniSayisiniYaz();
        tamamlandiMi(VeritabaniSayfasi);
    });
    d->addWidget(veritabanlari_, 1);
    auto *satir = new QHBoxLayout;
    auto *tumu = new QPushButton(QStringLiteral("Tümünü İşaretle"), s);
    tumu->setObjectName(QStringLiteral("TumunuIsaretle"));
    connect(tumu, &QPushButton::clicked, this, [this] {
        // Each row that changes fires itemChanged, so the handler above keeps isaretli_, the count
        // and "İleri" in step; nothing more is needed here. Job rows are skipped, being ticked
        // already.
        for (int i = 0; i < veritabanlari_->count(); ++i)
            if (veritabanlari_->item(i)->flags() & Qt::ItemIsUserCheckable)
                veritabanlari_->item(i)->setCheckState(Qt::Checked);
    });
    auto *yenile = new QPushButton(QStringLiteral("Listeyi Yenile"), s);
    yenile->setObjectName(QStringLiteral("VeritabaniYenile"));
    connect(yenile, &QPushButton::clicked, this, [this] { koru([this] { veritabanlariniListele(); }); });
    veritabaniSayisi_ = aciklama(QString(), s);
    veritabaniSayisi_->setObjectName(QStringLiteral("VeritabaniSayisi"));
    satir->addWidget(tumu);
    satir->addWidget(yenile);
    satir->addWidget(veritabaniSayisi_, 1);
    d->addLayout(satir);
    // No lines are reserved, which leaves the height to the list; the label mostly stays empty on
    // this page.
    veritabaniSonucu_ = sonucEtiketi(QStringLiteral("VeritabaniSonucu"), s, 0);
    d->addWidget(veritabaniSonucu_);
    veritabaniNotu_ = aciklama(QString(), s);
    d->addWidget(veritabaniNotu_);
    return s;
}

// Rebuilds the list from two sources: the jobs the session has, in grey and ticked, then the
// server's databases without a job. Runs when the page is entered going forward and from "Listeyi
// Yenile"; earlier ticks survive through isaretli_.
void KurulumSihirbazi::veritabanlariniListele()
{
    veritabaniSonucu_->clear();
    veritabanlari_->clear();
    // The jobs there are, then what the server has besides.
    const Dataset &isler = oturum_.qIslem();
    const int sutun = isler.table().indexOf(QStringLiteral("SQLDB"));
    QStringList varolan;
    for (int i = 0; i < isler.recordCount(); ++i)
        varolan << isler.cell(i, sutun).toString();
    QStringList yeni;
    // yeniVeritabanlari takes no connection arguments, so the server, user and password typed on
    // the first page are put into the session before it is called.
    sqlBilgileriniYaz();
    try {
        yeni = oturum_.yeniVeritabanlari();
    } catch (const Hata &h) {
        // A failed query ends neither the method nor the page: yeni stays empty, the existing jobs
        // are still listed below the error, and with them the user can go on.
        sonucYaz(veritabaniSonucu_, h.mesaj(), Kirmizi);
    }
    // Without this, setFlags on a new row would fire itemChanged while the row is still unticked;
    // the handler would remove the name from isaretli_, and the setCheckState that follows would
    // find nothing to restore. Only the widget's signals are held back, so the view still updates.
    // It lasts to the end of the method, which is why the count and the completion are refreshed
    // by hand below.
    const QSignalBlocker sessiz(veritabanlari_);
    for (const QString &ad : varolan) {
        auto *oge = new QListWidgetItem(ad, veritabanlari_);
        // Without the enabled flag the row is drawn grey, and without the checkable one its tick
        // cannot be taken away: the wizard adds jobs and does not remove them.
        oge->setFlags(Qt::ItemIsSelectable);
        oge->setCheckState(Qt::Checked);
        oge->setToolTip(QStringLiteral("Zaten yedekleniyor"));
    }
    for (const QString &ad : yeni) {
        auto *oge = new QListWidgetItem(ad, veritabanlari_);
        oge->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        oge->setCheckState(isaretli_.contains(ad) ? Qt::Checked : Qt::Unchecked);
    }
    veritabaniNotu_->setText(
        (varolan.isEmpty() ? QString() : QStringLiteral("Gri olanlar zaten yedekleniyor. "))
        + QStringLiteral("Sonradan ana penceredeki Yeni › MSSQL Yedek ile veritabanı eklenir; listeden "
                         "çıkarmak için ana pencerede satırına çift tıklayın ve açılan pencerede "
                         "Sil'e basın."));
    // The third condition protects the error written in the catch above: "no databases" is said
    // only when the server did answer and there are no jobs either.
    if (varolan.isEmpty() && yeni.isEmpty() && veritabaniSonucu_->text().isEmpty())
        sonucYaz(veritabaniSonucu_,
                 QStringLiteral("Sunucuda yedeklenecek veritabanı yok (master, model, msdb ve tempdb listelenmez). "
                                "Doğru sunucuya bağlandığınızı < Geri ile SQL Server sayfasında denetleyin."),
                 Kirmizi);
    veritabaniSayisiniYaz();
    tamamlandiMi(VeritabaniSayfasi);
}

// Reads the rows in list order and includes the grey ones, so the summary counts existing jobs and
// isleriEkle is handed their names along with the new ones.
QStringList KurulumSihirbazi::secilenVeritabanlari() const
{
    QStringList adlar;
    for (int i = 0; i < veritabanlari_->count(); ++i)
        if (veritabanlari_->item(i)->checkState() == Qt::Checked)
            adlar << veritabanlari_->item(i)->text();
    return adlar;
}

// Counts the grey rows too: two existing jobs and one new tick give "Yedeklenecek: 3 veritabanı".
void KurulumSihirbazi::veritabaniSayisiniYaz()
{
    const qsizetype n = secilenVeritabanlari().size();
    veritabaniSayisi_->setText(n == 0 ? QStringLiteral("Henüz bir veritabanı işaretlenmedi.")
                                      : QStringLiteral("Yedeklenecek: %1 veritabanı").arg(n));
}

// ---- The backup folder

QWizardPage *KurulumSihirbazi::klasorSayfasi()
{
    // Asks for no more than a filled field; whether the folder can be used is found out by
    // klasorHazirla when "İleri" is pressed, as that may create it.
    auto *s = new KosulluSayfa(this, [this] { return dolu(YedekYol_); });
    s->setTitle(QStringLiteral("Yedek Klasörü"));
    s->setSubTitle(QStringLiteral("Günlerin klasörlerinin ve arşivlerin duracağı yer: tercihen ayrı bir disk."));
    auto *d = new QVBoxLayout(s);
    auto *satir = new QHBoxLayout;
    YedekYol_ = new QLineEdit(s);
    YedekYol_->setObjectName(QStringLiteral("YedekYol"));
    YedekYol_->setPlaceholderText(QStringLiteral("/srv/yedek"));
    auto *sec = new QPushButton(QStringLiteral("Seç…"), s);
    sec->setObjectName(QStringLiteral("KlasorSec"));
    connect(sec, &QPushButton::clicked, this, [this] { koru([this] { klasorSec(); }); });
    satir->addWidget(YedekYol_, 1);
    satir->addWidget(sec);
    d->addLayout(satir);
    klasorSonucu_ = sonucEtiketi(QStringLiteral("KlasorSonucu"), s);
    d->addWidget(klasorSonucu_);
    d->addWidget(aciklama(QStringLiteral("Klasör yoksa İleri'ye basınca oluşturulur; yalnızca sizin açabileceğiniz "
                                         "biçimde. Yazamadığınız ya da üstü olmayan bir klasör kabul edilmez."),
                          s));
    d->addWidget(aciklama(QStringLiteral("Yedek dosyasını program değil, SQL Server kendi kullanıcısıyla yazar; program "
                                         "onu arşive sıkıştırıp bu klasöre koyar. SQL Server'a bunun için bir kez izin "
                                         "verilmesi gerekir. Son sayfadaki ilk yedekleme bunu dener ve izin eksikse ne "
                                         "yapılacağını söyler."),
                          s));
    d->addStretch();
    s->izle(YedekYol_);
    // A verdict belongs to the path it was given for, so the first edit removes it.
    connect(YedekYol_, &QLineEdit::textChanged, klasorSonucu_, &QLabel::clear);
    return s;
}

// The choice comes back through the session's settings, not as a return value, so the field is
// read again from there.
void KurulumSihirbazi::klasorSec()
{
    oturum_.yedekYoluSec();
    YedekYol_->setText(oturum_.ayar().YedekYol());
}

// The form in which the path is checked, shown and saved: trimmed and ending in a separator. With
// "/" as separator "/srv/yedek" becomes "/srv/yedek/", and "/srv/yedek/" stays as it is. An empty
// path stays empty, because adding the separator would turn it into the root folder.
QString KurulumSihirbazi::yedekYolu() const
{
    const QString yol = YedekYol_->text().trimmed();
    return yol.isEmpty() || yol.endsWith(QDir::separator()) ? yol : yol + QDir::separator();
}

// The gate of the folder page: the session checks the folder, creates it if needed and answers
// with an error text, empty on success. False keeps the user on the page with that text in red.
bool KurulumSihirbazi::klasorHazirla()
{
    bool olusturuldu = false;
    const QString hata = oturum_.yedekKlasoruHazirla(yedekYolu(), &olusturuldu);
    if (!hata.isEmpty()) {
        sonucYaz(klasorSonucu_, hata, Kirmizi);
        return false;
    }
    // Once true it stays true. Going back and pressing "İleri" again finds the folder already
    // there and reports nothing created, yet the summary should still say that the wizard made it.
    klasorOlusturuldu_ = klasorOlusturuldu_ || olusturuldu;
    if (olusturuldu)
        sonucYaz(klasorSonucu_, QStringLiteral("Klasör oluşturuldu: %1").arg(QDir::toNativeSeparators(yedekYolu())), Yesil);
    return true;
}

// ---- The cloud

QWizardPage *KurulumSihirbazi::bulutSayfasi()
{
    // A blank server is accepted only when there is a discovery page to get its name from. The
    // encryption choice is among the compared values, so a test made with one choice does not open
    // "İleri" for another.
    auto *s = new KosulluSayfa(this, [this] {
        return dolu(FtpKullanici_) && (dolu(FtpSunucu_) || !kesifSayfasi_.isEmpty()) && bulutDenenen_ == bulutDegerleri();
    });
    s->setTitle(QStringLiteral("Bulut"));
    s->setSubTitle(QStringLiteral("Arşivlerin her gece gönderileceği bulut (FTP) hesabı."));
    auto *d = new QVBoxLayout(s);
    d->addWidget(aciklama(QStringLiteral("Bulut sağlayıcınızın verdiği sunucu, kullanıcı adı ve şifre. Arşivler hesabın "
                                         "/web/<kullanıcı> klasörüne gider.")
                              + (kesifSayfasi_.isEmpty() ? QString()
                                                          : QStringLiteral(" Sunucu boş bırakılırsa adı her gece bulut "
                                                                           "hizmetinin keşif sayfasından alınır.")),
                          s));
    auto *f = new QFormLayout;
    FtpSunucu_ = new MaskeliAlan(false, s);
    FtpSunucu_->setObjectName(QStringLiteral("FtpSunucu"));
    FtpSunucu_->setPlaceholderText(kesifSayfasi_.isEmpty() ? QStringLiteral("bulut.ornek.example")
                                                           : QStringLiteral("boş: keşif sayfasından"));
    FtpKullanici_ = new MaskeliAlan(false, s);
    FtpKullanici_->setObjectName(QStringLiteral("FtpKullanici"));
    FtpParola_ = new MaskeliAlan(true, s);
    FtpParola_->setObjectName(QStringLiteral("FtpParola"));
    FtpTls_ = new QComboBox(s);
    FtpTls_->setObjectName(QStringLiteral("FtpTls"));
    // The mode travels as the item's data, which secilenSifreleme and sifrelemeSec read, so
    // wording and order can change freely. The first item added becomes the current one: the page
    // starts with encryption required.
    FtpTls_->addItem(QStringLiteral("Her zaman şifreli (önerilen)"), int(FtpTlsKipi::Zorunlu));
    FtpTls_->addItem(QStringLiteral("Sunucu destekliyorsa şifreli"), int(FtpTlsKipi::Varsa));
    FtpTls_->addItem(QStringLiteral("Şifresiz (önerilmez)"), int(FtpTlsKipi::Yok));
    f->addRow(QStringLiteral("Sunucu:"), FtpSunucu_);
    f->addRow(QStringLiteral("Kullanıcı:"), FtpKullanici_);
    f->addRow(QStringLiteral("Şifre:"), FtpParola_);
    f->addRow(QStringLiteral("Şifreleme:"), FtpTls_);
    d->addLayout(f);
    bulutDugmesi_ = dugme(QStringLiteral("BulutDene"), QStringLiteral("Bağlan"), s, d);
    connect(bulutDugmesi_, &QPushButton::clicked, this, [this] { koru([this] { bulutDene(); }); });
    bulutSonucu_ = sonucEtiketi(QStringLiteral("BulutSonucu"), s, 5);
    d->addWidget(bulutSonucu_);
    d->addWidget(
        aciklama(QStringLiteral("Bağlan önce şifreli bağlantıyı (TLS) dener: sunucu destekliyorsa bulut parolası "
                                "her gece şifreli gider. İleri, bağlantı başarılı olunca açılır."),
                 s));
    d->addStretch();
    for (MaskeliAlan *m : {FtpSunucu_, FtpKullanici_}) {
        s->izle(m);
        // Once emptied, a masked field turns to clear text, so a server or user typed anew can be
        // read while typing. The password field is left out of this loop.
        connect(m, &QLineEdit::textChanged, m, [m](const QString &metin) {
            if (metin.isEmpty())
                m->setAcik(true);
        });
    }
    s->izle(FtpParola_);
    // Choosing another mode changes the last of bulutDegerleri, so "İleri" closes until "Bağlan"
    // succeeds with it.
    connect(FtpTls_, &QComboBox::currentIndexChanged, s, &QWizardPage::completeChanged);
    return s;
}

// The key of the cloud test. The mode is included as a number because a connection that worked
// unencrypted says nothing about one that requires encryption.
QStringList KurulumSihirbazi::bulutDegerleri() const
{
    return {FtpSunucu_->text().trimmed(), FtpKullanici_->text().trimmed(), FtpParola_->text(),
            QString::number(int(secilenSifreleme()))};
}

FtpTlsKipi KurulumSihirbazi::secilenSifreleme() const
{
    return FtpTlsKipi(FtpTls_->currentData().toInt());
}

// Selects by data. A real change fires currentIndexChanged and has the page's condition checked
// again.
void KurulumSihirbazi::sifrelemeSec(FtpTlsKipi kip)
{
    FtpTls_->setCurrentIndex(FtpTls_->findData(int(kip)));
}

// Encrypted and verified first, whatever is chosen: a server that offers it gets it. A weaker
// choice is tried only when that failed for want of TLS or of a trusted certificate, and only
// when it was chosen here on purpose.
void KurulumSihirbazi::bulutDene()
{
    using S = BulutDenemesi::Sonuc;
    // Cleared and announced before the network is used, so "İleri" is shut during the attempts and
    // stays shut when they fail.
    bulutDenenen_.clear();
    bulutSonucu_->clear();
    tamamlandiMi(BulutSayfasi);
    const QString sunucu = FtpSunucu_->text().trimmed();
    const QString kullanici = FtpKullanici_->text().trimmed();
    const QString parola = FtpParola_->text();
    const FtpTlsKipi secilen = secilenSifreleme();
    // Worked through with "Sunucu destekliyorsa şifreli" chosen and an untrusted certificate: this
    // attempt ends in SertifikaGuvenilmez, the second runs with Varsa, both messages are shown,
    // and a connection is reported in the warning colour. Had this attempt connected, the box
    // would have moved to Zorunlu and the result been green.
    const BulutDenemesi sifreli = oturum_.bulutuDene(sunucu, kullanici, parola, FtpTlsKipi::Zorunlu);
    BulutDenemesi sonuc = sifreli;
    QString metin = sifreli.mesaj;
    if (sifreli.sonuc == S::Baglandi) {
        if (secilen != FtpTlsKipi::Zorunlu)
            metin += QStringLiteral(" Sunucu şifreli bağlantıyı desteklediği için Şifreleme “Her zaman şifreli” yapıldı.");
        // The box is what kaydet stores later, so raising it here makes the nightly runs require
        // encryption as well.
        sifrelemeSec(FtpTlsKipi::Zorunlu);
    } else if ((sifreli.sonuc == S::TlsYok || sifreli.sonuc == S::SertifikaGuvenilmez) && secilen != FtpTlsKipi::Zorunlu) {
        // Reached for two outcomes only. Another failure, such as one unrelated to TLS, is not
        // tried again with a weaker mode; its message stands alone.
        sonuc = oturum_.bulutuDene(sunucu, kullanici, parola, secilen);
        metin = sifreli.mesaj + u'\n' + sonuc.mesaj;
    } else if (sifreli.sonuc == S::TlsYok) {
        // This branch and the next are reached only with Zorunlu chosen, because a weaker choice
        // was handled above. They say which setting to change and leave the decision to the user.
        metin += QStringLiteral("\nBu sunucuyla yine de yedeklemek için Şifreleme kutusunda “Şifresiz (önerilmez)” seçip "
                                "Bağlan'a yeniden basın.");
    } else if (sifreli.sonuc == S::SertifikaGuvenilmez) {
        metin += QStringLiteral("\nYa da Şifreleme kutusunda “Sunucu destekliyorsa şifreli” seçip Bağlan'a yeniden basın: "
                                "bağlantı şifreli olur, ama sunucunun kimliği denetlenmez.");
    }
    const bool baglandi = sonuc.sonuc == S::Baglandi;
    // Verified encryption is the only green: anything less went, but with a warning.
    const bool tam = baglandi && sonuc.sifreli && secilenSifreleme() == FtpTlsKipi::Zorunlu;
    // Three results: green for verified encryption, the warning colour for a connection with less,
    // red for none.
    sonucYaz(bulutSonucu_, metin, tam ? Yesil : baglandi ? Uyari : Kirmizi);
    if (baglandi) {
        // Read after sifrelemeSec, so the recorded mode is the one now in the box; with the mode
        // from before the change the comparison would fail and "İleri" stay closed.
        bulutDenenen_ = bulutDegerleri();
        // The name the connection really used. The summary shows it when the server field is blank
        // and the name came from the discovery page.
        bulutSunucusu_ = sonuc.sunucu;
        bulutSifreli_ = sonuc.sifreli;
    }
    tamamlandiMi(BulutSayfasi);
}

// ---- The times, the mail, the start

QWizardPage *KurulumSihirbazi::saatSayfasi()
{
    // A plain page without a condition: a time field holds a time from the start, so there is
    // nothing to wait for.
    auto *s = new QWizardPage(this);
    s->setTitle(QStringLiteral("Yedekleme Saati"));
    s->setSubTitle(QStringLiteral("Her gün bu saatte yedeklenir; bilgisayar o saatte açık olmalıdır."));
    auto *f = new QFormLayout(s);
    f->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    YedekSaat_ = new QTimeEdit(s);
    YedekSaat_->setObjectName(QStringLiteral("YedekSaat"));
    YedekSaat_->setDisplayFormat(QStringLiteral("HH:mm"));
    HaftaSonu_ = new QTimeEdit(s);
    HaftaSonu_->setObjectName(QStringLiteral("HaftaSonu"));
    HaftaSonu_->setDisplayFormat(QStringLiteral("HH:mm"));
    f->addRow(QStringLiteral("Hafta içi:"), YedekSaat_);
    f->addRow(QStringLiteral("Cumartesi ve pazar:"), HaftaSonu_);
    f->addRow(aciklama(QStringLiteral("Saat geldiğinde bilgisayar kapalıysa yedek, program bir sonraki açılışta "
                                      "başlayınca alınır."),
                       s));
    return s;
}

QWizardPage *KurulumSihirbazi::postaSayfasi()
{
    // No condition here either: the address is optional, and the summary states what leaving it
    // out means.
    auto *s = new QWizardPage(this);
    s->setTitle(QStringLiteral("Log E-Postası"));
    s->setSubTitle(QStringLiteral("Her günün çalışma günlüğü (log) ve hatalar bu adrese gelir; birden çok adres virgülle "
                                  "ayrılır."));
    auto *d = new QVBoxLayout(s);
    auto *f = new QFormLayout;
    EPosta_ = new QLineEdit(s);
    EPosta_->setObjectName(QStringLiteral("EPosta"));
    EPosta_->setPlaceholderText(QStringLiteral("patron@ornek.example"));
    f->addRow(QStringLiteral("Log E-Posta:"), EPosta_);
    d->addLayout(f);
    connect(dugme(QStringLiteral("PostaDene"), QStringLiteral("Deneme e-postası gönder"), s, d), &QPushButton::clicked, this,
            [this] { koru([this] { denemePostasi(); }); });
    postaSonucu_ = sonucEtiketi(QStringLiteral("PostaSonucu"), s);
    d->addWidget(postaSonucu_);
    d->addWidget(aciklama(QStringLiteral("Postayı gönderen sunucu (SMTP) ve hesabı Gelişmiş Ayarlar'da girilir; "
                                         "yeni bir kurulumda boştur. Bildirim alanı menüsünden Gelişmiş Ayarlar'ı açıp "
                                         "girin, Kaydet'e basın ve denemeyi yineleyin."),
                          s));
    d->addStretch();
    return s;
}

void KurulumSihirbazi::denemePostasi()
{
    // The typed address reaches the test message through the session, since denemePostasi has no
    // parameter for it. Like the SQL values, it is not followed by ayarlariKaydet here.
    oturum_.ayarYaz(QStringLiteral("EPosta"), EPosta_->text().trimmed());
    postaSonucu_->clear();
    const QString hata = oturum_.denemePostasi(oturum_.kurulumAyarlari());
    sonucYaz(postaSonucu_,
             hata.isEmpty() ? QStringLiteral("Deneme e-postası gönderildi: %1. Gelen kutusuna (ve istenmeyen postalara) bakın.")
                                  .arg(EPosta_->text().trimmed())
                            : hata,
             hata.isEmpty() ? Yesil : Kirmizi);
}

QWizardPage *KurulumSihirbazi::baslatmaSayfasi()
{
    auto *s = new QWizardPage(this);
    s->setTitle(QStringLiteral("Başlatma"));
    s->setSubTitle(QStringLiteral("Program yalnızca çalışırken yedekler."));
    auto *d = new QVBoxLayout(s);
    // The box changes nothing by itself; kaydet turns the automatic start on or off when the
    // settings are saved.
    otomatik_ = new QCheckBox(QStringLiteral("Oturum açılınca bildirim alanında başlat (önerilen)"), s);
    otomatik_->setObjectName(QStringLiteral("OtomatikBaslatma"));
    d->addWidget(otomatik_);
    d->addWidget(
        aciklama(QStringLiteral("İşaretliyse program her oturum açılışında saatin yanındaki bildirim alanında "
                                "kendiliğinden başlar ve yedekleme saatini bekler. İşaretli değilse programı her gün "
                                "sizin başlatmanız gerekir; başlatılmayan gün yedeklenmez. Bunu sonradan "
                                "Gelişmiş Ayarlar'da değiştirebilirsiniz."),
                 s));
    d->addStretch();
    return s;
}

// ---- The summary and the first backup

QWizardPage *KurulumSihirbazi::ozetSayfasi()
{
    auto *s = new QWizardPage(this);
    s->setTitle(QStringLiteral("Özet"));
    auto *d = new QVBoxLayout(s);
    auto *f = new QFormLayout;
    f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Makes an empty value label and its row; ozetiYaz fills the texts when the page is entered.
    // The object name is a plain Latin-1 string, so keep it to such letters.
    const auto satir = [&](const QString &etiket, const char *ad) {
        QLabel *l = aciklama(QString(), s);
        l->setObjectName(QLatin1String(ad));
        f->addRow(etiket, l);
        return l;
    };
    ozetVeritabanlari_ = satir(QStringLiteral("Yedeklenecek:"), "OzetVeritabanlari");
    ozetZaman_ = satir(QStringLiteral("Ne zaman:"), "OzetZaman");
    ozetKlasor_ = satir(QStringLiteral("Yedek klasörü:"), "OzetKlasor");
    ozetBulut_ = satir(QStringLiteral("Bulut:"), "OzetBulut");
    ozetPosta_ = satir(QStringLiteral("Log e-postası:"), "OzetPosta");
    ozetBaslatma_ = satir(QStringLiteral("Başlatma:"), "OzetBaslatma");
    d->addLayout(f);
    d->addSpacing(6);
    d->addWidget(aciklama(QStringLiteral("İsterseniz ilk yedeklemeyi şimdi yapın: ayarlar kaydedilir, veritabanları "
                                         "yedeklenip buluta gönderilir ve sonucu burada görürsünüz. Bu, bugünün yedeği "
                                         "sayılır; bu gece yeniden alınmaz."),
                          s));
    ilkYedekDugmesi_ = dugme(QStringLiteral("IlkYedekleme"), QStringLiteral("İlk Yedeklemeyi Şimdi Yap"), s, d);
    connect(ilkYedekDugmesi_, &QPushButton::clicked, this, [this] { koru([this] { ilkYedeklemeyiBaslat(); }); });
    ilkYedekSonucu_ = sonucEtiketi(QStringLiteral("IlkYedekSonucu"), s, 4);
    d->addWidget(ilkYedekSonucu_, 1);
    return s;
}

// Run at each forward entry, so changes made after going back show up. The subtitle is set again
// too, because ilkYedeklemeyiBaslat replaces it with the note that the settings are saved.
void KurulumSihirbazi::ozetiYaz()
{
    page(OzetSayfasi)->setSubTitle(QStringLiteral("Bitir'e basınca bu ayarlar kaydedilir."));
    const QStringList adlar = secilenVeritabanlari();
    // The names are put in last: a "%1" inside a database name is then not taken for a
    // placeholder.
    ozetVeritabanlari_->setText(QStringLiteral("%1 veritabanı: %2").arg(adlar.size()).arg(adlar.join(QStringLiteral(", "))));
    const QString hafta = YedekSaat_->time().toString(QStringLiteral("HH:mm"));
    const QString haftaSonu = HaftaSonu_->time().toString(QStringLiteral("HH:mm"));
    // Compared as shown, in hours and minutes. 23:00 on both gives "Her gün saat 23:00"; 23:00 and
    // 20:00 name the two separately.
    ozetZaman_->setText((hafta == haftaSonu ? QStringLiteral("Her gün saat %1").arg(hafta)
                                            : QStringLiteral("Hafta içi saat %1, cumartesi ve pazar saat %2").arg(hafta, haftaSonu))
                        + QStringLiteral(" (bilgisayar açık ve program çalışıyorsa)"));
    ozetKlasor_->setText(QDir::toNativeSeparators(yedekYolu())
                         + (klasorOlusturuldu_ ? QStringLiteral(" (sihirbaz oluşturdu)") : QString()));
    const QString sunucu = FtpSunucu_->text().trimmed().isEmpty()
        ? QStringLiteral("%1 (keşif sayfasından)").arg(bulutSunucusu_)
        : FtpSunucu_->text().trimmed();
    // The three values go in with one arg call, so a percent sign in a server or user name is not
    // replaced in turn. The last part depends first on whether the tested connection was
    // encrypted, then on whether the mode requires verification.
    ozetBulut_->setText(QStringLiteral("%1, /web/%2 klasörü; %3")
                            .arg(sunucu, FtpKullanici_->text().trimmed(),
                                 !bulutSifreli_ ? QStringLiteral("şifresiz bağlantı")
                                 : secilenSifreleme() == FtpTlsKipi::Zorunlu
                                     ? QStringLiteral("her zaman şifreli bağlantı (TLS)")
                                     : QStringLiteral("şifreli bağlantı (TLS), sunucunun kimliği denetlenmeden")));
    const QString posta = EPosta_->text().trimmed();
    ozetPosta_->setText(posta.isEmpty() ? QStringLiteral("adres girilmedi: çalışma günlüğü kimseye gönderilmez")
                                        : posta);
    ozetBaslatma_->setText(otomatik_->isChecked()
                               ? QStringLiteral("Oturum açılınca bildirim alanında kendiliğinden başlar")
                               : QStringLiteral("Kendiliğinden başlamaz: program yalnızca çalışırken yedekler"));
}

// Saves first, because the run works from the session's settings and jobs. If saving raises, the
// state and the button are still untouched and it can be pressed again. Also serves "Yeniden
// Dene".
void KurulumSihirbazi::ilkYedeklemeyiBaslat()
{
    kaydet();
    page(OzetSayfasi)->setSubTitle(QStringLiteral("Ayarlar kaydedildi; Bitir sihirbazı kapatır."));
    // Set before Yedekle is called: the signal handlers ignore what arrives in another state, and
    // errors or even the day's end may be reported during that call.
    ilkYedek_ = IlkYedek::Suruyor;
    ilkYedekHatalari_.clear();
    ilkYedekAsamasi_.clear();
    ilkYedekDugmesi_->setEnabled(false);
    ilkYedekYaz(QStringLiteral("İlk yedekleme başladı…"), Siyah);
    // The run's own error is this page's news, not a box's.
    try {
        oturum_.Yedekle();
    } catch (const Hata &h) {
        ilkYedekDurdu(h.mesaj());
        return;
    }
    // Covers a call that returned without a further status signal. If the end was already reported
    // meanwhile, the state is Bitti and this does nothing.
    ilkYedekIzle();
}

// Sorts out where the run stands whenever the session is not working: an error of the run ends it,
// a pass no longer under way counts as stopped, and otherwise it is waiting between two steps. The
// error is looked at first, since it tells more than the general "stopped" text.
void KurulumSihirbazi::ilkYedekIzle()
{
    if (ilkYedek_ != IlkYedek::Suruyor || oturum_.calisiyor())
        return;
    if (!oturum_.sonYedekHatasi().isEmpty()) {
        ilkYedekDurdu(oturum_.sonYedekHatasi());
        return;
    }
    // The day's end comes as gunTamamlandi, within its invocation; a pass that is no longer under
    // way without it was stopped.
    if (!oturum_.gecisSuruyor()) {
        ilkYedekSonucu(QStringLiteral("İlk yedekleme durdu; ayrıntısı çalışma günlüğünde (log)."), false);
        return;
    }
    // Names the last stage if one was reported, then adds that the next step starts by itself, so
    // the pause is not taken for the end.
    QString metin = QStringLiteral("İlk yedekleme sürüyor");
    if (!ilkYedekAsamasi_.isEmpty())
        metin += QStringLiteral(": ") + ilkYedekAsamasi_;
    metin += QStringLiteral(". Sonraki adım birkaç saniye içinde kendiliğinden başlar.");
    ilkYedekYaz(metin, Siyah);
}

// Turns the two write problems the session can recognise in an error into instructions naming the
// folder. For other errors it returns an empty string, and the caller shows the original words.
QString KurulumSihirbazi::herkesinAnlayacagi(const QString &isHatasi)
{
    QString klasor;
    // Explaining one error must not raise another: when the settings cannot be read, the current
    // directory is named instead.
    try {
        klasor = QDir::toNativeSeparators(oturum_.kurulumAyarlari().yedekDosyasiKlasoru());
    } catch (const Hata &) {
        klasor = QDir::toNativeSeparators(QDir::currentPath());
    }
    switch (Oturum::yazmaSorunu(isHatasi)) {
    case Oturum::YazmaSorunu::Izin:
        return QStringLiteral(
                   "SQL Server yedek dosyasını %1 klasörüne yazamıyor: buna izni yok. Bu, kurulumda en sık "
                   "atlanan adımdır. Teknisyeninizden, SQL Server'ın bu bilgisayardaki kullanıcısına (mssql) bu "
                   "klasöre yazma izni vermesini isteyin; nasıl yapılacağı teknisyen kılavuzunun 1.2 "
                   "bölümündedir.")
            .arg(klasor);
    case Oturum::YazmaSorunu::Gorunmuyor:
        return QStringLiteral("SQL Server %1 klasörünü bulamıyor: SQL Server büyük olasılıkla başka bir bilgisayarda "
                              "çalışıyor. Program, SQL Server'ın çalıştığı bilgisayara kurulmalıdır; teknisyeninize "
                              "başvurun (teknisyen kılavuzu, bölüm 1.2).")
            .arg(klasor);
    case Oturum::YazmaSorunu::Yok:
        break;
    }
    return {};
}

// One line with the count, then each different explanation once. Three databases refused for the
// same missing permission give "3 veritabanının yedeği alınamadı." and a single instruction. Empty
// when no job error was collected, which ilkYedekBitti relies on.
QStringList KurulumSihirbazi::ilkYedekHataSatirlari()
{
    QStringList satirlar;
    if (ilkYedekHatalari_.isEmpty())
        return satirlar;
    satirlar << QStringLiteral("%1 veritabanının yedeği alınamadı.").arg(ilkYedekHatalari_.size());
    // The same fault for every database is said once.
    for (const QString &hata : std::as_const(ilkYedekHatalari_)) {
        const QString anlasilir = herkesinAnlayacagi(hata);
        const QString satir = anlasilir.isEmpty() ? hata : anlasilir;
        // Compared after the translation: errors with different wording can lead to the same
        // instruction.
        if (!satirlar.contains(satir))
            satirlar << satir;
    }
    return satirlar;
}

// The day's end can carry job errors, be marked incomplete, or both; it counts as a success only
// with neither.
void KurulumSihirbazi::ilkYedekBitti(const QString &ozet, bool eksik)
{
    if (!eksik && ilkYedekHatalari_.isEmpty()) {
        ilkYedekSonucu(QStringLiteral("İlk yedekleme tamamlandı.\n") + ozet, true);
        return;
    }
    QStringList satirlar = ilkYedekHataSatirlari();
    // Incomplete without a job error, so the databases themselves are not to blame: the session's
    // summary is shown in place of the advice about retrying.
    if (satirlar.isEmpty())
        satirlar << QStringLiteral("İlk yedekleme eksik tamamlandı.") << ozet;
    else
        satirlar << QString() << QStringLiteral("Sorun giderilince Yeniden Dene'ye basın: yalnızca yedeği alınamayanlar "
                                                "yeniden yedeklenir.");
    ilkYedekSonucu(satirlar.join(u'\n'), false);
}

// For a run that ended by its own error. Job errors collected before it come first, so they are
// not lost behind the final one.
void KurulumSihirbazi::ilkYedekDurdu(const QString &hata)
{
    QStringList satirlar = ilkYedekHataSatirlari();
    satirlar << QStringLiteral("İlk yedekleme yapılamadı: %1").arg(hata);
    ilkYedekSonucu(satirlar.join(u'\n'), false);
}

// The single way out of Suruyor. The first end reported wins: a later status signal finds Bitti
// and cannot overwrite the result. After a success the button stays disabled; after a failure it
// becomes "Yeniden Dene".
void KurulumSihirbazi::ilkYedekSonucu(const QString &metin, bool basarili)
{
    if (ilkYedek_ != IlkYedek::Suruyor)
        return;
    ilkYedek_ = IlkYedek::Bitti;
    ilkYedekYaz(metin, basarili ? Yesil : Kirmizi);
    ilkYedekDugmesi_->setText(basarili ? QStringLiteral("İlk Yedekleme Yapıldı") : QStringLiteral("Yeniden Dene"));
    ilkYedekDugmesi_->setEnabled(!basarili);
}

void KurulumSihirbazi::ilkYedekYaz(const QString &metin, const QString &renk)
{
    sonucYaz(ilkYedekSonucu_, metin, renk);
}

// ---- The pages' turns, and the end

void KurulumSihirbazi::initializePage(int id)
{
    // QWizard calls this when a page is reached going forward, not on "< Geri". The database list
    // is therefore read anew after the SQL page, with the connection just tested, but not when
    // returning from a later page.
    QWizard::initializePage(id);
    if (id == VeritabaniSayfasi)
        koru([this] { veritabanlariniListele(); });
    else if (id == OzetSayfasi)
        ozetiYaz();
}

bool KurulumSihirbazi::validateCurrentPage()
{
    if (currentId() == KlasorSayfasi) {
        // Starts as false and changes only if klasorHazirla returns true, so an exception on the
        // way also keeps the user on the folder page.
        bool gecer = false;
        koru([&] { gecer = klasorHazirla(); });
        if (!gecer)
            return false;
    }
    return QWizard::validateCurrentPage();
}

// Runs once for the first backup and again for "Bitir", so each step has to bear repetition. The
// settings are stored before the jobs are added, and a step that raises keeps the later ones from
// running. What the first backup saved is not undone by "Vazgeç".
void KurulumSihirbazi::kaydet()
{
    sqlBilgileriniYaz();
    oturum_.ayarYaz(QStringLiteral("YedekYol"), yedekYolu());
    oturum_.ayarYaz(QStringLiteral("FtpSunucu"), FtpSunucu_->text().trimmed());
    oturum_.ayarYaz(QStringLiteral("FtpKullanici"), FtpKullanici_->text().trimmed());
    oturum_.ayarYaz(QStringLiteral("FtpParola"), FtpParola_->text());
    // Stored with seconds although the field shows none: 23:00 is written as "23:00:00".
    oturum_.ayarYaz(QStringLiteral("YedekSaat"), YedekSaat_->time().toString(QStringLiteral("HH:mm:ss")));
    oturum_.ayarYaz(QStringLiteral("HaftaSonu"), HaftaSonu_->time().toString(QStringLiteral("HH:mm:ss")));
    oturum_.ayarYaz(QStringLiteral("EPosta"), EPosta_->text().trimmed());
    oturum_.ayarlariKaydet();
    oturum_.isleriEkle(secilenVeritabanlari());
    // The encryption mode has a call of its own, apart from the fields passed to ayarYaz. It
    // stores what the box shows, which bulutDene may have raised to Zorunlu.
    oturum_.bulutSifrelemesiKaydet(secilenSifreleme());
    // Turning on is repeated even when already on, which passes along the present program path and
    // working folder. Turning off is asked for only when it is on.
    if (otomatik_->isChecked())
        OtomatikBaslatma::ac(QCoreApplication::applicationFilePath(), QDir::currentPath());
    else if (OtomatikBaslatma::acikMi())
        OtomatikBaslatma::kapat();
}

// Saving and closing share one guarded call: if kaydet raises, QWizard::accept is not reached and
// the wizard stays open with the answers in place.
void KurulumSihirbazi::accept()
{
    koru([this] {
        kaydet();
        QWizard::accept();
    });
}
