#include "store/IniFile.h"

#include "platform/DenetimKarakteri.h"
#include "platform/Hata.h"
#include "platform/Kod1254.h"
#include "platform/MetinDosyasi.h"
#include "platform/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {
bool bolumBasi(const QString &satir, QString *ad = nullptr)
{
    const QString t = satir.trimmed();
    if (!t.startsWith(u'[') || !t.endsWith(u']'))
        return false;
    if (ad)
        *ad = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// The key's name when the line holds one.
bool anahtarSatiri(const QString &satir, QString &ad, QString &deger)
{
    const qsizetype esit = satir.indexOf(u'=');
    if (esit <= 0 || satir.trimmed().startsWith(u';'))
        return false;
    ad = satir.left(esit).trimmed();
    deger = satir.mid(esit + 1).trimmed();
    return true;
}

bool esit(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    QString bolum, ad, deger;
    bool icinde = false;
    for (const QString &s : MetinDosyasi::satirlar(path_)) {
        if (bolumBasi(s, &bolum))
            icinde = esit(bolum, section);
        else if (icinde && anahtarSatiri(s, ad, deger) && esit(ad, key))
            return deger;
    }
    return def;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    bool ok = false;
    const int n = readString(section, key).toInt(&ok);
    return ok ? n : def;
}

QList<std::pair<QString, QString>> IniFile::readSection(const QString &section) const
{
    QList<std::pair<QString, QString>> anahtarlar;
    QString bolum, ad, deger;
    bool icinde = false;
    for (const QString &s : MetinDosyasi::satirlar(path_)) {
        if (bolumBasi(s, &bolum))
            icinde = esit(bolum, section);
        else if (icinde && anahtarSatiri(s, ad, deger))
            anahtarlar.append({ad, deger});
    }
    return anahtarlar;
}

void IniFile::removeKeys(const QString &section, const QStringList &keys) const
{
    QStringList s = MetinDosyasi::satirlar(path_);
    QString bolum, ad, deger;
    bool icinde = false, degisti = false;
    for (qsizetype i = 0; i < s.size();) {
        if (bolumBasi(s[i], &bolum))
            icinde = esit(bolum, section);
        else if (icinde && anahtarSatiri(s[i], ad, deger) && keys.contains(ad, Qt::CaseInsensitive)) {
            s.removeAt(i);
            degisti = true;
            continue;
        }
        ++i;
    }
    if (degisti)
        yaz(s);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value) const
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value) const
{
    // A line break in a value would add keys and sections of its own.
    for (const QString *metin : {&section, &key, &value})
        if (denetimKarakteriVar(*metin))
            throw Hata(QStringLiteral("%1 dosyasına yazılamadı: %2 değeri satır sonu gibi bir denetim karakteri "
                                      "içeriyor. Değeri satır sonu olmadan yeniden yazın.")
                           .arg(QDir::toNativeSeparators(QFileInfo(path_).absoluteFilePath()), key));
    QStringList s = MetinDosyasi::satirlar(path_);
    const QString yeni = key + u'=' + value;
    QString bolum, ad, deger;
    qsizetype bolumSonu = -1; // index after the last line of the wanted section
    bool icinde = false, yazildi = false;
    for (qsizetype i = 0; i < s.size() && !yazildi; ++i) {
        if (bolumBasi(s[i], &bolum)) {
            icinde = esit(bolum, section);
            if (icinde)
                bolumSonu = i + 1;
        } else if (icinde) {
            if (anahtarSatiri(s[i], ad, deger) && esit(ad, key)) {
                s[i] = ad + u'=' + value; // the key keeps the spelling it has in the file
                yazildi = true;
            } else if (!s[i].trimmed().isEmpty()) {
                bolumSonu = i + 1;
            }
        }
    }
    if (!yazildi) {
        if (bolumSonu < 0) {
            if (!s.isEmpty() && !s.last().trimmed().isEmpty())
                s << QString();
            s << u'[' + section + u']';
            bolumSonu = s.size();
        }
        s.insert(bolumSonu, yeni);
    }
    yaz(s);
}

void IniFile::yaz(const QStringList &liste) const
{
    QByteArray bayt;
    for (const QString &satir : liste)
        bayt += Kod1254::kodla(satir) + "\r\n";
    const QString neden = PrivateFile::save(path_, bayt);
    if (!neden.isEmpty())
        throw Hata(QStringLiteral("%1 dosyasına yazılamadı (%2). Klasöre yazılabildiğini ve diskte yer olduğunu denetleyin.")
                       .arg(QDir::toNativeSeparators(QFileInfo(path_).absoluteFilePath()), neden));
}

IniFile durumDosyasi()
{
    return IniFile(QStringLiteral("./ZuzorAzuvir.ini"));
}
