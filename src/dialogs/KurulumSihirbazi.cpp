#include "dialogs/KurulumSihirbazi.h"

#include "dialogs/Renkler.h"
#include "platform/Hata.h"
#include "platform/Koruma.h"
#include "platform/OtomatikBaslatma.h"
#include "session/Oturum.h"
#include "store/Donusum.h"
#include "store/InstallSettings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
using namespace Renkler;

QLabel *aciklama(const QString &metin, QWidget *ust)
{
    auto *l = new QLabel(metin, ust);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QLabel *sonucEtiketi(const QString &ad, QWidget *ust)
{
    auto *l = new QLabel(ust);
    l->setObjectName(ad);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText); // a driver's or a relay's words as they are
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setMinimumHeight(3 * l->fontMetrics().lineSpacing());
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// A page whose "İleri" waits until its fields are filled.
class DoluSayfa : public QWizardPage {
public:
    using QWizardPage::QWizardPage;
    QList<QLineEdit *> gerekli;
    bool isComplete() const override
    {
        for (const QLineEdit *e : gerekli)
            if (e->text().trimmed().isEmpty())
                return false;
        return true;
    }
    void izle(QLineEdit *e)
    {
        gerekli << e;
        connect(e, &QLineEdit::textChanged, this, &QWizardPage::completeChanged);
    }
};
} // namespace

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
    setPage(SqlSayfasi, sqlSayfasi());
    setPage(VeritabaniSayfasi, veritabaniSayfasi());
    setPage(KlasorSayfasi, klasorSayfasi());
    setPage(SaatSayfasi, saatSayfasi());
    setPage(PostaSayfasi, postaSayfasi());
    setPage(BaslatmaSayfasi, baslatmaSayfasi());
    resize(640, 460);

    const AyarKaydi ayar = oturum_.ayar();
    SQLSunucu_->setText(ayar.SQLSunucu());
    SQLKullanici_->setText(ayar.SQLKullanici());
    SQLParola_->setText(ayar.SQLParola());
    YedekYol_->setText(ayar.YedekYol());
    YedekSaat_->setTime(saatDegeri(ayar.YedekSaat(), QTime(23, 0)));
    HaftaSonu_->setTime(saatDegeri(ayar.HaftaSonu(), YedekSaat_->time()));
    EPosta_->setText(ayar.EPosta());
    otomatik_->setChecked(OtomatikBaslatma::acikMi());
    veritabaniSayisiniYaz();
    klasorKomutlariniYaz();
}

bool KurulumSihirbazi::eksik(const Oturum &oturum)
{
    // A settings database that could not be opened has said so already, in a box of its own.
    if (oturum.AyarBaglandi() != 1)
        return false;
    const AyarKaydi ayar = oturum.ayar();
    return ayar.SQLSunucu().trimmed().isEmpty() || ayar.YedekSaat().trimmed().isEmpty()
        || ayar.YedekYol().trimmed().isEmpty();
}

