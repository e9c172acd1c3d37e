#include "store/InstallSettings.h"

#include "platform/DenetimKarakteri.h"
#include "platform/GunAdlari.h"
#include "platform/Hata.h"
#include "store/IniFile.h"
#include "store/ParolaKoruma.h"

#include <QDir>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace {
QString yol(const QString &folder)
{
    return folder + u'/' + QLatin1String(InstallSettings::DosyaAdi);
}

// Every text key, its member and whether it is a secret; the typed ones (a port, a count, two
// switches, the TLS choice) stand apart.
struct Anahtar {
    const char *ad;
    QString InstallSettings::*alan;
    bool gizli;
};
constexpr Anahtar Anahtarlar[] = {
    {"BulutSayfa", &InstallSettings::BulutSayfa, false},
    {"FtpKullaniciOnek", &InstallSettings::FtpKullaniciOnek, false},
    {"FtpParolaOnek", &InstallSettings::FtpParolaOnek, true},
    {"PostaSunucu", &InstallSettings::PostaSunucu, false},
    {"PostaKullanici", &InstallSettings::PostaKullanici, false},
    {"PostaParola", &InstallSettings::PostaParola, true},
    {"OdbcSurucu", &InstallSettings::OdbcSurucu, false},
    {"GuvenilirCA", &InstallSettings::GuvenilirCA, false},
    {"KapatKomutu", &InstallSettings::KapatKomutu, false},
    {"ArsivParolasi", &InstallSettings::ArsivParolasi, true},
    {"YedekDosyasiKlasoru", &InstallSettings::YedekDosyasiKlasoru, false},
    {"DenemeGunleri", &InstallSettings::DenemeGunleri, false},
};
const QStringList TurluAnahtarlar{QStringLiteral("FtpTls"), QStringLiteral("HataPostasi"), QStringLiteral("SaklamaGunu"),
                                  QStringLiteral("Dogrula"), QStringLiteral("PostaPort")};
const QStringList TlsAdlari{QStringLiteral("yok"), QStringLiteral("varsa"), QStringLiteral("zorunlu")};

// The labels of the Gelişmiş Ayarlar window, where it shows the key.
QString pencereEtiketi(const QString &key)
{
    static const QHash<QString, QString> etiketler{
        {QStringLiteral("PostaSunucu"), QStringLiteral("Posta sunucusu")},
        {QStringLiteral("PostaPort"), QStringLiteral("Port")},
        {QStringLiteral("PostaKullanici"), QStringLiteral("Gönderen / kullanıcı")},
        {QStringLiteral("PostaParola"), QStringLiteral("Posta parolası")},
        {QStringLiteral("FtpTls"), QStringLiteral("Bulut şifrelemesi")},
        {QStringLiteral("SaklamaGunu"), QStringLiteral("Saklama (gün)")},
        {QStringLiteral("ArsivParolasi"), QStringLiteral("Arşiv parolası")},
        {QStringLiteral("Dogrula"), QStringLiteral("Doğrulama")},
        {QStringLiteral("DenemeGunleri"), QStringLiteral("Geri yükleme denemesi")},
        {QStringLiteral("HataPostasi"), QStringLiteral("Hata e-postası")},
    };
    return etiketler.value(key);
}

// How an unreadable key is mended: in its window where it has one, the setup tool's line for the
// service (and for a key only a technician sets).
QString duzeltme(const QString &key)
{
    const QString komut = QStringLiteral("zuzorazuvir-kur <çalışma klasörü> %1=<değer>").arg(key);
    const QString etiket = pencereEtiketi(key);
    if (etiket.isEmpty())
        return QStringLiteral("Teknisyeninizden düzeltmesini isteyin: %1.").arg(komut);
    return QStringLiteral("Gelişmiş Ayarlar › %1 alanını düzeltip Kaydet'e basın (hizmette: %2).").arg(etiket, komut);
}

