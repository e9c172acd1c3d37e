#include "platform/SurecBaslatici.h"

#include "platform/SistemHatasi.h"

#include <QByteArrayList>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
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
} // namespace

bool GercekSurecBaslatici::baslat(const QString &program, const QStringList &args, const QString &klasor)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    p.setWorkingDirectory(klasor);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    return p.startDetached();
}

// posix_spawn rather than QProcess: a program still running at the end of the wait must stay
// running, unowned by an object that would kill it, and it may be waited for on any thread.
SurecSonucu GercekSurecBaslatici::calistir(const QString &program, const QStringList &args, const QString &klasor,
                                           int beklemeMs)
{
    SurecSonucu sonuc;
    QByteArrayList sozcukler{QFile::encodeName(program)};
    for (const QString &a : args)
        sozcukler << QFile::encodeName(a);
    std::vector<char *> argv;
    for (QByteArray &s : sozcukler)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    const QByteArray yer = QFile::encodeName(klasor);

    // What it says goes to an anonymous file, which it may go on writing to after the wait.
    const int cikti = ::memfd_create("zuzorazuvir-surec", MFD_CLOEXEC);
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
    // Its own session, as a detached program: a signal to this program's group does not reach it.
    posix_spawnattr_setflags(&nitelik, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    sigset_t bos, hepsi;
    sigemptyset(&bos);
    sigfillset(&hepsi);
    posix_spawnattr_setsigmask(&nitelik, &bos);
    posix_spawnattr_setsigdefault(&nitelik, &hepsi);
    pid_t pid = -1;
    const int hata = ::posix_spawnp(&pid, argv[0], &eylemler, &nitelik, argv.data(), environ);
    posix_spawn_file_actions_destroy(&eylemler);
    posix_spawnattr_destroy(&nitelik);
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
            // Reaped whenever it ends, so that it leaves no zombie behind.
            std::thread([pid] {
                int d = 0;
                while (::waitpid(pid, &d, 0) < 0 && errno == EINTR) {
                }
            }).detach();
            break;
        }
        QThread::msleep(20);
    }
    if (cikti >= 0)
        ::close(cikti);
    return sonuc;
}
