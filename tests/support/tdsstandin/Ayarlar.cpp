#include "Ayarlar.h"

#include <QCommandLineParser>
#include <stdexcept>

namespace {
const QString sistemKlasoru = QStringLiteral("C:\\Program Files\\Microsoft SQL Server\\MSSQL15.MSSQLSERVER\\MSSQL\\DATA\\");

void hata(const QCommandLineParser &p, const QString &neden)
{
    throw std::invalid_argument((neden + QLatin1Char('\n') + p.helpText()).toStdString());
}
}

Ayarlar Ayarlar::komutSatirindan(const QStringList &argumanlar)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "SQL Server stand-in speaking TDS 7.4 on 127.0.0.1, for tests. It answers SELECT on master.dbo.sysdatabases, "
        "SET, USE, WAITFOR DELAY, BACKUP DATABASE name TO DISK = path and RESTORE VERIFYONLY FROM DISK = path "
        "[WITH FILE = n] (which checks that set against the bytes BACKUP wrote), in batches and through "
        "sp_executesql; other statements get error 50000."));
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
        {QStringLiteral("refuse-logins"), QStringLiteral("Refuse every login.")},
        {QStringLiteral("silent"), QStringLiteral("Accept connections and never answer.")},
        {QStringLiteral("exit-on-stdin-eof"), QStringLiteral("Exit when standard input closes (the starting test is gone).")},
    });
    p.addHelpOption();
    if (!p.parse(argumanlar))
        hata(p, p.errorText());
    if (!p.positionalArguments().isEmpty())
        hata(p, QStringLiteral("unexpected argument ") + p.positionalArguments().first());
    if (!p.isSet(QStringLiteral("port-file")))
        hata(p, QStringLiteral("--port-file is required"));

    Ayarlar a;
    a.portDosyasi = p.value(QStringLiteral("port-file"));
    a.gunlukDosyasi = p.value(QStringLiteral("log"));
    if (p.isSet(QStringLiteral("login")))
        a.kullanici = p.value(QStringLiteral("login"));
    a.parola = p.value(QStringLiteral("password"));
    for (const QString &db : p.values(QStringLiteral("db"))) {
        const qsizetype esit = db.indexOf(QLatin1Char('='));
        if (esit <= 0)
            hata(p, QStringLiteral("--db wants name=path, got ") + db);
        a.veritabanlari.append({db.left(esit), db.mid(esit + 1)});
    }
    bool tamam = true;
    if (p.isSet(QStringLiteral("backup-size")))
        a.yedekBoyutu = p.value(QStringLiteral("backup-size")).toLongLong(&tamam);
    if (!tamam || a.yedekBoyutu < 0)
        hata(p, QStringLiteral("bad --backup-size"));
    if (p.isSet(QStringLiteral("backup-delay-ms")))
        a.yedekGecikmesiMs = p.value(QStringLiteral("backup-delay-ms")).toInt(&tamam);
    if (!tamam || a.yedekGecikmesiMs < 0)
        hata(p, QStringLiteral("bad --backup-delay-ms"));
    a.basarisizYedekler = p.values(QStringLiteral("fail-backup"));
    a.kopanYedekler = p.values(QStringLiteral("drop-backup"));
    a.kisaYedekler = p.values(QStringLiteral("short-backup"));
    a.reddedilenYedekler = p.values(QStringLiteral("refuse-backup"));
    a.baglantiliYedekler = p.values(QStringLiteral("link-backup"));
    if (p.isSet(QStringLiteral("backup-os-error")))
        a.yedekIsletimHatasi = p.value(QStringLiteral("backup-os-error")).toInt(&tamam);
    if (!tamam || (a.yedekIsletimHatasi != 0 && a.yedekIsletimHatasi != 5 && a.yedekIsletimHatasi != 3))
        hata(p, QStringLiteral("bad --backup-os-error (5 or 3)"));
    a.yedekDefteri = p.value(QStringLiteral("backup-journal"));
    a.girisleriReddet = p.isSet(QStringLiteral("refuse-logins"));
    a.sessiz = p.isSet(QStringLiteral("silent"));
    a.stdinKapanincaCik = p.isSet(QStringLiteral("exit-on-stdin-eof"));
    return a;
}

QList<Veritabani> Ayarlar::tumVeritabanlari() const
{
    QList<Veritabani> hepsi{
        {QStringLiteral("master"), sistemKlasoru + QStringLiteral("master.mdf")},
        {QStringLiteral("tempdb"), sistemKlasoru + QStringLiteral("tempdb.mdf")},
        {QStringLiteral("model"), sistemKlasoru + QStringLiteral("model.mdf")},
        {QStringLiteral("msdb"), sistemKlasoru + QStringLiteral("MSDBData.mdf")},
    };
    return hepsi + veritabanlari;
}

std::optional<Veritabani> Ayarlar::bul(const QString &ad) const
{
    for (const Veritabani &v : tumVeritabanlari())
        if (v.ad.compare(ad, Qt::CaseInsensitive) == 0)
            return v;
    return std::nullopt;
}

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
