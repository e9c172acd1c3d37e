#include "session/Oturum.h"

#include "backup/OdbcSurucusu.h"
#include "backup/YedekKlasoru.h"
#include "platform/Cumle.h"
#include "platform/GizliSil.h"
#include "platform/Guncelleyici.h"
#include "platform/Hata.h"
#include "platform/Ilerleme.h"
#include "platform/Journal.h"
#include "platform/MetinDosyasi.h"
#include "platform/KlasorSecici.h"
#include "platform/LongCall.h"
#include "platform/MesajKutusu.h"
#include "platform/Platform.h"
#include "platform/Saat.h"
#include "platform/ShellWords.h"
#include "platform/SistemKapatma.h"
#include "platform/SurecBaslatici.h"
#include "platform/Urun.h"
#include "remote/BulutIstemcisi.h"
#include "remote/PostaGonderici.h"
#include "session/GeceDurumu.h"
#include "session/YedeklemeIletileri.h"
#include "store/Donusum.h"
#include "store/DurumKaydi.h"
#include "store/IniFile.h"
#include "store/YeniEkle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

namespace {
const QString FormBolumu = QStringLiteral("Form");

// What tells that the setup tool has written the installation settings again.
QString dosyaDamgasi(const QString &yol)
{
    const QFileInfo f(yol);
    if (!f.exists())
        return QStringLiteral("yok");
    // Time and size together: a file of 412 bytes changed at 1700000000000 ms gives
    // "1700000000000/412". The size still tells two writes apart that fall on the same timestamp,
    // if their lengths differ.
    return QString::number(f.lastModified().toMSecsSinceEpoch()) + u'/' + QString::number(f.size());
}
} // namespace

// The null pointers make the private constructor build the session's own cloud and mail
// connections.
Oturum::Oturum(Platform &platform, QObject *parent) : Oturum(platform, nullptr, nullptr, parent)
{
}

Oturum::Oturum(Platform &platform, BulutBaglantisi &bulut, GunlukPostasi &posta, QObject *parent)
    : Oturum(platform, &bulut, &posta, parent)
{
}

Oturum::Oturum(Platform &platform, BulutBaglantisi *bulut, GunlukPostasi *posta, QObject *parent)
    : QObject(parent)
    , platform_(platform)
    , kendiBulutu_(bulut ? nullptr
                         : std::make_unique<BulutIstemcisi>(
                             store_, [this]() -> const InstallSettings & { return kurulum(); }, gosterge_,
                             *platform.saat, uzunIslem_, ilerleme_))
    , kendiPostasi_(posta ? nullptr
                          : std::make_unique<PostaGonderici>(
                              store_, [this]() -> const InstallSettings & { return okunabilenKurulum(); }, *platform.saat,
                              uzunIslem_))
    , bulut_(bulut ? *bulut : *kendiBulutu_)
    , posta_(posta ? *posta : *kendiPostasi_)
    , SQLServer_(uzunIslem_, ilerleme_, [this](bool basarili) { SQLServerConnectComplete(basarili); })
    , arama_(store_, SQLServer_, gosterge_, *platform.saat)
    , geriYukleyici_({store_, Memo1_, gosterge_, bulut_, [this] { return sqlGirisi(); },
                      [this]() -> const InstallSettings & { return kurulum(); }, uzunIslem_, ilerleme_})
    , yedekleyici_({store_, Memo1_, gosterge_, *platform.saat, bulut_, posta_, [this] { SQLBagla(); },
                    [this] { SQLServer_.kapat(); }, [this] { return sqlGirisi(); }, [this]() -> const InstallSettings & { return kurulum(); }, uzunIslem_,
                    ilerleme_, geriYukleyici_,
                    [this](bool acik) {
                        if (acik)
                            zamanlayici_.timer2Ac();
                        else
                            zamanlayici_.Timer2().stop();
                    }})
    , uyari_({posta_, Memo1_, *platform.saat, [this]() -> const InstallSettings & { return okunabilenKurulum(); }})
    , zamanlayici_({store_, bulut_, yedekleyici_, *platform.saat, *platform.mesaj, uyari_, Memo1_, uzunIslem_,
                    [this] { return geriYukleyici_.calisiyor(); }})
{
    connect(&yedekleyici_, &Yedekleyici::kapatmaIstendi, this, &Oturum::kapatmaIstendi);
    connect(&yedekleyici_, &Yedekleyici::isBasarisizOldu, this, &Oturum::isHatasi);
    connect(&yedekleyici_, &Yedekleyici::gunTamamlandi, this, &Oturum::gunTamamlandi);
    connect(&yedekleyici_, &Yedekleyici::durumDegisti, this, &Oturum::durumuYenile);
    // A backup time entered or cleared changes what the tray says.
    connect(&store_.qAyar(), &Dataset::reset, this, &Oturum::durumuYenile);
    connect(&store_.qAyar(), &Dataset::rowChanged, this, &Oturum::durumuYenile);
    connect(&gosterge_, &Gosterge::baglantiHatasiGosterildi, this, [this](const QString &m) { uyari_.baglantiHatasi(m); });
    // While a long call blocks the window, the clock goes on and the status bar says what is done.
    uzunIslem_.setObserver([this](bool suruyor) {
        if (suruyor)
            zamanlayici_.saatiGoster();
        gosterge_.calismaGoster(suruyor ? ilerleme_.metin() : QString(), suruyor);
    });
}

