#include "TdsSunucu.h"

#include "backup/OdbcSurucusu.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>

#ifndef TDSSTANDIN_YOLU
#define TDSSTANDIN_YOLU ""
#endif

// Nothing is thrown on failure: an early return leaves port_ at 0 and the reason in hata_.
TdsSunucu::TdsSunucu(const TdsSecenekler &secenekler) : secenekler_(secenekler)
{
    const QString program = programYolu();
    if (program.isEmpty()) {
        hata_ = QStringLiteral("tdsstandin not found (ZUZOR_BUILD_DIR unset and no built-in path)");
        return;
    }
    QStringList arg{QStringLiteral("--port-file"), klasor_.filePath(QStringLiteral("port")),
                    QStringLiteral("--log"), klasor_.filePath(QStringLiteral("istekler.jsonl")),
                    QStringLiteral("--login"), secenekler.kullanici,
                    QStringLiteral("--password"), secenekler.parola,
                    QStringLiteral("--backup-size"), QString::number(secenekler.yedekBoyutu),
                    QStringLiteral("--backup-delay-ms"), QString::number(secenekler.yedekGecikmesiMs),
                    QStringLiteral("--backup-journal"), klasor_.filePath(QStringLiteral("yedekler.jsonl")),
                    QStringLiteral("--exit-on-stdin-eof")};
    // Each database becomes one "name=file" argument, so ad "Satis" with dosya "D:/s.mdf" gives
    // --db Satis=D:/s.mdf. QProcess passes the list without a shell, so blanks and quotes in names
    // need no escaping.
    for (const TdsVeritabani &v : secenekler.veritabanlari)
        arg << QStringLiteral("--db") << v.ad + QLatin1Char('=') + v.dosya;
    for (const QString &ad : secenekler.basarisizYedekler)
        arg << QStringLiteral("--fail-backup") << ad;
    for (const QString &ad : secenekler.kopanYedekler)
        arg << QStringLiteral("--drop-backup") << ad;
    for (const QString &ad : secenekler.kisaYedekler)
        arg << QStringLiteral("--short-backup") << ad;
    for (const QString &ad : secenekler.reddedilenYedekler)
        arg << QStringLiteral("--refuse-backup") << ad;
    for (const QString &ad : secenekler.baglantiliYedekler)
        arg << QStringLiteral("--link-backup") << ad;
    // Zero leaves the option out altogether, so no error number reaches the server.
    if (secenekler.yedekIsletimHatasi != 0)
        arg << QStringLiteral("--backup-os-error") << QString::number(secenekler.yedekIsletimHatasi);
    if (secenekler.girisleriReddet)
        arg << QStringLiteral("--refuse-logins");
    if (secenekler.cevapVerme)
        arg << QStringLiteral("--silent");
    if (!secenekler.veriKlasoru.isEmpty())
        arg << QStringLiteral("--data-dir") << secenekler.veriKlasoru;
    if (!secenekler.gunlukKlasoru.isEmpty())
        arg << QStringLiteral("--log-dir") << secenekler.gunlukKlasoru;
    if (secenekler.geriYuklemeGecikmesiMs != 0)
        arg << QStringLiteral("--restore-delay-ms") << QString::number(secenekler.geriYuklemeGecikmesiMs);
    for (const QString &ad : secenekler.bozukVeritabanlari)
        arg << QStringLiteral("--corrupt-db") << ad;
    for (const QString &ad : secenekler.yarimGeriYuklemeler)
        arg << QStringLiteral("--half-restore") << ad;
    for (const QString &ad : secenekler.kurtarilamayanlar)
        arg << QStringLiteral("--pending-restore") << ad;
    for (const QString &ad : secenekler.oncedenOlusanlar)
        arg << QStringLiteral("--created-before-restore") << ad;
    for (const QString &ad : secenekler.sirasindaOlusanlar)
        arg << QStringLiteral("--created-during-restore") << ad;
    for (auto i = secenekler.kurtarmaModelleri.cbegin(); i != secenekler.kurtarmaModelleri.cend(); ++i)
        arg << QStringLiteral("--recovery-model") << i.key() + QLatin1Char('=') + i.value();
    if (!secenekler.saatDosyasi.isEmpty())
        arg << QStringLiteral("--clock-file") << secenekler.saatDosyasi;

    // Its output goes to files: a child writing to the test's own stdout would keep a caller
    // that captures the test's output waiting.
    surec_.setStandardOutputFile(klasor_.filePath(QStringLiteral("stdout")));
    // Kept apart from stdout because portuBekle() quotes this file in hata_ when the server exits
    // early.
    surec_.setStandardErrorFile(klasor_.filePath(QStringLiteral("stderr")));
    // Standard input stays an open pipe: the server exits when it closes, even if this test dies.
    surec_.start(program, arg);
    // This only proves that the program was launched. Whether it has a port to connect to is
    // learnt from the port file afterwards.
    if (!surec_.waitForStarted()) {
        hata_ = QStringLiteral("tdsstandin did not start: ") + surec_.errorString();
        return;
    }
    portuBekle();
}

