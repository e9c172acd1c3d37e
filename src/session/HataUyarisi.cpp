#include "session/HataUyarisi.h"

#include "platform/Hata.h"
#include "platform/Saat.h"
#include "remote/GunlukPostasi.h"
#include "store/IniFile.h"
#include "store/InstallSettings.h"
#include "store/RunLog.h"

#include <QCryptographicHash>
#include <QStringList>

namespace {
const QString Bolum = QStringLiteral("Durum");

QString ozetle(const QString &mesaj)
{
    return QString::fromLatin1(QCryptographicHash::hash(mesaj.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
}
} // namespace

HataUyarisi::HataUyarisi(Parcalar parcalar) : p_(std::move(parcalar))
{
}

void HataUyarisi::bildir(const QString &hataMesaji, const QString &tur)
{
    QString gun, ozet;
    try {
        if (!p_.kurulum().HataPostasi)
            return;
        gun = p_.saat.simdi().date().toString(Qt::ISODate);
        ozet = ozetle(tur.isEmpty() ? hataMesaji : tur);
        if (bugunGidenler(gun).contains(ozet))
            return;
        p_.posta.hataGonder(hataMesaji, p_.Memo1.text());
    } catch (const Hata &h) {
        gonderilemedi(h.mesaj());
        return;
    } catch (const std::exception &e) {
        gonderilemedi(QString::fromUtf8(e.what()));
        return;
    }
    try {
        gitti(gun, ozet);
    } catch (const Hata &) {
        // The alert went; a state file that cannot be written costs at most a second one.
    }
}

void HataUyarisi::gonderilemedi(const QString &neden)
{
    const QString bas = QStringLiteral("Hata e-postası gönderilemedi: ");
    p_.Memo1.addLine(u' ' + (neden.startsWith(bas) ? neden : bas + neden));
}

// "2026-12-14 3f2a9c01b7de 9e0d..." : the day first; another day's list counts as empty.
QStringList HataUyarisi::bugunGidenler(const QString &gun) const
{
    QStringList kayit = durumDosyasi().readString(Bolum, QLatin1String(Anahtar)).split(u' ', Qt::SkipEmptyParts);
    if (kayit.isEmpty() || kayit.takeFirst() != gun)
        return {};
    return kayit;
}

void HataUyarisi::gitti(const QString &gun, const QString &ozet) const
{
    const QStringList kayit = QStringList{gun} + bugunGidenler(gun) + QStringList{ozet};
    durumDosyasi().writeString(Bolum, QLatin1String(Anahtar), kayit.join(u' '));
}
