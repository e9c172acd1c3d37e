/*
 * Maps typed values (stage moments, days, counts, mail digests, the window's place, archive
 * entries) to text under three sections of an ini file, and back. The object holds nothing but
 * ini_, so the methods are const even where they write: they change the file, not the object.
 * Moments go through tarihSaatMetni and tarihSaatOku and so depend on the locale, while days are
 * kept as ISO text and can be compared as strings. A record that does not parse comes back as an
 * invalid date, -1 counts or an empty list.
 */
#include "store/DurumKaydi.h"

#include "store/Donusum.h"

namespace {
const QString Durum = QStringLiteral("Durum");
const QString Form = QStringLiteral("Form");
const QString Arsivler = QStringLiteral("Arsivler");

const QString SonSifirlama = QStringLiteral("SonSifirlama");
// Inside the member functions the name TamamlananGun finds the nested struct first, so the
// constant for that key is spelled differently.
const QString TamamlananGunu = QStringLiteral("TamamlananGun");
const QString TamamlananSaat = QStringLiteral("TamamlananSaat");
const QString TamamlananIs = QStringLiteral("TamamlananIs");
const QString HataPostasi = QStringLiteral("HataPostasi");
const QString YeniDB = QStringLiteral("YeniDB");
} // namespace

DurumKaydi::DurumKaydi() : DurumKaydi(durumDosyasi())
{
}

DurumKaydi::DurumKaydi(IniFile ini) : ini_(std::move(ini))
{
}

QString DurumKaydi::anahtar(Asama asama)
{
    // There is no default branch: BulutEnd leaves the switch for the final return. An enumerator
    // added without its own case would end there too and share BulutEnd's key.
    switch (asama) {
    case Asama::YedekStart:
        return QStringLiteral("YedekStart");
    case Asama::YedekEnd:
        return QStringLiteral("YedekEnd");
    case Asama::BulutStart:
        return QStringLiteral("BulutStart");
    case Asama::BulutEnd:
        break;
    }
    return QStringLiteral("BulutEnd");
}

QString DurumKaydi::asamaMetni(Asama asama) const
{
    return ini_.readString(Durum, anahtar(asama));
}

QDateTime DurumKaydi::asamaAni(Asama asama) const
{
    return tarihSaatOku(asamaMetni(asama));
}

void DurumKaydi::asamaYaz(Asama asama, const QDateTime &an) const
{
    // A moment exactly on midnight is written as the date alone, and asamaAni reads that back as
    // 00:00 of the day.
    ini_.writeString(Durum, anahtar(asama), tarihSaatMetni(an));
}

void DurumKaydi::sonrakiAsamalariSil() const
{
    // YedekStart is left as it is. The emptied texts make asamaAni return an invalid moment for
    // these three stages.
    for (const Asama a : {Asama::YedekEnd, Asama::BulutStart, Asama::BulutEnd})
        ini_.writeString(Durum, anahtar(a), QString());
}

QDate DurumKaydi::sonSifirlama() const
{
    return QDate::fromString(ini_.readString(Durum, SonSifirlama), Qt::ISODate);
}

void DurumKaydi::sonSifirlamaYaz(const QDate &gun) const
{
    ini_.writeString(Durum, SonSifirlama, gun.toString(Qt::ISODate));
}

DurumKaydi::TamamlananGun DurumKaydi::tamamlanan() const
{
    TamamlananGun t;
    t.gun = QDate::fromString(ini_.readString(Durum, TamamlananGunu), Qt::ISODate);
    t.saat = ini_.readString(Durum, TamamlananSaat);
    // "3/4" gives 3 and 4. An empty text, "3" or "3/x" fails a conversion and "3/4/5" fails the
    // size check; then both counts stay -1, never just one of them.
    const QStringList isler = ini_.readString(Durum, TamamlananIs).split(u'/');
    bool tamam1 = false, tamam2 = false;
    const int gonderilen = isler.value(0).toInt(&tamam1), toplam = isler.value(1).toInt(&tamam2);
    if (tamam1 && tamam2 && isler.size() == 2) {
        t.gonderilen = gonderilen;
        t.toplam = toplam;
    }
    return t;
}

void DurumKaydi::tamamlananYaz(const TamamlananGun &t) const
{
    // The day last: a reader that sees the day sees its time and counts.
    ini_.writeString(Durum, TamamlananSaat, t.saat);
    ini_.writeString(Durum, TamamlananIs, QStringLiteral("%1/%2").arg(t.gonderilen).arg(t.toplam));
    ini_.writeString(Durum, TamamlananGunu, t.gun.toString(Qt::ISODate));
}

bool DurumKaydi::gunTamamlandiMi(const QDate &gun) const
{
    // Compares texts without parsing, so `gun` must be a valid date: an invalid one turns into an
    // empty text, which equals an empty record.
    return ini_.readString(Durum, TamamlananGunu) == gun.toString(Qt::ISODate);
}

// "2026-12-14 3f2a9c01b7de 9e0d…": the day first.
QStringList DurumKaydi::gidenUyarilar(const QDate &gun) const
{
    QStringList kayit = ini_.readString(Durum, HataPostasi).split(u' ', Qt::SkipEmptyParts);
    // takeFirst needs a non-empty list, hence the order of the tests. It also removes the day, so
    // what is returned holds digests only.
    if (kayit.isEmpty() || kayit.takeFirst() != gun.toString(Qt::ISODate))
        return {};
    return kayit;
}

void DurumKaydi::uyariGitti(const QDate &gun, const QString &ozet) const
{
    // Rewrites the whole record. gidenUyarilar gives nothing for another day's record, so the
    // first alert of a new day drops the old digests. A digest must not contain a blank, or it
    // would read back as two.
    const QStringList kayit = QStringList{gun.toString(Qt::ISODate)} + gidenUyarilar(gun) + QStringList{ozet};
    ini_.writeString(Durum, HataPostasi, kayit.join(u' '));
}

void DurumKaydi::yeniVeritabaniSayisiYaz(int sayi) const
{
    ini_.writeString(Durum, YeniDB, QStringLiteral("%1 adet").arg(sayi));
}

QPoint DurumKaydi::pencereKonumu(const QPoint &varsayilan) const
{
    return {ini_.readInteger(Form, QStringLiteral("Left"), varsayilan.x()),
            ini_.readInteger(Form, QStringLiteral("Top"), varsayilan.y())};
}

void DurumKaydi::pencereKonumuYaz(const QPoint &konum, const QDateTime &an) const
{
    ini_.writeInteger(Form, QStringLiteral("Top"), konum.y());
    ini_.writeInteger(Form, QStringLiteral("Left"), konum.x());
    ini_.writeString(Form, QStringLiteral("LastLogin"), tarihSaatMetni(an));
}

QString DurumKaydi::arsivKaydi(const QString &anahtar) const
{
    return ini_.readString(Arsivler, anahtar);
}

void DurumKaydi::arsivKaydiYaz(const QString &anahtar, const QString &deger) const
{
    ini_.writeString(Arsivler, anahtar, deger);
}

QList<std::pair<QString, QString>> DurumKaydi::arsivKayitlari() const
{
    return ini_.readSection(Arsivler);
}

void DurumKaydi::arsivKayitlariniSil(const QStringList &anahtarlar) const
{
    ini_.removeKeys(Arsivler, anahtarlar);
}