TdsSunucu::~TdsSunucu()
{
    // Runs before the members are destroyed, so the process is stopped before klasor_ removes the
    // folder it writes to.
    durdur();
}

void TdsSunucu::durdur()
{
    if (surec_.state() != QProcess::NotRunning) {
        surec_.kill();
        surec_.waitForFinished(10000);
    }
    // calisiyor() tests port_, not the process, so clearing it here is what makes it false after a
    // stop.
    port_ = 0;
}

QString TdsSunucu::programYolu()
{
    // The environment variable wins over the built-in path, but when there is no executable at
    // that place the search falls through to the built-in one.
    const QString derleme = qEnvironmentVariable("ZUZOR_BUILD_DIR");
    if (!derleme.isEmpty()) {
        const QString yol = derleme + QStringLiteral("/tests/support/tdsstandin/tdsstandin");
        if (QFileInfo(yol).isExecutable())
            return yol;
    }
    const QString gomulu = QStringLiteral(TDSSTANDIN_YOLU);
    return QFileInfo(gomulu).isExecutable() ? gomulu : QString();
}

bool TdsSunucu::portuBekle()
{
    QFile dosya(klasor_.filePath(QStringLiteral("port")));
    const QDeadlineTimer son(30000);
    while (!son.hasExpired()) {
        // A failed open means the server has not written the file yet, so the loop goes on.
        if (dosya.open(QIODevice::ReadOnly)) {
            port_ = quint16(dosya.readAll().trimmed().toUInt());
            return port_ != 0;
        }
        // Sleeps a little, and notices at once when the server gave up.
        if (surec_.waitForFinished(20)) {
            QFile hataDosyasi(klasor_.filePath(QStringLiteral("stderr")));
            hataDosyasi.open(QIODevice::ReadOnly);
            hata_ = QStringLiteral("tdsstandin exited: ") + QString::fromUtf8(hataDosyasi.readAll());
            return false;
        }
    }
    hata_ = QStringLiteral("tdsstandin reported no port");
    return false;
}

namespace {
// cleanPath() drops a trailing slash except for the root, so "/tmp/a//b/" becomes "/tmp/a/b" and
// then "/tmp/a/b/", while "/" stays as it is instead of turning into "//".
QString klasorYolu(const QString &yol)
{
    const QString tam = QDir::cleanPath(QFileInfo(yol).absoluteFilePath());
    return tam.endsWith(QLatin1Char('/')) ? tam : tam + QLatin1Char('/');
}
}  // namespace

QString TdsSunucu::veriKlasoru() const
{
    // Without the option the server keeps its files in "data" beside its port file.
    return klasorYolu(secenekler_.veriKlasoru.isEmpty() ? klasor_.filePath(QStringLiteral("data"))
                                                        : secenekler_.veriKlasoru);
}

QString TdsSunucu::gunlukKlasoru() const
{
    // Falls back to the data folder in use, not to the default one: with only veriKlasoru set,
    // both getters return that folder.
    return secenekler_.gunlukKlasoru.isEmpty() ? veriKlasoru() : klasorYolu(secenekler_.gunlukKlasoru);
}

QString TdsSunucu::sunucu() const
{
    return QStringLiteral("127.0.0.1,%1").arg(port_);
}