QWizardPage *KurulumSihirbazi::sqlSayfasi()
{
    auto *s = new DoluSayfa(this);
    s->setTitle(QStringLiteral("SQL Server"));
    s->setSubTitle(QStringLiteral("Yedeği alınacak veritabanlarının bulunduğu SQL Server ve onun bir kullanıcısı."));
    auto *d = new QVBoxLayout(s);
    d->addWidget(aciklama(QStringLiteral("Sunucu, SQL Server'ın adresidir: aynı bilgisayardaysa localhost, başka bir "
                                         "porttaysa localhost,1433 gibi. Kullanıcının veritabanlarını yedekleme izni "
                                         "(db_backupoperator ya da sysadmin) olmalıdır."),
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
    auto *dene = new QPushButton(QStringLiteral("Bağlantıyı Dene"), s);
    dene->setObjectName(QStringLiteral("SqlDene"));
    connect(dene, &QPushButton::clicked, this, [this] { koru([this] { sqlDene(); }); });
    auto *satir = new QHBoxLayout;
    satir->addWidget(dene);
    satir->addStretch();
    d->addLayout(satir);
    sqlSonucu_ = sonucEtiketi(QStringLiteral("SqlSonucu"), s);
    d->addWidget(sqlSonucu_);
    d->addStretch();
    s->izle(SQLSunucu_);
    s->izle(SQLKullanici_);
    return s;
}

QWizardPage *KurulumSihirbazi::veritabaniSayfasi()
{
    auto *s = new QWizardPage(this);
    s->setTitle(QStringLiteral("Veritabanları"));
    s->setSubTitle(QStringLiteral("Her gün yedeklenecek veritabanlarını sunucunun listesinden seçin."));
    auto *d = new QVBoxLayout(s);
    auto *sec = new QPushButton(QStringLiteral("Veritabanlarını Seç…"), s);
    sec->setObjectName(QStringLiteral("VeritabaniSec"));
    connect(sec, &QPushButton::clicked, this, [this] {
        koru([this] {
            sqlBilgileriniYaz();
            oturum_.SQLBagla();
            emit veritabaniSeciciIstendi();
            veritabaniSayisiniYaz();
        });
    });
    auto *satir = new QHBoxLayout;
    satir->addWidget(sec);
    satir->addStretch();
    d->addLayout(satir);
    veritabaniSayisi_ = aciklama(QString(), s);
    veritabaniSayisi_->setObjectName(QStringLiteral("VeritabaniSayisi"));
    d->addWidget(veritabaniSayisi_);
    d->addWidget(aciklama(QStringLiteral("Sonradan ana penceredeki Yeni → MSSQL Yedek ile veritabanı eklenir; bir "
                                         "veritabanına çift tıklayıp silinir."),
                          s));
    d->addStretch();
    return s;
}

QWizardPage *KurulumSihirbazi::klasorSayfasi()
{
    auto *s = new DoluSayfa(this);
    s->setTitle(QStringLiteral("Yedek Klasörü"));
    s->setSubTitle(QStringLiteral("Günlerin klasörlerinin ve arşivlerin duracağı yer: tercihen ayrı bir disk."));
    auto *d = new QVBoxLayout(s);
    auto *satir = new QHBoxLayout;
    YedekYol_ = new QLineEdit(s);
    YedekYol_->setObjectName(QStringLiteral("YedekYol"));
    auto *sec = new QPushButton(QStringLiteral("Seç…"), s);
    sec->setObjectName(QStringLiteral("KlasorSec"));
    connect(sec, &QPushButton::clicked, this, [this] { koru([this] { klasorSec(); }); });
    satir->addWidget(YedekYol_, 1);
    satir->addWidget(sec);
    d->addLayout(satir);
    d->addWidget(
        aciklama(QStringLiteral("Yedek dosyasını program değil, SQL Server kendi kullanıcısıyla (mssql) yazar: "
                                "önce aşağıdaki klasöre, program onu oradan arşive sıkıştırıp yedek klasörüne "
                                "koyar. SQL Server aynı bilgisayardaysa o kullanıcıya bir kez şu izinleri verin "
                                "(kullanım kılavuzu, bölüm 1.5):"),
                 s));
    komutlar_ = new QPlainTextEdit(s);
    komutlar_->setObjectName(QStringLiteral("KlasorKomutlari"));
    komutlar_->setReadOnly(true);
    komutlar_->setLineWrapMode(QPlainTextEdit::NoWrap);
    d->addWidget(komutlar_, 1);
    s->izle(YedekYol_);
    return s;
}

QWizardPage *KurulumSihirbazi::saatSayfasi()
{
    auto *s = new QWizardPage(this);
    s->setTitle(QStringLiteral("Yedekleme Saati"));
    s->setSubTitle(QStringLiteral("Her gün bu saatte yedeklenir; bilgisayar o saatte açık olmalıdır."));
    auto *f = new QFormLayout(s);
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
    auto *s = new QWizardPage(this);
    s->setTitle(QStringLiteral("Günlük E-Postası"));
    s->setSubTitle(QStringLiteral("Her günün çalışma günlüğü (log) ve hatalar bu adrese gelir; birden çok adres virgülle "
                                      "ayrılır."));
    auto *d = new QVBoxLayout(s);
    auto *f = new QFormLayout;
    EPosta_ = new QLineEdit(s);
    EPosta_->setObjectName(QStringLiteral("EPosta"));
    EPosta_->setPlaceholderText(QStringLiteral("patron@ornek.example"));
    f->addRow(QStringLiteral("Log E-Posta:"), EPosta_);
    d->addLayout(f);
    auto *dene = new QPushButton(QStringLiteral("Deneme e-postası gönder"), s);
    dene->setObjectName(QStringLiteral("PostaDene"));
    connect(dene, &QPushButton::clicked, this, [this] { koru([this] { denemePostasi(); }); });
    auto *satir = new QHBoxLayout;
    satir->addWidget(dene);
    satir->addStretch();
    d->addLayout(satir);
    postaSonucu_ = sonucEtiketi(QStringLiteral("PostaSonucu"), s);
    d->addWidget(postaSonucu_);
    d->addWidget(aciklama(QStringLiteral("Postayı gönderen sunucu (SMTP) Ayarlar → Gelişmiş Ayarlar'da girilir."), s));
    d->addStretch();
    return s;
}

QWizardPage *KurulumSihirbazi::baslatmaSayfasi()
{
    auto *s = new QWizardPage(this);
    s->setTitle(QStringLiteral("Başlatma"));
    s->setSubTitle(QStringLiteral("Program yalnızca çalışırken yedekler."));
    auto *d = new QVBoxLayout(s);
    otomatik_ = new QCheckBox(QStringLiteral("Oturum açılınca bildirim alanında başlat"), s);
    otomatik_->setObjectName(QStringLiteral("OtomatikBaslatma"));
    d->addWidget(otomatik_);
    d->addWidget(aciklama(QStringLiteral("Bitir'e basınca ayarlar kaydedilir. Sihirbazı sonradan bildirim alanındaki "
                                         "simgenin menüsünden (Kurulum Sihirbazı) yeniden açabilirsiniz; her ayar "
                                         "Ayarlar penceresinde de durur."),
                          s));
    d->addStretch();
    return s;
}

void KurulumSihirbazi::sonucYaz(QLabel *etiket, const QString &hata, const QString &basari)
{
    etiket->setText(hata.isEmpty() ? basari : hata);
    etiket->setStyleSheet(QStringLiteral("color: %1;").arg(hata.isEmpty() ? Yesil : Kirmizi));
}

void KurulumSihirbazi::sqlBilgileriniYaz()
{
    oturum_.ayarYaz(QStringLiteral("SQLSunucu"), SQLSunucu_->text().trimmed());
    oturum_.ayarYaz(QStringLiteral("SQLKullanici"), SQLKullanici_->text().trimmed());
    oturum_.ayarYaz(QStringLiteral("SQLParola"), SQLParola_->text());
}

void KurulumSihirbazi::sqlDene()
{
    sqlSonucu_->clear();
    sonucYaz(sqlSonucu_,
             oturum_.Test(SQLSunucu_->text().trimmed(), SQLKullanici_->text().trimmed(), SQLParola_->text()),
             QStringLiteral("Bağlantı başarılı."));
}

void KurulumSihirbazi::veritabaniSayisiniYaz()
{
    const int n = oturum_.qIslem().recordCount();
    veritabaniSayisi_->setText(n == 0 ? QStringLiteral("Henüz yedeklenecek veritabanı seçilmedi.")
                                      : QStringLiteral("Yedeklenecek veritabanı: %1").arg(n));
}

void KurulumSihirbazi::klasorSec()
{
    oturum_.yedekYoluSec();
    YedekYol_->setText(oturum_.ayar().YedekYol());
}

// The rights SQL Server's account needs on the folder it writes the backup files into, with the
// folders above it it must pass through when they are in the user's home.
void KurulumSihirbazi::klasorKomutlariniYaz()
{
    const QString klasor = oturum_.kurulumAyarlari().yedekDosyasiKlasoru();
    const QString ev = QDir::homePath();
    QStringList gecis;
    if (klasor.startsWith(ev + u'/'))
        for (QString yol = QFileInfo(klasor).path(); yol.startsWith(ev); yol = QFileInfo(yol).path()) {
            gecis.prepend(yol);
            if (yol == ev)
                break;
        }
    QStringList satirlar{QStringLiteral("sudo apt install acl")};
    if (!gecis.isEmpty())
        satirlar << QStringLiteral("setfacl -m u:mssql:x %1").arg(gecis.join(u' '));
    satirlar << QStringLiteral("setfacl -m u:mssql:rwx,d:u:%1:rwx %2")
                    .arg(qEnvironmentVariable("USER", QStringLiteral("$USER")), klasor)
             << QStringLiteral("chmod +t %1").arg(klasor);
    komutlar_->setPlainText(satirlar.join(u'\n'));
}

void KurulumSihirbazi::denemePostasi()
{
    oturum_.ayarYaz(QStringLiteral("EPosta"), EPosta_->text().trimmed());
    postaSonucu_->clear();
    sonucYaz(postaSonucu_, oturum_.denemePostasi(oturum_.kurulumAyarlari()),
             QStringLiteral("Deneme e-postası gönderildi: %1. Gelen kutusuna (ve istenmeyen postalara) bakın.")
                 .arg(EPosta_->text().trimmed()));
}

void KurulumSihirbazi::accept()
{
    koru([this] {
        sqlBilgileriniYaz();
        oturum_.ayarYaz(QStringLiteral("YedekYol"),
                        YedekYol_->text().trimmed().endsWith(QDir::separator())
                            ? YedekYol_->text().trimmed()
                            : YedekYol_->text().trimmed() + QDir::separator());
        oturum_.ayarYaz(QStringLiteral("YedekSaat"), YedekSaat_->time().toString(QStringLiteral("HH:mm:ss")));
        oturum_.ayarYaz(QStringLiteral("HaftaSonu"), HaftaSonu_->time().toString(QStringLiteral("HH:mm:ss")));
        oturum_.ayarYaz(QStringLiteral("EPosta"), EPosta_->text().trimmed());
        oturum_.ayarlariKaydet();
        if (otomatik_->isChecked())
            OtomatikBaslatma::ac(QCoreApplication::applicationFilePath(), QDir::currentPath());
        else if (OtomatikBaslatma::acikMi())
            OtomatikBaslatma::kapat();
        QWizard::accept();
    });
}