const Anahtar *bul(const QString &key)
{
    for (const Anahtar &a : Anahtarlar)
        if (key == QLatin1String(a.ad))
            return &a;
    if (TurluAnahtarlar.contains(key))
        return nullptr;
    throw Hata(QStringLiteral("Bilinmeyen kurulum ayarı: '%1'. Doğru adları zuzorazuvir-kur --help gösterir.").arg(key));
}

QString kucukHarf(const QString &metin)
{
    return QLocale(QLocale::Turkish).toLower(metin.trimmed());
}

bool herGun(const QString &deger)
{
    const QString k = kucukHarf(deger);
    return k == u"hergun" || k == u"hergün";
}

// The weekday numbers (1 Monday … 7 Sunday) a DenemeGunleri value names; raises on a word that is
// no weekday.
QList<int> denemeGunleri(const QString &deger)
{
    QList<int> gunler;
    if (deger.trimmed().isEmpty())
        return gunler;
    if (herGun(deger))
        return {1, 2, 3, 4, 5, 6, 7};
    for (const QString &parca : deger.split(u',')) {
        int bulunan = 0;
        for (int no = 1; no <= 7; ++no)
            if (kucukHarf(parca) == kucukHarf(GunAdlari[size_t(no % 7 + 1)]))
                bulunan = no;
        if (bulunan == 0)
            throw Hata(QStringLiteral("%1 Türkçe gün adları (virgülle ayrılmış, örneğin \"Çarşamba,Pazar\") "
                                      "ya da \"hergun\" olmalı: '%2'")
                           .arg(InstallSettings::adi(QStringLiteral("DenemeGunleri")), deger));
        gunler << bulunan;
    }
    return gunler;
}

// The discovery page is fetched over HTTPS only: any other address (file:, javascript:, http:) could
// never be read, and is no setting to keep.
bool httpsAdresiMi(const QString &deger)
{
    if (deger.isEmpty())
        return true;
    const QUrl adres(deger, QUrl::StrictMode);
    return adres.isValid() && adres.scheme() == u"https" && !adres.host().isEmpty() && adres.userInfo().isEmpty();
}

bool anahtar(const QString &key, const QString &value)
{
    if (value != u"0" && value != u"1")
        throw Hata(QStringLiteral("%1 \"1\" (açık) ya da \"0\" (kapalı) olmalı: '%2'").arg(InstallSettings::adi(key), value));
    return value == u"1";
}
} // namespace

QStringList InstallSettings::keys()
{
    // The file's order, and the help's.
    static const QStringList sira{
        QStringLiteral("BulutSayfa"),  QStringLiteral("FtpKullaniciOnek"), QStringLiteral("FtpParolaOnek"),
        QStringLiteral("PostaSunucu"), QStringLiteral("PostaKullanici"),   QStringLiteral("PostaParola"),
        QStringLiteral("OdbcSurucu"),  QStringLiteral("GuvenilirCA"),      QStringLiteral("FtpTls"),
        QStringLiteral("KapatKomutu"), QStringLiteral("HataPostasi"),      QStringLiteral("SaklamaGunu"),
        QStringLiteral("ArsivParolasi"), QStringLiteral("Dogrula"),        QStringLiteral("PostaPort"),
        QStringLiteral("YedekDosyasiKlasoru"), QStringLiteral("DenemeGunleri")};
    return sira;
}

QString InstallSettings::adi(const QString &key)
{
    const QString etiket = pencereEtiketi(key);
    // The window's words where it has the setting: the same messages reach its own error line.
    return etiket.isEmpty() ? key : QStringLiteral("Gelişmiş Ayarlar › %1").arg(etiket);
}

bool InstallSettings::isSecret(const QString &key)
{
    const Anahtar *a = bul(key);
    return a && a->gizli;
}

