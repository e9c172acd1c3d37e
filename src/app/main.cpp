// ZuzorAzuvir. The command line names the working folder or asks for help or the version (see
// KomutSatiri); without one, the program works where it always has, or in the user's data folder.
#include "app/Baslangic.h"
#include "app/LinuxSistemKapatma.h"
#include "app/QtKlasorSecici.h"
#include "app/QtMesajKutusu.h"
#include "app/Servis.h"
#include "app/ServisKapatma.h"
#include "app/ServisMesajKutusu.h"
#include "app/X11KlavyeDurumu.h"
#include "platform/CalismaYeri.h"
#include "platform/Hata.h"
#include "platform/KomutSatiri.h"
#include "platform/Platform.h"
#include "platform/Saat.h"
#include "platform/SurecBaslatici.h"
#include "session/Oturum.h"
#include "store/DurumRaporu.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Before any window: --help and --version need no display.
QStringList argumanlar(int argc, char **argv)
{
    // The program's own name in argv[0] is skipped. The arguments are decoded by hand because main
    // parses them before any application object exists.
    QStringList a;
    for (int i = 1; i < argc; ++i)
        a << QString::fromLocal8Bit(argv[i]);
    return a;
}

void yaz(std::FILE *akis, const QString &metin)
{
    // The converted bytes are a temporary that lives until the end of this statement, so the
    // pointer is valid for the whole fputs call.
    std::fputs(metin.toLocal8Bit().constData(), akis);
}

// The folder named, or the current one: no folder is chosen or prepared for a question.
QString durumKlasoru(const KomutSatiri &komut)
{
    // A named folder wins, even over a current one that holds a database. A relative name is
    // resolved against the directory the command was started in.
    if (!komut.klasor.isEmpty())
        return QDir(komut.klasor).absolutePath();
    // The database file's presence marks the current directory as a working folder; without it the
    // answer falls back to the user's data folder.
    if (QFileInfo::exists(QStringLiteral("ZuzorAzuvir.mdb")))
        return QDir::currentPath();
    return CalismaYeri::veriKlasoru();
}

// Root asking about the service's folder reads it as the service's user: the files are trusted only
// when they are their reader's own.
void klasorSahibiOl(const QString &klasor)
{
    // The folder's owner decides which user the process becomes. Nothing changes when the caller
    // is not root, when the folder cannot be examined, or when root owns it: the report then runs
    // under the identity it started with.
    struct stat st {};
    if (::geteuid() != 0 || ::stat(QFile::encodeName(klasor).constData(), &st) != 0 || st.st_uid == 0)
        return;
    // An owner's number may have no account, as with a deleted user. The folder's own group then
    // stands in for the account's, and the supplementary groups are emptied instead of loaded.
    const passwd *p = ::getpwuid(st.st_uid);
    const gid_t grup = p ? p->pw_gid : st.st_gid;
    // The order matters: supplementary groups, then the group, then the user. Once setuid has
    // given up root the process may no longer change its groups, and for root setuid replaces the
    // saved id too, so there is no way back. The first step that fails ends the chain and raises,
    // so the report is never made with a half-changed identity.
    if ((p ? ::initgroups(p->pw_name, grup) : ::setgroups(0, nullptr)) != 0 || ::setgid(grup) != 0 || ::setuid(st.st_uid) != 0)
        throw Hata(QStringLiteral("Klasörün sahibinin (kullanıcı numarası %1) kimliğine geçilemedi: %2. Komutu klasörün "
                                 "sahibi olan kullanıcıyla, sudo olmadan çalıştırın.")
                       .arg(st.st_uid)
                       .arg(klasor));
}

int durum(int argc, char **argv, const KomutSatiri &komut)
{
    QCoreApplication app(argc, argv);
    try {
        const QString klasor = durumKlasoru(komut);
        // Must come before durumRaporu, so that the folder's files are read under the owner's
        // identity.
        klasorSahibiOl(klasor);
        yaz(stdout, durumRaporu(klasor));
        return 0;
    } catch (const Hata &h) {
        // Only the report goes to standard output; the reason for a failure goes to standard error
        // with exit code 1, so a script can tell the two apart.
        yaz(stderr, QStringLiteral("zuzorazuvir: %1\n").arg(h.mesaj()));
        return 1;
    }
}

// The guides' menu entries: a guide in the desktop's browser, without a second program in the tray.
int kilavuz(int argc, char **argv, bool teknisyen)
{
    QCoreApplication app(argc, argv);
    const QString yol = Oturum::kilavuzYolu(QCoreApplication::applicationDirPath(),
                                            teknisyen ? Oturum::Kilavuz::Teknisyen : Oturum::Kilavuz::Kullanim);
    GercekSurecBaslatici surec;
    // The file is looked for first, so xdg-open is not started for a guide that is not installed.
    // A missing guide and a failed start end in the same message, which gives the path to open by
    // hand.
    if (QFileInfo::exists(yol) && surec.baslat(QStringLiteral("xdg-open"), {yol}, QDir::currentPath()))
        return 0;
    yaz(stderr,
        QStringLiteral("zuzorazuvir: %1 açılamadı (%2). Bir tarayıcıda ya da metin düzenleyicisinde kendiniz "
                       "açın.\n")
            .arg(teknisyen ? QStringLiteral("Teknisyen kılavuzu") : QStringLiteral("Kullanım kılavuzu"), yol));
    return 1;
}

