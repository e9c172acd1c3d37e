#include "DosyaListesi.h"

#include "GeriYuklemeIstegi.h"
#include "TokenYazici.h"
#include "YedekIcerigi.h"
#include "YedekKumesi.h"

#include <QUuid>

namespace {

// The columns SQL Server 2019 returns, in its order and types.
QList<Sutun> sutunlar()
{
    const auto s = [](const char *ad) { return QString::fromLatin1(ad); };
    return {
        Sutun::metin(s("LogicalName"), 128),
        Sutun::metin(s("PhysicalName"), 260),
        Sutun::turde(s("Type"), Sutun::NChar, 2),
        Sutun::metin(s("FileGroupName"), 128),
        Sutun::sayisal(s("Size"), 20),
        Sutun::sayisal(s("MaxSize"), 20),
        Sutun::tamsayi(s("FileId"), 8),
        Sutun::sayisal(s("CreateLSN"), 25),
        Sutun::sayisal(s("DropLSN"), 25),
        Sutun::turde(s("UniqueId"), Sutun::Guid, 16),
        Sutun::sayisal(s("ReadOnlyLSN"), 25),
        Sutun::sayisal(s("ReadWriteLSN"), 25),
        Sutun::tamsayi(s("BackupSizeInBytes"), 8),
        Sutun::tamsayi(s("SourceBlockSize"), 4),
        Sutun::tamsayi(s("FileGroupId"), 4),
        Sutun::turde(s("LogGroupGUID"), Sutun::Guid, 16),
        Sutun::sayisal(s("DifferentialBaseLSN"), 25),
        Sutun::turde(s("DifferentialBaseGUID"), Sutun::Guid, 16),
        Sutun::turde(s("IsReadOnly"), Sutun::Bit, 1),
        Sutun::turde(s("IsPresent"), Sutun::Bit, 1),
        Sutun::turde(s("TDEThumbprint"), Sutun::VarBinary, 32),
        Sutun::metin(s("SnapshotUrl"), 360),
    };
}

// The same database gets the same identifiers in every set, as one database's files keep theirs.
QString kimlik(const QString &veritabani, const QString &ne)
{
    static const QUuid ad(QStringLiteral("{6f1c1b52-3d0e-4c55-9d47-2a7e5c0b9e11}"));
    return QUuid::createUuidV5(ad, veritabani.toLower() + QLatin1Char('/') + ne).toString(QUuid::WithoutBraces);
}

QVariantList satir(const YedekKumesi::Dosya &d, const QString &veritabani, qint64 dosyaNo)
{
    constexpr qint64 SinirsizVeri = 35184372080640LL, GunlukSiniri = 2199023255552LL;
    constexpr qint64 GunlukBoyutu = 8LL * 1024 * 1024;
    const qint64 boyut = d.gunluk ? GunlukBoyutu : d.sayfa * YedekIcerigi::SayfaBoyutu;
    const QVariant bos;
    return {d.mantiksal,
            d.fiziksel,
            d.gunluk ? QStringLiteral("L") : QStringLiteral("D"),
            d.gunluk ? bos : QVariant(QStringLiteral("PRIMARY")),
            boyut,
            d.gunluk ? GunlukSiniri : SinirsizVeri,
            dosyaNo,
            0,
            0,
            kimlik(veritabani, d.mantiksal),
            0,
            0,
            d.gunluk ? 0 : boyut,
            4096,
            d.gunluk ? 0 : 1,
            bos,
            d.gunluk ? 0 : 37000000025600001LL,
            d.gunluk ? QStringLiteral("00000000-0000-0000-0000-000000000000")
                     : kimlik(veritabani, QStringLiteral("fark")),
            false,
            true,
            bos,
            bos};
}

}  // namespace

DosyaListesi::DosyaListesi(const Ayarlar &ayarlar, Veritabanlari &veritabanlari, TdsBaglanti &baglanti,
                           TokenYazici &yazici)
    : YedekKomutu(ayarlar, veritabanlari, baglanti, yazici, QStringLiteral("RESTORE FILELIST"))
{
}

bool DosyaListesi::dosyaListesiKomutu(const Sozcukler &komut)
{
    return !komut.isEmpty() && komut.first().kelime("RESTORE")
        && GeriYuklemeIstegi::tur(komut) == QLatin1String("FILELISTONLY");
}

DosyaListesi::Sonuc DosyaListesi::calistir(const Sozcukler &komut, const Parametreler &parametreler,
                                           quint64 &satirSayisi)
{
    const GeriYuklemeIstegi istek = GeriYuklemeIstegi::coz(komut, parametreler);
    using YedekKumesi::Okuma;
    const Okuma o = YedekKumesi::oku(istek.yol, istek.kume, ayarlar_.yedekBoyutu, false);
    switch (o.durum) {
    case Okuma::Acilamadi:
        return acilamadi(2, istek.yol, o.hata);
    case Okuma::Bos:
    case Okuma::Kisa:
        return dosyaSonu(istek.yol);
    case Okuma::KumeYok:
        return kumeYok(istek.kume, istek.yol);
    case Okuma::Bicimsiz:
    case Okuma::Hasarli:
        return medyaBicimsiz(istek.yol);
    case Okuma::Saglam:
        break;
    }
    const QList<Sutun> s = sutunlar();
    yazici_.sutunlar(s);
    qint64 no = 0;
    for (const YedekKumesi::Dosya &d :
         YedekKumesi::dosyalar(o.veritabani, ayarlar_.yedekBoyutu, ayarlar_, veritabanlari_))
        yazici_.satir(s, satir(d, o.veritabani, ++no));
    satirSayisi = quint64(no);
    return Sonuc::Tamam;
}
