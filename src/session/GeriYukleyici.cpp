#include "session/GeriYukleyici.h"

#include "backup/ArsivAdi.h"
#include "backup/Cikar.h"
#include "backup/Convert.h"
#include "backup/GunKlasoru.h"
#include "backup/OdbcBaglanti.h"
#include "backup/SqlSunucuBaglantisi.h"
#include "backup/TempFile.h"
#include "backup/ZipReader.h"
#include "platform/GizliSil.h"
#include "platform/Gosterge.h"
#include "platform/Hata.h"
#include "platform/Ilerleme.h"
#include "platform/LongCall.h"
#include "platform/Sahiplik.h"
#include "platform/SistemHatasi.h"
#include "remote/BulutBaglantisi.h"
#include "store/InstallSettings.h"
#include "store/RunLog.h"
#include "store/Store.h"

#include <QCollator>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {
// The full archives of a day, by what their names say; a day's log and differential archives are
// other kinds.
ArsivAdi::Okunan tamArsiv(const QString &ad)
{
    ArsivAdi::Okunan o = ArsivAdi::arsivOku(ad);
    if (o.tur != ArsivAdi::Tur::Tam)
        o.gecerli = false;
    return o;
}

QString sayiMetni(double sayi)
{
    return QLocale(QLocale::Turkish).toString(sayi, 'f', sayi < 10 ? 1 : 0);
}

// The folder separator the server's own paths use (a Windows server answers with "\").
QChar ayirici(const QString &yol)
{
    return yol.contains(u'\\') && !yol.contains(u'/') ? u'\\' : u'/';
}

QString klasorYolu(QString yol)
{
    if (!yol.isEmpty() && !yol.endsWith(u'/') && !yol.endsWith(u'\\'))
        yol += ayirici(yol);
    return yol;
}

// The folder part of a path as the server writes it.
QString ustKlasor(const QString &yol)
{
    const qsizetype son = std::max(yol.lastIndexOf(u'/'), yol.lastIndexOf(u'\\'));
    return son < 0 ? QString() : yol.left(son + 1);
}

// A datetime the server wrote as text ("2026-12-14 02:31:05.123", any number of fraction digits);
// invalid when it is not one.
QDateTime sunucuTarihi(const QString &metin)
{
    static const QRegularExpression desen(
        QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d)[ T](\\d\\d:\\d\\d:\\d\\d)(?:\\.(\\d+))?$"));
    const QRegularExpressionMatch m = desen.match(metin.trimmed());
    if (!m.hasMatch())
        return {};
    const QString kesir = (m.captured(3) + QStringLiteral("000")).left(3);
    return QDateTime::fromString(m.captured(1) + u'T' + m.captured(2) + u'.' + kesir, Qt::ISODateWithMs);
}

// The errors of a RESTORE that say its target's name was taken or in use by then: whatever is
// under the name now is somebody else's.
bool adAlinmis(int hata)
{
    switch (hata) {
    case 1801: // the database already exists
    case 3154: // the backup set holds another database than the existing one
    case 3159: // the existing database's log tail has not been backed up
    case 3101: // exclusive access could not be obtained: the database is in use
    case 3102: // in use by this very session
        return true;
    default:
        return false;
    }
}

// Byte for byte, in large pieces.
bool ayniIcerik(const QString &birinci, const QString &ikinci)
{
    QFile a(birinci), b(ikinci);
    if (!a.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !b.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw Hata(QStringLiteral("karşılaştırılacak dosya açılamadı: %1 (%2)")
                       .arg(a.isOpen() ? ikinci : birinci, SistemHatasi::neden(errno)));
    if (a.size() != b.size())
        return false;
    constexpr qint64 Parca = 4 * 1024 * 1024;
    QByteArray x(Parca, Qt::Uninitialized), y(Parca, Qt::Uninitialized);
    for (;;) {
        const qint64 n = a.read(x.data(), Parca);
        const qint64 m = b.read(y.data(), Parca);
        if (n < 0 || m < 0)
            throw Hata(QStringLiteral("karşılaştırılacak dosya okunamadı: %1 (%2)")
                           .arg(n < 0 ? birinci : ikinci, SistemHatasi::neden(errno != 0 ? errno : EIO)));
        if (n != m || std::memcmp(x.constData(), y.constData(), size_t(n)) != 0)
            return false;
        if (n == 0)
            return true;
    }
}
} // namespace

