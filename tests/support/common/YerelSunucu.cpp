#include "YerelSunucu.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <utility>

YerelSunucu::~YerelSunucu()
{
    durdur();
}

QString YerelSunucu::betikKlasoru()
{
    const QString kaynak = qEnvironmentVariable("ZUZOR_SOURCE_DIR");
    return kaynak.isEmpty() ? QString() : kaynak + QStringLiteral("/tests/support/sunucular/");
}

void YerelSunucu::baslat(const QString &betik, const QStringList &arg)
{
    if (!klasor_.isValid()) {
        hata_ = QStringLiteral("no temporary folder for %1: %2").arg(betik, klasor_.errorString());
        return;
    }
    const QString klasor = betikKlasoru();
    if (klasor.isEmpty() || !QFileInfo::exists(klasor + betik)) {
        hata_ = QStringLiteral("%1 not found (ZUZOR_SOURCE_DIR is \"%2\")")
                    .arg(betik, qEnvironmentVariable("ZUZOR_SOURCE_DIR"));
        return;
    }
    // Debian's pyftpdlib and aiosmtpd are visible to the system Python only, and another python3
    // may come first on PATH. -E and -s keep a developer's PYTHONPATH and user packages out, -B
    // keeps __pycache__ out of the source tree, -u sends the log lines out as they are written,
    // and UTF-8 mode reads Turkish passwords in the arguments the same under any locale.
    QStringList tum{QStringLiteral("-B"), QStringLiteral("-E"), QStringLiteral("-s"), QStringLiteral("-u"),
                    QStringLiteral("-X"), QStringLiteral("utf8"), klasor + betik,
                    QStringLiteral("--port-file"), dosya(QStringLiteral("port")),
                    QStringLiteral("--log"), dosya(QStringLiteral("gunluk.jsonl"))};
    tum << arg;

    // Its output goes to files: a child writing to the test's own stdout would keep a caller
    // that captures the test's output waiting.
    surec_.setStandardOutputFile(dosya(QStringLiteral("stdout")));
    surec_.setStandardErrorFile(dosya(QStringLiteral("stderr")));
    // Standard input stays an open pipe: the server exits when it closes, even if this test dies.
    surec_.start(QStringLiteral("/usr/bin/python3"), tum);
    if (!surec_.waitForStarted()) {
        hata_ = QStringLiteral("/usr/bin/python3 did not start: ") + surec_.errorString();
        return;
    }
    portuBekle(betik);
}

bool YerelSunucu::portuBekle(const QString &betik)
{
    QFile dosyasi(dosya(QStringLiteral("port")));
    const QDeadlineTimer son(30000);
    while (!son.hasExpired()) {
        // The server writes the file under another name and renames it: once it opens, it is whole.
        if (dosyasi.open(QIODevice::ReadOnly)) {
            port_ = quint16(dosyasi.readAll().trimmed().toUInt());
            if (port_ == 0)
                hata_ = betik + QStringLiteral(" wrote no port number");
            return port_ != 0;
        }
        // Sleeps a little, and notices at once when the server gave up.
        if (surec_.waitForFinished(20)) {
            QFile hatalar(dosya(QStringLiteral("stderr")));
            hatalar.open(QIODevice::ReadOnly);
            hata_ = betik + QStringLiteral(" exited: ") + QString::fromUtf8(hatalar.readAll());
            return false;
        }
    }
    hata_ = betik + QStringLiteral(" reported no port within 30 s");
    return false;
}

void YerelSunucu::durdur()
{
    if (surec_.state() != QProcess::NotRunning) {
        surec_.kill();
        surec_.waitForFinished(10000);
    }
    port_ = 0;
}

QList<QJsonObject> YerelSunucu::gunluk() const
{
    QList<QJsonObject> sonuc;
    QFile f(dosya(QStringLiteral("gunluk.jsonl")));
    if (!f.open(QIODevice::ReadOnly))
        return sonuc;
    QList<QByteArray> satirlar = f.readAll().split('\n');
    // The last piece is either empty or a line still being written.
    satirlar.removeLast();
    for (const QByteArray &satir : std::as_const(satirlar))
        sonuc.append(QJsonDocument::fromJson(satir).object());
    return sonuc;
}

QStringList YerelSunucu::komutlar() const
{
    QStringList sonuc;
    for (const QJsonObject &satir : gunluk()) {
        if (!satir.contains(QStringLiteral("cmd")))
            continue;  // connections and AUTH outcomes
        const QString komut = satir.value(QStringLiteral("cmd")).toString();
        const QString arg = satir.value(QStringLiteral("arg")).toString();
        sonuc.append(arg.isEmpty() ? komut : komut + QLatin1Char(' ') + arg);
    }
    return sonuc;
}