Oturum::~Oturum() = default;

const InstallSettings &Oturum::okunabilenKurulum()
{
    const QString damga = dosyaDamgasi(QDir::current().filePath(QLatin1String(InstallSettings::DosyaAdi)));
    if (damga != kurulumDamgasi_) {
        kurulum_ = InstallSettings::load();
        kurulumDamgasi_ = damga;
    }
    return kurulum_;
}

const InstallSettings &Oturum::kurulum()
{
    const InstallSettings &k = okunabilenKurulum();
    const QString hata = k.durduranHata();
    if (!hata.isEmpty())
        throw Hata(hata);
    return k;
}

void Oturum::ayarlariOku()
{
    store_.ayarlariOku();
    ayarHatalariniBildir();
    durumuYenile();
}

QStringList Oturum::ayarHatalari()
{
    QStringList hatalar;
    try {
        const InstallSettings &k = okunabilenKurulum();
        if (const QString durduran = k.durduranHata(); !durduran.isEmpty())
            hatalar << durduran;
        hatalar << k.secimlikHatalar();
    } catch (const Hata &h) {
        hatalar << h.mesaj(); // the file itself refused: nothing of it is used
    }
    if (const QString saat = zamanlayici_.saatHatasi(); !saat.isEmpty())
        hatalar << saat;
    return hatalar;
}

QString Oturum::durduranAyarHatasi()
{
    try {
        if (const QString k = okunabilenKurulum().durduranHata(); !k.isEmpty())
            return k;
    } catch (const Hata &h) {
        return h.mesaj();
    }
    return zamanlayici_.saatHatasi();
}

// Said once when it appears, at the start or when the setup tool or a hand changed the file, not
// at the backup time hours later: in the journal and the log, and mailed with whatever mail
// settings could be read.
void Oturum::ayarHatalariniBildir()
{
    const QStringList hatalar = ayarHatalari();
    const QString durduran = durduranAyarHatasi();
    for (const QString &mesaj : hatalar) {
        if (bildirilenAyarHatalari_.contains(mesaj))
            continue;
        emit ayarHatasi(mesaj);
        // One that stops the backups is the log's last word until it is mended; an optional one
        // goes into the day's log with the day's pass.
        if (mesaj == durduran) {
            try {
                gunlugeYaz(RunLog::hataBasi() + mesaj);
            } catch (const Hata &) {
                // The journal and the mail still tell it.
            }
        }
        uyari_.bildir(mesaj);
    }
    bildirilenAyarHatalari_ = QSet<QString>(hatalar.cbegin(), hatalar.cend());
}

void Oturum::yedekKlasorunuAc()
{
    const QString yol = store_.ayar().YedekYol();
    if (yol.trimmed().isEmpty())
        throw Hata(QStringLiteral("Yedek klasörü girilmemiş. Ayarlar penceresinde Hedef (Path) alanının yanındaki ... "
                                  "düğmesiyle klasörü seçip Kaydet'e basın."));
    if (!QFileInfo(yol).isDir())
        throw Hata(QStringLiteral("Yedek klasörü bulunamadı: %1. Klasörün var olduğunu (USB disk takılı mı) denetleyin ya da "
                                  "Ayarlar penceresinde başka bir klasör seçin.")
                       .arg(QDir::toNativeSeparators(yol)));
    if (!platform_.surec->baslat(QStringLiteral("xdg-open"), {yol}, QDir::currentPath()))
        throw Hata(QStringLiteral("Yedek klasörü açılamadı: bu masaüstünde xdg-open yok. Klasörü dosya yöneticisinde açın: %1")
                       .arg(QDir::toNativeSeparators(yol)));
}