// One restore or drill, from start to end: the restorer marked busy (the scheduler starts no run
// meanwhile), backup files a killed one left removed, its time taken; however it ends, the files
// it made go and the phase display is cleared.
struct GeriYukleyici::Calisma {
    GeriYukleyici &g;
    QElapsedTimer sure;
    std::unique_ptr<TempFile> indirilen; // the archive fetched from the cloud
    QString cikarilan;                   // the backup file extracted for the server

    explicit Calisma(GeriYukleyici &geriYukleyici) : g(geriYukleyici)
    {
        g.calisiyor_ = true;
        sure.start();
        g.artiklariSil();
    }
    ~Calisma()
    {
        if (!cikarilan.isEmpty())
            QFile::remove(cikarilan);
        indirilen.reset();
        g.calisiyor_ = false;
        g.p_.ilerleme.bitir();
    }
    Calisma(const Calisma &) = delete;
    Calisma &operator=(const Calisma &) = delete;

    Sonuc sonuc(qint64 boy) const { return Sonuc{boy, double(sure.elapsed()) / 1000.0}; }
};

QString GeriYukleyici::Sonuc::ozet() const
{
    return QStringLiteral("%1 MB, %2 saniye").arg(sayiMetni(double(boy) / (1024 * 1024)), sayiMetni(saniye));
}

QString GeriYuklenecekArsiv::yerMetni() const
{
    if (!yerelYol.isEmpty() && bulutta)
        return QStringLiteral("Yerel, Bulut");
    return bulutta ? QStringLiteral("Bulut") : QStringLiteral("Yerel");
}

GeriYukleyici::GeriYukleyici(Parcalar parcalar) : p_(std::move(parcalar))
{
}

QString GeriYukleyici::adimHatasi(const QString &adim, const QString &neden)
{
    return QStringLiteral("%1 adımında hata: %2").arg(adim, neden);
}

QString GeriYukleyici::veritabaniAdi(const QString &arsivAdi, const QString &girdiAdi, const QDate &gun)
{
    const QString onek = ArsivAdi::arsivOku(arsivAdi).ad;
    const Dataset &qIslem = p_.store.qIslem();
    const int sutun = qIslem.table().indexOf(QStringLiteral("SQLDB"));
    QString adayi;
    if (qIslem.isOpen() && sutun >= 0) {
        for (int satir = 0; satir < qIslem.recordCount(); ++satir) {
            const QString sqldb = qIslem.cell(satir, sutun).toString();
            // The entry names the database exactly; the archive's name only up to transliteration.
            if (!girdiAdi.isEmpty() && girdiAdi == ArsivAdi::yedekDosyasiAdi(sqldb, gun))
                return sqldb;
            if (adayi.isEmpty() && onek == ArsivAdi::arsivKoku(sqldb))
                adayi = sqldb;
        }
    }
    if (!adayi.isEmpty() && girdiAdi.isEmpty())
        return adayi;
    if (const ArsivAdi::Okunan g = ArsivAdi::yedekDosyasiOku(girdiAdi); g.gecerli)
        return g.ad;
    return adayi.isEmpty() ? ArsivAdi::dosyaAdiniCoz(onek) : adayi;
}

QList<GeriYuklenecekArsiv> GeriYukleyici::arsivler(bool bulutDahil)
{
    bulutHatasi_.clear();
    QList<GeriYuklenecekArsiv> liste = yerelArsivler();
    if (bulutDahil)
        bulutArsivleriniEkle(liste);
    QCollator siralama{QLocale(QLocale::Turkish)};
    siralama.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(liste.begin(), liste.end(), [&](const GeriYuklenecekArsiv &a, const GeriYuklenecekArsiv &b) {
        if (a.gun != b.gun)
            return a.gun > b.gun;
        const int k = siralama.compare(a.veritabani, b.veritabani);
        return k != 0 ? k < 0 : a.ad < b.ad;
    });
    return liste;
}

