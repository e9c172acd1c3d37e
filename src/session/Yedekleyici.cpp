#include "session/Yedekleyici.h"

#include "backup/ArsivKaydi.h"
#include "backup/Convert.h"
#include "backup/GunKlasoru.h"
#include "backup/OdbcBaglanti.h"
#include "backup/SqlSunucuBaglantisi.h"
#include "backup/TempFile.h"
#include "backup/Ziple.h"
#include "backup/ZipReader.h"
#include "platform/Cumle.h"
#include "platform/GizliSil.h"
#include "platform/Gosterge.h"
#include "platform/Hata.h"
#include "platform/Ilerleme.h"
#include "platform/LongCall.h"
#include "platform/Saat.h"
#include "platform/SayiEki.h"
#include "remote/BulutBaglantisi.h"
#include "remote/GunlukPostasi.h"
#include "session/AsamaSecimi.h"
#include "session/GeriYukleyici.h"
#include "session/Saklama.h"
#include "store/Donusum.h"
#include "store/IniFile.h"
#include "store/InstallSettings.h"
#include "store/RunLog.h"
#include "store/Store.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>

namespace {
// A failure of one database's backup, verification or packing: logged, and the run goes on with the
// next database. Everything else ends the run.
class IsHatasi : public Hata {
public:
    using Hata::Hata;
};

// SQL Server's words for a disk without room ("Write on ... failed: 112(There is not enough space
// on the disk.)", and the Linux server's own text).
bool sunucudaYerYok(const QString &mesaj)
{
    static const QRegularExpression yerYok(QStringLiteral("\\b112\\(|not enough space|No space left on device"),
                                           QRegularExpression::CaseInsensitiveOption);
    return yerYok.match(mesaj).hasMatch();
}

// What a database that failed asks of the user: its flags stay clear, and a press on a completed day
// takes the missing ones alone (before that, a press carries the day on).
const QString EksikYedekIcin =
    QStringLiteral("Sorun giderilince, gün tamamlandıktan sonra Yedekle'ye basın: yalnızca eksik yedekler alınır.");

} // namespace

Yedekleyici::Yedekleyici(Parcalar parcalar, QObject *parent) : QObject(parent), p_(std::move(parcalar))
{
}

QString Yedekleyici::tarihMetni(const QDate &gun)
{
    return gun.toString(QStringLiteral("dd_MM_yyyy"));
}

QString Yedekleyici::gunKlasoru(const QString &yedekYol, const QString &tarihMetni)
{
    return yedekYol + tarihMetni + QDir::separator();
}

QString Yedekleyici::yedekDosyasi(const QString &sqldb, const QString &tarihMetni, const QString &klasor)
{
    return (klasor.isEmpty() ? QDir::currentPath() : klasor) + QDir::separator() + dosyaAdi(sqldb) + u'_' + tarihMetni
        + QStringLiteral("vRD.BAK");
}

QString Yedekleyici::arsiv(const QString &calismaKlasoru, const QString &sqldb, const QString &tarihMetni)
{
    return calismaKlasoru + dosyaAdi(convertGenis(sqldb)) + u'_' + tarihMetni + QStringLiteral("vRD.DLL");
}

Yedekleyici::ArsivYeri Yedekleyici::arsivBul(const QString &calismaKlasoru, const QString &sqldb,
                                             const QString &tarihMetni)
{
    const QString taban = calismaKlasoru + dosyaAdi(convertGenis(sqldb)) + u'_' + tarihMetni;
    const QString ilk = taban + QStringLiteral("vRD.DLL"); // what arsiv() gives
    const QString girdi = QFileInfo(yedekDosyasi(sqldb, tarihMetni)).fileName();
    constexpr int EnCok = 1000;
    for (int sira = 1; sira <= EnCok; ++sira) {
        ArsivYeri yer;
        yer.yol = sira == 1 ? ilk : taban + QStringLiteral("_%1vRD.DLL").arg(sira);
        if (sira > 1)
            yer.ilkAd = ilk;
        if (!QFileInfo::exists(yer.yol))
            return yer;
        if (singleEntryName(yer.yol) == girdi) {
            // Only the file this program put there counts; anything else under the name is
            // written over by the backup.
            yer.var = ArsivKaydi::bizimMi(yer.yol);
            yer.kayitsiz = !yer.var;
            return yer;
        }
    }
    throw Hata(QStringLiteral("%1 veritabanı için arşiv adı bulunamadı: %2 klasöründe bu adla başlayan %3 dosya var. "
                              "Programın yazmadığı ya da artık gerekmeyenleri silin; gün tamamlandıktan sonra Yedekle'ye "
                              "basın: yalnızca eksik yedekler alınır.")
                   .arg(sqldb, QDir::toNativeSeparators(calismaKlasoru), QLocale(QLocale::Turkish).toString(EnCok)));
}

