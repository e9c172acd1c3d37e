#include "platform/SurecBaslatici.h"

#include <QProcess>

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
