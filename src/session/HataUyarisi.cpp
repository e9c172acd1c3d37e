#include "session/HataUyarisi.h"

#include "platform/Hata.h"
#include "platform/Saat.h"
#include "remote/GunlukPostasi.h"
#include "store/DurumKaydi.h"
#include "store/InstallSettings.h"
#include "store/RunLog.h"

#include <QCryptographicHash>
#include <QStringList>

namespace {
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
    QDate gun;
    QString ozet;
    try {
        if (!p_.kurulum().HataPostasi)
            return;
        gun = p_.saat.simdi().date();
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

QStringList HataUyarisi::bugunGidenler(const QDate &gun) const
{
    return DurumKaydi().gidenUyarilar(gun);
}

void HataUyarisi::gitti(const QDate &gun, const QString &ozet) const
{
    DurumKaydi().uyariGitti(gun, ozet);
}