QList<GeriYuklenecekArsiv> GeriYukleyici::yerelArsivler()
{
    QList<GeriYuklenecekArsiv> liste;
    yabancilar_.clear();
    const QString yedekYol = p_.store.ayar().YedekYol();
    if (yedekYol.isEmpty())
        return liste;
    // Day folders are the backup folder and the date joined, with or without a separator between.
    const ArsivAdi::GunKlasorleri yer = ArsivAdi::gunKlasorleri(yedekYol);
    const QDir kok(yer.ust);
    Sahiplik::Yabancilar yabancilar;
    for (const QString &klasor : kok.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDate gun = ArsivAdi::gunKlasoruGunu(klasor, yer);
        if (!gun.isValid())
            continue;
        int hata = 0;
        if (const QString neden = Sahiplik::klasorNedeni(kok.filePath(klasor), &hata); !neden.isEmpty()) {
            if (hata == 0) // gone since the listing: nothing to say
                yabancilar.ekle(kok.filePath(klasor), neden);
            continue;
        }
        // Hidden files (a packing or a download under way) are not archives yet.
        for (const QFileInfo &bilgi : QDir(kok.filePath(klasor)).entryInfoList(QDir::Files)) {
            const ArsivAdi::Okunan o = tamArsiv(bilgi.fileName());
            if (!o.gecerli || o.gun != gun)
                continue;
            if (const QString neden = Sahiplik::arsivNedeni(bilgi.filePath(), &hata); !neden.isEmpty()) {
                if (hata == 0)
                    yabancilar.ekle(bilgi.filePath(), neden);
                continue;
            }
            GeriYuklenecekArsiv a;
            a.gun = gun;
            a.ad = bilgi.fileName();
            a.boyut = bilgi.size();
            a.yerelYol = bilgi.absoluteFilePath();
            a.veritabani = veritabaniAdi(a.ad, singleEntryName(a.yerelYol), a.gun);
            liste << a;
        }
    }
    yabancilar_ = yabancilar.listeNotu();
    return liste;
}

// The cloud folder's archives: a local row of the same name is marked as in the cloud too. A
// connection made for the listing is closed again; the run opens its own.
void GeriYukleyici::bulutArsivleriniEkle(QList<GeriYuklenecekArsiv> &liste)
{
    QHash<QString, qsizetype> adlar;
    for (qsizetype i = 0; i < liste.size(); ++i)
        adlar.insert(liste[i].ad, i);
    const bool baglandik = !p_.IdFTP1.acikMi();
    const auto bitince = qScopeGuard([&] {
        if (baglandik)
            p_.IdFTP1.kapat();
        p_.ilerleme.bitir();
    });
    try {
        if (baglandik) {
            p_.ilerleme.basla(QStringLiteral("Bağlanılıyor: bulut sunucusu"), Ilerleme::Tur::Sure);
            p_.IdFTP1.BulutBaglan();
        }
        if (!p_.IdFTP1.acikMi()) {
            const QString neden = p_.gosterge.sonBaglantiHatasi();
            // The listing shows the local archives all the same; this says why the cloud's are missing,
            // the reason (which ends with the server's words) last.
            QString ne = neden.trimmed();
            if (!ne.isEmpty() && !ne.endsWith(u'.'))
                ne += u'.';
            bulutHatasi_ = QStringLiteral(
                               "Bulut sunucusuna bağlanılamadı. Bulut bilgilerini Ayarlar › Bağlan ile deneyip "
                               "Yenile'ye basın.")
                + (ne.isEmpty() ? QString() : QStringLiteral(" Nedeni: ") + ne);
            return;
        }
        p_.ilerleme.basla(QStringLiteral("Bulut klasörü listeleniyor"), Ilerleme::Tur::Sure);
        for (const UzakGirdi &g : p_.IdFTP1.listele()) {
            const ArsivAdi::Okunan o = tamArsiv(g.ad);
            if (g.klasor || !o.gecerli)
                continue;
            if (adlar.contains(g.ad)) {
                liste[adlar.value(g.ad)].bulutta = true;
                continue;
            }
            GeriYuklenecekArsiv a;
            a.gun = o.gun;
            a.ad = g.ad;
            a.boyut = g.boy;
            a.bulutta = true;
            a.veritabani = veritabaniAdi(a.ad, {}, a.gun);
            adlar.insert(a.ad, liste.size());
            liste << a;
        }
    } catch (const Hata &h) {
        bulutHatasi_ = h.mesaj();
    }
}

