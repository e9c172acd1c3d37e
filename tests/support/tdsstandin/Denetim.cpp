#include "Denetim.h"

#include "SqlHatasi.h"
#include "TokenYazici.h"
#include "YedekKomutu.h"

namespace {
SqlHatasi bulunamadi(const QString &ad)
{
    return {2520, 1, 16,
            QStringLiteral("Could not find database '%1'. The database either does not exist, or was "
                           "dropped before a statement tried to use it. Verify if the database name has "
                           "been entered correctly.")
                .arg(ad)};
}

// One table's clustered index with a page that cannot be read, as CHECKDB reports it.
constexpr const char *Nesne = "Object ID 2073058421, index ID 1, partition ID 72057594038321152, alloc unit ID "
                              "72057594043236352 (type In-row data)";
}  // namespace

Denetim::Denetim(const Ayarlar &ayarlar, const Veritabanlari &veritabanlari, TokenYazici &yazici,
                 const QString &oturumVeritabani)
    : ayarlar_(ayarlar), veritabanlari_(veritabanlari), yazici_(yazici), oturumVeritabani_(oturumVeritabani)
{
}

bool Denetim::denetimKomutu(const Sozcukler &komut)
{
    return komut.size() >= 2 && komut[0].kelime("DBCC") && komut[1].kelime("CHECKDB");
}

bool Denetim::calistir(const Sozcukler &k, const Parametreler &p)
{
    const auto sozdizimi = [&](qsizetype i) {
        return SqlHatasi::sozdizimi(i < k.size() ? k[i].yazim() : k.last().yazim());
    };
    std::optional<VeritabaniKaydi> vt = veritabanlari_.bul(oturumVeritabani_);
    qsizetype i = 2;
    if (i < k.size() && k[i].isaret("(")) {
        if (i + 2 >= k.size())
            throw sozdizimi(k.size());
        const Sozcuk &ad = k[i + 1];
        if (ad.tur == Sozcuk::Sayi) {
            const int dbid = ad.deger.toInt();
            if (dbid != 0 && !(vt = veritabanlari_.bul(dbid)))
                throw bulunamadi(ad.deger);
        } else {
            const QString metin = YedekKomutu::metinDegeri(ad, p, true);
            if (!(vt = veritabanlari_.bul(metin)))
                throw bulunamadi(metin);
        }
        // A repair option after the name changes nothing for a check that repairs nothing here.
        for (i += 2; i < k.size() && !k[i].isaret(")"); ++i) {
        }
        if (i == k.size())
            throw sozdizimi(k.size());
        ++i;
    }
    bool bilgiYok = false;
    if (i < k.size()) {
        if (!k[i].kelime("WITH") || i + 1 == k.size())
            throw sozdizimi(i);
        for (++i; i < k.size(); ++i)
            bilgiYok = bilgiYok || k[i].kelime("NO_INFOMSGS");
    }
    if (!vt)
        throw bulunamadi(oturumVeritabani_);
    if (vt->durum == u"RESTORING")
        throw YedekKomutu::geriYukleniyor(vt->ad);

    const bool bozuk = ayarlar_.denetimdeBozuk(vt->ad);
    if (bozuk) {
        yazici_.mesaj(8939, 98, 16,
                      QStringLiteral("Table error: %1, page (1:296). Test (IS_OFF (BUF_IOERR, "
                                     "pBUF->bstat)) failed. Values are 2057 and -4.")
                          .arg(QLatin1String(Nesne)));
        yazici_.mesaj(8928, 1, 16,
                      QStringLiteral("%1: Page (1:296) could not be processed.  See other errors for "
                                     "details.")
                          .arg(QLatin1String(Nesne)));
        yazici_.mesaj(8989, 1, 16,
                      QStringLiteral("CHECKDB found 0 allocation errors and 2 consistency errors in "
                                     "database '%1'.")
                          .arg(vt->ad));
        yazici_.mesaj(8958, 1, 10,
                      QStringLiteral("repair_allow_data_loss is the minimum repair level for the errors "
                                     "found by DBCC CHECKDB (%1).")
                          .arg(vt->ad));
    } else if (!bilgiYok) {
        yazici_.mesaj(8989, 1, 10,
                      QStringLiteral("CHECKDB found 0 allocation errors and 0 consistency errors in "
                                     "database '%1'.")
                          .arg(vt->ad));
    }
    if (!bilgiYok)
        yazici_.mesaj(2528, 1, 10,
                      QStringLiteral("DBCC execution completed. If DBCC printed error messages, contact "
                                     "your system administrator."));
    return !bozuk;
}
