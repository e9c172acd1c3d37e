/*
 * Makes a private certificate authority and two server certificates by running the openssl command
 * in a temporary folder, and gives out the paths of the resulting files. Everything rests on one
 * static Uretim object: the first call to a public method builds it, which runs the whole
 * generation, and later calls reuse the outcome. The authority comes first because its key signs
 * the other two. The first step that fails ends the chain; its message is kept, and the path
 * methods then return empty strings.
 */
#include "TestSertifikalari.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// Our own configuration, so the system's openssl.cnf (its default extensions) changes nothing.
const char yapilandirma[] = R"(
[req]
distinguished_name = ad
prompt = no
[ad]
CN = ZuzorAzuvir
[yetkili]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[sunucu]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
subjectAltName = DNS:localhost, IP:127.0.0.1
[yanlisAd]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
subjectAltName = DNS:baska.example
)";

// Holds the folder and the outcome together, so the files live exactly as long as this object. The
// constructor body runs uret() when both members already exist.
struct Uretim {
    QTemporaryDir klasor;
    QString hata;

    Uretim() { hata = uret(); }

    QString yol(const QString &ad) const { return klasor.filePath(ad); }

    // Returns an empty string on success and a message otherwise, which lets the callers chain
    // steps on isEmpty().
    QString openssl(const QStringList &arg) const
    {
        QProcess p;
        // Bare names such as "ca.key" in the arguments are resolved against this folder.
        p.setWorkingDirectory(klasor.path());
        p.start(QStringLiteral("openssl"), arg);
        if (!p.waitForStarted())
            return QStringLiteral("openssl did not start: ") + p.errorString();
        if (!p.waitForFinished(60000)) {
            p.kill();
            // Reaps the killed child, so that the QProcess is not destroyed while it still runs.
            p.waitForFinished();
            return QStringLiteral("openssl did not finish: ") + arg.join(QLatin1Char(' '));
        }
        // The exit code means something only after a normal exit, so a crash is checked for as
        // well.
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return QStringLiteral("openssl %1 failed: %2")
                .arg(arg.join(QLatin1Char(' ')), QString::fromLocal8Bit(p.readAllStandardError()));
        return {};
    }

    // A new key and a request, then the authority's signature with the named extensions.
    QString imzala(const QString &ad, const QString &kn, const QString &bolum, int seriNo) const
    {
        const QString cnf = yol(QStringLiteral("openssl.cnf"));
        // -noenc writes the key without a passphrase, so openssl does not stop to ask for one and
        // servers can load it directly. -subj takes the place of the CN in the configuration.
        QString h = openssl({QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-config"), cnf,
                             QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                             QStringLiteral("ec_paramgen_curve:P-256"), QStringLiteral("-noenc"),
                             QStringLiteral("-keyout"), ad + QStringLiteral(".key"), QStringLiteral("-out"),
                             ad + QStringLiteral(".csr"), QStringLiteral("-subj"),
                             QStringLiteral("/CN=") + kn});
        if (!h.isEmpty())
            return h;
        // The request carries no extensions; they come from the section named by bolum at signing.
        // A wrong section name would therefore change what the certificate is valid for, not its
        // key.
        return openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                        ad + QStringLiteral(".csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                        QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-set_serial"),
                        QString::number(seriNo), QStringLiteral("-days"), QStringLiteral("3650"),
                        QStringLiteral("-extfile"), cnf, QStringLiteral("-extensions"), bolum,
                        QStringLiteral("-out"), ad + QStringLiteral(".pem")});
    }

    QString uret() const
    {
        if (!klasor.isValid())
            return QStringLiteral("no temporary folder for the certificates: ") + klasor.errorString();
        QFile cnf(yol(QStringLiteral("openssl.cnf")));
        if (!cnf.open(QIODevice::WriteOnly) || cnf.write(yapilandirma) < 0)
            return QStringLiteral("cannot write ") + cnf.fileName();
        // Closing flushes the buffered text; openssl is another process and could otherwise read
        // an incomplete file.
        cnf.close();
        // -x509 makes a self-signed certificate instead of a request. The yetkili section marks it
        // as an authority, which clients require of an issuer.
        QString h = openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-config"),
                             cnf.fileName(), QStringLiteral("-extensions"), QStringLiteral("yetkili"),
                             QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                             QStringLiteral("ec_paramgen_curve:P-256"), QStringLiteral("-noenc"),
                             QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                             QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("3650"),
                             QStringLiteral("-subj"), QStringLiteral("/CN=ZuzorAzuvir Test CA")});
        // The serial numbers 2 and 3 differ because one issuer must not use the same number twice.
        if (h.isEmpty())
            h = imzala(QStringLiteral("sunucu"), QStringLiteral("localhost"), QStringLiteral("sunucu"), 2);
        if (h.isEmpty())
            h = imzala(QStringLiteral("yanlisad"), QStringLiteral("baska.example"),
                       QStringLiteral("yanlisAd"), 3);
        return h;
    }
};

const Uretim &uretim()
{
    static const Uretim u;  // once per process; thread-safe, and removed at exit
    return u;
}

} // namespace

// Asking for the error starts the generation, and so does hazir(). The first call blocks while
// openssl runs up to five times: once for the authority and twice for each server certificate.
QString TestSertifikalari::hata()
{
    return uretim().hata;
}

QString TestSertifikalari::yol(const QString &ad)
{
    // A failure halfway can leave some files behind, such as ca.pem without sunucu.pem, so no path
    // is given out unless every step worked.
    return hazir() ? uretim().yol(ad) : QString();
}

QString TestSertifikalari::caDosyasi()
{
    return yol(QStringLiteral("ca.pem"));
}

QString TestSertifikalari::sunucuSertifikasi()
{
    return yol(QStringLiteral("sunucu.pem"));
}

QString TestSertifikalari::sunucuAnahtari()
{
    return yol(QStringLiteral("sunucu.key"));
}

QString TestSertifikalari::yanlisAdSertifikasi()
{
    return yol(QStringLiteral("yanlisad.pem"));
}

// Belongs to yanlisad.pem only: imzala() makes a new key for each certificate, so the two pairs
// cannot be mixed.
QString TestSertifikalari::yanlisAdAnahtari()
{
    return yol(QStringLiteral("yanlisad.key"));
}