void Yedekleyici::Yedekle(bool istenerek)
{
    if (calisiyor_ || durdurulsun_)
        return;
    calisiyor_ = true;
    sonHata_.clear();
    emit durumDegisti();
    // The running mark, and the phase shown, go however the invocation ends.
    const auto bitince = qScopeGuard([this] {
        calisiyor_ = false;
        cagrildi_ = true;
        // Nothing is left logged in to SQL Server between invocations: each one connects anew.
        if (p_.SQLKapat)
            p_.SQLKapat();
        p_.ilerleme.bitir();
        emit durumDegisti();
    });
    bulutaBaglanamadi_ = false;
    isHatalari_.clear();
    denemeHatalari_.clear();
    ayarHatalari_.clear();
    denemeAdlari_.clear();
    gununKlasoru_.clear();
    try {
        asamalar(istenerek);
    } catch (const Hata &h) {
        gun_ = {}; // left incomplete: the day's reset need not wait for it
        hataGunluge(h.mesaj());
        throw;
    } catch (const std::exception &e) {
        gun_ = {};
        hataGunluge(QString::fromUtf8(e.what()));
        throw;
    }
    if (bulutaBaglanamadi_) {
        gun_ = {};
        hataGunluge(bulutaBaglanilamadi(p_.gosterge.sonBaglantiHatasi()));
    }
}

QString Yedekleyici::bulutaBaglanilamadi(const QString &neden)
{
    // The reason carries its own advice and ends with the server's words: it comes last.
    QString mesaj = QStringLiteral("Yedekler buluta gönderilemedi: bulut sunucusuna bağlanılamadı. Arşivler günün "
                                   "klasöründe duruyor. Bulut bilgilerini Ayarlar › Bağlan ile deneyin; bağlantı "
                                   "düzelince Yedekle kalanları gönderir.");
    if (!neden.trimmed().isEmpty())
        mesaj += QStringLiteral(" Nedeni: ") + cumle(neden);
    return mesaj;
}

bool Yedekleyici::surucuSozleri(const QString &mesaj)
{
    // unixODBC and the drivers tag their records: "[unixODBC][FreeTDS][SQL Server]...".
    return mesaj.startsWith(u'[');
}

QString Yedekleyici::baglanmaHatasi(const QString &sunucu, const QString &neden)
{
    if (!surucuSozleri(neden))
        return neden;
    return QStringLiteral("SQL Server'a (%1) bağlanılamadı; yedekleme yapılmadı. SQL Server hizmetinin çalıştığını ve "
                          "Ayarlar'daki SQL Sunucu (adres,port), Kullanıcı ve Şifre alanlarını denetleyin; Ayarlar › Test "
                          "ile deneyin, sonra Yedekle'ye basın. Teknik ayrıntı: %2")
        .arg(sunucu, neden);
}

void Yedekleyici::hataGunluge(const QString &mesaj)
{
    sonHata_ = mesaj;
    const QString satir = RunLog::hataBasi() + QString(mesaj).replace(u'\n', u' ');
    if (!p_.Memo1.addLineOnce(satir))
        return;
    try {
        // The day's copy too, when the day's folder is there: both logs tell the same.
        if (!gununKlasoru_.isEmpty() && QFileInfo(gununKlasoru_ + QLatin1String(RunLog::DosyaAdi)).isFile())
            p_.Memo1.save(gununKlasoru_ + QLatin1String(RunLog::DosyaAdi));
        p_.Memo1.save(QDir::current().filePath(QLatin1String(RunLog::DosyaAdi)));
    } catch (const Hata &) {
        // The error that stopped the run says more than this one; it reaches the user.
    }
}