QString Oturum::denemePostasi(const InstallSettings &kurulum)
{
    // A sender for this one call, built on the values being tried instead of kurulum(). Its
    // callback holds the parameter by reference, which is enough because the sender ends with this
    // function.
    PostaGonderici posta(store_, [&kurulum]() -> const InstallSettings & { return kurulum; }, *platform_.saat, uzunIslem_);
    ilerleme_.basla(QStringLiteral("Deneme e-postası gönderiliyor"), Ilerleme::Tur::Sure);
    // Ends the phase on each way out, including an exception other than Hata, which the catch
    // below lets through.
    const auto bitince = qScopeGuard([this] { ilerleme_.bitir(); });
    try {
        posta.denemeGonder();
    } catch (const Hata &h) {
        return h.mesaj();
    }
    return {};
}

QString Oturum::gunlukMetni() const
{
    const QStringList satirlar = MetinDosyasi::satirlar(QDir::current().filePath(QLatin1String(RunLog::DosyaAdi)));
    if (satirlar.isEmpty())
        throw Hata(QStringLiteral("Çalışma günlüğü (log) henüz yok: ilk yedeklemede yazılır (%1). İlk yedeklemeden sonra "
                                  "yeniden açın.")
                       .arg(QDir::current().filePath(QLatin1String(RunLog::DosyaAdi))));
    return satirlar.join(u'\n');
}

QString Oturum::kilavuzYolu(const QString &programKlasoru, Kilavuz hangisi)
{
    const QString ad = hangisi == Kilavuz::Teknisyen ? QStringLiteral("teknisyen") : QStringLiteral("kullanim");
#ifdef ZUZOR_KAYNAK_KLASORU
    // A program that is not installed runs from a build tree, wherever that is: the checkout it
    // was built from holds the guide that matches it.
    if (!programKlasoru.startsWith(QStringLiteral("/usr/"))) {
        const QString kaynak = QStringLiteral(ZUZOR_KAYNAK_KLASORU "/docs/%1.md").arg(ad);
        if (QFileInfo::exists(kaynak))
            return kaynak;
    }
#else
    Q_UNUSED(programKlasoru)
#endif
    // Installed: the page a browser shows, else its Markdown (a package built without the page).
    const QString kurulu = QStringLiteral("/usr/share/doc/zuzorazuvir/%1.html").arg(ad);
    if (QFileInfo::exists(kurulu))
        return kurulu;
    return QStringLiteral("/usr/share/doc/zuzorazuvir/%1.md").arg(ad);
}

void Oturum::kilavuzuAc(Kilavuz hangisi)
{
    const QString yol = kilavuzYolu(platform_.programKlasoru.isEmpty() ? QCoreApplication::applicationDirPath()
                                                                       : platform_.programKlasoru,
                                    hangisi);
    const QString adi = hangisi == Kilavuz::Teknisyen ? QStringLiteral("Teknisyen kılavuzu")
                                                      : QStringLiteral("Kullanım kılavuzu");
    if (!QFileInfo::exists(yol))
        throw Hata(QStringLiteral("%1 bulunamadı: %2. Paketi yeniden kurun (sudo apt install --reinstall zuzorazuvir).")
                       .arg(adi, yol));
    if (!platform_.surec->baslat(QStringLiteral("xdg-open"), {yol}, QDir::currentPath()))
        throw Hata(
            QStringLiteral("%1 açılamadı: bu masaüstünde xdg-open yok. Kılavuzu bir metin düzenleyicisinde açın: %2")
                .arg(adi, yol));
}

void Oturum::durumuYenile()
{
    try {
        const GeceDurumu d = GeceDurumu::hesapla(
            DurumKaydi(), {store_.AyarBaglandi() == 1 ? store_.ayar().YedekSaat() : QString(), yedekleyici_.calisiyor(),
                             yedekleyici_.sonHata(), int(yedekleyici_.isHatalari().size()), durduranAyarHatasi(),
                             !yedekleyici_.cagrildi()});
        gosterge_.durumGoster(d.durum, d.metin);
    } catch (const Hata &) {
        // A state file that cannot be trusted is said by the clock tick, once at a time.
    }
}