QString GeriYukleyici::varsayilanHedef(const GeriYuklenecekArsiv &arsiv, bool ozgunAdVar)
{
    return ozgunAdVar ? arsiv.veritabani + u'_' + ArsivAdi::tarihMetni(arsiv.gun) : arsiv.veritabani;
}

void GeriYukleyici::baglan(OdbcBaglanti &baglanti)
{
    const SqlGiris giris = p_.sqlGirisi();
    try {
        QString metin = baglantiMetni(giris);
        const auto sil = qScopeGuard([&metin] { gizliSil(metin); });
        p_.ilerleme.basla(QStringLiteral("Bağlanılıyor: SQL Server"), Ilerleme::Tur::Sure);
        p_.uzunIslem.run([&] { baglanti.ac(metin, SqlSunucuBaglantisi::GirisSaniye, giris.parola); });
    } catch (const Hata &h) {
        throw Hata(adimHatasi(QStringLiteral("SQL Server'a bağlanma"), h.mesaj()));
    }
}

QList<QStringList> GeriYukleyici::sorgu(OdbcBaglanti &baglanti, const QString &adim, const QString &sql,
                                        const QStringList &parametreler)
{
    QList<QStringList> satirlar;
    try {
        p_.uzunIslem.run([&] { satirlar = baglanti.sorgula(sql, SqlSunucuBaglantisi::KomutSaniye, parametreler); });
    } catch (const Hata &h) {
        throw Hata(adimHatasi(adim, h.mesaj()));
    }
    return satirlar;
}

void GeriYukleyici::komut(OdbcBaglanti &baglanti, const QString &adim, const QString &sql, bool yuzdeli)
{
    if (yuzdeli) {
        // The server tells "n percent processed." as it goes (STATS).
        static const QRegularExpression yuzde(QStringLiteral("\\b(\\d{1,3}) percent processed"));
        baglanti.setBilgiIzleyici([this](const QString &bilgi) {
            const QRegularExpressionMatch m = yuzde.match(bilgi);
            if (m.hasMatch())
                p_.ilerleme.bayt(m.captured(1).toInt(), 100);
        });
    }
    const auto izleyiciyiBirak = qScopeGuard([&] { baglanti.setBilgiIzleyici({}); });
    try {
        p_.uzunIslem.run([&] { baglanti.calistir(sql, GeriYuklemeSaniye); });
    } catch (const KomutHatasi &h) {
        // What comes next may depend on the server's numbers.
        throw KomutHatasi(adimHatasi(adim, h.mesaj()), h.numaralar());
    } catch (const Hata &h) {
        throw Hata(adimHatasi(adim, h.mesaj()));
    }
}

bool GeriYukleyici::varMi(OdbcBaglanti &baglanti, const QString &ad)
{
    return !sorgu(baglanti, QStringLiteral("Veritabanı denetimi"),
                  QStringLiteral("SELECT name FROM master.dbo.sysdatabases WHERE name = ?"), {ad})
                .isEmpty();
}

bool GeriYukleyici::veritabaniVar(const QString &ad)
{
    OdbcBaglanti baglanti;
    baglan(baglanti);
    const auto bitince = qScopeGuard([this] { p_.ilerleme.bitir(); });
    return varMi(baglanti, ad);
}

// Backup files an earlier restore left when the program was killed in the middle.
void GeriYukleyici::artiklariSil()
{
    QDir klasor(p_.kurulum().yedekDosyasiKlasoru());
    for (const QString &ad : klasor.entryList({QStringLiteral("*_GeriYukleme.BAK"), QStringLiteral(".*_GeriYukleme.BAK.*.tmp")},
                                              QDir::Files | QDir::Hidden))
        klasor.remove(ad);
}

