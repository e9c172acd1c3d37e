#pragma once
// A destination in S3-compatible object storage, over HTTPS with AWS Signature Version 4 (libcurl's
// CURLOPT_AWS_SIGV4), in path-style requests (https://host[:port]/bucket/prefix/name) so that
// MinIO-like servers work. The certificate is checked as every TLS peer of the program is. Copies
// are objects directly under the prefix; a PUT stores an object whole or not at all.
#include "remote/CurlHandle.h"
#include "remote/Hedef.h"

#include <memory>

class Ilerleme;
class LongCall;

class S3Hedefi : public Hedef {
public:
    struct Ayar {
        QString host;
        int port = 443;
        QString kova;
        QString onek; // the folder-like part of the keys, "/" between its parts, none at its ends; may be empty
        QString erisimAnahtari;
        QString gizliAnahtar;
        QString bolge = QStringLiteral("us-east-1");
        QString caDosyasi; // the trusted authorities (GuvenilirCA); empty: the system's
    };

    // Raises Hata when the settings cannot make a request: a host, bucket, prefix or region that
    // cannot stand in one, no access key or no secret.
    S3Hedefi(Ayar ayar, LongCall &uzunIslem, Ilerleme &ilerleme);
    ~S3Hedefi() override;

    QString ad() const override;
    // One PUT, then a HEAD for the stored size; an object of the wrong size is deleted again.
    void gonder(const QString &yerelYol, const QString &uzakAd) override;
    // ListObjectsV2 under the prefix with "/" as the delimiter, page after page.
    QList<UzakNesne> listele() override;
    void al(const QString &uzakAd, int fd) override;
    void sil(const QString &uzakAd) override;

    void setZamanAsimi(const ZamanAsimi &zaman) { zaman_ = zaman; }
    // How many keys one listing request asks for; S3 gives at most 1000, the default.
    void setSayfaBoyu(int boy) { sayfaBoyu_ = boy; }

private:
    struct Yanit {
        long durum = 0;
        QByteArray govde; // the body's start, for a listing or an error document
    };

    QByteArray adres(const QString &uzakAd) const;
    QByteArray kovaAdresi(const QByteArray &sorgu) const;
    QString anahtar(const QString &uzakAd) const;
    // Back to the settings every request has: the address, TLS, the signature and its header.
    void hazirla(const QByteArray &adres, CurlList &basliklar);
    CURLcode calistir();
    void birak();
    Yanit yanit(QByteArray govde) const;
    // A transfer that failed before an HTTP status came.
    [[noreturn]] void baglantiHatasi(CURLcode kod, const QString &ne);
    // A status the request did not want; nesne is the object's name for a missing one.
    [[noreturn]] void durumHatasi(const Yanit &y, const QString &ne, const QString &nesne = {});
    qint64 uzakBoy(const QString &uzakAd, const QString &ne);

    Ayar ayar_;
    LongCall &uzunIslem_;
    Ilerleme &ilerleme_;
    ZamanAsimi zaman_;
    int sayfaBoyu_ = 1000;
    std::unique_ptr<CurlHandle> kolu_;
};
