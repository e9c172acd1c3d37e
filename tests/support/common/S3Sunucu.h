#pragma once
// An S3-compatible server for one test (tests/support/sunucular/s3sunucu.js: s3rver under Node.js,
// installed into tests/support/s3/ by scripts/install-deps) on 127.0.0.1 over HTTPS with the test
// certificate (TestSertifikalari), path-style requests (https://127.0.0.1:<port>/<bucket>/<key>),
// one bucket made at start and one access key. It checks Signature Version 4 as S3 does, so a
// client must sign what the server canonicalises: the x-amz-content-sha256 header is required, each
// path segment is percent-encoded but for A-Z a-z 0-9 - _ . ~, the query's parameters are sorted
// and encoded ("/" as %2F). The payload's hash is not compared with the body. Requests with no
// signature are refused (403 AccessDenied) as by a private bucket, and signatures for another
// region (400 AuthorizationHeaderMalformed).
#include "SunucuSureci.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTemporaryDir>

struct S3Secenekler {
    QString kova = QStringLiteral("zuzor-yedekler");
    QString erisimAnahtari = QStringLiteral("ZUZORTESTANAHTAR0001");
    QString gizliAnahtar = QStringLiteral("Zuzor/Gizli+Anahtar/0123456789abcdefABCD");
    QString bolge = QStringLiteral("us-east-1");
};

struct S3Nesnesi {
    QString ad;   // the key, "/" included
    qint64 boyut = 0;

    bool operator==(const S3Nesnesi &o) const { return ad == o.ad && boyut == o.boyut; }
};

class S3Sunucu {
public:
    explicit S3Sunucu(const S3Secenekler &secenekler = {});
    S3Sunucu(const S3Sunucu &) = delete;
    S3Sunucu &operator=(const S3Sunucu &) = delete;

    // Whether the server is up; if not, hata() says why. Check it first: QVERIFY2(s.calisiyor(), ...).
    bool calisiyor() const { return surec_.calisiyor(); }
    QString hata() const { return hata_; }
    // Stays the same across durdur() and baslat().
    quint16 port() const { return port_; }
    // "https://127.0.0.1:<port>"; an object is at adres() + "/" + kova() + "/" + its key.
    QString adres() const;
    const QString &kova() const { return secenekler_.kova; }
    const QString &erisimAnahtari() const { return secenekler_.erisimAnahtari; }
    const QString &gizliAnahtar() const { return secenekler_.gizliAnahtar; }
    const QString &bolge() const { return secenekler_.bolge; }

    // What the bucket holds, by key, read from the server's folder (so also while it is down).
    QList<S3Nesnesi> nesneler() const;
    // One object per request answered: method, url (as sent), status, authorization (its scheme,
    // "AWS4-HMAC-SHA256" or empty), content_sha256 (the x-amz-content-sha256 header).
    QList<QJsonObject> istekler() const;

    // "Down": the port refuses connections; the objects stay.
    void durdur() { surec_.durdur(); }
    // Up again on the same port, with the same bucket and objects.
    bool baslat();

private:
    QString dosya(const QString &ad) const { return klasor_.filePath(ad); }
    bool portOkundu();

    S3Secenekler secenekler_;
    QTemporaryDir klasor_;
    SunucuSureci surec_;
    quint16 port_ = 0;
    QString hata_;
};