void InstallSettings::set(const QString &key, const QString &value)
{
    okunamayanlar.removeIf([&key](const OkunamayanAyar &o) { return o.anahtar == key; });
    if (denetimKarakteriVar(value))
        throw Hata(QStringLiteral("%1 satır sonu gibi bir denetim karakteri içeremez; değeri tek satır olarak yeniden "
                                  "yazın.")
                       .arg(adi(key)));
    if (key == u"OdbcSurucu" && (value.contains(u'{') || value.contains(u'}') || value.contains(u';')))
        throw Hata(QStringLiteral("OdbcSurucu \"{\", \"}\" ya da \";\" içeremez: '%1'. Yalnız sürücünün adını verin "
                                  "(örneğin OdbcSurucu=FreeTDS).")
                       .arg(value));
    if (key == u"DenemeGunleri")
        denemeGunleri(value);
    if (key == u"BulutSayfa" && !httpsAdresiMi(value))
        throw Hata(QStringLiteral("%1 bir https:// adresi olmalı (örneğin https://bulut.ornek.example/fb/vrd1.html); "
                                  "program keşif sayfasını yalnızca şifreli bağlantıyla (HTTPS) okur: '%2'")
                       .arg(adi(key), value));
    if (const Anahtar *a = bul(key)) {
        this->*(a->alan) = value;
    } else if (key == u"FtpTls") {
        const qsizetype kip = TlsAdlari.indexOf(value);
        if (kip < 0)
            throw Hata(QStringLiteral("%1 \"yok\", \"varsa\" ya da \"zorunlu\" olmalı: '%2'").arg(adi(key), value));
        FtpTls = FtpTlsKipi(kip);
    } else if (key == u"SaklamaGunu") {
        static const QRegularExpression sayi(QStringLiteral("^[0-9]{1,5}$"));
        if (!sayi.match(value).hasMatch())
            throw Hata(QStringLiteral("%1 bir gün sayısı olmalı (0: hepsi saklanır): '%2'").arg(adi(key), value));
        SaklamaGunu = value.toInt();
    } else if (key == u"HataPostasi") {
        HataPostasi = anahtar(key, value);
    } else if (key == u"Dogrula") {
        Dogrula = anahtar(key, value);
    } else {
        bool ok = false;
        const int port = value.toInt(&ok);
        if (!ok || port < 1 || port > 65535)
            throw Hata(QStringLiteral("%1 1 ile 65535 arasında bir port numarası olmalı (çoğunlukla 587): '%2'")
                           .arg(adi(key), value));
        PostaPort = port;
    }
}

QString InstallSettings::get(const QString &key) const
{
    if (const Anahtar *a = bul(key))
        return this->*(a->alan);
    if (key == u"FtpTls")
        return TlsAdlari.value(int(FtpTls));
    if (key == u"SaklamaGunu")
        return QString::number(SaklamaGunu);
    if (key == u"HataPostasi")
        return HataPostasi ? QStringLiteral("1") : QStringLiteral("0");
    if (key == u"Dogrula")
        return Dogrula ? QStringLiteral("1") : QStringLiteral("0");
    return QString::number(PostaPort);
}

QString InstallSettings::yedekDosyasiKlasoru() const
{
    return QDir(YedekDosyasiKlasoru.isEmpty() ? QDir::currentPath() : YedekDosyasiKlasoru).absolutePath();
}

bool InstallSettings::denemeGunu(const QDate &gun) const
{
    try {
        return denemeGunleri(DenemeGunleri).contains(gun.dayOfWeek());
    } catch (const Hata &) {
        return false; // a hand-edited file's bad value: load() listed it, and the drill waits for it
    }
}

QString InstallSettings::acik(const QString &key) const
{
    const QString komut = QStringLiteral("zuzorazuvir-kur <çalışma klasörü> --parola-oku %1").arg(key);
    const QString etiket = pencereEtiketi(key);
    try {
        return ParolaKoruma::coz(get(key));
    } catch (const ParolaAcilamadi &h) {
        if (etiket.isEmpty())
            throw Hata(
                QStringLiteral("Kurulumdaki %1 ayarı açılamadı: %2. Teknisyeninizden yeniden girmesini isteyin: %3")
                    .arg(key, h.mesaj(), komut));
        throw Hata(
            QStringLiteral("Gelişmiş Ayarlar › %1 alanındaki kayıtlı parola açılamadı: %2. Gelişmiş Ayarlar'da %1 "
                           "alanını yeniden girip Kaydet'e basın (hizmette: %3).")
                .arg(etiket, h.mesaj(), komut));
    } catch (const Hata &h) {
        throw Hata(QStringLiteral("%1 okunamadı: %2").arg(adi(key), h.mesaj()));
    }
}

