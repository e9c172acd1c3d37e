#include "session/Zamanlayici.h"

#include "platform/GunAdlari.h"
#include "platform/Hata.h"
#include "platform/Koruma.h"
#include "platform/MesajKutusu.h"
#include "platform/Saat.h"
#include "platform/LongCall.h"
#include "remote/BulutBaglantisi.h"
#include "session/HataUyarisi.h"
#include "session/YedeklemeIletileri.h"
#include "session/Yedekleyici.h"
#include "store/Donusum.h"
#include "store/DurumKaydi.h"
#include "store/RunLog.h"
#include "store/Store.h"

Zamanlayici::Zamanlayici(Parcalar parcalar, QObject *parent) : QObject(parent), p_(parcalar)
{
    Timer1_.setObjectName(QStringLiteral("Timer1"));
    Timer1_.setInterval(500);
    connect(&Timer1_, &QTimer::timeout, this, [this] { koru([this] { Timer1Timer(); }); });
    Timer2_.setObjectName(QStringLiteral("Timer2"));
    Timer2_.setInterval(10000);
    connect(&Timer2_, &QTimer::timeout, this, [this] { koru([this] { Timer2Timer(); }); });
    // No tick may run inside a long call of the run.
    p_.uzunIslem.pause(Timer1_);
    p_.uzunIslem.pause(Timer2_);
}

void Zamanlayici::saatiBaslat()
{
    Timer1_.start();
}

void Zamanlayici::timer2Ac()
{
    if (!Timer2_.isActive())
        Timer2_.start();
}

void Zamanlayici::ayarlarAcik(bool acik)
{
    ayarlarAcik_ = acik;
    if (acik)
        Timer2_.stop();
    else
        timer2Ac();
}

bool Zamanlayici::gunKendiliginden() const
{
    return Timer2_.isActive() || ayarlarAcik_ || (TekrarKur == 1 && p_.store.yedekSayaci().complete());
}

void Zamanlayici::yenidenDenemeKur(const QDateTime &simdi)
{
    if (ilkBeklemeMs_ <= 0)
        return;
    const qint64 enCok = qMax<qint64>(EnUzunBeklemeMs, ilkBeklemeMs_);
    const qint64 bekleme = qMin<qint64>(qint64(ilkBeklemeMs_) << qMin(basarisizDeneme_, 20), enCok);
    ++basarisizDeneme_;
    sonBekleme_ = bekleme;
    yenidenDeneme_ = simdi.addMSecs(bekleme);
    emit yenidenDenenecek(yenidenDeneme_, bekleme);
}

int Zamanlayici::gunNumarasi(const QDate &gun)
{
    return gun.dayOfWeek() % 7 + 1; // Qt counts 1 = Monday ... 7 = Sunday
}

bool Zamanlayici::sifirlamaGerekli(const QDate &bugun) const
{
    // Read once: the tick comes twice a second, and only this object writes the key.
    if (!sonSifirlamaOkundu_) {
        sonSifirlama_ = DurumKaydi().sonSifirlama();
        sonSifirlamaOkundu_ = true;
    }
    // Any other day, one ahead too: a clock that once ran ahead must not stop every reset after.
    return sonSifirlama_ != bugun;
}

void Zamanlayici::saatiGoster()
{
    emit saatGosterildi(p_.saat.simdi().time().toString(uzunSaatBicimi()));
}