QString GeriYukleyici::buluttanAl(Calisma &c, const QString &uzakAd, const QString &gunKlasoru)
{
    const QString adim = QStringLiteral("Buluttan alma");
    try {
        GunKlasoru::hazirla(gunKlasoru);
        c.indirilen = std::make_unique<TempFile>(gunKlasoru + uzakAd);
        const bool baglandik = !p_.IdFTP1.acikMi();
        if (baglandik) {
            p_.ilerleme.basla(QStringLiteral("Bağlanılıyor: bulut sunucusu"), Ilerleme::Tur::Sure);
            p_.IdFTP1.BulutBaglan();
            if (!p_.IdFTP1.acikMi())
                throw Hata(QStringLiteral("bulut sunucusuna bağlanılamadı. %1").arg(p_.gosterge.sonBaglantiHatasi()).trimmed());
        }
        const auto kapat = qScopeGuard([&] {
            if (baglandik)
                p_.IdFTP1.kapat();
        });
        p_.ilerleme.basla(QStringLiteral("Buluttan alınıyor: ") + uzakAd, Ilerleme::Tur::Bayt);
        p_.IdFTP1.dosyaAl(uzakAd, c.indirilen->tanitici());
    } catch (const Hata &h) {
        c.indirilen.reset();
        throw Hata(adimHatasi(adim, h.mesaj()));
    }
    return c.indirilen->geciciYol();
}

QString GeriYukleyici::cikar(Calisma &c, const QString &arsiv, const QString &hedef)
{
    const InstallSettings &kurulum = p_.kurulum();
    const QString bak = QDir(kurulum.yedekDosyasiKlasoru()).filePath(dosyaAdi(hedef) + QStringLiteral("_GeriYukleme.BAK"));
    try {
        const QString parola = kurulum.ArsivParolasi.isEmpty() ? QString() : kurulum.acik(QStringLiteral("ArsivParolasi"));
        c.cikarilan = bak;
        p_.ilerleme.basla(QStringLiteral("Arşivden çıkarılıyor: ") + QFileInfo(arsiv).fileName(), Ilerleme::Tur::Oran);
        p_.uzunIslem.run([&] { arsivdenCikar(arsiv, bak, parola, &p_.ilerleme); });
    } catch (const ParolaHatasi &h) {
        // Kept apart: another copy of the archive would fail the same way; the setting must change.
        throw ParolaHatasi(adimHatasi(QStringLiteral("Arşivden çıkarma"), h.mesaj()));
    } catch (const DiskDoluHatasi &h) {
        throw DiskDoluHatasi(adimHatasi(QStringLiteral("Arşivden çıkarma"), h.mesaj()));
    } catch (const Hata &h) {
        throw Hata(adimHatasi(QStringLiteral("Arşivden çıkarma"), h.mesaj()));
    }
    return bak;
}

