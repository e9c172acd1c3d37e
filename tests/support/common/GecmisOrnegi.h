#pragma once
// Day folders as the run leaves them, for the tests of the history: archives of given sizes and the
// run log saved by the program's own RunLog (Windows-1254, CR LF, owner-only), its lines in the
// run's own words (session/Yedekleyici.cpp).
#include "store/RunLog.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>

#include <optional>

namespace GecmisOrnegi {
// Stands for the day folder (with its separator) in the lines below, as the run writes its path.
inline const QString Klasor = QStringLiteral("{klasor}");

inline QString yedeklendi(const QString &arsiv)
{
    return Klasor + arsiv + QStringLiteral("  Dosya yedeklendi");
}
inline QString yedeklenmis(const QString &arsiv)
{
    return Klasor + arsiv + QStringLiteral("  Dosya yedeklenmiş");
}
inline QString hata(const QString &mesaj)
{
    return QStringLiteral(" HATA: ") + mesaj;
}
inline const QString BulutTamam = QStringLiteral(" BULUT Gönderim tamamlandı.");

// A new day's log as the run starts it (the header), then `satirlar`.
inline void gunlukDoldur(RunLog &log, const QString &klasor, const QStringList &satirlar)
{
    log.clear();
    log.addHeader();
    for (QString s : satirlar)
        log.addLine(s.replace(Klasor, QDir::toNativeSeparators(klasor)));
}

// The lines as the day folder's log holds them.
inline QStringList gunlukSatirlari(const QString &klasor, const QStringList &satirlar)
{
    RunLog log;
    gunlukDoldur(log, klasor, satirlar);
    return log.lines();
}

// Makes the day folder `ad` in `ust` with the archives (name → bytes) and the other files given,
// and the log when there is one; returns the folder, with its separator. The folder is the
// owner's alone and the files are written by the owner only, as the run makes them.
inline QString gunKur(const QString &ust, const QString &ad, const QMap<QString, qint64> &arsivler,
                      const std::optional<QStringList> &gunluk, const QStringList &digerleri = {})
{
    const QString klasor = ust + u'/' + ad + u'/';
    if (!QDir().mkpath(klasor)
        || !QFile::setPermissions(klasor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        qFatal("no day folder %s", qPrintable(klasor));
    auto yaz = [&](const QString &dosya, qint64 boy) {
        QFile f(klasor + dosya);
        // Sparse: a day of real-sized archives costs no disk.
        if (!f.open(QIODevice::WriteOnly) || !f.resize(boy)
            || !f.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
            qFatal("cannot write %s", qPrintable(f.fileName()));
    };
    for (auto i = arsivler.cbegin(); i != arsivler.cend(); ++i)
        yaz(i.key(), i.value());
    for (const QString &d : digerleri)
        yaz(d, 10);
    if (gunluk) {
        RunLog log;
        gunlukDoldur(log, klasor, *gunluk);
        log.save(klasor + QLatin1String(RunLog::DosyaAdi));
    }
    return klasor;
}
} // namespace GecmisOrnegi
