#pragma once
// An SFTP server for one test: OpenSSH's own sshd (Debian's openssh-server) on 127.0.0.1 at a free
// port, with a configuration, a host key and client keys made anew in the fixture's temporary
// folder, never the system's sshd or its files. It runs as whoever runs the test (root on CI, an
// ordinary user elsewhere) and serves one test account of its own, which lives only in passwd,
// group and shadow files of the fixture that nss_wrapper (Debian's libnss-wrapper, preloaded into
// sshd alone) shows to sshd: sshd checks the password against that account's hash without PAM, so
// password and key logins both work without touching the machine's accounts, as any user. The
// account's home is kokKlasor(), so "~/" on the client is the SFTP root as well. SFTP only
// (internal-sftp, no shell); sshd's log goes to a file, gunluk().
#include "SunucuSureci.h"

#include <QString>
#include <QTemporaryDir>

struct SftpSecenekler {
    QString kullanici = QStringLiteral("zuzoryedek");
    QString parola = QStringLiteral("Sftp Şifre:1");
    bool anahtarIle = true;     // public key logins accepted (anahtarDosyasi() is authorised)
    bool parolaIle = true;      // password logins accepted
    // The client key's type as ssh-keygen -t takes it. Debian 12's libcurl (libssh2 1.10) signs
    // with an RSA key only as ssh-rsa (SHA-1), which OpenSSH 8.8 and later refuse: "rsa" shows that.
    QString anahtarTuru = QStringLiteral("ed25519");
    QString anahtarParolasi;    // the client key's passphrase; empty: none
};

class SftpSunucu {
public:
    explicit SftpSunucu(const SftpSecenekler &secenekler = {});
    SftpSunucu(const SftpSunucu &) = delete;
    SftpSunucu &operator=(const SftpSunucu &) = delete;

    // Whether sshd is up; if not, hata() says why. Check it first: QVERIFY2(s.calisiyor(), ...).
    bool calisiyor() const { return surec_.calisiyor(); }
    QString hata() const { return hata_; }
    // Stays the same across durdur() and baslat(), so a client can be pointed at a server that is down.
    quint16 port() const { return port_; }

    const QString &kullanici() const { return secenekler_.kullanici; }
    const QString &parola() const { return secenekler_.parola; }
    const QString &anahtarParolasi() const { return secenekler_.anahtarParolasi; }
    // The SFTP root on disk, an absolute path, which is also the path a client names.
    QString kokKlasor() const { return dosya(QStringLiteral("kok")); }
    // "sftp://127.0.0.1:<port><kokKlasor()>/"
    QString adres() const;
    // The client's private key (OpenSSH's format), authorised for the account; its public half
    // beside it with ".pub" appended.
    QString anahtarDosyasi() const { return dosya(QStringLiteral("istemci_anahtari")); }
    // A key of the same type that the server does not know.
    QString yabanciAnahtarDosyasi() const { return dosya(QStringLiteral("yabanci_anahtar")); }
    // The host key's SHA256 fingerprint as `ssh-keygen -l -E sha256` prints it: "SHA256:" and
    // unpadded base64. libcurl's CURLOPT_SSH_HOST_PUBLIC_KEY_SHA256 takes the part after "SHA256:".
    QString parmakIzi() const { return parmakIzi_; }
    // sshd's log so far (LogLevel VERBOSE: "Accepted publickey for ...", "Failed password for ...").
    QString gunluk() const;

    // "Down": sshd and every connection it serves end, and the port refuses connections.
    void durdur() { surec_.durdur(); }
    // Up again on the same port with the same host key and account.
    bool baslat();

private:
    QString dosya(const QString &ad) const { return klasor_.filePath(ad); }
    bool hazirla();
    bool anahtarUret(const QString &yol, const QString &tur, const QString &parola);
    bool parmakIziOku();
    bool hesapYaz();
    bool yapilandirmaYaz();
    bool dinliyor(qint64 gunlukBasi) const;

    SftpSecenekler secenekler_;
    QTemporaryDir klasor_;
    SunucuSureci surec_;
    quint16 port_ = 0;
    QString parmakIzi_;
    QString hata_;
};