void Yedekleyici::asamalar(bool istenerek)
{
    // An installation setting that stops the backups ends the invocation here, with where to mend
    // it; an optional one costs only its own feature.
    ayarHatalari_ = p_.kurulum().secimlikHatalar();
    p_.SQLBagla();
    Progress &yedek = p_.store.yedekIlerlemesi();
    Progress &gonderim = p_.store.gonderimIlerlemesi();
    IlkAsama ilk = ilkAsama(yedek.complete(), gonderim.complete());
    // The day was completed without a database, and the user pressed "Yedekle" once the problem
    // was gone: the missing backups are taken, rather than the completion mailed again. Only on
    // purpose: the run tick would go round and round a database that keeps failing.
    if (istenerek && ilk == IlkAsama::Yok && gunTamamlandiMi(p_.saat.simdi().date()) && arsivsizIsVar()) {
        yedek.setPosition(0);
        gonderim.setPosition(0);
        ilk = IlkAsama::Yedekleme;
    }
    // A new pass is today's; the later stages finish the day whose pass they follow, even past
    // midnight.
    if (ilk == IlkAsama::Yedekleme || !gun_.isValid())
        gun_ = p_.saat.simdi().date();
    const QString tarih = tarihMetni(gun_);
    const QString klasor = gunKlasoru(p_.store.ayar().YedekYol(), tarih);
    gununKlasoru_ = klasor;
    switch (ilk) {
    case IlkAsama::Yedekleme:
        yedeklemeAsamasi(klasor, tarih);
        break;
    case IlkAsama::Onay:
        onayAdimi(klasor);
        break;
    case IlkAsama::Yok:
        break;
    }
    if (durdurulsun_)
        return;
    switch (sonrakiAsama(yedek.complete(), gonderim.complete(), p_.IdFTP1.acikMi())) {
    case SonrakiAsama::Gonderim:
        bulutGonderimi(klasor, tarih);
        break;
    case SonrakiAsama::Tamamlama:
        tamamlamaAdimi(klasor);
        gun_ = {};
        break;
    case SonrakiAsama::Yok:
        break;
    }
}

bool Yedekleyici::gunTamamlandiMi(const QDate &gun)
{
    return durumDosyasi().readString(QStringLiteral("Durum"), QLatin1String(TamamlananAnahtari)) == gun.toString(Qt::ISODate);
}

bool Yedekleyici::arsivsizIsVar()
{
    p_.store.SorguCek();
    Dataset &qIslem = p_.store.qIslem();
    bool var = false;
    for (int satir = 0; satir < qIslem.recordCount() && !var; ++satir) {
        qIslem.moveTo(satir);
        var = !qIslem.value(QStringLiteral("ZIP")).toBool();
    }
    qIslem.first();
    return var;
}

void Yedekleyici::durumYaz(const QString &anahtar)
{
    durumDosyasi().writeString(QStringLiteral("Durum"), anahtar, tarihSaatMetni(p_.saat.simdi()));
}

// SQL Server writes the backup file itself, under its own account: a folder it may not write into,
// or one it does not see (it runs on another machine), is the usual first-day failure.
QString Yedekleyici::yazmaIpucu(const QString &sunucuMesaji, const QString &klasor)
{
    static const QRegularExpression isletimHatasi(QStringLiteral("Operating system error (\\d+)\\b"));
    const QRegularExpressionMatch m = isletimHatasi.match(sunucuMesaji);
    const QString yer = QDir::toNativeSeparators(klasor);
    if (m.captured(1) == u"5")
        return QStringLiteral(
                   "SQL Server, yedek dosyasını %1 klasörüne yazamıyor: erişim reddedildi. Yedek dosyasını SQL "
                   "Server hizmeti kendi kullanıcısıyla yazar (Linux'ta mssql); o kullanıcıya bu klasöre yazma "
                   "izni verin (teknisyen kılavuzu, bölüm 1.2: /usr/share/doc/zuzorazuvir/teknisyen.md), sonra "
                   "Yedekle'ye basın.")
            .arg(yer);
    if (m.captured(1) == u"3")
        return QStringLiteral(
                   "SQL Server, %1 klasörünü bulamıyor. Yedek dosyasını SQL Server kendi bilgisayarında bu yola "
                   "yazar: SQL Server başka bir bilgisayarda çalışıyorsa programı o bilgisayara kurun; aynı "
                   "bilgisayardaysa mssql kullanıcısının bu klasöre kadar inebildiğini denetleyin (teknisyen "
                   "kılavuzu, bölüm 1.2: /usr/share/doc/zuzorazuvir/teknisyen.md), sonra Yedekle'ye basın.")
            .arg(yer);
    return {};
}

