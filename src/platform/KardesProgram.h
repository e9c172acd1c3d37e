#pragma once
// The program and its setup tool find each other: side by side once installed, in sibling folders
// of the build tree before (src/ and tools/), else on the PATH.
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

// `ad` beside the folder `buradan`, or in its build-tree sibling `kardesKlasor`, or on the PATH;
// empty when nowhere.
inline QString kardesProgram(const QString &buradan, const QString &ad, const QString &kardesKlasor)
{
    const QDir d(buradan);
    for (const QString &aday : {d.filePath(ad), d.filePath(QStringLiteral("../%1/%2").arg(kardesKlasor, ad))})
        if (QFileInfo(aday).isExecutable())
            return QDir::cleanPath(aday);
    return QStandardPaths::findExecutable(ad);
}
