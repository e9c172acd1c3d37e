#include "backup/BaglantiMetni.h"

#include "platform/GizliSil.h"
#include "platform/Hata.h"

#include <QScopeGuard>

QString baglantiDegeri(const QString &ad, const QString &deger)
{
    // FreeTDS reads a value up to the next ';'; a value beginning with '{' up to the first "}"
    // that is followed by ';' or the end, taking what lies between as it stands (the FreeTDS of
    // Debian 12 does not read "}}" as one brace). So: plain when nothing in it can end it early,
    // else in braces; a value holding "};" cannot be carried whole and is refused.
    const bool kenarBosluk = !deger.isEmpty() && (deger.front().isSpace() || deger.back().isSpace());
    if (!deger.contains(u';') && !deger.startsWith(u'{') && !kenarBosluk)
        return deger;
    if (deger.contains(QStringLiteral("};")))
        throw Hata(QStringLiteral("SQL Server'a bağlanılamadı: Ayarlar penceresinin %1 alanı yan yana \"};\" "
                                  "karakterlerini içeriyor ve sürücü (FreeTDS) bu ikisini bir arada taşıyamaz. %2")
                       .arg(ad, ad.endsWith(QStringLiteral("Şifre"))
                                    ? QStringLiteral("SQL Server'da parolayı bu iki karakteri yan yana içermeyen bir "
                                                     "parolayla değiştirip yeni parolayı Ayarlar'a girin.")
                                    : QStringLiteral("Değeri Ayarlar penceresinde düzeltip Test'e basın.")));
    return u'{' + deger + u'}';
}

QString baglantiMetni(const SqlGiris &giris)
{
    // The driver's name goes between braces as it stands: a brace or a semicolon would end it and
    // let the rest add attributes of its own.
    if (giris.surucu.contains(u'{') || giris.surucu.contains(u'}') || giris.surucu.contains(u';'))
        throw Hata(QStringLiteral("SQL Server'a bağlanılamadı: ODBC sürücüsünün adı (%1 kurulum ayarı) \"{\", \"}\" "
                                  "ya da \";\" içeremez. Düzeltmek için: zuzorazuvir-kur <çalışma klasörü> %1=FreeTDS")
                       .arg(QStringLiteral("OdbcSurucu")));
    // A braced password is a copy of its own, wiped once it is in the text; the text is the
    // caller's to wipe once sent.
    QString parola = baglantiDegeri(QStringLiteral("SQL Server Şifre"), giris.parola);
    const auto sil = qScopeGuard([&parola] { gizliSil(parola); });
    return QStringLiteral("DRIVER={%1};UID=%2;PWD=%3;SERVER=%4;TDS_Version=7.4;")
        .arg(giris.surucu, baglantiDegeri(QStringLiteral("SQL Server Kullanıcı"), giris.kullanici), parola,
             baglantiDegeri(QStringLiteral("SQL Sunucu"), giris.sunucu));
}

QString koseliAd(const QString &ad)
{
    QString s = ad;
    s.replace(u']', QStringLiteral("]]"));
    return u'[' + s + u']';
}

QString metinSabiti(const QString &metin)
{
    QString s = metin;
    s.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("N'") + s + u'\'';
}