void Zamanlayici::Timer1Timer()
{
    const QDateTime simdi = p_.saat.simdi();
    saatiGoster();
    if (p_.IdFTP1.acikMi())
        emit hedefGosterildi(p_.IdFTP1.host());
    else if (p_.store.ayar().YedekSaat().trimmed().isEmpty())
        emit hedefGosterildi(QStringLiteral("Saat girilmedi"),
                             QStringLiteral("Yedekleme saati girilmedi: Ayarlar'da Başlangıç saatini girin"));
    else
        emit hedefGosterildi(p_.store.ayar().YedekYol());
    if (p_.store.AyarBaglandi() != 1)
        return;
    // The reset waits for a run under way to return: it would start that run's walk over. A state
    // file that cannot be read or trusted is said once at a time, not in a box every tick.
    // Nor while a day's pass waits for its later stages: its archives are still to be sent. Only as
    // long as something will carry the pass on, though: a pass nobody goes on with (one begun after
    // the day's re-arm was used, and left without the cloud) would hold every later day's reset.
    if (!p_.yedekleyici.calisiyor() && p_.yedekleyici.gunSuruyor() && !gunKendiliginden())
        p_.yedekleyici.gunuBirak();
    if (!p_.yedekleyici.calisiyor() && !p_.yedekleyici.gunSuruyor()) {
        try {
            if (sifirlamaGerekli(simdi.date())) {
                gunuSifirla(simdi.date());
                return;
            }
        } catch (const Hata &h) {
            hataGoster(h.mesaj());
            return;
        }
    }
    // Every job handled, not the rounded percentage, which says 100 a job early from 200 jobs on.
    if (p_.store.yedekSayaci().complete() && TekrarKur == 1) {
        timer2Ac();
        TekrarKur = 0;
    }
    // The service's retry of a failed day (the day's reset drops it); a clock set back counts as
    // having waited.
    if (yenidenDeneme_.isValid() && (simdi >= yenidenDeneme_ || simdi.msecsTo(yenidenDeneme_) > sonBekleme_)) {
        yenidenDeneme_ = {};
        timer2Ac();
    }
}

void Zamanlayici::gunuSifirla(const QDate &bugun)
{
    if (sonSifirlama_.isValid() && sonSifirlama_ > bugun)
        p_.Memo1.notEkle(QStringLiteral(" Yedekleme gününün son sıfırlanması ileri bir tarihte kayıtlıydı (%1): bilgisayarın "
                                        "saati geri alınmış. Yedekleme günü bugün (%2) için yeniden başlatıldı; bilgisayarın "
                                        "saatinin ve saat diliminin doğru olduğunu denetleyin.")
                             .arg(sonSifirlama_.toString(QStringLiteral("dd.MM.yyyy")), bugun.toString(QStringLiteral("dd.MM.yyyy"))));
    p_.store.geceSifirla();
    p_.store.yedekSayaci().setPosition(0);
    p_.store.gonderimSayaci().setPosition(0);
    TekrarKur = 1;
    // The new day runs at its own time; the last one's retries are over.
    yenidenDeneme_ = {};
    basarisizDeneme_ = 0;
    timer2Ac();
    DurumKaydi().sonSifirlamaYaz(bugun);
    sonSifirlama_ = bugun;
    sonSifirlamaOkundu_ = true;
}

void Zamanlayici::istenenGecis()
{
    TekrarKur = 1;
    istenenGun_ = p_.saat.simdi().date();
}

bool Zamanlayici::istenenGecisSuruyor()
{
    if (!p_.yedekleyici.gunSuruyor() || p_.yedekleyici.gun() != istenenGun_)
        istenenGun_ = {};
    return istenenGun_.isValid();
}

void Zamanlayici::Timer2Timer()
{
    const QDateTime simdi = p_.saat.simdi();
    // A pass of another day still under way (midnight fell between its stages): its time came long
    // ago, and the day's reset waits for it, so it goes on at once. So does one begun on purpose.
    const bool baskaGun = p_.yedekleyici.gunSuruyor() && p_.yedekleyici.gun() != simdi.date();
    const bool istenen = istenenGecisSuruyor();
    if (!baskaGun && !istenen && !saatiGeldi(simdi))
        return;
    // A restore under way has the server; the run waits for the next tick.
    if (p_.geriYuklemeSuruyor && p_.geriYuklemeSuruyor())
        return;
    Timer2_.stop();
    // A day whose completion step ran (its mail sent, its power-off asked for) stays finished: a
    // restart, the window shown or the settings closed must not run it again. "Yedekle" still can,
    // and the pass it began is carried on as any other.
    if (!p_.yedekleyici.gunSuruyor()) {
        try {
            if (DurumKaydi().gunTamamlandiMi(simdi.date()))
                return;
        } catch (const Hata &h) {
            yenidenDenemeKur(simdi);
            hataGoster(h.mesaj());
            return;
        }
    }
    // Nobody may be there to read the error box: the alert goes out first, then the error goes on
    // to the box as from any other command.
    try {
        p_.yedekleyici.Yedekle();
    } catch (const Hata &h) {
        p_.uyari.bildir(h.mesaj());
        yenidenDenemeKur(simdi);
        throw;
    } catch (const std::exception &e) {
        p_.uyari.bildir(QString::fromUtf8(e.what()));
        yenidenDenemeKur(simdi);
        throw;
    }
    // A database the server refused costs only itself; each one is news for the alert. So is a
    // setting that costs its own feature.
    for (const QString &mesaj : p_.yedekleyici.isHatalari() + p_.yedekleyici.ayarHatalari())
        p_.uyari.bildir(mesaj);
    // A cloud copy that would not restore: the day stands, but someone must know. One outage fails
    // every database's drill: one alert a day says them all.
    const QStringList &denemeler = p_.yedekleyici.denemeHatalari();
    if (!denemeler.isEmpty())
        p_.uyari.bildir(denemeler.join(u'\n'), QStringLiteral("geri yükleme denemesi"));
    // A cloud that cannot be reached raises nothing, yet the day stops there: the archives stay
    // local, no log is mailed and nothing runs again until someone acts. That is a failure too.
    if (p_.yedekleyici.bulutaBaglanamadi()) {
        p_.uyari.bildir(YedeklemeIletileri::bulutaBaglanilamadi(p_.uyari.sonBaglantiHatasi()));
        yenidenDenemeKur(simdi);
        // Someone pressed Yedekle for this pass and may be waiting for it: said as a press's own
        // failures are.
        if (istenen)
            hataGoster(p_.yedekleyici.sonHata());
    } else {
        basarisizDeneme_ = 0;
    }
}

