#include "SmtpSunucu.h"
#include "TestSertifikalari.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

SmtpSunucu::SmtpSunucu(const SmtpSecenekler &secenekler) : secenekler_(secenekler)
{
    QStringList arg{QStringLiteral("--dir"), postaKlasoru()};
    if (secenekler.starttls) {
        if (!TestSertifikalari::hazir()) {
            hataVer(TestSertifikalari::hata());
            return;
        }
        arg << QStringLiteral("--tls-cert") << TestSertifikalari::sunucuSertifikasi()
            << QStringLiteral("--tls-key") << TestSertifikalari::sunucuAnahtari();
    }
    if (!secenekler.kullanici.isEmpty())
        arg << QStringLiteral("--auth-login") << secenekler.kullanici + QLatin1Char(':') + secenekler.parola;
    if (!secenekler.reddedilenAlici.isEmpty())
        arg << QStringLiteral("--refuse-rcpt") << secenekler.reddedilenAlici;
    baslat(QStringLiteral("smtpsunucu.py"), arg);
}

QList<SmtpMesaji> SmtpSunucu::mesajlar() const
{
    QList<SmtpMesaji> sonuc;
    // <n>.json appears after <n>.eml is complete, so counting up to the first missing one is safe.
    for (int n = 1;; ++n) {
        QFile ozet(postaKlasoru() + QStringLiteral("/%1.json").arg(n));
        QFile ham(postaKlasoru() + QStringLiteral("/%1.eml").arg(n));
        if (!ozet.open(QIODevice::ReadOnly) || !ham.open(QIODevice::ReadOnly))
            break;
        const QJsonObject o = QJsonDocument::fromJson(ozet.readAll()).object();
        SmtpMesaji m;
        m.ham = ham.readAll();
        m.gonderen = o.value(QStringLiteral("mail_from")).toString();
        for (const QJsonValue &alici : o.value(QStringLiteral("rcpt_tos")).toArray())
            m.alicilar.append(alici.toString());
        m.tls = o.value(QStringLiteral("tls")).toBool();
        m.mekanizma = o.value(QStringLiteral("auth_mechanism")).toString();
        m.kullanici = o.value(QStringLiteral("login")).toString();
        sonuc.append(m);
    }
    return sonuc;
}
