#pragma once
// A destination's settings as the installation stores them, and the destination they make.
#include "remote/CurlHandle.h"
#include "remote/Hedef.h"

#include <memory>

class Ilerleme;
class LongCall;

struct HedefAyari {
    // sftp://host[:port]/path, s3://host[:port]/bucket[/prefix] or dosya:/path
    QString adres;
    // SFTP: the login (when empty, the address's "sftp://kim@host/…"); S3: the access key id.
    QString kullanici;
    // In the clear here (the caller opens the stored secret). SFTP: the login's password, or with
    // anahtar the key's passphrase; S3: the secret access key.
    QString parola;
    // SFTP: a private key file; empty: a password login.
    QString anahtar;
    // SFTP: the server's host key fingerprint, "SHA256:…" as ssh-keygen -l -E sha256 prints it.
    QString parmakIzi;
    // S3: the region; empty: us-east-1.
    QString bolge;
};

// The destination of those settings; caDosyasi is the installation's trusted authorities for S3's
// TLS (GuvenilirCA; empty: the system's). Raises Hata, in Turkish, for an address of another kind
// (http:, ftp:, file: …) or a malformed one, and for settings the destination refuses. Nothing is
// connected yet.
std::unique_ptr<Hedef> hedefOlustur(const HedefAyari &ayar, const QString &caDosyasi, LongCall &uzunIslem,
                                    Ilerleme &ilerleme, const ZamanAsimi &zaman = {});
