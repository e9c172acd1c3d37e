/*
 * Runs s3sunucu.js under Node.js as a child process and follows it through files in a temporary
 * folder: the port file shows that it is ready, the log gives the requests, and the data folder
 * gives the objects. The constructor checks the folder and the certificates before it calls
 * baslat(). A later baslat() after durdur() finds the same port and objects, because port_ and the
 * folder outlive the process.
 */
#include "S3Sunucu.h"
#include "TestSertifikalari.h"
#include "YerelSunucu.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>

#include <algorithm>

namespace {

// s3rver keeps each object as "<key>._S3rver_object" below the bucket's folder, with its metadata
// beside it.
const QString nesneEki = QStringLiteral("._S3rver_object");

} // namespace

S3Sunucu::S3Sunucu(const S3Secenekler &secenekler) : secenekler_(secenekler)
{
    if (!klasor_.isValid()) {
        hata_ = QStringLiteral("no temporary folder for the S3 server: ") + klasor_.errorString();
        return;
    }
    if (!TestSertifikalari::hazir()) {
        hata_ = TestSertifikalari::hata();
        return;
    }
    baslat();
}

QString S3Sunucu::adres() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(port_);
}

// The readiness check that baslat() hands to surec_: false until the port file can be opened.
// Content that is not a number gives port 0, which baslat() reports as a failed start.
bool S3Sunucu::portOkundu()
{
    // The server writes the file under another name and renames it: once it opens, it is whole.
    QFile f(dosya(QStringLiteral("port")));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    port_ = quint16(f.readAll().trimmed().toUInt());
    return true;
}

bool S3Sunucu::baslat()
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    const QString betik = YerelSunucu::betikKlasoru() + QStringLiteral("s3sunucu.js");
    if (node.isEmpty()) {
        hata_ = QStringLiteral("node is not installed (Node.js 20 with npm runs the S3 test server)");
        return false;
    }
    if (!QFileInfo::exists(betik)) {
        hata_ = QStringLiteral("%1 not found (ZUZOR_SOURCE_DIR is \"%2\")")
                    .arg(betik, qEnvironmentVariable("ZUZOR_SOURCE_DIR"));
        return false;
    }
    // A port file left by an earlier run would make portOkundu() succeed before the new process
    // has written its own.
    QFile::remove(dosya(QStringLiteral("port")));
    // port_ is passed as 0 on the first start and as the number read back then on a restart, so an
    // address a client already holds stays valid.
    const QStringList arg{betik,
                          QStringLiteral("--port-file"), dosya(QStringLiteral("port")),
                          QStringLiteral("--log"), dosya(QStringLiteral("istekler.jsonl")),
                          QStringLiteral("--directory"), dosya(QStringLiteral("veri")),
                          QStringLiteral("--bucket"), secenekler_.kova,
                          QStringLiteral("--access-key"), secenekler_.erisimAnahtari,
                          QStringLiteral("--secret"), secenekler_.gizliAnahtar,
                          QStringLiteral("--region"), secenekler_.bolge,
                          QStringLiteral("--cert"), TestSertifikalari::sunucuSertifikasi(),
                          QStringLiteral("--key"), TestSertifikalari::sunucuAnahtari(),
                          QStringLiteral("--port"), QString::number(port_)};
    const bool basladi = surec_.baslat(node, arg, QProcessEnvironment::systemEnvironment(),
                                       dosya(QStringLiteral("s3sunucu.log")), [this] { return portOkundu(); });
    hata_ = basladi && port_ == 0 ? QStringLiteral("s3sunucu.js wrote no port number") : surec_.hata();
    return basladi && port_ != 0;
}

QList<S3Nesnesi> S3Sunucu::nesneler() const
{
    QList<S3Nesnesi> sonuc;
    const QDir kovaKlasoru(dosya(QStringLiteral("veri/")) + secenekler_.kova);
    // Without Hidden, objects whose key has a segment starting with a dot would be left out.
    QDirIterator it(kovaKlasoru.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString yol = it.next();
        // With the default bucket, veri/zuzor-yedekler/2026/a.zip._S3rver_object becomes the key
        // 2026/a.zip; files without the suffix are skipped.
        if (yol.endsWith(nesneEki))
            sonuc.append({kovaKlasoru.relativeFilePath(yol).chopped(nesneEki.size()), QFileInfo(yol).size()});
    }
    // The iterator promises no order, so sorting by key lets a test compare the whole list with an
    // expected one.
    std::sort(sonuc.begin(), sonuc.end(), [](const S3Nesnesi &a, const S3Nesnesi &b) { return a.ad < b.ad; });
    return sonuc;
}

QList<QJsonObject> S3Sunucu::istekler() const
{
    QList<QJsonObject> sonuc;
    QFile f(dosya(QStringLiteral("istekler.jsonl")));
    if (!f.open(QIODevice::ReadOnly))
        return sonuc;
    // split() returns at least one piece even for an empty file, so removeLast() has something to
    // remove.
    QList<QByteArray> satirlar = f.readAll().split('\n');
    // The last piece is either empty or a line still being written.
    satirlar.removeLast();
    for (const QByteArray &satir : std::as_const(satirlar))
        sonuc.append(QJsonDocument::fromJson(satir).object());
    return sonuc;
}