QString Oturum::yedekSaati() const
{
    // "23:30:00" becomes "23:30"; a shorter or empty text comes back as it is.
    return store_.ayar().YedekSaat().left(5);
}

QString Oturum::odbcSurucusu()
{
    const OdbcSurucusu surucu = OdbcSurucusu::sec(kurulum().OdbcSurucu);
    if (!surucu.not_.isEmpty() && !surucuNotuYazildi_) {
        surucuNotuYazildi_ = true;
        Journal::write(surucu.not_);
    }
    return surucu.ad;
}

SqlGiris Oturum::sqlGirisi()
{
    SqlGiris giris;
    giris.surucu = odbcSurucusu();
    const AyarKaydi ayar = store_.ayar();
    giris.sunucu = ayar.SQLSunucu();
    giris.kullanici = ayar.SQLKullanici();
    giris.parola = ayar.SQLParola();
    return giris;
}

void Oturum::SQLBagla()
{
    // The outcome comes back through SQLServerConnectComplete(), which the constructor gave to
    // SQLServer_ as its callback.
    SQLServer_.SQLBagla(sqlGirisi(), gosterge_);
}

void Oturum::SQLServerConnectComplete(bool basarili)
{
    // A failed attempt leaves nothing to search with; the failure is already shown.
    if (!basarili || store_.AyarBaglandi() != 1)
        return;
    // The search's own failure goes to the error box, not to the connection's error line.
    try {
        arama_.Bul();
    } catch (const Hata &h) {
        platform_.mesaj->hata(h.mesaj());
    }
}

void Oturum::Yedekle()
{
    // Pressed on purpose: the run timer carries the pass it begins through the upload and the
    // completion, as it carries the night's.
    zamanlayici_.istenenGecis();
    yedekleyici_.Yedekle(true);
    // A cloud out of reach raises nothing, yet stops the pass: said as a press's other failures.
    if (yedekleyici_.bulutaBaglanamadi())
        platform_.mesaj->hata(yedekleyici_.sonHata());
}

QDateTime Oturum::simdi() const
{
    return platform_.saat->simdi();
}

void Oturum::Timer1Timer()
{
    zamanlayici_.Timer1Timer();
}

void Oturum::Timer2Timer()
{
    zamanlayici_.Timer2Timer();
}

void Oturum::ayarDuzenle()
{
    store_.qAyar().edit();
}

void Oturum::ayarYaz(const QString &alan, const QVariant &deger)
{
    Dataset &qAyar = store_.qAyar();
    // The value stays in the row being edited until ayarlariKaydet() posts it.
    qAyar.edit();
    qAyar.setValue(alan, deger);
}

void Oturum::Yenile()
{
    bulut_.Yenile();
}

QList<UzakGirdi> Oturum::baglanKomutu()
{
    return bulut_.baglanKomutu();
}

void Oturum::gunluguGonder()
{
    // Sends the log held in memory, whereas gunlukMetni() shows the file in the working folder.
    posta_.Gonder(Memo1_.text(), false);
}

BulutDenemesi Oturum::bulutuDene(const QString &sunucu, const QString &kullanici, const QString &parola, FtpTlsKipi tls)
{
    return bulut_.dene(sunucu, kullanici, parola, tls);
}

void Oturum::bulutSifrelemesiKaydet(FtpTlsKipi kip)
{
    InstallSettings s;
    s.FtpTls = kip;
    s.appliedTo(QDir::currentPath(), {QStringLiteral("FtpTls")}).save(QDir::currentPath());
}

QStringList Oturum::yeniVeritabanlari()
{
    arama_.setAramaMetni(QString());
    // A connect runs the search (SQLServerConnectComplete), which says its own failure in a box.
    try {
        SQLServer_.ac(sqlGirisi());
    } catch (const Hata &h) {
        throw Hata(QStringLiteral("Sunucudaki veritabanları okunamadı, çünkü SQL Server'a bağlanılamadı: %1 SQL Server "
                                  "sayfasındaki bilgileri denetleyin.")
                       .arg(cumle(h.mesaj())));
    }
    if (arama_.sayi() < 0)
        throw Hata(QStringLiteral("Sunucudaki veritabanları okunamadı. Listeyi Yenile ile yeniden isteyin."));
    QStringList adlar;
    for (const KatalogSatiri &s : arama_.sonuc())
        adlar << s.name;
    return adlar;
}

