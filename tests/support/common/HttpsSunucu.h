#pragma once
// An HTTPS server for one test (tests/support/sunucular/httpssunucu.py): TLS 1.2 or later with a
// test certificate, the same answer to every GET whatever the path, and a log of the requests.
#include "YerelSunucu.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

struct HttpsSecenekler {
    QByteArray govde;
    int durum = 200;
    QString konum;           // a Location header when set (with durum 302, say)
    bool yanlisAd = false;   // serves TestSertifikalari::yanlisAdSertifikasi(), not valid at 127.0.0.1
};

class HttpsSunucu : public YerelSunucu {
public:
    explicit HttpsSunucu(const HttpsSecenekler &secenekler = {});

    // "https://<ana>:<port>/fb/vrd1.html"; the good certificate holds both 127.0.0.1 and localhost.
    QString adres(const QString &ana = QStringLiteral("127.0.0.1")) const;
    // One object per request: method, path, request_version ("HTTP/1.0"), headers (name: value).
    QList<QJsonObject> istekler() const { return gunluk(); }
};
