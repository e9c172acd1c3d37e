#pragma once
// A destination on an SFTP server, through libcurl's SSH backend (libssh2), on one handle whose SSH
// session is kept between calls. The server's host key is pinned by its SHA256 fingerprint: a
// server showing another key gets neither the login nor a byte of a file, and without a fingerprint
// no connection is made at all (libcurl would take any key). The login is a password or a private
// key file with its passphrase; nothing else is tried (no agent, no key of the user's ~/.ssh).
#include "remote/CurlHandle.h"
#include "remote/Hedef.h"

#include <memory>

class Ilerleme;
class LongCall;

class SftpHedefi : public Hedef {
public:
    struct Ayar {
        QString host;
        int port = 22;
        QString klasor; // absolute on the server: "/srv/yedek", or "/"
        QString kullanici;
        QString parola;         // the login's password; with a key file, the key's passphrase (empty: none)
        QString anahtarDosyasi; // a private key file (OpenSSH's format); empty: a password login
        QString parmakIzi;      // the host key's, as ssh-keygen -l -E sha256 prints it: "SHA256:…"
    };

    // Raises Hata, before any connection, when the settings cannot make a safe one: no fingerprint
    // or a malformed one, no user, neither a password nor a key, a host or folder that cannot stand
    // in an address. Connects at the first call.
    SftpHedefi(Ayar ayar, LongCall &uzunIslem, Ilerleme &ilerleme);
    ~SftpHedefi() override;

    QString ad() const override;
    // To geciciAd(uzakAd), whose size is then read back; only a whole copy is renamed to uzakAd.
    void gonder(const QString &yerelYol, const QString &uzakAd) override;
    QList<UzakNesne> listele() override;
    void al(const QString &uzakAd, int fd) override;
    void sil(const QString &uzakAd) override;

    void setZamanAsimi(const ZamanAsimi &zaman) { zaman_ = zaman; }

    // The SHA256 fingerprint ("SHA256:…") of the host key the server at host:port shows, for the
    // user to confirm on first contact, as ssh asks. The connection ends right after the key
    // exchange: no user name, password or key is sent. Raises BaglantiHatasi when no key was seen
    // (the server is out of reach or no SSH server), Hata for a host that is no host name.
    static QString parmakIziniOgren(const QString &host, int port, LongCall &uzunIslem, const ZamanAsimi &zaman = {});
    // A fingerprint as a user may paste it (ssh-keygen's whole line, with or without base64's
    // padding) in the form "SHA256:<43 characters>"; empty when it holds no SHA256 fingerprint.
    static QString parmakIziDuzelt(const QString &metin);

private:
    // A regular file of the folder's long listing, whatever its name.
    struct Girdi {
        QString ad;
        qint64 boy = 0;
    };

    QString yol(const QString &uzakAd = {}) const;
    QByteArray adres(const QString &uzakAd) const;
    QByteArray klasorAdresi() const;
    void hazirla();
    CURLcode calistir();
    void birak();
    // The folder's message for a failed call: ne says what was being done ("Muhasebe.zip
    // gönderilemedi"); the handle is dropped, so the next call starts a session of its own.
    // ayrinti: libcurl's words of that failure, when another call has run since.
    [[noreturn]] void hataVer(CURLcode kod, const QString &ne, const QString &ayrinti = {});
    QString parmakIziUyusmuyor(const QString &ayrinti) const;
    // The stored size: the server's stat, or its listing for an empty file (libcurl reports a
    // size of 0 as unknown). CURLE_REMOTE_FILE_NOT_FOUND gives -1 when yoksa is set.
    qint64 uzakBoy(const QString &uzakAd, const QString &ne, bool yoksaEksiBir = false);
    QList<Girdi> uzunListe(const QString &ne);
    // Quote commands on the folder (rename, rm), no transfer.
    CURLcode komutlar(const QList<QByteArray> &satirlar);

    Ayar ayar_;
    QByteArray pin_; // the fingerprint's base64, as CURLOPT_SSH_HOST_PUBLIC_KEY_SHA256 takes it
    bool rsaAnahtar_ = false;
    LongCall &uzunIslem_;
    Ilerleme &ilerleme_;
    ZamanAsimi zaman_;
    std::unique_ptr<CurlHandle> kolu_;
};
