#include "HizmetKurulumu.h"

#include "platform/Hata.h"
#include "platform/SistemHatasi.h"

#include <QFile>
#include <QProcess>

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
void kokMu(const QString &ne)
{
    if (::geteuid() != 0)
        throw Hata(QStringLiteral("%1 için yönetici (root) olmalısınız: sudo zuzorazuvir-kur ...").arg(ne));
}

const passwd &hizmetKullanicisi()
{
    const passwd *p = ::getpwnam(HizmetKurulumu::Kullanici);
    if (!p)
        throw Hata(QStringLiteral("Hizmetin kullanıcısı (%1) yok. Paketi kurun (sudo apt install ./zuzorazuvir_*.deb); "
                                  "kullanıcıyı paket oluşturur.")
                       .arg(QLatin1String(HizmetKurulumu::Kullanici)));
    return *p;
}

// A folder of the service's, as the package makes it: missing ones only, the present ones as they are.
void klasor(const char *yol, mode_t kip, uid_t sahip, gid_t grup)
{
    if (::mkdir(yol, kip) != 0) {
        if (errno == EEXIST)
            return;
        const int kod = errno;
        throw Hata(QStringLiteral("Hizmetin klasörü oluşturulamadı: %1 (%2). Diskte yer olduğunu ve /var/lib'in "
                                  "yazılabildiğini denetleyin.")
                       .arg(QFile::decodeName(yol), SistemHatasi::neden(kod)));
    }
    if (::chown(yol, sahip, grup) != 0 || ::chmod(yol, kip) != 0) {
        const int kod = errno;
        throw Hata(QStringLiteral("Hizmetin klasörü hazırlanamadı: %1 (%2). Komutu sudo ile, yönetici olarak "
                                  "çalıştırdığınızı denetleyin.").arg(QFile::decodeName(yol), SistemHatasi::neden(kod)));
    }
}

QString calistir(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(10000))
        throw Hata(QStringLiteral("%1 başlatılamadı: bu bilgisayarda systemd çalışmıyor gibi görünüyor. Hizmeti systemd olmadan, "
                                  "hizmetin kullanıcısıyla başlatabilirsiniz: zuzorazuvir --servis --klasor %2")
                       .arg(program, QLatin1String(HizmetKurulumu::CalismaKlasoru)));
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw Hata(QStringLiteral("%1 %2 başarısız oldu. Komutun kendi çıktısı nedenini söyler; ayrıntı için: journalctl "
                                  "-xe. Teknik ayrıntı: %3")
                       .arg(program, args.join(u' '), QString::fromLocal8Bit(p.readAll()).trimmed()));
    return QString::fromLocal8Bit(p.readAll()).trimmed();
}

bool grupta(const char *kullanici, const group &g)
{
    for (char **uye = g.gr_mem; uye && *uye; ++uye)
        if (qstrcmp(*uye, kullanici) == 0)
            return true;
    const passwd *p = ::getpwnam(kullanici);
    return p && p->pw_gid == g.gr_gid;
}
} // namespace

void HizmetKurulumu::kullaniciOl()
{
    kokMu(QStringLiteral("Hizmetin klasörünü hazırlamak"));
    const passwd &p = hizmetKullanicisi();
    klasor(CalismaKlasoru, 0700, p.pw_uid, p.pw_gid);
    // SQL Server's account writes backups here as a member of the group; what it writes is the group's,
    // and only the folder's owner renames or removes what others put there.
    klasor(YedekKlasoru, 03770, p.pw_uid, p.pw_gid);
    if (::initgroups(p.pw_name, p.pw_gid) != 0 || ::setgid(p.pw_gid) != 0 || ::setuid(p.pw_uid) != 0)
        throw Hata(QStringLiteral("Hizmetin kullanıcısına (%1) geçilemedi. Komutu sudo ile, yönetici olarak "
                                  "çalıştırdığınızı denetleyin.")
                       .arg(QLatin1String(Kullanici)));
    // Its own key for the secrets, in its own home, as the service will look for it.
    const QByteArray ev(CalismaKlasoru);
    ::setenv("HOME", ev.constData(), 1);
    ::setenv("XDG_CONFIG_HOME", (ev + "/.config").constData(), 1);
    ::umask(077);
}

QStringList HizmetKurulumu::ac()
{
    kokMu(QStringLiteral("Hizmeti açmak"));
    const passwd &p = hizmetKullanicisi();
    QStringList satirlar;
    const group *g = ::getgrgid(p.pw_gid);
    if (::getpwnam("mssql") && g && !grupta("mssql", *g)) {
        calistir(QStringLiteral("usermod"), {QStringLiteral("-aG"), QString::fromLocal8Bit(g->gr_name), QStringLiteral("mssql")});
        satirlar << QStringLiteral("SQL Server'ın kullanıcısı (mssql) %1 grubuna eklendi: %2 klasörüne yedek yazabilir. "
                                   "SQL Server'ın bunu görmesi için yeniden başlatın: sudo systemctl restart mssql-server")
                        .arg(QString::fromLocal8Bit(g->gr_name), QLatin1String(YedekKlasoru));
    }
    calistir(QStringLiteral("systemctl"), {QStringLiteral("enable"), QStringLiteral("--now"), QLatin1String(Birim)});
    satirlar << QStringLiteral("Hizmet açıldı ve başlatıldı (%1). Durumu: zuzorazuvir --durum --klasor %2; "
                               "sistem günlüğü: journalctl -u zuzorazuvir")
                    .arg(QLatin1String(Birim), QLatin1String(CalismaKlasoru));
    return satirlar;
}

QStringList HizmetKurulumu::kapat()
{
    kokMu(QStringLiteral("Hizmeti kapatmak"));
    calistir(QStringLiteral("systemctl"), {QStringLiteral("disable"), QStringLiteral("--now"), QLatin1String(Birim)});
    return {QStringLiteral("Hizmet durduruldu ve kapatıldı (%1); çalışma klasörüne dokunulmadı.").arg(QLatin1String(Birim))};
}
