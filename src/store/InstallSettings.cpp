#include "store/InstallSettings.h"

#include "platform/Hata.h"
#include "store/IniFile.h"
#include "store/ParolaKoruma.h"

namespace {
QString yol(const QString &folder)
{
    return folder + u'/' + QLatin1String(InstallSettings::DosyaAdi);
}
} // namespace

QStringList InstallSettings::keys()
{
    return {QStringLiteral("BulutSayfa"), QStringLiteral("FtpKullaniciOnek"), QStringLiteral("FtpParolaOnek"),
            QStringLiteral("PostaSunucu"), QStringLiteral("PostaKullanici"), QStringLiteral("PostaParola"),
            QStringLiteral("PostaPort"), QStringLiteral("OdbcSurucu"), QStringLiteral("GuvenilirCA")};
}

bool InstallSettings::isSecret(const QString &key)
{
    return key == QLatin1String("FtpParolaOnek") || key == QLatin1String("PostaParola");
}

void InstallSettings::set(const QString &key, const QString &value)
{
    if (key == QLatin1String("BulutSayfa")) BulutSayfa = value;
    else if (key == QLatin1String("FtpKullaniciOnek")) FtpKullaniciOnek = value;
    else if (key == QLatin1String("FtpParolaOnek")) FtpParolaOnek = value;
    else if (key == QLatin1String("PostaSunucu")) PostaSunucu = value;
    else if (key == QLatin1String("PostaKullanici")) PostaKullanici = value;
    else if (key == QLatin1String("PostaParola")) PostaParola = value;
    else if (key == QLatin1String("OdbcSurucu")) OdbcSurucu = value;
    else if (key == QLatin1String("GuvenilirCA")) GuvenilirCA = value;
    else if (key == QLatin1String("PostaPort")) {
        bool ok = false;
        const int port = value.toInt(&ok);
        if (!ok || port < 1 || port > 65535)
            throw Hata(QStringLiteral("PostaPort geçerli bir kapı numarası değil: '%1'").arg(value));
        PostaPort = port;
    } else
        throw Hata(QStringLiteral("Bilinmeyen kurulum ayarı: '%1'").arg(key));
}

QString InstallSettings::get(const QString &key) const
{
    if (key == QLatin1String("BulutSayfa")) return BulutSayfa;
    if (key == QLatin1String("FtpKullaniciOnek")) return FtpKullaniciOnek;
    if (key == QLatin1String("FtpParolaOnek")) return FtpParolaOnek;
    if (key == QLatin1String("PostaSunucu")) return PostaSunucu;
    if (key == QLatin1String("PostaKullanici")) return PostaKullanici;
    if (key == QLatin1String("PostaParola")) return PostaParola;
    if (key == QLatin1String("PostaPort")) return QString::number(PostaPort);
    if (key == QLatin1String("OdbcSurucu")) return OdbcSurucu;
    if (key == QLatin1String("GuvenilirCA")) return GuvenilirCA;
    throw Hata(QStringLiteral("Bilinmeyen kurulum ayarı: '%1'").arg(key));
}

InstallSettings InstallSettings::load(const QString &folder)
{
    const IniFile ini(yol(folder));
    InstallSettings s;
    const QString bolum = QLatin1String(Bolum);
    for (const QString &key : keys()) {
        const QString v = ini.readString(bolum, key, s.get(key));
        s.set(key, isSecret(key) ? ParolaKoruma::coz(v) : v);
    }
    return s;
}

void InstallSettings::save(const QString &folder) const
{
    const IniFile ini(yol(folder));
    const QString bolum = QLatin1String(Bolum);
    for (const QString &key : keys())
        ini.writeString(bolum, key, isSecret(key) ? ParolaKoruma::koru(get(key)) : get(key));
}
