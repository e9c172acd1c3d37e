#include "SftpSunucu.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>

#include <unistd.h>

namespace {

const char sshd[] = "/usr/sbin/sshd";  // an absolute path: sshd re-executes itself for each connection

// Runs a tool to its end; its standard output in cikti. Empty when it succeeded, else why not.
QString calistir(const QString &program, const QStringList &arg, const QByteArray &girdi = {},
                 QByteArray *cikti = nullptr)
{
    QProcess p;
    p.start(program, arg);
    if (!p.waitForStarted())
        return QStringLiteral("%1 did not start: %2").arg(program, p.errorString());
    p.write(girdi);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return program + QStringLiteral(" did not finish");
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("%1 %2 failed: %3")
            .arg(program, arg.join(QLatin1Char(' ')), QString::fromLocal8Bit(p.readAllStandardError()));
    if (cikti)
        *cikti = p.readAllStandardOutput();
    return {};
}

QString nssWrapper()
{
    QStringList yerler{QStringLiteral("/usr/lib64/"), QStringLiteral("/usr/lib/")};
    const QStringList coklu = QDir(QStringLiteral("/usr/lib")).entryList({QStringLiteral("*-linux-gnu*")}, QDir::Dirs);
    for (const QString &ad : coklu)
        yerler.prepend(QStringLiteral("/usr/lib/") + ad + QLatin1Char('/'));
    for (const QString &yer : yerler)
        if (QFileInfo::exists(yer + QStringLiteral("libnss_wrapper.so")))
            return yer + QStringLiteral("libnss_wrapper.so");
    return {};
}

bool yaz(const QString &yol, const QByteArray &veri)
{
    QFile f(yol);
    return f.open(QIODevice::WriteOnly) && f.write(veri) == veri.size();
}

quint16 bosPort()
{
    QTcpServer dinleyici;
    return dinleyici.listen(QHostAddress::LocalHost, 0) ? dinleyici.serverPort() : 0;
}

} // namespace

SftpSunucu::SftpSunucu(const SftpSecenekler &secenekler) : secenekler_(secenekler)
{
    if (hazirla())
        baslat();
}

QString SftpSunucu::adres() const
{
    return QStringLiteral("sftp://127.0.0.1:%1%2/").arg(port_).arg(kokKlasor());
}