void Yedekleyici::yedeklemeAsamasi(const QString &calismaKlasoru, const QString &tarihMetni)
{
    p_.store.SorguCek();
    durumYaz(QStringLiteral("YedekStart"));
    // The later stages' moments are an earlier pass's until this one reaches them.
    IniFile durum = durumDosyasi();
    for (const char *anahtar : {"YedekEnd", "BulutStart", "BulutEnd"})
        durum.writeString(QStringLiteral("Durum"), QLatin1String(anahtar), QString());
    p_.gosterge.balonGoster(QStringLiteral("Yedekleme Başladı"));
    GunKlasoru::hazirla(calismaKlasoru);
    ArsivKaydi::eskileriUnut(tarihMetni);
    p_.Memo1.gunlukAc(calismaKlasoru);
    // Once in the day's log, however often the day's pass begins.
    for (const QString &mesaj : ayarHatalari_)
        if (!p_.Memo1.lines().contains(RunLog::hataBasi() + mesaj))
            p_.Memo1.addLine(RunLog::hataBasi() + mesaj);
    artiklariSil(calismaKlasoru);
    OdbcBaglanti ADOQuery1; // the backup statements' own connection, opened by the first backup
    Dataset &qIslem = p_.store.qIslem();
    // Walked by position: a search run between jobs re-queries the list and moves its cursor.
    for (int satir = 0; satir < qIslem.recordCount(); ++satir) {
        try {
            isiYedekle(ADOQuery1, satir, calismaKlasoru, tarihMetni);
        } catch (const IsHatasi &h) {
            isBasarisiz(satir, h.mesaj());
            ADOQuery1.kapat(); // a connection the failure broke is opened anew for the next one
        }
        p_.store.yedekIlerlemesi().setPosition(satir + 1);
        // Paint and the clock between jobs; no command or dialog may open in the middle of the run.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (durdurulsun_)
            return;
    }
    if (!isHatalari_.isEmpty())
        p_.gosterge.balonGoster(QStringLiteral("%1 veritabanının yedeği alınamadı; nedeni çalışma günlüğünde (log).")
                                    .arg(isHatalari_.size()));
}

// The database keeps its flags clear, so the next pass tries it again; the day's log names it with
// the reason, and the day's mail will not read as a good day.
void Yedekleyici::isBasarisiz(int satir, const QString &mesaj)
{
    isHatalari_ << mesaj;
    p_.Memo1.addLine(RunLog::hataBasi() + QString(mesaj).replace(u'\n', u' '));
    emit isBasarisizOldu(mesaj);
    Dataset &qIslem = p_.store.qIslem();
    qIslem.moveTo(satir);
    if (qIslem.value(QStringLiteral("BAK")).toBool()) {
        qIslem.edit();
        qIslem.setValue(QStringLiteral("BAK"), false);
        qIslem.post();
    }
}

