#include "Ayarlar.h"

#include "KumeBasligi.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace {
// Does not return: the checks below have no else or return after calling it and rely on the throw
// to stop the parsing. The usage text is built from the options declared on the parser, so they
// must be added first.
void hata(const QCommandLineParser &p, const QString &neden)
{
    throw std::invalid_argument((neden + QLatin1Char('\n') + p.helpText()).toStdString());
}

// An absolute folder that exists, written with a trailing '/' as SQL Server on Linux reports its paths.
QString klasor(const QCommandLineParser &p, const QString &yol)
{
    // mkpath() also makes missing parents and succeeds when the folder is already there, so a
    // folder can be used again.
    if (!QDir().mkpath(yol))
        hata(p, QStringLiteral("cannot create the folder ") + yol);
    // A relative path is resolved against the working directory, and cleanPath() drops "..",
    // doubled slashes and the closing one: "veri//x/../" under /tmp becomes "/tmp/veri".
    QString tam = QDir::cleanPath(QFileInfo(yol).absoluteFilePath());
    // Only the root still ends in '/' here, and the test keeps it from becoming "//".
    if (!tam.endsWith(QLatin1Char('/')))
        tam += QLatin1Char('/');
    return tam;
}
}

// argumanlar must begin with the program name, as QCoreApplication::arguments() does, because
// parse() skips the first entry. With several mistakes on the line only the first one found is
// reported.
Ayarlar Ayarlar::komutSatirindan(const QStringList &argumanlar)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "SQL Server stand-in speaking TDS 7.4 on 127.0.0.1, for tests. It answers SELECT on master.dbo.sysdatabases "
        "and SERVERPROPERTY, SET, USE, WAITFOR DELAY, BACKUP DATABASE name TO DISK = path, RESTORE VERIFYONLY FROM "
        "DISK = path [WITH FILE = n] (which checks that set against the bytes BACKUP wrote), RESTORE FILELISTONLY, "
        "RESTORE DATABASE name FROM DISK = path [WITH FILE, MOVE, REPLACE, STATS, ...] (which checks the set the same "
        "way, writes small stand-ins for the data and log files and adds the database for every connection), "
        "DBCC CHECKDB and DROP DATABASE, in batches and through sp_executesql; sys.databases has state_desc and "
        "create_date, and SELECT GETDATE() or SYSDATETIME() reads the server's clock; other statements get error 50000. "
        "Databases have recovery models (sys.databases.recovery_model_desc, ALTER DATABASE name SET RECOVERY ...) "
        "and logs: BACKUP DATABASE [WITH DIFFERENTIAL | COPY_ONLY], BACKUP LOG [WITH COPY_ONLY | NORECOVERY], "
        "RESTORE HEADERONLY, RESTORE DATABASE ... WITH NORECOVERY, RESTORE LOG ... [WITH STOPAT = time], RESTORE "
        "DATABASE name WITH RECOVERY and msdb.dbo.backupset / backupmediafamily follow SQL Server's rules."));
    // The code below looks options up by these exact names. Those with a value name at the end
    // take a value, the last three are plain switches. The parser is given no defaults: the ones
    // told in the descriptions come from the struct or from the code below, so a changed default
    // must be changed in both places.
    p.addOptions({
        {QStringLiteral("port-file"), QStringLiteral("Write the listening port here once ready."), QStringLiteral("file")},
        {QStringLiteral("log"), QStringLiteral("Append one JSON line per request received."), QStringLiteral("file")},
        {QStringLiteral("login"), QStringLiteral("The one login accepted (default sa)."), QStringLiteral("name")},
        {QStringLiteral("password"), QStringLiteral("Its password (default empty)."), QStringLiteral("text")},
        {QStringLiteral("db"), QStringLiteral("A database and its data file; repeatable."), QStringLiteral("name=path")},
        {QStringLiteral("backup-size"), QStringLiteral("Bytes each backup set adds to its file, and RESTORE VERIFYONLY expects (default 65536)."), QStringLiteral("bytes")},
        {QStringLiteral("backup-delay-ms"), QStringLiteral("Wait this long before answering a backup or a verify."), QStringLiteral("ms")},
        {QStringLiteral("fail-backup"), QStringLiteral("This database's backup fails after its progress messages; repeatable."), QStringLiteral("name")},
        {QStringLiteral("drop-backup"), QStringLiteral("This database's backup drops the connection without an answer; repeatable."), QStringLiteral("name")},
        {QStringLiteral("short-backup"), QStringLiteral("This database's backup writes only the first half of its set (whole pages) and reports success; repeatable."), QStringLiteral("name")},
        {QStringLiteral("refuse-backup"), QStringLiteral("This database's backup is refused with 3201 (access denied); repeatable."), QStringLiteral("name")},
        {QStringLiteral("link-backup"), QStringLiteral("This database's backup file is moved aside once written and a symbolic link to it takes its name, as another account planting one would; repeatable."), QStringLiteral("name")},
        {QStringLiteral("backup-journal"), QStringLiteral("Append one JSON line per backup written: path, size and SHA-256 of the whole file."), QStringLiteral("file")},
        {QStringLiteral("backup-os-error"), QStringLiteral("Every backup is refused with 3201 and this operating-system error (5: access denied, 3: path not found)."), QStringLiteral("code")},
        {QStringLiteral("data-dir"), QStringLiteral("SERVERPROPERTY('InstanceDefaultDataPath'), created if missing (default: a folder \"data\" beside the port file)."), QStringLiteral("folder")},
        {QStringLiteral("log-dir"), QStringLiteral("SERVERPROPERTY('InstanceDefaultLogPath'), created if missing (default: the data folder)."), QStringLiteral("folder")},
        {QStringLiteral("restore-delay-ms"), QStringLiteral("RESTORE DATABASE waits this long before each of its progress messages (WITH STATS), or once without them."), QStringLiteral("ms")},
        {QStringLiteral("half-restore"), QStringLiteral("RESTORE DATABASE into this database creates it (or, WITH REPLACE, takes the one of that name) with its files, then fails halfway through the copy (3203, 3013) and leaves it in the catalogue, as SQL Server leaves a database whose restore stopped in the middle in the RESTORING state; repeatable."), QStringLiteral("name")},
        {QStringLiteral("pending-restore"), QStringLiteral("RESTORE DATABASE into this database copies the whole set, then fails in its recovery (3313, 3013) and leaves the database in the catalogue in the RECOVERY_PENDING state; repeatable."), QStringLiteral("name")},
        {QStringLiteral("created-before-restore"), QStringLiteral("Another connection creates this database (ONLINE, created now) just as a RESTORE DATABASE into it arrives, as if it had run CREATE DATABASE while the client was fetching its backup: without REPLACE the restore finds it there and fails (3154 or 3159, 3013); repeatable."), QStringLiteral("name")},
        {QStringLiteral("created-during-restore"), QStringLiteral("Another connection creates this database once a RESTORE DATABASE into it has planned its files and before it makes the database: without REPLACE the restore fails with 1801 and 3013, leaving the other one as it is; repeatable."), QStringLiteral("name")},
        {QStringLiteral("corrupt-db"), QStringLiteral("DBCC CHECKDB reports corruption (8939, 8928, 8989) in this database and in every database named after it followed by '_', as a copy restored from its backup (\"Satis\" also means \"Satis_Deneme\"); repeatable."), QStringLiteral("name")},
        {QStringLiteral("recovery-model"), QStringLiteral("The recovery model this database starts with: FULL, BULK_LOGGED or SIMPLE (default: master, tempdb and msdb SIMPLE, the rest as model, FULL); repeatable."), QStringLiteral("name=model")},
        {QStringLiteral("clock-file"), QStringLiteral("The server's clock: this file holds the moment as ISO 8601 text (2026-03-14T10:30:00), read again whenever the server needs the time (GETDATE(), create_date, backup dates, STOPAT). Default: real time."), QStringLiteral("file")},
        {QStringLiteral("refuse-logins"), QStringLiteral("Refuse every login.")},
        {QStringLiteral("silent"), QStringLiteral("Accept connections and never answer.")},
        {QStringLiteral("exit-on-stdin-eof"), QStringLiteral("Exit when standard input closes (the starting test is gone).")},
    });
    p.addHelpOption();
    // parse() only returns false, where process() would print a message and end the program
    // itself; this way the caller gets the exception.
    if (!p.parse(argumanlar))
        hata(p, p.errorText());
    // Catches a value split by a space: --db Satis Yeni=/d/x leaves "Yeni=/d/x" over.
    if (!p.positionalArguments().isEmpty())
        hata(p, QStringLiteral("unexpected argument ") + p.positionalArguments().first());
    // Checked before any value is used, since the default data folder is derived from this path.
    if (!p.isSet(QStringLiteral("port-file")))
        hata(p, QStringLiteral("--port-file is required"));

    // Starts from the struct's defaults. value() returns an empty string for an option not given,
    // so a field whose default is something else is only written behind isSet().
    Ayarlar a;
    a.portDosyasi = p.value(QStringLiteral("port-file"));
    a.gunlukDosyasi = p.value(QStringLiteral("log"));
    // Without this guard a missing option would replace "sa" with an empty name.
    if (p.isSet(QStringLiteral("login")))
        a.kullanici = p.value(QStringLiteral("login"));
    a.parola = p.value(QStringLiteral("password"));
    for (const QString &db : p.values(QStringLiteral("db"))) {
        // The first '=' splits, so the path may hold more of them but the name may not:
        // "Satis=/d/a=b.mdf" gives Satis and /d/a=b.mdf.
        const qsizetype esit = db.indexOf(QLatin1Char('='));
        // -1 means there is no '=' and 0 that the name is empty.
        if (esit <= 0)
            hata(p, QStringLiteral("--db wants name=path, got ") + db);
        a.veritabanlari.append({db.left(esit), db.mid(esit + 1)});
    }
    // One flag serves every number below. Each conversion overwrites it and a false value throws
    // in the check right after, so it is still true when the next option is skipped.
    bool tamam = true;
    if (p.isSet(QStringLiteral("backup-size")))
        a.yedekBoyutu = p.value(QStringLiteral("backup-size")).toLongLong(&tamam);
    // Runs for the default size too. "64k" fails through the flag, a number below Son through the
    // comparison.
    if (!tamam || a.yedekBoyutu < KumeBasligi::Son)
        hata(p, QStringLiteral("bad --backup-size (at least %1 bytes, where a set's header fits)").arg(KumeBasligi::Son));
    if (p.isSet(QStringLiteral("backup-delay-ms")))
        a.yedekGecikmesiMs = p.value(QStringLiteral("backup-delay-ms")).toInt(&tamam);
    // toInt() also fails on a number too large for an int, so such a delay is refused and not cut
    // short.
    if (!tamam || a.yedekGecikmesiMs < 0)
        hata(p, QStringLiteral("bad --backup-delay-ms"));
    // The names are kept as typed and not compared with --db, so one that no database has is no
    // error here.
    a.basarisizYedekler = p.values(QStringLiteral("fail-backup"));
    a.kopanYedekler = p.values(QStringLiteral("drop-backup"));
    a.kisaYedekler = p.values(QStringLiteral("short-backup"));
    a.reddedilenYedekler = p.values(QStringLiteral("refuse-backup"));
    a.baglantiliYedekler = p.values(QStringLiteral("link-backup"));
    if (p.isSet(QStringLiteral("backup-os-error")))
        a.yedekIsletimHatasi = p.value(QStringLiteral("backup-os-error")).toInt(&tamam);
    // 0 has to pass, being the default that stands for no such refusal; 2, or text that is no
    // number, throws.
    if (!tamam || (a.yedekIsletimHatasi != 0 && a.yedekIsletimHatasi != 5 && a.yedekIsletimHatasi != 3))
        hata(p, QStringLiteral("bad --backup-os-error (5 or 3)"));
    a.yedekDefteri = p.value(QStringLiteral("backup-journal"));
    // With the port file /tmp/t1/port the default is /tmp/t1/data, so runs with separate port
    // folders do not share data.
    const QString yanindaki = QFileInfo(a.portDosyasi).absolutePath() + QStringLiteral("/data");
    a.veriKlasoru = klasor(p, p.isSet(QStringLiteral("data-dir")) ? p.value(QStringLiteral("data-dir")) : yanindaki);
    // Has to follow the data folder, whose finished path, closing '/' included, is the default.
    a.gunlukKlasoru = p.isSet(QStringLiteral("log-dir")) ? klasor(p, p.value(QStringLiteral("log-dir")))
                                                         : a.veriKlasoru;
    if (p.isSet(QStringLiteral("restore-delay-ms")))
        a.geriYuklemeGecikmesiMs = p.value(QStringLiteral("restore-delay-ms")).toInt(&tamam);
    if (!tamam || a.geriYuklemeGecikmesiMs < 0)
        hata(p, QStringLiteral("bad --restore-delay-ms"));
    a.bozukVeritabanlari = p.values(QStringLiteral("corrupt-db"));
    a.yarimGeriYuklemeler = p.values(QStringLiteral("half-restore"));
    a.kurtarilamayanlar = p.values(QStringLiteral("pending-restore"));
    a.oncedenOlusanlar = p.values(QStringLiteral("created-before-restore"));
    a.sirasindaOlusanlar = p.values(QStringLiteral("created-during-restore"));
    for (const QString &m : p.values(QStringLiteral("recovery-model"))) {
        // The last '=' splits here, unlike in --db, because a model name holds none: "a=b=simple"
        // means database "a=b" with SIMPLE.
        const qsizetype esit = m.lastIndexOf(QLatin1Char('='));
        const QString model = m.mid(esit + 1).toUpper();
        // Without '=' esit is -1 and mid(0) is the whole text, so a bare "FULL" would pass as a
        // model; the test of esit refuses it.
        if (esit <= 0 || !QStringList{"FULL", "BULK_LOGGED", "SIMPLE"}.contains(model))
            hata(p, QStringLiteral("--recovery-model wants name=FULL|BULK_LOGGED|SIMPLE, got ") + m);
        // QMap compares keys exactly, so kurtarmaModeli() must lower its argument the same way. A
        // later entry for the same name replaces the earlier one.
        a.kurtarmaModelleri.insert(m.left(esit).toLower(), model);
    }
    a.saatDosyasi = p.value(QStringLiteral("clock-file"));
    a.girisleriReddet = p.isSet(QStringLiteral("refuse-logins"));
    a.sessiz = p.isSet(QStringLiteral("silent"));
    a.stdinKapanincaCik = p.isSet(QStringLiteral("exit-on-stdin-eof"));
    return a;
}