void GeriYukleyici::yukle(OdbcBaglanti &baglanti, const QString &bak, const QString &hedef, bool ustuneYaz,
                          bool yeni)
{
    p_.ilerleme.basla(QStringLiteral("Yedekteki dosyalar okunuyor"), Ilerleme::Tur::Sure);
    const QList<QStringList> dosyalar =
        sorgu(baglanti, QStringLiteral("Yedekteki dosyaların listesi (RESTORE FILELISTONLY)"),
              QStringLiteral("RESTORE FILELISTONLY FROM DISK = %1").arg(metinSabiti(bak)));
    const QList<QStringList> klasorler =
        sorgu(baglanti, QStringLiteral("Sunucunun veri klasörleri"),
              QStringLiteral("SELECT SERVERPROPERTY('InstanceDefaultDataPath'), SERVERPROPERTY('InstanceDefaultLogPath')"));
    const QString veriKlasoru = klasorYolu(klasorler.value(0).value(0));
    const QString gunlukKlasoru = klasorYolu(klasorler.value(0).value(1));
    // Files named after the target, so a copy never takes the files of the database it came from.
    const QString taban = dosyaAdi(hedef);
    QStringList secenekler{QStringLiteral("FILE = 1")};
    int veri = 0, gunluk = 0;
    for (const QStringList &dosya : dosyalar) {
        const QString mantiksal = dosya.value(0);
        const bool gunlukMu = dosya.value(2).trimmed() == u"L";
        // An older server without default folders: beside the original file.
        const QString klasor = !(gunlukMu ? gunlukKlasoru : veriKlasoru).isEmpty() ? (gunlukMu ? gunlukKlasoru : veriKlasoru)
                                                                                   : ustKlasor(dosya.value(1));
        QString ad;
        if (gunlukMu)
            ad = taban + (gunluk++ == 0 ? QStringLiteral("_log.ldf") : QStringLiteral("_log%1.ldf").arg(gunluk));
        else
            ad = taban + (veri++ == 0 ? QStringLiteral(".mdf") : QStringLiteral("_%1.ndf").arg(veri));
        secenekler << QStringLiteral("MOVE %1 TO %2").arg(metinSabiti(mantiksal), metinSabiti(klasor + ad));
    }
    if (ustuneYaz)
        secenekler << QStringLiteral("REPLACE");
    secenekler << QStringLiteral("STATS = 5");
    const QDateTime baslangic = yeni ? sunucuSaati(baglanti) : QDateTime();
    p_.ilerleme.basla(QStringLiteral("Geri yükleniyor: ") + hedef, Ilerleme::Tur::Oran);
    try {
        komut(baglanti, QStringLiteral("Geri yükleme (RESTORE DATABASE)"),
              QStringLiteral("RESTORE DATABASE %1 FROM DISK = %2 WITH %3")
                  .arg(koseliAd(hedef), metinSabiti(bak), secenekler.join(QStringLiteral(", "))),
              true);
    } catch (const Hata &h) {
        // An existing database the user asked to overwrite is the server's to keep as it left it.
        if (!yeni)
            throw;
        const QString kalan = yarimKalaniSil(baglanti, hedef, baslangic, h);
        if (kalan.isEmpty())
            throw;
        throw Hata(h.mesaj() + u'\n' + kalan);
    }
}

// Taken from the server, as create_date is: two machines' clocks are never compared.
QDateTime GeriYukleyici::sunucuSaati(OdbcBaglanti &baglanti)
{
    const QList<QStringList> satirlar =
        sorgu(baglanti, QStringLiteral("Sunucunun saati"), QStringLiteral("SELECT GETDATE()"));
    return sunucuTarihi(satirlar.value(0).value(0));
}

QString GeriYukleyici::birakmaNedeni(const YarimKalan &y)
{
    for (const int hata : y.hatalar)
        if (adAlinmis(hata))
            return QStringLiteral("sunucu, geri yüklemenin bu adla bir veritabanı bulduğunu ya da onun kullanımda "
                                  "olduğunu bildirdi (hata %1); onu bu arada başka biri oluşturmuş")
                .arg(hata);
    const QString durum = y.durum.trimmed().toUpper();
    if (durum != u"RESTORING" && durum != u"RECOVERY_PENDING")
        return QStringLiteral("durumu %1, yarım kalmış bir geri yükleme değil; başka birinin veritabanı")
            .arg(y.durum.isEmpty() ? QStringLiteral("bilinmiyor") : y.durum);
    // datetime rounds both alike, so a database made after the moment is never dated before it.
    if (!y.baslangic.isValid() || !y.olusturma.isValid() || y.olusturma < y.baslangic)
        return QStringLiteral("bu geri yükleme başlamadan önce oluşturulmuş (%1); başka birinin veritabanı")
            .arg(y.olusturma.isValid() ? y.olusturma.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))
                                       : QStringLiteral("ne zaman oluşturulduğu okunamadı"));
    return {};
}

