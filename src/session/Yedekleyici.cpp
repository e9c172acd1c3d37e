#include "session/Yedekleyici.h"

#include "backup/ArsivAdi.h"
#include "backup/ArsivKaydi.h"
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
#include "remote/BulutBaglantisi.h"
#include "remote/GunlukPostasi.h"
#include "session/AsamaSecimi.h"
#include "session/GeriYukleyici.h"
#include "session/Saklama.h"
#include "session/YedeklemeIletileri.h"
#include "store/DurumKaydi.h"
#include "store/InstallSettings.h"
#include "store/RunLog.h"
#include "store/Store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>

namespace {
// A failure of one database's backup, verification or packing: logged, and the run goes on with the
// next database. Everything else ends the run.
class IsHatasi : public Hata {
public:
    using Hata::Hata;
};

using DA = DurumKaydi::Asama;
} // namespace

Yedekleyici::Yedekleyici(Parcalar parcalar, QObject *parent) : QObject(parent), p_(std::move(parcalar))
{
}

Yedekleyici::ArsivYeri Yedekleyici::arsivBul(const QString &gunKlasoru, const QString &sqldb, const QDate &gun)
{
    const QString ilk = gunKlasoru + ArsivAdi::arsivAdi(sqldb, gun);
    const QString girdi = ArsivAdi::yedekDosyasiAdi(sqldb, gun);
    constexpr int EnCok = 1000;
    for (int sira = 1; sira <= EnCok; ++sira) {
        ArsivYeri yer;
        yer.yol = gunKlasoru + ArsivAdi::arsivAdi(sqldb, gun, sira);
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
                   .arg(sqldb, QDir::toNativeSeparators(gunKlasoru), QLocale(QLocale::Turkish).toString(EnCok)));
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
        hataGunluge(YedeklemeIletileri::bulutaBaglanilamadi(p_.gosterge.sonBaglantiHatasi()));
    }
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
    AsamaSayaci &yedek = p_.store.yedekSayaci();
    AsamaSayaci &gonderim = p_.store.gonderimSayaci();
    IlkAsama ilk = ilkAsama(yedek.complete(), gonderim.complete());
    // The day was completed without a database, and the user pressed "Yedekle" once the problem
    // was gone: the missing backups are taken, rather than the completion mailed again. Only on
    // purpose: the run tick would go round and round a database that keeps failing.
    if (istenerek && ilk == IlkAsama::Yok && DurumKaydi().gunTamamlandiMi(p_.saat.simdi().date()) && arsivsizIsVar()) {
        yedek.setPosition(0);
        gonderim.setPosition(0);
        ilk = IlkAsama::Yedekleme;
    }
    // A new pass is today's; the later stages finish the day whose pass they follow, even past
    // midnight.
    if (ilk == IlkAsama::Yedekleme || !gun_.isValid())
        gun_ = p_.saat.simdi().date();
    const QString klasor = ArsivAdi::gunKlasoru(p_.store.ayar().YedekYol(), gun_);
    gununKlasoru_ = klasor;
    switch (ilk) {
    case IlkAsama::Yedekleme:
        yedeklemeAsamasi(klasor);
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
        bulutGonderimi(klasor);
        break;
    case SonrakiAsama::Tamamlama:
        tamamlamaAdimi(klasor);
        gun_ = {};
        break;
    case SonrakiAsama::Yok:
        break;
    }
}

bool Yedekleyici::arsivsizIsVar()
{
    const QList<Is> isler = p_.store.isler();
    return std::any_of(isler.cbegin(), isler.cend(), [](const Is &is) { return !is.zip; });
}