QString SftpSunucu::gunluk() const
{
    QFile f(dosya(QStringLiteral("sshd.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool SftpSunucu::hazirla()
{
    if (!klasor_.isValid()) {
        hata_ = QStringLiteral("no temporary folder for sshd: ") + klasor_.errorString();
        return false;
    }
    if (!QFileInfo(QString::fromLatin1(sshd)).isExecutable()) {
        hata_ = QStringLiteral("%1 is missing (Debian's openssh-server; scripts/install-deps installs it)")
                    .arg(QString::fromLatin1(sshd));
        return false;
    }
    if (!QDir().mkpath(kokKlasor())) {
        hata_ = QStringLiteral("cannot make the SFTP root ") + kokKlasor();
        return false;
    }
    const QString tur = secenekler_.anahtarTuru;
    if (!anahtarUret(dosya(QStringLiteral("sunucu_anahtari")), QStringLiteral("ed25519"), {})
        || !anahtarUret(anahtarDosyasi(), tur, secenekler_.anahtarParolasi)
        || !anahtarUret(yabanciAnahtarDosyasi(), tur, {}) || !parmakIziOku() || !hesapYaz())
        return false;
    QFile acik(anahtarDosyasi() + QStringLiteral(".pub"));
    if (!acik.open(QIODevice::ReadOnly) || !yaz(dosya(QStringLiteral("authorized_keys")), acik.readAll())) {
        hata_ = QStringLiteral("cannot write authorized_keys");
        return false;
    }
    return true;
}

bool SftpSunucu::anahtarUret(const QString &yol, const QString &tur, const QString &parola)
{
    hata_ = calistir(QStringLiteral("ssh-keygen"),
                     {QStringLiteral("-q"), QStringLiteral("-t"), tur, QStringLiteral("-N"), parola,
                      QStringLiteral("-C"), QString(), QStringLiteral("-f"), yol});
    return hata_.isEmpty();
}

bool SftpSunucu::parmakIziOku()
{
    QByteArray cikti;
    hata_ = calistir(QStringLiteral("ssh-keygen"),
                     {QStringLiteral("-l"), QStringLiteral("-E"), QStringLiteral("sha256"), QStringLiteral("-f"),
                      dosya(QStringLiteral("sunucu_anahtari.pub"))},
                     {}, &cikti);
    // "256 SHA256:... no comment (ED25519)"
    const QList<QByteArray> alanlar = cikti.split(' ');
    if (hata_.isEmpty() && (alanlar.size() < 2 || !alanlar.at(1).startsWith("SHA256:")))
        hata_ = QStringLiteral("ssh-keygen -l printed no SHA256 fingerprint: ") + QString::fromUtf8(cikti);
    if (!hata_.isEmpty())
        return false;
    parmakIzi_ = QString::fromLatin1(alanlar.at(1));
    return true;
}

// The account in files of its own: the machine's passwd and group as they are (sshd also looks up
// its privilege separation user "sshd" when run as root), the test account appended with the uid
// and gid of whoever runs the test, since an sshd not run as root can serve no one else.
bool SftpSunucu::hesapYaz()
{
    QByteArray ozet;
    hata_ = calistir(QStringLiteral("openssl"),
                     {QStringLiteral("passwd"), QStringLiteral("-6"), QStringLiteral("-stdin")},
                     secenekler_.parola.toUtf8() + '\n', &ozet);
    if (!hata_.isEmpty())
        return false;
    const QByteArray ad = secenekler_.kullanici.toUtf8();
    const QByteArray uid = QByteArray::number(uint(geteuid())), gid = QByteArray::number(uint(getegid()));

    QFile sistemPasswd(QStringLiteral("/etc/passwd")), sistemGroup(QStringLiteral("/etc/group"));
    QByteArray passwd, group;
    if (sistemPasswd.open(QIODevice::ReadOnly))
        for (const QByteArray &satir : sistemPasswd.readAll().split('\n'))
            if (!satir.isEmpty() && !satir.startsWith(ad + ':'))
                passwd += satir + '\n';
    passwd += ad + ":x:" + uid + ':' + gid + ":ZuzorAzuvir test:" + kokKlasor().toUtf8() + ":/bin/sh\n";
    bool grupVar = false;
    if (sistemGroup.open(QIODevice::ReadOnly))
        for (const QByteArray &satir : sistemGroup.readAll().split('\n')) {
            if (satir.isEmpty())
                continue;
            const QList<QByteArray> alanlar = satir.split(':');
            grupVar = grupVar || (alanlar.size() > 2 && alanlar.at(2) == gid);
            group += satir + '\n';
        }
    if (!grupVar)
        group += ad + ":x:" + gid + ":\n";
    // Changed today, never expiring: a zero day would ask for a new password at the login.
    const QByteArray gun = QByteArray::number(QDateTime::currentSecsSinceEpoch() / 86400);
    const QByteArray shadow = ad + ':' + ozet.trimmed() + ':' + gun + ":0:99999:7:::\n";
    if (!yaz(dosya(QStringLiteral("passwd")), passwd) || !yaz(dosya(QStringLiteral("group")), group)
        || !yaz(dosya(QStringLiteral("shadow")), shadow)) {
        hata_ = QStringLiteral("cannot write the test account's files");
        return false;
    }
    return true;
}

bool SftpSunucu::yapilandirmaYaz()
{
    auto tirnakli = [this](const char *ad) { return '"' + dosya(QString::fromLatin1(ad)).toUtf8() + '"'; };
    auto evetHayir = [](bool b) { return QByteArray(b ? "yes" : "no"); };
    // Nothing of /etc/ssh: no Include, a host key and authorised keys of our own, no pid file (as
    // root the default would overwrite the system sshd's). Without PAM, which would check the
    // machine's accounts; StrictModes off, since the temporary folder belongs to the test.
    const QByteArray metin = "ListenAddress 127.0.0.1:" + QByteArray::number(port_) + "\n"
        "HostKey " + tirnakli("sunucu_anahtari") + "\n"
        "AuthorizedKeysFile " + tirnakli("authorized_keys") + "\n"
        "PidFile none\n"
        "UsePAM no\n"
        "StrictModes no\n"
        "AllowUsers " + secenekler_.kullanici.toUtf8() + "\n"
        "PermitRootLogin yes\n"  // the account has uid 0 when the test runs as root
        "PubkeyAuthentication " + evetHayir(secenekler_.anahtarIle) + "\n"
        "PasswordAuthentication " + evetHayir(secenekler_.parolaIle) + "\n"
        "PermitEmptyPasswords no\n"
        "KbdInteractiveAuthentication no\n"
        "Subsystem sftp internal-sftp\n"
        "ForceCommand internal-sftp\n"
        "PermitTTY no\n"
        "AllowTcpForwarding no\n"
        "AllowAgentForwarding no\n"
        "X11Forwarding no\n"
        "PrintMotd no\n"
        "PrintLastLog no\n"
        "UseDNS no\n"
        "LoginGraceTime 30\n"
        "MaxStartups 100\n"
        "LogLevel VERBOSE\n";
    if (!yaz(dosya(QStringLiteral("sshd_config")), metin)) {
        hata_ = QStringLiteral("cannot write sshd_config");
        return false;
    }
    return true;
}

bool SftpSunucu::dinliyor(qint64 gunlukBasi) const
{
    QFile f(dosya(QStringLiteral("sshd.log")));
    if (!f.open(QIODevice::ReadOnly) || !f.seek(gunlukBasi))
        return false;
    return f.readAll().contains("Server listening on 127.0.0.1 port " + QByteArray::number(port_) + '.');
}

bool SftpSunucu::baslat()
{
    if (parmakIzi_.isEmpty())
        return false;  // hazirla() failed; hata() says why
    const QString nss = nssWrapper();
    if (nss.isEmpty()) {
        hata_ = QStringLiteral("libnss_wrapper.so is missing (Debian's libnss-wrapper; scripts/install-deps installs it)");
        return false;
    }
    // As root, sshd insists on its privilege separation folder, which the system's service makes
    // at boot (/run is emptied then) and which may be missing where that service never ran; it is
    // made as that service makes it and left, since the system's sshd uses it too.
    if (geteuid() == 0 && !QFileInfo::exists(QStringLiteral("/run/sshd"))) {
        QDir().mkpath(QStringLiteral("/run/sshd"));
        QFile::setPermissions(QStringLiteral("/run/sshd"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                                | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                                | QFileDevice::ExeOther);
    }
    QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
    ortam.insert(QStringLiteral("LD_PRELOAD"), nss);
    ortam.insert(QStringLiteral("NSS_WRAPPER_PASSWD"), dosya(QStringLiteral("passwd")));
    ortam.insert(QStringLiteral("NSS_WRAPPER_GROUP"), dosya(QStringLiteral("group")));
    ortam.insert(QStringLiteral("NSS_WRAPPER_SHADOW"), dosya(QStringLiteral("shadow")));
    const QString gunlukYolu = dosya(QStringLiteral("sshd.log"));
    const QStringList arg{QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"),
                          dosya(QStringLiteral("sshd_config"))};

    // A free port is picked here and bound by sshd a moment later; another program may take it in
    // between, and then sshd says so and another one is tried. A restart keeps its port.
    const bool yeniPort = port_ == 0;
    for (int deneme = 0; deneme < 10; ++deneme) {
        if (yeniPort)
            port_ = bosPort();
        if (!yapilandirmaYaz())
            return false;
        const qint64 bas = QFileInfo(gunlukYolu).size();
        const auto hazir = [this, bas] { return dinliyor(bas); };
        if (surec_.baslat(QString::fromLatin1(sshd), arg, ortam, gunlukYolu, hazir)) {
            hata_.clear();
            return true;
        }
        hata_ = surec_.hata();
        if (!yeniPort || !hata_.contains(QStringLiteral("Address already in use")))
            return false;
    }
    return false;
}
