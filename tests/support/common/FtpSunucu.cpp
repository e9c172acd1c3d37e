#include "FtpSunucu.h"
#include "TestSertifikalari.h"

#include <QDir>
#include <QFile>

FtpSunucu::FtpSunucu(const FtpSecenekler &secenekler) : secenekler_(secenekler)
{
    if (!QDir().mkpath(kokKlasor())) {
        hataVer(QStringLiteral("cannot make the FTP root ") + kokKlasor());
        return;
    }
    QStringList arg{QStringLiteral("--user"), secenekler.kullanici, QStringLiteral("--password"),
                    secenekler.parola, QStringLiteral("--home"), kokKlasor()};
    if (secenekler.tls || secenekler.tlsZorunlu) {
        if (!TestSertifikalari::hazir()) {
            hataVer(TestSertifikalari::hata());
            return;
        }
        arg << QStringLiteral("--tls-cert") << TestSertifikalari::sunucuSertifikasi()
            << QStringLiteral("--tls-key") << TestSertifikalari::sunucuAnahtari();
        if (secenekler.tlsZorunlu)
            arg << QStringLiteral("--tls-required");
    }
    if (secenekler.kes)
        arg << QStringLiteral("--truncate-stor");
    if (secenekler.indirmeyiKes)
        arg << QStringLiteral("--truncate-retr");
    if (!secenekler.hazirListe.isEmpty()) {
        QFile liste(dosya(QStringLiteral("liste")));
        const QByteArray &veri = secenekler.hazirListe;
        if (!liste.open(QIODevice::WriteOnly) || liste.write(veri) != veri.size()) {
            hataVer(QStringLiteral("cannot write ") + liste.fileName());
            return;
        }
        arg << QStringLiteral("--list-file") << liste.fileName();
    }
    if (secenekler.mlsdYok)
        arg << QStringLiteral("--no-mlsd");
    if (secenekler.sizeYok)
        arg << QStringLiteral("--no-size");
    if (secenekler.sessiz)
        arg << QStringLiteral("--silent");
    if (secenekler.olumBayti >= 0)
        arg << QStringLiteral("--die-after-bytes") << QString::number(secenekler.olumBayti);
    if (secenekler.takilmaBayti >= 0)
        arg << QStringLiteral("--stall-after-bytes") << QString::number(secenekler.takilmaBayti);
    if (secenekler.hizSiniri > 0)
        arg << QStringLiteral("--upload-limit") << QString::number(secenekler.hizSiniri);
    if (!secenekler.yuklemeYaniti.isEmpty())
        arg << QStringLiteral("--stor-reply") << secenekler.yuklemeYaniti;
    if (!secenekler.girisYaniti.isEmpty())
        arg << QStringLiteral("--login-reply") << secenekler.girisYaniti;
    baslat(QStringLiteral("ftpsunucu.py"), arg);
}

QString FtpSunucu::adres() const
{
    return QStringLiteral("ftp://127.0.0.1:%1/").arg(port());
}