void Yedekleyici::yedeklemeAsamasi(const QString &gunKlasoru)
{
    const QList<Is> isler = p_.store.isler();
    const DurumKaydi durum;
    durum.asamaYaz(DA::YedekStart, p_.saat.simdi());
    durum.sonrakiAsamalariSil();
    p_.gosterge.balonGoster(QStringLiteral("Yedekleme Başladı"));
    GunKlasoru::hazirla(gunKlasoru);
    ArsivKaydi::eskileriUnut(ArsivAdi::tarihMetni(gun_));
    p_.Memo1.gunlukAc(gunKlasoru);
    // Once in the day's log, however often the day's pass begins.
    for (const QString &mesaj : ayarHatalari_)
        if (!p_.Memo1.lines().contains(RunLog::hataBasi() + mesaj))
            p_.Memo1.addLine(RunLog::hataBasi() + mesaj);
    artiklariSil(gunKlasoru);
    OdbcBaglanti ADOQuery1; // the backup statements' own connection, opened by the first backup
    for (qsizetype sira = 0; sira < isler.size(); ++sira) {
        try {
            isiYedekle(ADOQuery1, isler[sira], gunKlasoru);
        } catch (const IsHatasi &h) {
            isBasarisiz(isler[sira], h.mesaj());
            ADOQuery1.kapat(); // a connection the failure broke is opened anew for the next one
        }
        p_.store.yedekSayaci().setPosition(int(sira) + 1);
        p_.uzunIslem.betweenSteps();
        if (durdurulsun_)
            return;
    }
    if (!isHatalari_.isEmpty())
        p_.gosterge.balonGoster(YedeklemeIletileri::isHatasiBalonu(int(isHatalari_.size())));
}

// The database keeps its flags clear, so the next pass tries it again; the day's log names it with
// the reason, and the day's mail will not read as a good day.
void Yedekleyici::isBasarisiz(const Is &is, const QString &mesaj)
{
    isHatalari_ << mesaj;
    p_.Memo1.addLine(RunLog::hataBasi() + QString(mesaj).replace(u'\n', u' '));
    emit isBasarisizOldu(mesaj);
    p_.store.bayrakYaz(is, QStringLiteral("BAK"), false);
}