QString TdsSunucu::dizeDegeri(const QString &deger)
{
    // Matches a reserved character anywhere, but a blank only at either end: "a;b" becomes
    // "{a;b}", while "a b" and "Parola.1" go in bare.
    static const QRegularExpression ayrilmis(QStringLiteral("[;{}'\"=]|^\\s|\\s$"));
    if (!deger.contains(ayrilmis))
        return deger;
    // FreeTDS 1.3 (Debian 12) ends a braced value at the first '}' followed by ';' or the end and
    // does not read "}}" as an escaped brace (later FreeTDS versions do), so the value goes in
    // unchanged; a value holding "};" cannot be written at all.
    return QLatin1Char('{') + deger + QLatin1Char('}');
}

QString TdsSunucu::baglantiDizesi() const
{
    return baglantiDizesi(secenekler_.kullanici, secenekler_.parola);
}

// Takes other credentials so that a test can try a login the server should refuse. The four values
// go into one arg() call, which replaces them in a single pass, so a "%1" inside a password is not
// taken for a placeholder.
QString TdsSunucu::baglantiDizesi(const QString &kullanici, const QString &parola) const
{
    // TDS_Version is named on purpose: FreeTDS's "auto" waits forever on a server that never answers.
    return QStringLiteral("DRIVER={%1};SERVER=%2;UID=%3;PWD=%4;TDS_Version=7.4;")
        .arg(odbcSurucusu(), sunucu(), dizeDegeri(kullanici), dizeDegeri(parola));
}

QString TdsSunucu::odbcSurucusu()
{
    return OdbcSurucusu::sec(QStringLiteral("FreeTDS")).ad;
}

namespace {
// A file that cannot be opened gives an empty list. A line that does not parse is kept as an empty
// object, so callers look keys up without assuming they exist.
QList<QJsonObject> jsonSatirlari(const QString &yol)
{
    QList<QJsonObject> sonuc;
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly))
        return sonuc;
    // The newline that ends the last record leaves an empty piece after split(), hence the check.
    for (const QByteArray &satir : f.readAll().split('\n'))
        if (!satir.isEmpty())
            sonuc.append(QJsonDocument::fromJson(satir).object());
    return sonuc;
}
}  // namespace

QList<QJsonObject> TdsSunucu::istekler() const
{
    return jsonSatirlari(klasor_.filePath(QStringLiteral("istekler.jsonl")));
}

QList<QJsonObject> TdsSunucu::yedekDefteri() const
{
    return jsonSatirlari(klasor_.filePath(QStringLiteral("yedekler.jsonl")));
}

QString TdsSunucu::yedekOzeti(const QString &yol) const
{
    QString ozet;
    // No break on a match: a later backup to the same path overwrites the earlier digest. Both
    // paths are cleaned as text, so "/a//b.bak" matches "/a/b.bak", but symbolic links are not
    // resolved.
    for (const QJsonObject &kayit : yedekDefteri())
        if (QDir::cleanPath(kayit.value(QStringLiteral("yol")).toString()) == QDir::cleanPath(yol))
            ozet = kayit.value(QStringLiteral("sha256")).toString();
    return ozet;
}

bool TdsSunucu::saatiAyarla(const QDateTime &an) const
{
    // Written whole and renamed into place, so the server never reads half a moment.
    QSaveFile f(secenekler_.saatDosyasi);
    // The order matters: an empty path stops the chain before anything is opened, and commit()
    // replaces the old file only after write and flush succeeded. The text carries milliseconds
    // but no UTC offset, such as "2024-03-05T14:07:09.250".
    return !secenekler_.saatDosyasi.isEmpty() && f.open(QIODevice::WriteOnly)
        && f.write(an.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toUtf8() + '\n') > 0 && f.flush()
        && f.commit();
}

QStringList TdsSunucu::komutlar() const
{
    QStringList sonuc;
    // Selects by the presence of "sql" rather than by kind, so records without it are skipped and
    // an empty statement still counts.
    for (const QJsonObject &istek : istekler())
        if (istek.contains(QStringLiteral("sql")))
            sonuc.append(istek.value(QStringLiteral("sql")).toString());
    return sonuc;
}