// Temporary archives of a packing that was killed half-way, as large as a backup each; and the
// temporary copy a log or state-file save leaves when killed in the instant between writing it
// and putting it in place ("ZuzorAzuvir.Log.aB3xYz").
void Yedekleyici::artiklariSil(const QString &calismaKlasoru)
{
    static const QRegularExpression kayitArtigi(QStringLiteral("^ZuzorAzuvir(\\.Log|\\.ini|Kurulum\\.ini)\\.[A-Za-z0-9]{6}$"));
    QDir klasor(calismaKlasoru);
    for (const QString &ad : klasor.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if ((TempFile::artikMi(ad) && (ad.contains(QStringLiteral("vRD.DLL.")) || ad.startsWith(QStringLiteral(".ziple."))))
            || kayitArtigi.match(ad).hasMatch())
            klasor.remove(ad);
    QDir calisma = QDir::current();
    for (const QString &ad : calisma.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (kayitArtigi.match(ad).hasMatch())
            calisma.remove(ad);
}

void Yedekleyici::bayrakYaz(const QString &alan)
{
    Dataset &qIslem = p_.store.qIslem();
    qIslem.edit();
    qIslem.setValue(alan, true);
    qIslem.post();
}

void Yedekleyici::yedekBaglantisiAc(OdbcBaglanti &baglanti)
{
    if (baglanti.acikMi())
        return;
    const SqlGiris giris = p_.sqlGirisi();
    QString metin = baglantiMetni(giris);
    const auto sil = qScopeGuard([&metin] { gizliSil(metin); });
    p_.ilerleme.basla(QStringLiteral("Bağlanılıyor: SQL Server"), Ilerleme::Tur::Sure);
    try {
        p_.uzunIslem.run([&] { baglanti.ac(metin, SqlSunucuBaglantisi::GirisSaniye, giris.parola); });
    } catch (const BaglantiHatasi &h) {
        throw BaglantiHatasi(baglanmaHatasi(giris.sunucu, h.mesaj()));
    }
}

void Yedekleyici::isiYedekle(OdbcBaglanti &baglanti, int satir, const QString &calismaKlasoru, const QString &tarihMetni)
{
    Dataset &qIslem = p_.store.qIslem();
    qIslem.moveTo(satir);
    // A hand-edited name the server must never see costs that job alone.
    if (const QString neden = qIslem.rowError(); !neden.isEmpty())
        throw IsHatasi(neden);
    const QString sqldb = qIslem.text(QStringLiteral("SQLDB"));
    ArsivYeri yer;
    try {
        yer = arsivBul(calismaKlasoru, sqldb, tarihMetni);
    } catch (const Hata &h) {
        throw IsHatasi(h.mesaj());
    }
    const QString &hedef = yer.yol;
    // Two names that give the same file name ("Şirket" and "Sirket"), or a file of another kind under it.
    if (!yer.ilkAd.isEmpty())
        p_.Memo1.addLine(QStringLiteral(" %1 veritabanının arşivi %2 adıyla yazılıyor: %3 adında başka bir veritabanının "
                                        "arşivi ya da başka bir dosya var. Bir şey yapmanız gerekmez; geri yüklerken bu adı "
                                        "seçin.")
                             .arg(sqldb, hedef, yer.ilkAd));
    if (yer.var) {
        // A backup file is left beside a finished archive only when the program died between the
        // two; the archive holds it, and nothing else would ever remove it.
        QFile::remove(yedekDosyasi(sqldb, tarihMetni, p_.kurulum().yedekDosyasiKlasoru()));
        p_.Memo1.addLine(hedef + QStringLiteral("  Dosya yedeklenmiş"));
        qIslem.edit();
        qIslem.setValue(QStringLiteral("BAK"), true);
        qIslem.setValue(QStringLiteral("ZIP"), true);
        qIslem.post();
        return;
    }
    // Opened before the backup statement: a password that cannot be read should not cost a backup.
    const InstallSettings &kurulum = p_.kurulum();
    const QString kaynak = yedekDosyasi(sqldb, tarihMetni, kurulum.yedekDosyasiKlasoru());
    const QString parola = kurulum.ArsivParolasi.isEmpty() ? QString() : kurulum.acik(QStringLiteral("ArsivParolasi"));
    // A file left by an interrupted earlier attempt (never packed, and superseded by this one) would
    // take this backup as a second set: the archive would hold both, and a plain RESTORE, like the
    // server's verification, reads the first.
    QFile::remove(kaynak);
    yedekBaglantisiAc(baglanti);
    const QString komut = QStringLiteral("BACKUP DATABASE %1 TO DISK = %2").arg(koseliAd(sqldb), metinSabiti(kaynak));
    p_.ilerleme.basla(QStringLiteral("Yedekleniyor: ") + sqldb, Ilerleme::Tur::Sure);
    try {
        p_.uzunIslem.run([&] { baglanti.calistir(komut, SqlSunucuBaglantisi::YedekSaniye); });
    } catch (const Hata &h) {
        // The server's or the driver's words alone do not say which database the night lost. They
        // come last: they are long and English, and the advice must not drown in them.
        const QString sozleri = QStringLiteral("\nSunucunun iletisi: ") + h.mesaj();
        if (sunucudaYerYok(h.mesaj()))
            throw DiskDoluHatasi(
                QStringLiteral("%1 veritabanının yedeği alınamadı: SQL Server'ın diskinde yer kalmadı; "
                               "yedekleme durdu. Yer açıp Yedekle'ye basın.")
                    .arg(sqldb)
                + sozleri);
        const QString ipucu = yazmaIpucu(h.mesaj(), QFileInfo(kaynak).path());
        throw IsHatasi((ipucu.isEmpty()
                            ? QStringLiteral("%1 veritabanının yedeği alınamadı. ").arg(sqldb) + EksikYedekIcin
                            : QStringLiteral("%1 veritabanının yedeği alınamadı: ").arg(sqldb) + ipucu)
                       + sozleri);
    }
    yedegiDogrula(baglanti, sqldb, kaynak);
    bayrakYaz(QStringLiteral("BAK"));
    p_.ilerleme.basla(QStringLiteral("Sıkıştırılıyor: ") + sqldb, Ilerleme::Tur::Oran);
    try {
        p_.uzunIslem.run([&] { Ziple(kaynak, hedef, QStringLiteral("ZIP"), parola, &p_.ilerleme); });
    } catch (const DiskDoluHatasi &) {
        throw;
    } catch (const Hata &h) {
        throw IsHatasi(QStringLiteral("%1 veritabanının yedeği sıkıştırılamadı: %2 ").arg(sqldb, cumle(h.mesaj()))
                       + EksikYedekIcin);
    }
    ArsivKaydi::yaz(hedef, tarihMetni);
    bayrakYaz(QStringLiteral("ZIP"));
    QFile::remove(kaynak);
    p_.Memo1.addLine(hedef + QStringLiteral("  Dosya yedeklendi"));
}

// When the installation asks for it, the server reads the backup it has just written back before
// anything is packed. A file it cannot read is removed: the next backup would only append to it,
// and the day's run could never pass.
void Yedekleyici::yedegiDogrula(OdbcBaglanti &baglanti, const QString &sqldb, const QString &kaynak)
{
    if (!p_.kurulum().Dogrula)
        return;
    const QString komut = QStringLiteral("RESTORE VERIFYONLY FROM DISK = %1").arg(metinSabiti(kaynak));
    p_.ilerleme.basla(QStringLiteral("Doğrulanıyor: ") + sqldb, Ilerleme::Tur::Sure);
    try {
        p_.uzunIslem.run([&] { baglanti.calistir(komut, SqlSunucuBaglantisi::YedekSaniye); });
    } catch (const Hata &h) {
        QFile::remove(kaynak);
        throw IsHatasi(QStringLiteral("%1 veritabanının yedeği doğrulanamadı: SQL Server az önce yazdığı yedeği geri "
                                      "okuyamadı. Okunamayan yedek dosyası silindi; yedek bir sonraki yedeklemede yeniden "
                                      "alınacak. Diskin sağlığını ve boş yerini denetleyin. Sunucunun iletisi: %2")
                           .arg(sqldb, h.mesaj()));
    }
}

// The log in the run folder first, then its copy in the working directory.
void Yedekleyici::gunluguKaydet(const QString &calismaKlasoru)
{
    p_.Memo1.save(calismaKlasoru + QLatin1String(RunLog::DosyaAdi));
    p_.Memo1.save(QDir::current().filePath(QLatin1String(RunLog::DosyaAdi)));
}

void Yedekleyici::onayAdimi(const QString &calismaKlasoru)
{
    if (!p_.IdFTP1.acikMi()) {
        p_.ilerleme.basla(QStringLiteral("Bağlanılıyor: bulut sunucusu"), Ilerleme::Tur::Sure);
        p_.IdFTP1.BulutBaglan();
        bulutaBaglanamadi_ = !p_.IdFTP1.acikMi();
        for (const QString &not_ : p_.IdFTP1.baglantiNotlari())
            p_.Memo1.addLine(not_);
    }
    gunluguKaydet(calismaKlasoru);
    durumYaz(QStringLiteral("YedekEnd"));
    p_.gosterge.balonGoster(QStringLiteral("Yedekleme Tamamlandı"));
}

void Yedekleyici::bulutGonderimi(const QString &calismaKlasoru, const QString &tarihMetni)
{
    p_.store.SorguCek();
    GunKlasoru::denetle(calismaKlasoru);
    durumYaz(QStringLiteral("BulutStart"));
    p_.gosterge.balonGoster(QStringLiteral("Bulut Gönderimi Başladı"));
    Dataset &qIslem = p_.store.qIslem();
    for (int satir = 0; satir < qIslem.recordCount(); ++satir) {
        try {
            isiGonder(satir, calismaKlasoru, tarihMetni);
        } catch (Hata &h) {
            // The error names the archive it stopped at; the rest wait for the next pass.
            const QStringList bekleyenler = gonderilmeyiBekleyenler(satir + 1, calismaKlasoru, tarihMetni);
            if (!bekleyenler.isEmpty())
                h.mesajaEkle(QStringLiteral(" Gönderilmeyi bekleyen: %1.").arg(bekleyenler.join(QStringLiteral(", "))));
            throw;
        }
        p_.store.gonderimIlerlemesi().setPosition(satir + 1);
        // Paint and the clock between jobs; no command or dialog may open in the middle of the run.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (durdurulsun_)
            return;
    }
    p_.timer2(true);
}

QStringList Yedekleyici::gonderilmeyiBekleyenler(int ilkSatir, const QString &calismaKlasoru, const QString &tarihMetni)
{
    Dataset &qIslem = p_.store.qIslem();
    QStringList adlar;
    for (int satir = ilkSatir; satir < qIslem.recordCount(); ++satir) {
        qIslem.moveTo(satir);
        if (qIslem.value(QStringLiteral("FTP")).toBool() || !qIslem.value(QStringLiteral("ZIP")).toBool())
            continue;
        try {
            adlar << QFileInfo(arsivBul(calismaKlasoru, qIslem.text(QStringLiteral("SQLDB")), tarihMetni).yol).fileName();
        } catch (const Hata &) {
            adlar << qIslem.text(QStringLiteral("SQLDB"));
        }
    }
    return adlar;
}

void Yedekleyici::isiGonder(int satir, const QString &calismaKlasoru, const QString &tarihMetni)
{
    Dataset &qIslem = p_.store.qIslem();
    qIslem.moveTo(satir);
    // Sent already, or no archive made today (its failure is in the log): nothing to send.
    if (qIslem.value(QStringLiteral("FTP")).toBool() || !qIslem.value(QStringLiteral("ZIP")).toBool())
        return;
    const QString sqldb = qIslem.text(QStringLiteral("SQLDB"));
    const ArsivYeri yer = arsivBul(calismaKlasoru, sqldb, tarihMetni);
    if (yer.kayitsiz)
        throw Hata(QStringLiteral("%1 veritabanının arşivi bu programın yazdığı arşiv değil: %2. Gönderilmedi. Programdan "
                                  "çıkıp (bildirim alanı › Çıkış) yeniden başlatın: yedek yeniden alınır ve gün sürer.")
                       .arg(sqldb, yer.yol));
    if (!yer.var)
        throw Hata(QStringLiteral("%1 veritabanının arşivi bulunamadı: %2. Arşiv gönderilmeden önce silinmiş ya da taşınmış: "
                                  "geri koyup Yedekle'ye basın ya da programdan çıkıp (bildirim alanı › Çıkış) yeniden "
                                  "başlatın: eksik arşiv yeniden alınır ve gün sürer.")
                       .arg(sqldb, yer.yol));
    const QString &yerel = yer.yol;
    const QString uzakAd = QFileInfo(yerel).fileName();
    // The connection makes the transfer a long call itself, and reports its bytes.
    p_.ilerleme.basla(QStringLiteral("Gönderiliyor: ") + sqldb, Ilerleme::Tur::Bayt);
    p_.IdFTP1.dosyaGonder(yerel, uzakAd);
    bayrakYaz(QStringLiteral("FTP"));
}

void Yedekleyici::geriYuklemeDenemesi(const QString &calismaKlasoru)
{
    if (!p_.kurulum().denemeGunu(gun_))
        return;
    p_.store.SorguCek();
    Dataset &qIslem = p_.store.qIslem();
    QList<std::pair<QString, QString>> isler; // database, local archive
    const QString tarih = tarihMetni(gun_);
    for (int satir = 0; satir < qIslem.recordCount(); ++satir) {
        qIslem.moveTo(satir);
        if (!qIslem.value(QStringLiteral("FTP")).toBool() || !qIslem.value(QStringLiteral("ZIP")).toBool())
            continue;
        const QString sqldb = qIslem.text(QStringLiteral("SQLDB"));
        const ArsivYeri yer = arsivBul(calismaKlasoru, sqldb, tarih);
        if (yer.var)
            isler.append({sqldb, yer.yol});
    }
    qIslem.first();
    for (const auto &[sqldb, arsiv] : isler) {
        try {
            const GeriYukleyici::Sonuc sonuc = p_.geriYukleyici.dene(sqldb, arsiv, calismaKlasoru);
            p_.Memo1.addLine(QStringLiteral(" Geri yükleme denemesi: %1 başarılı (%2)").arg(sqldb, sonuc.ozet()));
        } catch (const Hata &h) {
            const QString mesaj = QStringLiteral("Geri yükleme denemesi: %1 başarısız. %2").arg(sqldb, h.mesaj());
            denemeHatalari_ << mesaj;
            denemeAdlari_ << sqldb;
            p_.Memo1.addLine(u' ' + QString(mesaj).replace(u'\n', u' '));
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (durdurulsun_)
            break;
    }
}

void Yedekleyici::tamamlamaAdimi(const QString &calismaKlasoru)
{
    // The drill fetches through the connection the upload used.
    geriYuklemeDenemesi(calismaKlasoru);
    p_.IdFTP1.kapat();
    p_.Memo1.addLine(RunLog::bulutTamam());
    const GonderimDurumu d = gonderilenIsler();
    p_.Memo1.addLine(RunLog::gunSonu(d.gonderilen, d.toplam, d.eksikler));
    Saklama::eskiYedekleriSil(p_.store.ayar().YedekYol(), p_.saat.simdi().date(),
                              p_.kurulum().SaklamaGunu, p_.Memo1);
    durumYaz(QStringLiteral("BulutEnd"));
    gunluguKaydet(calismaKlasoru);
    const bool eksik = d.gonderilen < d.toplam;
    // The fixed words only for a day that has everything: a missing database is no success.
    p_.gosterge.balonGoster(eksik ? QStringLiteral("%1 veritabanından %2%3 eksik (%4); nedeni çalışma günlüğünde.")
                                        .arg(d.toplam)
                                        .arg(d.toplam - d.gonderilen)
                                        .arg(iyelikEki(d.toplam - d.gonderilen), d.eksikler.join(QStringLiteral(", ")))
                                  : QStringLiteral("Tüm yedekler alındı..."));
    // A drill that failed, or a setting the day went on without, needs someone as a missing
    // database does: the subject says HATA.
    const bool hataVar = eksik || !denemeHatalari_.isEmpty() || !ayarHatalari_.isEmpty();
    p_.ilerleme.basla(QStringLiteral("E-posta gönderiliyor"), Ilerleme::Tur::Sure);
    p_.posta.Gonder(p_.Memo1.text(), hataVar);
    IniFile durum = durumDosyasi();
    durum.writeString(QStringLiteral("Durum"), QLatin1String(TamamlananSaatAnahtari),
                      p_.saat.simdi().time().toString(QStringLiteral("HH:mm")));
    durum.writeString(QStringLiteral("Durum"), QLatin1String(TamamlananIsAnahtari), QStringLiteral("%1/%2").arg(d.gonderilen).arg(d.toplam));
    durum.writeString(QStringLiteral("Durum"), QLatin1String(TamamlananAnahtari), gun_.toString(Qt::ISODate));
    emit gunTamamlandi(gunOzeti(d), hataVar);
    if (p_.store.ayar().SistemKapat())
        emit kapatmaIstendi();
    p_.timer2(false);
}

// A line of the service's journal, whose lines above it tell each failure: nobody presses a
// button there, and the setup tool is what sets the address.
QString Yedekleyici::gunOzeti(const GonderimDurumu &d) const
{
    const QString gun = gun_.toString(QStringLiteral("dd.MM.yyyy"));
    const QString adres = p_.store.ayar().EPosta().trimmed();
    const QString posta = adres.isEmpty()
        ? QStringLiteral("Log e-postası gönderilmedi: Log E-Posta adresi girilmemiş; girmek için: zuzorazuvir-kur "
                         "<çalışma klasörü> EPosta=<adres>.")
        : (d.gonderilen >= d.toplam ? QStringLiteral("Log e-postası %1 adresine gönderildi.")
                                    : QStringLiteral("Log e-postası HATA konusuyla %1 adresine gönderildi."))
              .arg(adres);
    QString deneme;
    if (!denemeHatalari_.isEmpty())
        deneme = QStringLiteral("Geri yükleme denemesi başarısız: %1 (nedenleri çalışma günlüğünde). ")
                     .arg(denemeAdlari_.join(QStringLiteral(", ")));
    if (d.gonderilen >= d.toplam)
        return QStringLiteral("Gün tamamlandı (%1): %2 veritabanının yedeği alındı ve buluta gönderildi. %3%4")
            .arg(gun)
            .arg(d.toplam)
            .arg(deneme, posta);
    return QStringLiteral("Gün eksik tamamlandı (%1): %2 veritabanından %3 tanesinin yedeği alındı ve buluta gönderildi; "
                          "eksik kalan: %4. Nedenleri üstteki HATA satırlarında; sorunu giderin, eksik kalanlar ertesi "
                          "gece yeniden denenir. %5%6")
        .arg(gun)
        .arg(d.toplam)
        .arg(d.gonderilen)
        .arg(d.eksikler.join(QStringLiteral(", ")), deneme, posta);
}

// The jobs archived and sent today, and all of them: a database left without its archive or its
// upload must not let the day read as a good one.
Yedekleyici::GonderimDurumu Yedekleyici::gonderilenIsler()
{
    p_.store.SorguCek();
    Dataset &qIslem = p_.store.qIslem();
    GonderimDurumu d;
    for (int satir = 0; satir < qIslem.recordCount(); ++satir) {
        qIslem.moveTo(satir);
        if (qIslem.value(QStringLiteral("ZIP")).toBool() && qIslem.value(QStringLiteral("FTP")).toBool())
            ++d.gonderilen;
        else
            d.eksikler << (qIslem.rowError().isEmpty() ? qIslem.text(QStringLiteral("SQLDB"))
                                                       : qIslem.text(QStringLiteral("Aciklama")));
    }
    d.toplam = qIslem.recordCount();
    qIslem.first();
    return d;
}