void Oturum::isleriEkle(const QStringList &veritabanlari)
{
    Dataset &q = store_.qIslem();
    q.cancel();
    QSet<QString> varolan;
    for (q.first(); !q.eof(); q.next())
        varolan << q.text(QStringLiteral("SQLDB"));
    for (const QString &ad : veritabanlari) {
        if (varolan.contains(ad))
            continue;
        YeniEkle(q, *platform_.saat);
        q.setValue(QStringLiteral("SQLDB"), ad);
        q.setValue(QStringLiteral("Aciklama"), ad);
        q.post();
        varolan << ad;
    }
}

QString Oturum::yedekKlasoruHazirla(const QString &klasor, bool *olusturuldu)
{
    try {
        const bool yeni = YedekKlasoru::hazirla(klasor);
        if (olusturuldu)
            *olusturuldu = yeni;
    } catch (const Hata &h) {
        return h.mesaj();
    }
    return {};
}

Oturum::YazmaSorunu Oturum::yazmaSorunu(const QString &isHatasi)
{
    static const QRegularExpression isletimHatasi(QStringLiteral("Operating system error (\\d+)\\b"));
    const QString kod = isletimHatasi.match(isHatasi).captured(1);
    return kod == u"5" ? YazmaSorunu::Izin : kod == u"3" ? YazmaSorunu::Gorunmuyor : YazmaSorunu::Yok;
}

void Oturum::isSec(int satir)
{
    store_.qIslem().moveTo(satir);
}

void Oturum::isAciklamasiYaz(const QString &metin)
{
    store_.qIslem().setValue(QStringLiteral("Aciklama"), metin);
}

void Oturum::isKaydet()
{
    // With the job list closed there is nothing to save, and the call does nothing.
    if (store_.qIslem().isOpen())
        store_.qIslem().post();
}

void Oturum::isVazgec()
{
    store_.qIslem().cancel();
}

void Oturum::isSil()
{
    store_.qIslem().remove();
}

bool Oturum::sor(const QString &mesaj, const QString &baslik)
{
    return platform_.mesaj->sor(mesaj, baslik);
}

void Oturum::bilgi(const QString &mesaj)
{
    platform_.mesaj->bilgi(mesaj);
}

void Oturum::aramaMetniYaz(const QString &metin)
{
    arama_.setAramaMetni(metin);
}

void Oturum::aramaSatiriSec(int satir)
{
    arama_.setCurrent(satir);
}

void Oturum::Bul()
{
    // The run closes the connection when it ends: opened again here, and a connect runs the search
    // itself. A server out of reach leaves the search to say so, as on a connection that dropped.
    if (!SQLServer_.acikMi() && store_.AyarBaglandi() == 1) {
        try {
            SQLServer_.ac(sqlGirisi());
            return;
        } catch (const Hata &) {
        }
    }
    arama_.Bul();
}

void Oturum::Sec()
{
    arama_.Sec();
}

void Oturum::TumSec()
{
    arama_.TumSec();
}

void Oturum::ayarlarAcik(bool acik)
{
    zamanlayici_.ayarlarAcik(acik);
}

QList<GeriYuklenecekArsiv> Oturum::geriYuklemeListesi(bool bulutDahil)
{
    return geriYukleyici_.arsivler(bulutDahil);
}

bool Oturum::veritabaniVar(const QString &ad)
{
    return geriYukleyici_.veritabaniVar(ad);
}

GeriYukleyici::Sonuc Oturum::geriYukle(const GeriYuklenecekArsiv &arsiv, const QString &hedef, bool ustuneYaz)
{
    // The run and a restore both hold the server and the cloud connection for long.
    if (yedekleyici_.calisiyor())
        throw Hata(QStringLiteral("Yedekleme sürüyor; geri yükleme şimdi yapılamaz. Yedekleme bitince yeniden deneyin."));
    // Reached only when no run is under way; the refusal above comes before this restore has
    // touched anything.
    return geriYukleyici_.geriYukle(arsiv, hedef, ustuneYaz);
}