QString Zamanlayici::saatleriOku(qint64 &hafta, qint64 &haftaSonu) const
{
    // The field as the settings window labels it, and the setup tool's key for the service.
    QString etiket = QStringLiteral("Başlangıç"), anahtar = QStringLiteral("YedekSaat");
    const QString yedekSaati = p_.store.ayar().YedekSaat();
    try {
        hafta = saatOku(yedekSaati);
        etiket = QStringLiteral("Hafta Sonu");
        anahtar = QStringLiteral("HaftaSonu");
        // An empty weekend time is unset: the weekend runs at the weekday's time.
        const QString haftaSonuSaati = p_.store.ayar().HaftaSonu();
        haftaSonu = haftaSonuSaati.trimmed().isEmpty() ? hafta : saatOku(haftaSonuSaati);
    } catch (const Hata &h) {
        // A time that is there and cannot be read: the message says which one and where it is set.
        return QStringLiteral("Ayarlar'daki %1 saati okunamadı: %2 Bu saat düzeltilene dek yedekleme yapılmıyor. Ayarlar "
                              "penceresinde %1 saatini yeniden girip Kaydet'e basın (hizmette: zuzorazuvir-kur <çalışma "
                              "klasörü> %3=SS:DD, örneğin %3=23:30).")
            .arg(etiket, h.mesaj(), anahtar);
    }
    return {};
}

QString Zamanlayici::saatHatasi() const
{
    if (p_.store.AyarBaglandi() != 1 || p_.store.ayar().YedekSaat().trimmed().isEmpty())
        return {};
    qint64 hafta = 0, haftaSonu = 0;
    return saatleriOku(hafta, haftaSonu);
}

bool Zamanlayici::saatiGeldi(const QDateTime &simdi)
{
    // A new installation has no time yet: nothing runs, and the status bar and the tray say so.
    if (p_.store.ayar().YedekSaat().trimmed().isEmpty())
        return false;
    // Both every tick, whatever the day: either one unreadable stops every run. Nobody may be
    // there to read the box: the alert goes out too, once a day.
    qint64 hafta = 0, haftaSonu = 0;
    const QString hata = saatleriOku(hafta, haftaSonu);
    if (!hata.isEmpty()) {
        p_.uyari.bildir(hata);
        hataGoster(hata);
        return false;
    }
    const QString gun = GunAdlari[size_t(gunNumarasi(simdi.date()))];
    const bool haftaSonuMu = gun == u"Cumartesi" || gun == u"Pazar";
    return simdi.time().msecsSinceStartOfDay() >= (haftaSonuMu ? haftaSonu : hafta);
}

void Zamanlayici::hataGoster(const QString &mesaj)
{
    if (acikHatalar_.contains(mesaj))
        return;
    acikHatalar_.insert(mesaj);
    p_.mesaj.hata(mesaj);
    acikHatalar_.remove(mesaj);
}