// Without a window or a display: the session, its scheduler, the journal.
int servis(int argc, char **argv, const KomutSatiri &komut)
{
    // A core application is enough here and needs no display. The platform below holds pointers to
    // the locals after it, so they must outlive the Servis that uses them.
    QCoreApplication app(argc, argv);
    SistemSaati saat;
    GercekSurecBaslatici surec;
    ServisMesajKutusu mesaj;
    ServisKapatma kapatma;
    // The folder chooser and the keyboard state are null in this mode, so code shared with the
    // window must allow for their absence.
    Platform platform{&saat, &surec, &mesaj, ProgramiSonlandir, nullptr, &kapatma, {}, nullptr};
    try {
        const CalismaYeri yer = CalismaYeri::sec(komut.klasor, QDir::currentPath(), CalismaYeri::veriKlasoru());
        // Preparation comes before the change of directory, since a folder that still has to be
        // prepared may not be ready to enter.
        if (yer.hazirlanmali)
            CalismaYeri::hazirla(yer.klasor, CalismaYeri::kurulumAraci(QCoreApplication::applicationDirPath()));
        // From here on relative paths resolve in the working folder, for the whole process.
        if (!QDir::setCurrent(yer.klasor))
            throw Hata(QStringLiteral("Çalışma klasörüne geçilemedi: %1. Klasörün var olduğunu ve programı kullanan "
                                     "kullanıcının onu açabildiğini denetleyin (ls -ld %1).")
                           .arg(QDir::toNativeSeparators(yer.klasor)));
    } catch (const Hata &h) {
        mesaj.hata(h.mesaj());
        return 1;
    }
    return Servis(platform, mesaj).calistir();
}
} // namespace

// Modes are tried from the one needing least to the one needing most: a command line error, help
// or version, the report, a guide, the service, and last the window. The first match returns, so
// with several set the earlier one wins. Each mode makes its own application object, because Qt
// allows only one at a time. Exit code 2 means a wrong command line, 1 a failure in the start or
// mode itself.
int main(int argc, char **argv)
{
    const KomutSatiri komut = KomutSatiri::coz(argumanlar(argc, argv));
    if (!komut.hata.isEmpty()) {
        yaz(stderr, QStringLiteral("zuzorazuvir: %1\n").arg(komut.hata));
        return 2;
    }
    // Help wins when both are asked for.
    if (komut.yardim || komut.surum) {
        yaz(stdout, komut.yardim ? KomutSatiri::yardimMetni() : KomutSatiri::surumMetni());
        return 0;
    }
    if (komut.durum)
        return durum(argc, argv, komut);
    if (komut.kilavuz)
        return kilavuz(argc, argv, komut.teknisyenKilavuzu);
    if (komut.servis)
        return servis(argc, argv, komut);

    // This connects to the display and ends the program if there is none, so it comes after every
    // mode that can do without one. It also has to exist before any widget, including an error
    // box.
    QApplication app(argc, argv);
    SistemSaati saat;
    GercekSurecBaslatici surec;
    QtMesajKutusu mesaj;
    QtKlasorSecici klasor;
    LinuxSistemKapatma kapatma;
    X11KlavyeDurumu klavye;
    Platform platform{&saat, &surec, &mesaj, ProgramiSonlandir, &klasor, &kapatma, {}, &klavye};

    BaslangicSecenekleri secenekler;
    secenekler.tepside = komut.tepside;
    try {
        const CalismaYeri yer = CalismaYeri::sec(komut.klasor, QDir::currentPath(), CalismaYeri::veriKlasoru());
        if (yer.hazirlanmali) {
            CalismaYeri::hazirla(yer.klasor, CalismaYeri::kurulumAraci(QCoreApplication::applicationDirPath()));
            // Set only after hazirla has returned, so the start is told of a prepared folder only
            // when the preparation went through.
            secenekler.hazirlananKlasor = yer.klasor;
        }
        if (!QDir::setCurrent(yer.klasor))
            throw Hata(QStringLiteral("Çalışma klasörüne geçilemedi: %1. Klasörün var olduğunu ve programı kullanan "
                                     "kullanıcının onu açabildiğini denetleyin (ls -ld %1).")
                           .arg(QDir::toNativeSeparators(yer.klasor)));
    } catch (const Hata &h) {
        // The application object already exists, so a failure can be reported before the main
        // window does.
        mesaj.hata(h.mesaj());
        return 1;
    }
    return Baslangic(app, platform, secenekler);
}
