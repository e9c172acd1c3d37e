#include "platform/SurecBaslatici.h"

#include "platform/SistemHatasi.h"

#include <QByteArrayList>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include <unistd.h>

extern char **environ;

namespace {
// Enough of the program's words for one line of a message.
constexpr qsizetype CiktiSiniri = 400;

QString ciktiOku(int fd)
{
    char tampon[2048];
    const ssize_t n = ::pread(fd, tampon, sizeof tampon, 0);
    if (n <= 0)
        return {};
    QStringList satirlar = QString::fromLocal8Bit(tampon, n).split(u'\n', Qt::SkipEmptyParts);
    for (QString &satir : satirlar)
        satir = satir.trimmed();
    satirlar.removeAll(QString());
    QString metin = satirlar.join(QStringLiteral(" / "));
    if (metin.size() > CiktiSiniri)
        metin = metin.left(CiktiSiniri) + QStringLiteral(" …");
    return metin;
}

// Starts the program in a session of its own (a signal to this program's group does not reach it),
// input from /dev/null, output to `cikti` or to /dev/null when it is -1. It gets only those three
// descriptors: everything else this program holds open (the SQL Server connection, the cloud's,
// the database file) stays here. Returns 0 or the reason it did not start.
int dogur(const QString &program, const QStringList &args, const QString &klasor, int cikti, pid_t &pid)
{
    QByteArrayList sozcukler{QFile::encodeName(program)};
    for (const QString &a : args)
        sozcukler << QFile::encodeName(a);
    std::vector<char *> argv;
    for (QByteArray &s : sozcukler)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    const QByteArray yer = QFile::encodeName(klasor);

    posix_spawn_file_actions_t eylemler;
    posix_spawnattr_t nitelik;
    posix_spawn_file_actions_init(&eylemler);
    posix_spawnattr_init(&nitelik);
    posix_spawn_file_actions_addopen(&eylemler, 0, "/dev/null", O_RDONLY, 0);
    if (cikti >= 0) {
        posix_spawn_file_actions_adddup2(&eylemler, cikti, 1);
        posix_spawn_file_actions_adddup2(&eylemler, cikti, 2);
    } else {
        posix_spawn_file_actions_addopen(&eylemler, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&eylemler, 2, "/dev/null", O_WRONLY, 0);
    }
    if (!yer.isEmpty())
        posix_spawn_file_actions_addchdir_np(&eylemler, yer.constData());
    // Last, after the three are in place.
    posix_spawn_file_actions_addclosefrom_np(&eylemler, 3);
    posix_spawnattr_setflags(&nitelik, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    sigset_t bos, hepsi;
    sigemptyset(&bos);
    sigfillset(&hepsi);
    posix_spawnattr_setsigmask(&nitelik, &bos);
    posix_spawnattr_setsigdefault(&nitelik, &hepsi);
    const int hata = ::posix_spawnp(&pid, argv[0], &eylemler, &nitelik, argv.data(), environ);
    posix_spawn_file_actions_destroy(&eylemler);
    posix_spawnattr_destroy(&nitelik);
    return hata;
}

// Reaped whenever it ends, so that it leaves no zombie behind.
void sonundaTopla(pid_t pid)
{
    std::thread([pid] {
        int d = 0;
        while (::waitpid(pid, &d, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}
} // namespace

// posix_spawn rather than QProcess: Qt 6.4's QProcess hands the child every descriptor not marked
// close-on-exec, a program still running at the end of the wait must stay running, unowned by an
// object that would kill it, and it may be waited for on any thread.
bool GercekSurecBaslatici::baslat(const QString &program, const QStringList &args, const QString &klasor)
{
    pid_t pid = -1;
    if (dogur(program, args, klasor, -1, pid) != 0)
        return false;
    sonundaTopla(pid);
    return true;
}

SurecSonucu GercekSurecBaslatici::calistir(const QString &program, const QStringList &args, const QString &klasor,
                                           int beklemeMs)
{
    SurecSonucu sonuc;
    // What it says goes to an anonymous file, which it may go on writing to after the wait.
    const int cikti = ::memfd_create("zuzorazuvir-surec", MFD_CLOEXEC);
    pid_t pid = -1;
    const int hata = dogur(program, args, klasor, cikti, pid);
    if (hata != 0) {
        if (cikti >= 0)
            ::close(cikti);
        sonuc.neden = SistemHatasi::neden(hata);
        return sonuc;
    }

    const QDeadlineTimer son(beklemeMs);
    for (;;) {
        int durum = 0;
        const pid_t biten = ::waitpid(pid, &durum, WNOHANG);
        if (biten == pid) {
            sonuc.durum = SurecSonucu::Durum::Bitti;
            sonuc.sinyalle = WIFSIGNALED(durum);
            sonuc.cikisKodu = sonuc.sinyalle ? WTERMSIG(durum) : WEXITSTATUS(durum);
            if (cikti >= 0)
                sonuc.cikti = ciktiOku(cikti);
            break;
        }
        if (biten < 0 && errno != EINTR) {
            // Reaped by someone else: it ended, how is not known.
            sonuc.durum = SurecSonucu::Durum::Bitti;
            break;
        }
        if (son.hasExpired()) {
            sonuc.durum = SurecSonucu::Durum::Suruyor;
            sonundaTopla(pid);
            break;
        }
        QThread::msleep(20);
    }
    if (cikti >= 0)
        ::close(cikti);
    return sonuc;
}
