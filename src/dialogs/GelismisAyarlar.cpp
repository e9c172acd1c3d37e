#include "dialogs/GelismisAyarlar.h"

#include "dialogs/Dugme.h"
#include "dialogs/DuzIpucu.h"
#include "dialogs/MaskeliAlan.h"
#include "dialogs/Renkler.h"
#include "platform/Hata.h"
#include "platform/Koruma.h"
#include "platform/OtomatikBaslatma.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <initializer_list>
#include <iterator>
#include <utility>

namespace {
using namespace Renkler;

constexpr int Genislik = 600;
constexpr int EditorGenisligi = 240;

// What a stored secret's editor holds in its place: never the value, and as long whatever the value's length.
const QString Maske(8, QChar(0x2022));

// Wrapped, where a plain text tip would run across the screen.
QString ipucu(const QString &metin)
{
    return QStringLiteral("<p>%1</p>").arg(metin.toHtmlEscaped());
}

// What one edit put in place of the mask: the text between the mask's untouched ends (nothing after a
// deletion), so that no mask character is ever taken for part of a password.
QString yazilan(const QString &onceki, const QString &simdi)
{
    qsizetype bas = 0;
    while (bas < onceki.size() && bas < simdi.size() && onceki[bas] == simdi[bas])
        ++bas;
    qsizetype son = 0;
    while (son < onceki.size() - bas && son < simdi.size() - bas
           && onceki[onceki.size() - 1 - son] == simdi[simdi.size() - 1 - son])
        ++son;
    return simdi.mid(bas, simdi.size() - bas - son);
}

QString anahtarMetni(bool acik)
{
    return acik ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

GelismisAyarlar::GelismisAyarlar(const QString &klasor, DenemePostasi denemePostasi, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint)
    , klasor_(klasor)
    , denemePostasi_(std::move(denemePostasi))
{
    setObjectName(QStringLiteral("GelismisAyarlar"));
    setWindowTitle(QStringLiteral("Gelişmiş Ayarlar"));
    yerlesimKur();
    goster(InstallSettings::load(klasor_));
    // Laid out once, in the style's fonts; a message later takes the lines kept for it.
    ensurePolished();
    const QSize boy = sizeHint();
    setFixedSize(qMax(Genislik, boy.width()), boy.height());
}

MaskeliAlan *GelismisAyarlar::gizliAlan(const QString &anahtar)
{
    auto *alan = new MaskeliAlan(true, this);
    alan->setObjectName(anahtar);
    gizliler_.append({anahtar, alan});
    connect(alan, &QLineEdit::textEdited, this,
            [this, i = gizliler_.size() - 1](const QString &metin) { gizliDegisti(int(i), metin); });
    return alan;
}

void GelismisAyarlar::yerlesimKur()
{
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(6);
    const auto satir = [this, form](const QString &metin, const QString &renk, QWidget *editor, const QString &aciklama,
                                    QLayout *yan = nullptr) {
        auto *l = new QLabel(metin, this);
        l->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(renk));
        l->setBuddy(editor);
        l->setToolTip(ipucu(aciklama));
        editor->setToolTip(ipucu(aciklama));
        if (yan)
            form->addRow(l, yan);
        else
            form->addRow(l, editor);
    };
    const auto not_ = [this](const QString &metin, const QString &renk) {
        auto *l = new QLabel(metin, this);
        l->setStyleSheet(QStringLiteral("color: %1;").arg(renk));
        return l;
    };
    const auto bosluk = [form] { form->addItem(new QSpacerItem(0, 8, QSizePolicy::Minimum, QSizePolicy::Fixed)); };
    const auto yanyana = [](std::initializer_list<QWidget *> parcalar) {
        auto *h = new QHBoxLayout;
        h->setSpacing(8);
        for (QWidget *w : parcalar)
            h->addWidget(w);
        h->addStretch();
        return h;
    };

    PostaSunucu_ = new QLineEdit(this);
    PostaSunucu_->setObjectName(QStringLiteral("PostaSunucu"));
    PostaSunucu_->setFixedWidth(EditorGenisligi);
    satir(QStringLiteral("Posta sunucusu:"), Mor, PostaSunucu_,
          QStringLiteral("Çalışma günlüğünü (log) gönderen posta (SMTP) sunucusu; bağlantı her zaman STARTTLS ile "
                         "şifrelenir. "
                         "(PostaSunucu)"));
    PostaPort_ = new QSpinBox(this);
    PostaPort_->setObjectName(QStringLiteral("PostaPort"));
    PostaPort_->setRange(1, 65535);
    PostaPort_->setFixedWidth(90);
    satir(QStringLiteral("Port:"), Mor, PostaPort_, QStringLiteral("Posta sunucusunun portu; varsayılan 587. (PostaPort)"));
    PostaKullanici_ = new QLineEdit(this);
    PostaKullanici_->setObjectName(QStringLiteral("PostaKullanici"));
    PostaKullanici_->setFixedWidth(EditorGenisligi);
    satir(QStringLiteral("Gönderen / kullanıcı:"), Mor, PostaKullanici_,
          QStringLiteral("Postayı gönderen hesap: posta sunucusuna bu adla bağlanılır ve çalışma günlüğü bu adresten "
                         "gönderilir. (PostaKullanici)"));
    auto *postaParola = gizliAlan(QStringLiteral("PostaParola"));
    postaParola->setFixedWidth(EditorGenisligi);
    satir(QStringLiteral("Posta parolası:"), Mor, postaParola,
          QStringLiteral("Postayı gönderen hesabın parolası; korunarak saklanır. Alan boşaltılıp kaydedilirse silinir. "
                         "(PostaParola)"));
    DenemeButonu_ = Dugme(QStringLiteral("DenemePostasi"), QStringLiteral("Deneme e-postası gönder"), QRect(), this);
    DenemeButonu_->setToolTip(
        ipucu(QStringLiteral("Bu penceredeki (henüz kaydedilmemiş) posta ayarlarıyla, "
                             "Ayarlar'daki Log E-Posta adresine bir deneme e-postası gönderir.")));
    // Enter on it sends; anywhere else it saves.
    DenemeButonu_->setAutoDefault(true);
    form->addRow(QString(), DenemeButonu_);
    DenemeSonucu_ = new QLabel(this);
    DenemeSonucu_->setObjectName(QStringLiteral("DenemeSonucu"));
    DenemeSonucu_->setTextFormat(Qt::PlainText); // a relay's words as they are
    DenemeSonucu_->setWordWrap(true);
    DenemeSonucu_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    DenemeSonucu_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    DenemeSonucu_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A mail server's refusal can be long.
    DenemeSonucu_->setFixedHeight(4 * fontMetrics().lineSpacing() + 4);
    form->addRow(QString(), DenemeSonucu_);

    bosluk();
    FtpTls_ = new QComboBox(this);
    FtpTls_->setObjectName(QStringLiteral("FtpTls"));
    // What each choice means is shown; the file keeps its value (the item's data).
    const struct {
        QString metin, deger, aciklama;
    } kipler[] = {
        {QStringLiteral("Her zaman şifreli (önerilen)"), QStringLiteral("zorunlu"),
         QStringLiteral("Şifreli (TLS), sunucunun sertifikası doğrulanarak; şifreli bağlantı sunmayan sunucuya "
                        "bağlanılmaz. (zorunlu)")},
        {QStringLiteral("Sunucu destekliyorsa şifreli"), QStringLiteral("varsa"),
         QStringLiteral("Sunucu sunuyorsa şifreli (TLS), sertifikası denetlenmeden; sunmuyorsa şifresiz, bu da çalışma "
                        "günlüğüne yazılır. (varsa)")},
        {QStringLiteral("Şifresiz (önerilmez)"), QStringLiteral("yok"),
         QStringLiteral("Düz FTP: bulut kullanıcı adı ve parolası ağda şifrelenmeden gider. (yok)")},
    };
    for (const auto &k : kipler) {
        FtpTls_->addItem(k.metin, k.deger);
        FtpTls_->setItemData(FtpTls_->count() - 1, k.aciklama, Qt::ToolTipRole);
    }
    FtpTls_->setFixedWidth(EditorGenisligi);
    satir(QStringLiteral("Bulut şifrelemesi:"), Bordo, FtpTls_,
          QStringLiteral(
              "Bulut (FTP) bağlantısının şifrelemesi. Her zaman şifreli (zorunlu): şifreli ve sunucunun "
              "sertifikası doğrulanmış; yeni bir kurulum böyle başlar. Sunucu destekliyorsa şifreli (varsa): "
              "sunucu şifreli bağlantı sunmadığında şifresiz. Şifresiz (yok): düz FTP. Şifresiz bir bağlantıda "
              "bulut kullanıcı adı ve parolası ağda şifrelenmeden gider. (FtpTls)"));
    form->addRow(QString(),
                 not_(QStringLiteral("“Her zaman şifreli” önerilir: öbürleriyle bulut parolası ağda "
                                     "şifrelenmeden gidebilir."),
                      Siyah));

    bosluk();
    SaklamaGunu_ = new QSpinBox(this);
    SaklamaGunu_->setObjectName(QStringLiteral("SaklamaGunu"));
    SaklamaGunu_->setRange(0, 99999);
    SaklamaGunu_->setFixedWidth(90);
    satir(QStringLiteral("Saklama (gün):"), Kirmizi, SaklamaGunu_,
          QStringLiteral("Tamamlanan bir günden sonra bu kadar günden eski yedek klasörleri silinir; 0 (varsayılan): "
                         "hepsi saklanır. (SaklamaGunu)"),
          yanyana({SaklamaGunu_, not_(QStringLiteral("0: hepsi saklanır"), Siyah)}));
    auto *arsivParolasi = gizliAlan(QStringLiteral("ArsivParolasi"));
    arsivParolasi->setFixedWidth(EditorGenisligi);
    arsivParolasi->setPlaceholderText(QStringLiteral("boş: arşivler şifrelenmez"));
    satir(QStringLiteral("Arşiv parolası:"), Kirmizi, arsivParolasi,
          QStringLiteral("Verilirse arşivler bu parolayla AES-256 şifrelenir; boşsa şifrelenmez. Parola unutulursa "
                         "arşiv hiçbir yolla açılamaz: bir kopyasını güvenli bir yerde saklayın. (ArsivParolasi)"));
    form->addRow(QString(), not_(QStringLiteral("Parola unutulursa arşivler hiçbir yolla açılamaz."), Kirmizi));
    Dogrula_ = new QCheckBox(QStringLiteral("Her yedeği SQL Server'a yeniden okut"), this);
    Dogrula_->setObjectName(QStringLiteral("Dogrula"));
    satir(QStringLiteral("Doğrulama:"), Kirmizi, Dogrula_,
          QStringLiteral("Her yedekten sonra SQL Server yedeği bir kez daha baştan sona okur (RESTORE VERIFYONLY); "
                         "okuyamadığı yedek sıkıştırılmaz, hata verilir ve yedek bir sonraki yedeklemede yeniden "
                         "alınır. Yedekleme süresi aşağı yukarı ikiye katlanır. (Dogrula)"));
    DenemeGunleri_ = new QLineEdit(this);
    DenemeGunleri_->setObjectName(QStringLiteral("DenemeGunleri"));
    DenemeGunleri_->setFixedWidth(EditorGenisligi);
    DenemeGunleri_->setPlaceholderText(QStringLiteral("boş: deneme yok; örnek: Pazar"));
    satir(QStringLiteral("Geri yükleme denemesi:"), Kirmizi, DenemeGunleri_,
          QStringLiteral("Bu günlerde, gönderimden sonra, o gün gönderilen her arşiv buluttan geri alınır, ayrı bir adla "
                         "geri yüklenir, DBCC CHECKDB ile denetlenir ve silinir; sonuç çalışma günlüğüne yazılır. "
                         "Virgülle ayrılmış gün adları (Pazar, Çarşamba,Pazar) ya da hergun; boşsa deneme yapılmaz. "
                         "(DenemeGunleri)"));

    bosluk();
    HataPostasi_ = new QCheckBox(QStringLiteral("Hatayla biten yedeklemeyi hemen bildir"), this);
    HataPostasi_->setObjectName(QStringLiteral("HataPostasi"));
    satir(QStringLiteral("Hata e-postası:"), Mor, HataPostasi_,
          QStringLiteral("Belirlenen saatte kendiliğinden başlayan bir yedekleme hatayla biterse hata hemen bir hata "
                         "e-postasıyla (konusu “… Zuzorazuvir HATA”) Log E-Posta adresine gelir. (HataPostasi)"));
    OtomatikBaslatma_ = new QCheckBox(QStringLiteral("Oturum açılınca başlat"), this);
    OtomatikBaslatma_->setObjectName(QStringLiteral("OtomatikBaslatma"));
    satir(QStringLiteral("Başlatma:"), Siyah, OtomatikBaslatma_,
          QStringLiteral("Program oturum açılışında bu klasörde, bildirim alanında başlar "
                         "(~/.config/autostart/zuzorazuvir.desktop)."));

    HataMetni_ = new QLabel(this);
    HataMetni_->setObjectName(QStringLiteral("HataMetni"));
    HataMetni_->setTextFormat(Qt::PlainText); // a refused value or a path, as it is
    HataMetni_->setWordWrap(true);
    HataMetni_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    HataMetni_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    HataMetni_->setFixedHeight(2 * fontMetrics().lineSpacing() + 4);

    auto *orvel = new QLabel(QStringLiteral("Orvel Yazılım"), this);
    orvel->setEnabled(false);
    auto *Vazgec = Dugme(QStringLiteral("Vazgec"), QStringLiteral("Vazgeç"), QRect(), this);
    auto *Kaydet = Dugme(QStringLiteral("Kaydet"), QStringLiteral("Kaydet"), QRect(), this, true);
    for (QPushButton *b : {Vazgec, Kaydet})
        b->setFixedSize(78, 28);
    // Enter on "Vazgeç" cancels; Enter anywhere but on a button saves.
    Vazgec->setAutoDefault(true);
    Kaydet->setDefault(true);
    connect(DenemeButonu_, &QPushButton::clicked, this, [this] { koru([this] { DenemePostasiGonder(); }); });
    connect(Vazgec, &QPushButton::clicked, this, [this] { koru([this] { this->Vazgec(); }); });
    connect(Kaydet, &QPushButton::clicked, this, [this] { koru([this] { this->Kaydet(); }); });

    auto *dugmeler = new QHBoxLayout;
    dugmeler->addWidget(orvel);
    dugmeler->addStretch();
    dugmeler->addWidget(Vazgec);
    dugmeler->addWidget(Kaydet);
    auto *ana = new QVBoxLayout(this);
    ana->setContentsMargins(12, 12, 12, 8);
    ana->addLayout(form);
    ana->addWidget(HataMetni_);
    ana->addLayout(dugmeler);

    QWidget *sira[] = {PostaSunucu_,      PostaPort_,   PostaKullanici_, postaParola, DenemeButonu_,
                       FtpTls_,           SaklamaGunu_, arsivParolasi,   Dogrula_,    DenemeGunleri_,
                       HataPostasi_,      OtomatikBaslatma_, Vazgec,    Kaydet};
    for (size_t i = 1; i < std::size(sira); ++i)
        setTabOrder(sira[i - 1], sira[i]);
}

void GelismisAyarlar::goster(const InstallSettings &s)
{
    PostaSunucu_->setText(s.PostaSunucu);
    PostaPort_->setValue(s.PostaPort);
    PostaKullanici_->setText(s.PostaKullanici);
    FtpTls_->setCurrentIndex(FtpTls_->findData(s.get(QStringLiteral("FtpTls"))));
    SaklamaGunu_->setValue(s.SaklamaGunu);
    Dogrula_->setChecked(s.Dogrula);
    DenemeGunleri_->setText(s.DenemeGunleri);
    HataPostasi_->setChecked(s.HataPostasi);
    OtomatikBaslatma_->setChecked(OtomatikBaslatma::acikMi());
    for (Gizli &g : gizliler_) {
        // The stored form is all there is to know here: it is opened only where it is used.
        g.kayitli = !s.get(g.anahtar).isEmpty();
        g.degisti = false;
        g.alan->setText(g.kayitli ? Maske : QString());
    }
}

void GelismisAyarlar::gizliDegisti(int gizli, const QString &metin)
{
    Gizli &g = gizliler_[gizli];
    if (g.degisti)
        return;
    g.degisti = true;
    if (g.kayitli)
        g.alan->setText(yazilan(Maske, metin));
}

InstallSettings GelismisAyarlar::formdan()
{
    // Set one by one, top to bottom, so that a refused value names its editor; a secret not typed
    // into is not given, and the file's stays.
    InstallSettings form;
    QStringList verilen;
    const auto ver = [&](const QString &anahtar, const QString &deger, QWidget *editor) {
        try {
            form.set(anahtar, deger);
        } catch (const Hata &) {
            editor->setFocus();
            throw;
        }
        verilen << anahtar;
    };
    const auto gizli = [&](const QString &anahtar) {
        for (const Gizli &g : gizliler_)
            if (g.anahtar == anahtar && g.degisti)
                ver(anahtar, g.alan->text(), g.alan);
    };
    ver(QStringLiteral("PostaSunucu"), PostaSunucu_->text(), PostaSunucu_);
    ver(QStringLiteral("PostaPort"), QString::number(PostaPort_->value()), PostaPort_);
    ver(QStringLiteral("PostaKullanici"), PostaKullanici_->text(), PostaKullanici_);
    gizli(QStringLiteral("PostaParola"));
    ver(QStringLiteral("FtpTls"), FtpTls_->currentData().toString(), FtpTls_);
    ver(QStringLiteral("SaklamaGunu"), QString::number(SaklamaGunu_->value()), SaklamaGunu_);
    gizli(QStringLiteral("ArsivParolasi"));
    ver(QStringLiteral("Dogrula"), anahtarMetni(Dogrula_->isChecked()), Dogrula_);
    ver(QStringLiteral("DenemeGunleri"), DenemeGunleri_->text().trimmed(), DenemeGunleri_);
    ver(QStringLiteral("HataPostasi"), anahtarMetni(HataPostasi_->isChecked()), HataPostasi_);
    return form.appliedTo(klasor_, verilen);
}

void GelismisAyarlar::mesaj(QLabel *etiket, const QString &metin, bool hata)
{
    etiket->setStyleSheet(QStringLiteral("color: %1;").arg(hata ? Kirmizi : Yesil));
    etiket->setText(metin);
    // The whole text also where a long one runs past the lines kept for it.
    etiket->setToolTip(duzIpucu(metin));
}

void GelismisAyarlar::DenemePostasiGonder()
{
    QString neden;
    try {
        const InstallSettings s = formdan();
        mesaj(DenemeSonucu_, QStringLiteral("Deneme e-postası gönderiliyor…"), false);
        neden = denemePostasi_(s);
    } catch (const Hata &h) {
        neden = h.mesaj();
    }
    mesaj(DenemeSonucu_,
          neden.isEmpty() ? QStringLiteral("Deneme e-postası gönderildi: Ayarlar'daki Log E-Posta adresine.") : neden,
          !neden.isEmpty());
}

void GelismisAyarlar::Kaydet()
{
    mesaj(HataMetni_, QString(), true);
    try {
        const InstallSettings s = formdan();
        const bool acilsin = OtomatikBaslatma_->isChecked();
        const bool acik = OtomatikBaslatma::acikMi();
        const QString program = QCoreApplication::applicationFilePath();
        const QString klasor = QDir(klasor_).absolutePath();
        // A folder the entry cannot name is refused before anything is written.
        if (acilsin && !acik)
            OtomatikBaslatma::denetle(program, klasor);
        s.save(klasor_);
        if (acilsin && !acik)
            OtomatikBaslatma::ac(program, klasor);
        else if (!acilsin && acik)
            OtomatikBaslatma::kapat();
    } catch (const Hata &h) {
        mesaj(HataMetni_, h.mesaj(), true);
        return;
    }
    accept();
}

void GelismisAyarlar::Vazgec()
{
    reject();
}