void Oturum::gunlugeYaz(const QString &satir)
{
    // A line the log does not take again leaves the file unwritten too, so a message repeated at
    // each tick costs no disk writes.
    if (!Memo1_.addLineOnce(satir))
        return;
    Memo1_.save(QDir::current().filePath(QLatin1String(RunLog::DosyaAdi)));
}

QString Oturum::Test(const QString &sunucu, const QString &kullanici, const QString &parola)
{
    testBaglantisi_.kapat();
    try {
        QString metin = baglantiMetni({odbcSurucusu(), sunucu, kullanici, parola});
        const auto sil = qScopeGuard([&metin] { gizliSil(metin); });
        uzunIslem_.run(
            [&] { testBaglantisi_.ac(metin, SqlSunucuBaglantisi::GirisSaniye, parola); });
    } catch (const Hata &h) {
        // Neither message carries the password: the driver's text is cleaned of it.
        // Short: the result line under the fields has room for two lines, and the driver's words
        // (a wrong login, a server out of reach) are what tells the fields apart.
        const QString mesaj = YedeklemeIletileri::surucuSozleri(h.mesaj())
            ? QStringLiteral("SQL Server'a bağlanılamadı: SQL Sunucu, Kullanıcı ve Şifre'yi denetleyin. Teknik ayrıntı: %1")
                  .arg(h.mesaj())
            : h.mesaj();
        gosterge_.baglantiHatasiGoster(mesaj);
        return mesaj;
    }
    platform_.mesaj->bilgi(QStringLiteral("Bağlantı Başarılı."));
    return {};
}

void Oturum::ayarlariKaydet()
{
    Dataset &qAyar = store_.qAyar();
    // Puts the row into editing even when no field was touched, so that post() has an edit to
    // save.
    qAyar.edit();
    qAyar.post();
    // If post() raises, this is not reached and the panel goes on showing the earlier time.
    gosterge_.yedekSaatiGoster(yedekSaati());
}

void Oturum::yedekYoluSec()
{
    const QString klasor = platform_.klasor->sec(QStringLiteral("Yedek Klasörünü Seçin"), QStringLiteral("Yedekleme Yolu"));
    // An empty answer means no folder was confirmed. Leaving before edit() keeps the settings row
    // out of editing.
    if (klasor.isEmpty())
        return;
    Dataset &qAyar = store_.qAyar();
    qAyar.edit();
    // Always one more separator, even after a root that ends in one: the run joins names to it.
    qAyar.setValue(QStringLiteral("YedekYol"), klasor + QDir::separator());
}

void Oturum::haftaSonuKurali(const QTime &baslangic)
{
    Dataset &qAyar = store_.qAyar();
    // Empty, as on a new installation, is unset as midnight is; only a text that is there and
    // cannot be read is an error.
    const QString haftaSonu = store_.ayar().HaftaSonu();
    if (!haftaSonu.trimmed().isEmpty() && saatOku(haftaSonu) != 0)
        return;
    qAyar.edit();
    // A bare time falls on 30.12.1899; written the same way in every locale, so that a folder moved
    // from a desktop to a service (or the other way) still reads it.
    qAyar.setValue(QStringLiteral("HaftaSonu"), sifirGunSaatMetni(baslangic));
}

