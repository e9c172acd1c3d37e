#include "VeritabaniAyari.h"

#include "Saat.h"
#include "SqlHatasi.h"
#include "TokenYazici.h"
#include "YedekKomutu.h"

VeritabaniAyari::VeritabaniAyari(const Ayarlar &ayarlar, Veritabanlari &veritabanlari, TokenYazici &yazici,
                                 const QString &oturumVeritabani)
    : ayarlar_(ayarlar), veritabanlari_(veritabanlari), yazici_(yazici), oturumVeritabani_(oturumVeritabani)
{
}

bool VeritabaniAyari::ayarKomutu(const Sozcukler &komut)
{
    return komut.size() >= 2 && komut[0].kelime("ALTER") && komut[1].kelime("DATABASE");
}

bool VeritabaniAyari::basarisiz(int numara, int durum, const QString &metin)
{
    yazici_.mesaj(numara, durum, 16, metin);
    yazici_.mesaj(5069, 1, 16, QStringLiteral("ALTER DATABASE statement failed."));
    return false;
}

bool VeritabaniAyari::calistir(const Sozcukler &k, const Parametreler &p)
{
    const auto sozdizimi = [&](qsizetype i) {
        return SqlHatasi::sozdizimi(i < k.size() ? k[i].yazim() : k.last().yazim());
    };
    if (k.size() < 5)
        throw sozdizimi(k.size());
    const QString ad = k[2].kelime("CURRENT") ? oturumVeritabani_ : YedekKomutu::metinDegeri(k[2], p, true);
    if (!k[3].kelime("SET"))
        throw SqlHatasi::desteklenmiyor(SqlSozcukleri::yaz(k));
    // What follows the option (WITH NO_WAIT, WITH ROLLBACK IMMEDIATE ...) asks for nothing here.
    qsizetype son = 4;
    while (son < k.size() && !k[son].kelime("WITH"))
        ++son;
    QString model;
    if (k[4].kelime("RECOVERY")) {
        if (son != 6)
            throw sozdizimi(std::min<qsizetype>(6, k.size() - 1));
        model = k[5].deger.toUpper();
        if (k[5].tur != Sozcuk::Kelime || !QStringList{"FULL", "BULK_LOGGED", "SIMPLE"}.contains(model))
            throw sozdizimi(5);
    } else if (!(son == 5
                 && (k[4].kelime("SINGLE_USER") || k[4].kelime("MULTI_USER") || k[4].kelime("RESTRICTED_USER")))) {
        throw SqlHatasi::desteklenmiyor(SqlSozcukleri::yaz(k));
    }

    const std::optional<VeritabaniKaydi> vt = veritabanlari_.bul(ad);
    if (!vt)
        return basarisiz(5011, 9,
                         QStringLiteral("User does not have permission to alter database '%1', the database does not "
                                        "exist, or the database is not in a state that allows access checks.")
                             .arg(ad));
    if (vt->durum == u"RESTORING")
        return basarisiz(5052, 1,
                         QStringLiteral("ALTER DATABASE is not permitted while a database is in the Restoring "
                                        "state."));
    if (model.isEmpty())
        return true;
    if (vt->ad == u"tempdb")
        return basarisiz(5058, 1, QStringLiteral("Option 'RECOVERY' cannot be set in database 'tempdb'."));
    const QDateTime an = Saat::simdi(ayarlar_.saatDosyasi);
    veritabanlari_.degistir(vt->ad, [&](VeritabaniKaydi &v) {
        v.zincir.modelDegisti(v.kurtarmaModeli, model, an);
        v.kurtarmaModeli = model;
    });
    return true;
}