QString GeriYukleyici::yarimKalaniSil(OdbcBaglanti &baglanti, const QString &hedef, const QDateTime &baslangic,
                                      const Hata &hata)
{
    YarimKalan y;
    y.baslangic = baslangic;
    if (const auto *k = dynamic_cast<const KomutHatasi *>(&hata))
        y.hatalar = k->numaralar();
    QString neden;
    try {
        const QList<QStringList> satirlar =
            sorgu(baglanti, QStringLiteral("Yarım kalan veritabanının denetimi"),
                  QStringLiteral("SELECT state_desc, create_date FROM sys.databases WHERE name = ?"), {hedef});
        if (satirlar.isEmpty())
            return {};
        y.durum = satirlar.first().value(0);
        y.olusturma = sunucuTarihi(satirlar.first().value(1));
        neden = birakmaNedeni(y);
    } catch (const Hata &h) {
        neden = QStringLiteral("durumu sunucuya sorulamadı (%1)").arg(h.mesaj());
    }
    if (!neden.isEmpty())
        return QStringLiteral("%1 adlı veritabanı olduğu gibi bırakıldı: %2. Ne olduğunu denetleyin; gerekmiyorsa "
                              "siz silin (DROP DATABASE), sonra yeniden deneyin.")
            .arg(hedef, neden);
    try {
        komut(baglanti, QStringLiteral("Yarım kalan veritabanını silme"),
              QStringLiteral("DROP DATABASE %1").arg(koseliAd(hedef)));
    } catch (const Hata &h) {
        return QStringLiteral("Geri yüklemenin yarım bıraktığı %1 veritabanı silinemedi: %2 Onu elle silin (DROP "
                              "DATABASE).")
            .arg(hedef, h.mesaj());
    }
    return {};
}

void GeriYukleyici::yerelArsiviDenetle(const QString &arsiv)
{
    const QString klasor = QFileInfo(arsiv).path();
    QString neden = Sahiplik::klasorNedeni(klasor);
    const QString yol = neden.isEmpty() ? arsiv : klasor;
    if (neden.isEmpty())
        neden = Sahiplik::arsivNedeni(arsiv);
    if (!neden.isEmpty())
        throw Hata(adimHatasi(QStringLiteral("Yerel arşiv"),
                              QStringLiteral("%1 %2; bu programın kendi arşivi sayılmadı ve kullanılmadı. Başka biri "
                                             "koymuş olabilir: siz koymadıysanız denetleyip silin.")
                                  .arg(QDir::toNativeSeparators(yol), neden)));
}

GeriYukleyici::Sonuc GeriYukleyici::geriYukle(const GeriYuklenecekArsiv &arsiv, const QString &hedef, bool ustuneYaz)
{
    if (hedef.trimmed().isEmpty())
        throw Hata(QStringLiteral("Geri yüklenecek veritabanının adı boş. Bir ad yazıp yeniden deneyin."));
    if (calisiyor_)
        throw Hata(QStringLiteral("Bir geri yükleme sürüyor; o bitince yeniden deneyin."));
    try {
        const Sonuc sonuc = geriYuklemeAdimlari(arsiv, hedef, ustuneYaz);
        gunlugeYaz(QStringLiteral(" Geri yükleme: %1 arşivi %2 veritabanına yüklendi (%3).").arg(arsiv.ad, hedef, sonuc.ozet()));
        return sonuc;
    } catch (const Hata &h) {
        // The run log keeps failures as well; the error itself, of its own kind, goes on to the box.
        gunlugeYaz(QStringLiteral(" Geri yükleme: %1 arşivi %2 veritabanına yüklenemedi. %3")
                       .arg(arsiv.ad, hedef, QString(h.mesaj()).replace(u'\n', u' ')));
        throw;
    }
}

GeriYukleyici::Sonuc GeriYukleyici::geriYuklemeAdimlari(const GeriYuklenecekArsiv &arsiv, const QString &hedef, bool ustuneYaz)
{
    Calisma c(*this);
    OdbcBaglanti baglanti;
    baglan(baglanti);
    const bool vardi = varMi(baglanti, hedef);
    // Checked before anything is fetched: a database nobody asked to overwrite is never touched.
    if (vardi && !ustuneYaz)
        throw Hata(QStringLiteral("%1 veritabanı sunucuda var; üzerine yazılmadı. Başka bir ad seçin ya da üzerine yazmak "
                                  "için adını onay alanına yeniden yazın.")
                       .arg(hedef));
    // Checked again: the list is read a while before, and the folder may have changed since.
    if (!arsiv.yerelYol.isEmpty())
        yerelArsiviDenetle(arsiv.yerelYol);
    const QString yerel = arsiv.yerelYol.isEmpty()
        ? buluttanAl(c, arsiv.ad, ArsivAdi::gunKlasoru(p_.store.ayar().YedekYol(), arsiv.gun))
        : arsiv.yerelYol;
    const QString bak = cikar(c, yerel, hedef);
    const qint64 boy = QFileInfo(bak).size();
    // The overwrite asked for is of the database there now: one that someone else makes under a
    // free name meanwhile is never replaced.
    yukle(baglanti, bak, hedef, vardi && ustuneYaz, !vardi);
    return c.sonuc(boy);
}

