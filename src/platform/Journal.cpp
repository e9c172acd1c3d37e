#include "platform/Journal.h"

#include "platform/DenetimKarakteri.h"

#include <QByteArray>
#include <QStringList>

#include <cstdio>
#include <sys/stat.h>

bool Journal::isStderr()
{
    // "device:inode" of the stream systemd connected.
    const QByteArray akis = qgetenv("JOURNAL_STREAM");
    const qsizetype ayrac = akis.indexOf(':');
    if (ayrac <= 0)
        return false;
    bool ok1 = false, ok2 = false;
    const qulonglong aygit = akis.left(ayrac).toULongLong(&ok1), dugum = akis.mid(ayrac + 1).toULongLong(&ok2);
    struct stat st {};
    return ok1 && ok2 && ::fstat(2, &st) == 0 && qulonglong(st.st_dev) == aygit && qulonglong(st.st_ino) == dugum;
}

void Journal::write(const QString &line, Priority priority)
{
    // One message, one journal line: another program's words may span several, and may carry
    // escape sequences meant for the terminal that shows them.
    const QString tek = denetimsiz(line.split(u'\n', Qt::SkipEmptyParts).join(QStringLiteral(" / ")));
    QByteArray satir;
    if (isStderr()) {
        if (priority != Priority::Info)
            satir = priority == Priority::Error ? "<3>" : "<4>";
    } else {
        satir = "zuzorazuvir: ";
    }
    satir += (tek + u'\n').toLocal8Bit();
    std::fputs(satir.constData(), stderr);
    std::fflush(stderr);
}
