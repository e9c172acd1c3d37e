#include "HttpsSunucu.h"
#include "TestSertifikalari.h"

#include <QFile>

HttpsSunucu::HttpsSunucu(const HttpsSecenekler &secenekler)
{
    if (!TestSertifikalari::hazir()) {
        hataVer(TestSertifikalari::hata());
        return;
    }
    // The body goes through a file: it may hold bytes that are no valid command-line text.
    QFile govde(dosya(QStringLiteral("govde")));
    if (!govde.open(QIODevice::WriteOnly) || govde.write(secenekler.govde) != secenekler.govde.size()) {
        hataVer(QStringLiteral("cannot write ") + govde.fileName());
        return;
    }
    govde.close();
    QStringList arg{QStringLiteral("--body-file"), govde.fileName(),
                    QStringLiteral("--status"), QString::number(secenekler.durum)};
    if (secenekler.yanlisAd)
        arg << QStringLiteral("--cert") << TestSertifikalari::yanlisAdSertifikasi()
            << QStringLiteral("--key") << TestSertifikalari::yanlisAdAnahtari();
    else
        arg << QStringLiteral("--cert") << TestSertifikalari::sunucuSertifikasi()
            << QStringLiteral("--key") << TestSertifikalari::sunucuAnahtari();
    if (!secenekler.konum.isEmpty())
        arg << QStringLiteral("--location") << secenekler.konum;
    baslat(QStringLiteral("httpssunucu.py"), arg);
}

QString HttpsSunucu::adres(const QString &ana) const
{
    return QStringLiteral("https://%1:%2/fb/vrd1.html").arg(ana).arg(port());
}