void GeriYukleyici::gunlugeYaz(const QString &satir)
{
    p_.Memo1.addLine(satir);
    try {
        p_.Memo1.save(QDir::current().filePath(QLatin1String(RunLog::DosyaAdi)));
    } catch (const Hata &) {
        // The box that follows says how the restore went.
    }
}

GeriYukleyici::Sonuc GeriYukleyici::dene(const QString &sqldb, const QString &yerelArsiv, const QString &gunKlasoru)
{
    Calisma c(*this);
    const QString hedef = sqldb + QLatin1String(DenemeEki);
    yerelArsiviDenetle(yerelArsiv);
    OdbcBaglanti baglanti;
    baglan(baglanti);
    if (varMi(baglanti, hedef))
        throw Hata(adimHatasi(QStringLiteral("Deneme veritabanı"),
                              QStringLiteral("%1 veritabanı sunucuda zaten var; deneme onu silmemek için yapılmadı. Bu "
                                             "veritabanı artık gerekmiyorsa silin (DROP DATABASE).")
                                  .arg(hedef)));
    const QString uzak = buluttanAl(c, QFileInfo(yerelArsiv).fileName(), gunKlasoru);
    bool ayni = false;
    p_.ilerleme.basla(QStringLiteral("Karşılaştırılıyor: ") + QFileInfo(yerelArsiv).fileName(), Ilerleme::Tur::Sure);
    try {
        p_.uzunIslem.run([&] { ayni = ayniIcerik(uzak, yerelArsiv); });
    } catch (const Hata &h) {
        throw Hata(adimHatasi(QStringLiteral("Bulut kopyasının karşılaştırılması"), h.mesaj()));
    }
    if (!ayni)
        throw Hata(adimHatasi(QStringLiteral("Bulut kopyasının karşılaştırılması"),
                              QStringLiteral("buluttaki %1 yerel arşivle aynı değil: bulut kopyası bozulmuş. Yerel arşiv "
                                             "sağlam duruyor; sorun başka günlerde de görülürse bulut sağlayıcınıza başvurun.")
                                  .arg(QFileInfo(yerelArsiv).fileName())));
    const QString bak = cikar(c, uzak, hedef);
    const qint64 boy = QFileInfo(bak).size();
    // A failed restore drops only what it left half made itself.
    yukle(baglanti, bak, hedef, false, true);
    // Restored: from here the scratch database is the drill's own, and goes however the drill ends.
    const auto sil = qScopeGuard([&] {
        try {
            komut(baglanti, QStringLiteral("Deneme veritabanını silme"),
                  QStringLiteral("DROP DATABASE %1").arg(koseliAd(hedef)));
        } catch (const Hata &h) {
            p_.Memo1.addLine(QStringLiteral(" Geri yükleme denemesi: %1 silinemedi: %2 Deneme veritabanını elle silin "
                                            "(DROP DATABASE).")
                                 .arg(hedef, h.mesaj()));
        } catch (const std::exception &) {
            // Unwinding already: the drill's own error goes on.
        }
    });
    p_.ilerleme.basla(QStringLiteral("Denetleniyor: ") + hedef, Ilerleme::Tur::Sure);
    komut(baglanti, QStringLiteral("Tutarlılık denetimi (DBCC CHECKDB)"),
          QStringLiteral("DBCC CHECKDB (%1) WITH NO_INFOMSGS").arg(koseliAd(hedef)));
    return c.sonuc(boy);
}