// Temporary archives of a packing that was killed half-way, as large as a backup each; and the
// temporary copy a log or state-file save leaves when killed in the instant between writing it
// and putting it in place ("ZuzorAzuvir.Log.aB3xYz").
void Yedekleyici::artiklariSil(const QString &gunKlasoru)
{
    static const QRegularExpression kayitArtigi(QStringLiteral("^ZuzorAzuvir(\\.Log|\\.ini|Kurulum\\.ini)\\.[A-Za-z0-9]{6}$"));
    QDir klasor(gunKlasoru);
    for (const QString &ad : klasor.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if ((TempFile::artikMi(ad) && (ad.contains(QStringLiteral("vRD.DLL.")) || ad.startsWith(QStringLiteral(".ziple."))))
            || kayitArtigi.match(ad).hasMatch())
            klasor.remove(ad);
    QDir calisma = QDir::current();
    for (const QString &ad : calisma.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (kayitArtigi.match(ad).hasMatch())
            calisma.remove(ad);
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
        throw BaglantiHatasi(YedeklemeIletileri::baglanmaHatasi(giris.sunucu, h.mesaj()));
    }
}

void Yedekleyici::isiYedekle(OdbcBaglanti &baglanti, const Is &is, const QString &gunKlasoru)
{
    // A hand-edited name the server must never see costs that job alone.
    if (!is.hata.isEmpty())
        throw IsHatasi(is.hata);
    const QString &sqldb = is.sqldb;
    ArsivYeri yer;
    try {
        yer = arsivBul(gunKlasoru, sqldb, gun_);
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
    const InstallSettings &kurulum = p_.kurulum();
    const QString kaynak = QDir(kurulum.yedekDosyasiKlasoru()).filePath(ArsivAdi::yedekDosyasiAdi(sqldb, gun_));
    if (yer.var) {
        // A backup file is left beside a finished archive only when the program died between the
        // two; the archive holds it, and nothing else would ever remove it.
        QFile::remove(kaynak);
        p_.Memo1.addLine(hedef + QStringLiteral("  Dosya yedeklenmiş"));
        p_.store.bayrakYaz(is, QStringLiteral("BAK"), true);
        p_.store.bayrakYaz(is, QStringLiteral("ZIP"), true);
        return;
    }
    // Opened before the backup statement: a password that cannot be read should not cost a backup.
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
        if (YedeklemeIletileri::sunucudaYerYok(h.mesaj()))
            throw DiskDoluHatasi(
                QStringLiteral("%1 veritabanının yedeği alınamadı: SQL Server'ın diskinde yer kalmadı; "
                               "yedekleme durdu. Yer açıp Yedekle'ye basın.")
                    .arg(sqldb)
                + sozleri);
        const QString ipucu = YedeklemeIletileri::yazmaIpucu(h.mesaj(), QFileInfo(kaynak).path());
        throw IsHatasi((ipucu.isEmpty() ? QStringLiteral("%1 veritabanının yedeği alınamadı. ").arg(sqldb)
                                              + YedeklemeIletileri::eksikYedekIcin()
                                        : QStringLiteral("%1 veritabanının yedeği alınamadı: ").arg(sqldb) + ipucu)
                       + sozleri);
    }
    yedegiDogrula(baglanti, sqldb, kaynak);
    p_.store.bayrakYaz(is, QStringLiteral("BAK"), true);
    p_.ilerleme.basla(QStringLiteral("Sıkıştırılıyor: ") + sqldb, Ilerleme::Tur::Oran);
    try {
        p_.uzunIslem.run([&] { Ziple(kaynak, hedef, QStringLiteral("ZIP"), parola, &p_.ilerleme); });
    } catch (const DiskDoluHatasi &) {
        throw;
    } catch (const Hata &h) {
        throw IsHatasi(YedeklemeIletileri::sikistirilamadi(sqldb, h.mesaj()));
    }
    ArsivKaydi::yaz(hedef, ArsivAdi::tarihMetni(gun_));
    p_.store.bayrakYaz(is, QStringLiteral("ZIP"), true);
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

// The log in the day's folder first, then its copy in the working directory.
void Yedekleyici::gunluguKaydet(const QString &gunKlasoru)
{
    p_.Memo1.save(gunKlasoru + QLatin1String(RunLog::DosyaAdi));
    p_.Memo1.save(QDir::current().filePath(QLatin1String(RunLog::DosyaAdi)));
}

void Yedekleyici::onayAdimi(const QString &gunKlasoru)
{
    if (!p_.IdFTP1.acikMi()) {
        p_.ilerleme.basla(QStringLiteral("Bağlanılıyor: bulut sunucusu"), Ilerleme::Tur::Sure);
        p_.IdFTP1.BulutBaglan();
        bulutaBaglanamadi_ = !p_.IdFTP1.acikMi();
        for (const QString &not_ : p_.IdFTP1.baglantiNotlari())
            p_.Memo1.addLine(not_);
    }
    gunluguKaydet(gunKlasoru);
    DurumKaydi().asamaYaz(DA::YedekEnd, p_.saat.simdi());
    p_.gosterge.balonGoster(QStringLiteral("Yedekleme Tamamlandı"));
}

void Yedekleyici::bulutGonderimi(const QString &gunKlasoru)
{
    const QList<Is> isler = p_.store.isler();
    GunKlasoru::denetle(gunKlasoru);
    DurumKaydi().asamaYaz(DA::BulutStart, p_.saat.simdi());
    p_.gosterge.balonGoster(QStringLiteral("Bulut Gönderimi Başladı"));
    for (qsizetype sira = 0; sira < isler.size(); ++sira) {
        try {
            isiGonder(isler[sira], gunKlasoru);
        } catch (Hata &h) {
            // The error names the archive it stopped at; the rest wait for the next pass.
            const QStringList bekleyenler = gonderilmeyiBekleyenler(isler.mid(sira + 1), gunKlasoru);
            if (!bekleyenler.isEmpty())
                h.mesajaEkle(QStringLiteral(" Gönderilmeyi bekleyen: %1.").arg(bekleyenler.join(QStringLiteral(", "))));
            throw;
        }
        p_.store.gonderimSayaci().setPosition(int(sira) + 1);
        p_.uzunIslem.betweenSteps();
        if (durdurulsun_)
            return;
    }
    p_.timer2(true);
}

QStringList Yedekleyici::gonderilmeyiBekleyenler(const QList<Is> &isler, const QString &gunKlasoru)
{
    QStringList adlar;
    for (const Is &is : isler) {
        if (is.ftp || !is.zip)
            continue;
        try {
            adlar << QFileInfo(arsivBul(gunKlasoru, is.sqldb, gun_).yol).fileName();
        } catch (const Hata &) {
            adlar << is.ad();
        }
    }
    return adlar;
}

void Yedekleyici::isiGonder(const Is &is, const QString &gunKlasoru)
{
    // Sent already, or no archive made today (its failure is in the log): nothing to send.
    if (is.ftp || !is.zip)
        return;
    const QString &sqldb = is.sqldb;
    const ArsivYeri yer = arsivBul(gunKlasoru, sqldb, gun_);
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
    // The connection makes the transfer a long call itself, and reports its bytes.
    p_.ilerleme.basla(QStringLiteral("Gönderiliyor: ") + sqldb, Ilerleme::Tur::Bayt);
    p_.IdFTP1.dosyaGonder(yerel, QFileInfo(yerel).fileName());
    p_.store.bayrakYaz(is, QStringLiteral("FTP"), true);
}

void Yedekleyici::geriYuklemeDenemesi(const QString &gunKlasoru)
{
    if (!p_.kurulum().denemeGunu(gun_))
        return;
    QList<std::pair<QString, QString>> denenecekler; // database, local archive
    for (const Is &is : p_.store.isler()) {
        if (!is.ftp || !is.zip)
            continue;
        const ArsivYeri yer = arsivBul(gunKlasoru, is.sqldb, gun_);
        if (yer.var)
            denenecekler.append({is.sqldb, yer.yol});
    }
    for (const auto &[sqldb, arsiv] : denenecekler) {
        try {
            const GeriYukleyici::Sonuc sonuc = p_.geriYukleyici.dene(sqldb, arsiv, gunKlasoru);
            p_.Memo1.addLine(QStringLiteral(" Geri yükleme denemesi: %1 başarılı (%2)").arg(sqldb, sonuc.ozet()));
        } catch (const Hata &h) {
            const QString mesaj = QStringLiteral("Geri yükleme denemesi: %1 başarısız. %2").arg(sqldb, h.mesaj());
            denemeHatalari_ << mesaj;
            denemeAdlari_ << sqldb;
            p_.Memo1.addLine(u' ' + QString(mesaj).replace(u'\n', u' '));
        }
        p_.uzunIslem.betweenSteps();
        if (durdurulsun_)
            break;
    }
}

void Yedekleyici::tamamlamaAdimi(const QString &gunKlasoru)
{
    // The drill fetches through the connection the upload used.
    geriYuklemeDenemesi(gunKlasoru);
    p_.IdFTP1.kapat();
    // The day's outcome, then the send stage's end: the line that ends a completed day, as it
    // always has, for whoever reads the mail's last line.
    const GonderimDurumu d = gonderilenIsler();
    p_.Memo1.addLine(RunLog::gunSonu(d.gonderilen, d.toplam, d.eksikler));
    p_.Memo1.addLine(RunLog::bulutTamam());
    Saklama::eskiYedekleriSil(p_.store.ayar().YedekYol(), p_.saat.simdi().date(), p_.kurulum().SaklamaGunu, p_.Memo1);
    const DurumKaydi durum;
    durum.asamaYaz(DA::BulutEnd, p_.saat.simdi());
    gunluguKaydet(gunKlasoru);
    const bool eksik = d.gonderilen < d.toplam;
    p_.gosterge.balonGoster(YedeklemeIletileri::gunSonuBalonu(d.gonderilen, d.toplam, d.eksikler));
    // A drill that failed, or a setting the day went on without, needs someone as a missing
    // database does: the subject says HATA.
    const bool hataVar = eksik || !denemeHatalari_.isEmpty() || !ayarHatalari_.isEmpty();
    p_.ilerleme.basla(QStringLiteral("E-posta gönderiliyor"), Ilerleme::Tur::Sure);
    p_.posta.Gonder(p_.Memo1.text(), hataVar);
    durum.tamamlananYaz({gun_, p_.saat.simdi().time().toString(QStringLiteral("HH:mm")), d.gonderilen, d.toplam});
    emit gunTamamlandi(YedeklemeIletileri::gunOzeti({gun_, d.gonderilen, d.toplam, d.eksikler, denemeAdlari_,
                                                      p_.store.ayar().EPosta().trimmed()}),
                       hataVar);
    if (p_.store.ayar().SistemKapat())
        emit kapatmaIstendi();
    p_.timer2(false);
}

// The jobs archived and sent today, and all of them: a database left without its archive or its
// upload must not let the day read as a good one.
Yedekleyici::GonderimDurumu Yedekleyici::gonderilenIsler()
{
    GonderimDurumu d;
    const QList<Is> isler = p_.store.isler();
    for (const Is &is : isler) {
        if (is.zip && is.ftp)
            ++d.gonderilen;
        else
            d.eksikler << is.ad();
    }
    d.toplam = int(isler.size());
    return d;
}
