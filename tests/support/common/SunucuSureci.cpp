#include "SunucuSureci.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// The parent of each process, from /proc/<pid>/stat ("pid (comm) state ppid ...", comm may hold
// blanks and parentheses, so read from the last ')').
QHash<qint64, QList<qint64>> cocuklar()
{
    QHash<qint64, QList<qint64>> sonuc;
    const QStringList adlar = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &ad : adlar) {
        bool sayi = false;
        const qint64 pid = ad.toLongLong(&sayi);
        if (!sayi)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray satir = stat.readAll();
        const QList<QByteArray> alanlar = satir.mid(satir.lastIndexOf(')') + 2).split(' ');
        if (alanlar.size() > 1)
            sonuc[alanlar.at(1).toLongLong()].append(pid);
    }
    return sonuc;
}

// Every process below kok, however deep: sshd serves each connection in a process of its own (in a
// session of its own, so no process group reaches it), which would go on serving a client that is
// already connected after the server itself is gone.
void torunlariOldur(qint64 kok)
{
    const QHash<qint64, QList<qint64>> agac = cocuklar();
    QList<qint64> sira{kok};
    while (!sira.isEmpty()) {
        const qint64 pid = sira.takeLast();
        for (qint64 cocuk : agac.value(pid)) {
            ::kill(pid_t(cocuk), SIGKILL);
            sira.append(cocuk);
        }
    }
}

} // namespace

SunucuSureci::~SunucuSureci()
{
    durdur();
}

bool SunucuSureci::baslat(const QString &program, const QStringList &arg, const QProcessEnvironment &ortam,
                          const QString &gunlukDosyasi, const std::function<bool()> &hazir)
{
    durdur();
    hata_.clear();
    gunlukDosyasi_ = gunlukDosyasi;
    surec_.setProcessEnvironment(ortam);
    surec_.setProcessChannelMode(QProcess::MergedChannels);
    surec_.setStandardOutputFile(gunlukDosyasi, QIODevice::Append);
    const pid_t ebeveyn = getpid();
    // In the child, before exec: the kernel kills it when the thread that started it ends, so a
    // crashed or aborted test leaves no server holding a port. A parent already gone before the
    // call would not be noticed, hence the check.
    surec_.setChildProcessModifier([ebeveyn] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != ebeveyn)
            _exit(127);
    });
    surec_.start(program, arg);
    if (!surec_.waitForStarted()) {
        hata_ = QStringLiteral("%1 did not start: %2").arg(program, surec_.errorString());
        return false;
    }
    const QDeadlineTimer son(30000);
    while (!son.hasExpired()) {
        if (hazir())
            return true;
        // Sleeps a little, and notices at once when the server gave up.
        if (surec_.waitForFinished(20)) {
            hata_ = QStringLiteral("%1 exited (%2): %3")
                        .arg(QFileInfo(program).fileName())
                        .arg(surec_.exitCode())
                        .arg(gunlukSonu());
            return false;
        }
    }
    hata_ = QStringLiteral("%1 was not ready within 30 s: %2").arg(QFileInfo(program).fileName(), gunlukSonu());
    durdur();
    return false;
}

void SunucuSureci::durdur()
{
    if (surec_.state() != QProcess::NotRunning) {
        torunlariOldur(surec_.processId());
        surec_.kill();
        surec_.waitForFinished(10000);
    }
}

QString SunucuSureci::gunlukSonu() const
{
    QFile f(gunlukDosyasi_);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray hepsi = f.readAll();
    return QString::fromUtf8(hepsi.right(2000)).trimmed();
}