InstallSettings InstallSettings::load(const QString &folder)
{
    const IniFile ini(yol(folder));
    InstallSettings s;
    const QString bolum = QLatin1String(Bolum);
    for (const QString &key : keys()) {
        const QString ham = ini.readString(bolum, key, s.get(key));
        try {
            s.set(key, ham);
        } catch (const Hata &h) {
            s.okunamayanlar.append({key, h.mesaj(), ham});
        }
    }
    return s;
}

void InstallSettings::save(const QString &folder) const
{
    const IniFile ini(yol(folder));
    const QString bolum = QLatin1String(Bolum);
    for (const QString &key : keys()) {
        const auto okunamayan = std::find_if(okunamayanlar.cbegin(), okunamayanlar.cend(),
                                             [&key](const OkunamayanAyar &o) { return o.anahtar == key; });
        if (okunamayan != okunamayanlar.cend() && !denetimKarakteriVar(okunamayan->ham)) {
            ini.writeString(bolum, key, okunamayan->ham);
            continue;
        }
        const QString v = get(key);
        // An empty secret stays empty: there is nothing to hide, and it reads as "not set".
        const bool koru = isSecret(key) && !v.isEmpty() && !ParolaKoruma::korunmusMu(v);
        ini.writeString(bolum, key, koru ? ParolaKoruma::koru(v) : v);
    }
}

bool InstallSettings::secimlik(const QString &key)
{
    static const QStringList secimlikler{QStringLiteral("DenemeGunleri"), QStringLiteral("SaklamaGunu"),
                                         QStringLiteral("Dogrula"), QStringLiteral("HataPostasi"),
                                         QStringLiteral("BulutSayfa")};
    return secimlikler.contains(key);
}

namespace {
// What an unreadable optional key costs until it is mended.
QString kayip(const QString &key)
{
    if (key == u"DenemeGunleri")
        return QStringLiteral("geri yükleme denemesi yapılmıyor");
    if (key == u"SaklamaGunu")
        return QStringLiteral("eski yedek klasörleri silinmiyor");
    if (key == u"Dogrula")
        return QStringLiteral("yedekler sunucuya geri okutulmuyor (doğrulama kapalı)");
    if (key == u"BulutSayfa")
        return QStringLiteral("keşif sayfası okunmuyor (bulut sunucusu Ayarlar'daki adıyla bağlanıyor)");
    return QStringLiteral("hata e-postaları gönderiliyor (varsayılan)");
}

} // namespace

QString InstallSettings::durduranHata() const
{
    QStringList nedenler, anahtarlar;
    for (const OkunamayanAyar &o : okunamayanlar)
        if (!secimlik(o.anahtar)) {
            nedenler << o.neden;
            anahtarlar << o.anahtar;
        }
    if (nedenler.isEmpty())
        return {};
    return QStringLiteral("Kurulum ayarı okunamadı (ZuzorAzuvirKurulum.ini): %1. Bu ayar düzeltilene dek yedekleme "
                          "yapılmıyor. %2")
        .arg(nedenler.join(QStringLiteral("; ")), duzeltme(anahtarlar.first()));
}

QStringList InstallSettings::secimlikHatalar() const
{
    QStringList mesajlar;
    for (const OkunamayanAyar &o : okunamayanlar)
        if (secimlik(o.anahtar))
            mesajlar << QStringLiteral(
                            "Kurulum ayarı okunamadı (ZuzorAzuvirKurulum.ini): %1. Bu ayar düzeltilene dek %2; "
                            "yedekler her zamanki gibi alınıyor. %3")
                            .arg(o.neden, kayip(o.anahtar), duzeltme(o.anahtar));
    return mesajlar;
}

InstallSettings InstallSettings::appliedTo(const QString &folder, const QStringList &keys) const
{
    InstallSettings s = load(folder);
    for (const QString &key : keys)
        s.set(key, get(key));
    return s;
}
