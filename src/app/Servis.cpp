#include "app/Servis.h"

#include "app/ServisMesajKutusu.h"
#include "platform/FolderLock.h"
#include "platform/Gosterge.h"
#include "platform/Koruma.h"
#include "platform/Platform.h"
#include "session/Oturum.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr int KapatmaBayraklari = 12; // power off, forced
// The setup tool may change the settings row while the service runs: it is read anew this often.
constexpr int AyarOkumaMs = 60000;

int sinyalBorusu[2] = {-1, -1};

void sinyalGeldi(int)
{
    const char c = 1;
    // Nothing else is safe in a signal handler; the event loop reads the byte.
    [[maybe_unused]] const ssize_t n = ::write(sinyalBorusu[0], &c, 1);
}
} // namespace

Servis::Servis(Platform &platform, ServisMesajKutusu &kutu, QObject *parent)
    : QObject(parent), platform_(platform), kutu_(kutu)
{
}

Servis::~Servis() = default;

void Servis::sinyalleriDinle()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sinyalBorusu) != 0)
        return;
    struct sigaction sa {};
    sa.sa_handler = sinyalGeldi;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

int Servis::calistir()
{
    korumaBildiricisi(&kutu_);
    FolderLock kilit;
    if (!kilit.al()) {
        kutu_.hata(kilit.hata());
        return 1;
    }
    kilit.hizmetOlarakIsaretle();
    sinyalleriDinle();
    Oturum oturum(platform_);
    oturum.yenidenDenemeAc(yenidenDenemeMs_);
    kutu_.gunluk = [&oturum](const QString &satir) { oturum.gunlugeYaz(satir); };
    using Oncelik = ServisMesajKutusu::Oncelik;
    bool kapatiliyor = false;
    // What the window would show, as lines of the journal. A balloon during the power-off says
    // that it failed.
    connect(&oturum.gosterge(), &Gosterge::balonGosterildi, this, [&kapatiliyor](const QString &metin) {
        if (!metin.isEmpty())
            ServisMesajKutusu::yaz(metin, kapatiliyor ? Oncelik::Hata : Oncelik::Bilgi);
    });
    connect(&oturum.gosterge(), &Gosterge::baglantiHatasiGosterildi, this, [](const QString &metin) {
        if (!metin.isEmpty())
            ServisMesajKutusu::yaz(metin, Oncelik::Uyari);
    });
    // What the tray shows only as a count, and the day's outcome, which it shows in its tooltip.
    connect(&oturum, &Oturum::isHatasi, this,
            [](const QString &mesaj) { ServisMesajKutusu::yaz(QStringLiteral("HATA: ") + mesaj, Oncelik::Hata); });
    connect(&oturum, &Oturum::ayarHatasi, this,
            [](const QString &mesaj) { ServisMesajKutusu::yaz(QStringLiteral("HATA: ") + mesaj, Oncelik::Hata); });
    connect(&oturum, &Oturum::gunTamamlandi, this, [](const QString &ozet, bool eksik) {
        ServisMesajKutusu::yaz(eksik ? QStringLiteral("HATA: ") + ozet : ozet, eksik ? Oncelik::Hata : Oncelik::Bilgi);
    });
    // Queued: the error that made the retry comes first, from the tick's guard.
    connect(
        &oturum.zamanlayici(), &Zamanlayici::yenidenDenenecek, this,
        [](const QDateTime &zaman, qint64 beklemeMs) {
            const QString sure = beklemeMs < 60000 ? QStringLiteral("%1 saniye").arg((beklemeMs + 999) / 1000)
                                                   : QStringLiteral("%1 dakika").arg((beklemeMs + 59999) / 60000);
            ServisMesajKutusu::yaz(QStringLiteral("Yeniden denenecek: %1 (%2 sonra); gün tamamlanana ya da gün değişene dek "
                                                  "denemeler sürer.")
                                       .arg(zaman.toString(QStringLiteral("HH:mm:ss")), sure),
                                   Oncelik::Uyari);
        },
        Qt::QueuedConnection);
    // No countdown window: the power-off is scheduled a minute ahead, or KapatKomutu runs.
    connect(&oturum, &Oturum::kapatmaIstendi, this, [&] {
        koru([&] {
            kapatiliyor = true;
            const auto bitince = qScopeGuard([&] { kapatiliyor = false; });
            const QString komut = oturum.kurulumAyarlari().KapatKomutu;
            // logind's shutdown says so itself; a command of the installation does not.
            if (oturum.BilgisayariKapat(KapatmaBayraklari) && !komut.isEmpty())
                ServisMesajKutusu::yaz(
                    QStringLiteral("Bilgisayar kapatılıyor: kurulumdaki kapatma komutu çalıştırıldı (%1).").arg(komut));
        });
    });

    bool duruyor = false;
    QSocketNotifier sinyal(sinyalBorusu[1], QSocketNotifier::Read);
    connect(&sinyal, &QSocketNotifier::activated, this, [&] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(sinyalBorusu[1], &c, 1);
        if (duruyor)
            return;
        duruyor = true;
        ServisMesajKutusu::yaz(oturum.calisiyor() ? QStringLiteral("Durduruluyor: yedekleme şu adımdan sonra bırakılacak; "
                                                                   "bir sonraki başlatmada kaldığı yerden sürer.")
                                                  : QStringLiteral("Durduruluyor."));
        oturum.durdur();
    });
    // Ends once nothing runs: never in the middle of a step.
    QTimer bitis;
    bitis.setInterval(200);
    connect(&bitis, &QTimer::timeout, this, [&] {
        if (duruyor && !oturum.calisiyor() && !oturum.uzunIslemSuruyor())
            QCoreApplication::exit(0);
    });
    bitis.start();
    QTimer ayarlar;
    ayarlar.setInterval(AyarOkumaMs);
    connect(&ayarlar, &QTimer::timeout, this, [&] {
        if (!duruyor && !oturum.calisiyor() && !oturum.uzunIslemSuruyor())
            koru([&] { oturum.ayarlariOku(); });
    });
    ayarlar.start();

    ServisMesajKutusu::yaz(QStringLiteral("Hizmet başladı: %1").arg(QDir::toNativeSeparators(QDir::currentPath())));
    // As the window's creation, showing and first activation do.
    koru([&] { oturum.ayarlariOku(); });
    oturum.saatiBaslat();
    oturum.timer2Ac();
    const int kod = QCoreApplication::exec();
    ServisMesajKutusu::yaz(QStringLiteral("Hizmet durdu."));
    kutu_.gunluk = nullptr;
    korumaBildiricisi(nullptr);
    return kod;
}