// Whole names are compared: "satis" matches "Satis" but not "Satis_Deneme". The other list queries
// work the same way, except denetimdeBozuk().
bool Ayarlar::yedegiBasarisiz(const QString &ad) const
{
    return basarisizYedekler.contains(ad, Qt::CaseInsensitive);
}

bool Ayarlar::yedekteKopar(const QString &ad) const
{
    return kopanYedekler.contains(ad, Qt::CaseInsensitive);
}

bool Ayarlar::yedegiKisa(const QString &ad) const
{
    return kisaYedekler.contains(ad, Qt::CaseInsensitive);
}

bool Ayarlar::yedegiReddet(const QString &ad) const
{
    return reddedilenYedekler.contains(ad, Qt::CaseInsensitive);
}

bool Ayarlar::yedegeBaglanti(const QString &ad) const
{
    return baglantiliYedekler.contains(ad, Qt::CaseInsensitive);
}

// Matches copies as well: with "Satis" listed, "satis" and "Satis_Deneme" are corrupt, but
// "Satis2" is not, since '_' must follow the listed name.
bool Ayarlar::denetimdeBozuk(const QString &ad) const
{
    for (const QString &b : bozukVeritabanlari) {
        if (ad.compare(b, Qt::CaseInsensitive) == 0
            || (ad.size() > b.size() && ad.startsWith(b + QLatin1Char('_'), Qt::CaseInsensitive)))
            return true;
    }
    return false;
}

bool Ayarlar::geriYuklemeYarimKalir(const QString &ad) const
{
    return yarimGeriYuklemeler.contains(ad, Qt::CaseInsensitive);
}

bool Ayarlar::kurtarmadaKalir(const QString &ad) const
{
    return kurtarilamayanlar.contains(ad, Qt::CaseInsensitive);
}

bool Ayarlar::geriYuklemedenOnceOlusur(const QString &ad) const
{
    return oncedenOlusanlar.contains(ad, Qt::CaseInsensitive);
}

bool Ayarlar::geriYuklemeSirasindaOlusur(const QString &ad) const
{
    return sirasindaOlusanlar.contains(ad, Qt::CaseInsensitive);
}

// A name without --recovery-model gets varsayilan, so the caller decides what such a database
// starts with.
QString Ayarlar::kurtarmaModeli(const QString &ad, const QString &varsayilan) const
{
    return kurtarmaModelleri.value(ad.toLower(), varsayilan);
}
