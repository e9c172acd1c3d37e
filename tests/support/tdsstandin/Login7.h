#pragma once
// The LOGIN7 request (MS-TDS 2.2.6.4), reduced to what the stand-in checks and records.
#include <QByteArray>
#include <QList>
#include <QString>

struct Login7 {
    quint32 tdsSurumu = 0;
    quint32 paketBoyutu = 0;
    bool uzanti = false;    // the client sent a FeatureExt block
    QList<int> ozellikler;  // the feature ids in it
    QString istemci, kullanici, parola, uygulama, veritabani;

    // Throws BicimHatasi when an offset or length points outside the request.
    static Login7 coz(const QByteArray &veri);
};