bool Oturum::BilgisayariKapat(int bayraklar)
{
    QString neden;
    const QString komut = kurulum().KapatKomutu;
    if (!komut.isEmpty()) {
        // Written as for a shell, run without one: nothing in it is read twice.
        QStringList parcalar;
        try {
            parcalar = splitShellWords(komut);
        } catch (const Hata &h) {
            neden = QStringLiteral("kurulumdaki kapatma komutu okunamadı (%1)").arg(h.mesaj());
        }
        if (neden.isEmpty() && parcalar.isEmpty())
            neden = QStringLiteral("kurulumdaki kapatma komutu boş");
        QString cikti;
        if (neden.isEmpty()) {
            const QString program = parcalar.takeFirst();
            // Waited for a while: a command that starts and fails is no power-off, one still at
            // work by then is taken for one under way.
            SurecSonucu sonuc;
            ilerleme_.basla(QStringLiteral("Bilgisayar kapatılıyor: ") + program, Ilerleme::Tur::Sure);
            const auto bitince = qScopeGuard([this] { ilerleme_.bitir(); });
            uzunIslem_.run([&] { sonuc = platform_.surec->calistir(program, parcalar, QDir::currentPath(), KapatKomutuBeklemeMs); });
            if (sonuc.basarili())
                return true;
            if (sonuc.durum == SurecSonucu::Durum::Baslamadi)
                neden = QStringLiteral("kurulumdaki kapatma komutu (%1) başlatılamadı").arg(program)
                    + (sonuc.neden.isEmpty() ? QString() : QStringLiteral(": %1").arg(sonuc.neden));
            else if (sonuc.sinyalle)
                neden = QStringLiteral("kurulumdaki kapatma komutu (%1) %2 numaralı sinyalle sonlandı")
                            .arg(program)
                            .arg(sonuc.cikisKodu);
            else
                neden = QStringLiteral("kurulumdaki kapatma komutu (%1) %2 çıkış koduyla bitti")
                            .arg(program)
                            .arg(sonuc.cikisKodu);
            // The command's own words, often English, come after what to do.
            if (sonuc.durum == SurecSonucu::Durum::Bitti && !sonuc.cikti.isEmpty())
                cikti = QStringLiteral(" Komutun çıktısı: %1").arg(sonuc.cikti);
        }
        kapatmaBasarisiz(
            QStringLiteral("Bilgisayar kapatılamadı: %1. Bilgisayarı elle kapatın; teknisyeninizden kapatma "
                           "komutunu denetlemesini isteyin (teknisyen kılavuzu, bölüm 1.4).")
                .arg(neden)
            + cikti);
        return false;
    }
    if (platform_.kapatma && platform_.kapatma->BilgisayariKapat(bayraklar))
        return true;
    kapatmaBasarisiz(QStringLiteral("Bilgisayar kapatılamadı: sistem kapatmaya izin vermedi ya da yanıt vermedi (başka bir "
                                    "kullanıcının oturumu açık olabilir ya da bu kullanıcının kapatma izni yok). Bilgisayarı "
                                    "elle kapatın."));
    return false;
}

// The user expects the computer off and may find it on the next morning: the balloon says it now,
// the log (the working folder's copy) keeps it.
void Oturum::kapatmaBasarisiz(const QString &mesaj)
{
    gosterge_.balonGoster(mesaj);
    gunlugeYaz(u' ' + mesaj);
}

QPoint Oturum::kayitliKonum(const QPoint &varsayilan) const
{
    const IniFile ini = durumDosyasi();
    const int top = ini.readInteger(FormBolumu, QStringLiteral("Top"), varsayilan.y());
    const int left = ini.readInteger(FormBolumu, QStringLiteral("Left"), varsayilan.x());
    // QPoint takes x first, so left comes before top, the reverse of the reading order above.
    return {left, top};
}

void Oturum::konumuKaydet(const QPoint &konum)
{
    const IniFile ini = durumDosyasi();
    ini.writeInteger(FormBolumu, QStringLiteral("Top"), konum.y());
    ini.writeInteger(FormBolumu, QStringLiteral("Left"), konum.x());
    // Despite its key, this is the time of this save, not of a start.
    ini.writeString(FormBolumu, QStringLiteral("LastLogin"), tarihSaatMetni(platform_.saat->simdi()));
}

void Oturum::hakkinda()
{
    platform_.mesaj->bilgi(QStringLiteral("ZuzorAzuvir ") + anaPencereBasligi());
}

void Oturum::guncelle()
{
    const QString guncelleyici = Guncelleyici::bul(
        platform_.programKlasoru.isEmpty() ? QCoreApplication::applicationDirPath() : platform_.programKlasoru);
    // An updater that is found but does not start is treated like none at all: the program keeps
    // running and falls through to the web page.
    if (!guncelleyici.isEmpty() && platform_.surec->baslat(guncelleyici, {}, QDir::currentPath())) {
        platform_.sonlandir(); // the updater replaces the program
        return;
    }
    // Nothing to update with: the web page tells what is new, and the backups go on.
    if (!platform_.surec->baslat(QStringLiteral("xdg-open"), {urunAdresi()}, QDir::currentPath()))
        platform_.mesaj->bilgi(QStringLiteral("Bu bilgisayarda güncelleme programı kurulu değil. Son sürümü şu adreste "
                                              "bulabilirsiniz: %1")
                                   .arg(urunAdresi()));
}

void Oturum::cikis()
{
    platform_.sonlandir();
}
