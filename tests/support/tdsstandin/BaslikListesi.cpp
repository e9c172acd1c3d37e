/*
 * Answers RESTORE HEADERONLY with one row for each backup set in a file, or for the single set the
 * statement picks with FILE. One method recognises the statement; the other parses it, reads each
 * set's header back from the file and turns it into a row. Rows are gathered before anything is
 * written, so the client gets the whole list or an error without rows. The column list and the row
 * builder are parallel lists that must agree in order and length.
 */
#include "BaslikListesi.h"

#include "GeriYuklemeIstegi.h"
#include "TokenYazici.h"
#include "YedekIcerigi.h"
#include "YedekKumesi.h"

namespace {

// satir() fills these columns by position alone, so a column added, removed or moved here needs
// the same change at the same place there.
QList<Sutun> sutunlar()
{
    const auto s = [](const char *ad) { return QString::fromLatin1(ad); };
    const auto tarih = [&](const char *ad) { return Sutun::turde(s(ad), Sutun::DateTime, 8); };
    const auto bit = [&](const char *ad) { return Sutun::turde(s(ad), Sutun::Bit, 1); };
    const auto guid = [&](const char *ad) { return Sutun::turde(s(ad), Sutun::Guid, 16); };
    return {
        Sutun::metin(s("BackupName"), 128),
        Sutun::metin(s("BackupDescription"), 255),
        Sutun::tamsayi(s("BackupType"), 2),
        tarih("ExpirationDate"),
        bit("Compressed"),
        Sutun::tamsayi(s("Position"), 2),
        Sutun::tamsayi(s("DeviceType"), 1),
        Sutun::metin(s("UserName"), 128),
        Sutun::metin(s("ServerName"), 128),
        Sutun::metin(s("DatabaseName"), 128),
        Sutun::tamsayi(s("DatabaseVersion"), 4),
        tarih("DatabaseCreationDate"),
        Sutun::sayisal(s("BackupSize"), 20),
        Sutun::sayisal(s("FirstLSN"), 25),
        Sutun::sayisal(s("LastLSN"), 25),
        Sutun::sayisal(s("CheckpointLSN"), 25),
        Sutun::sayisal(s("DatabaseBackupLSN"), 25),
        tarih("BackupStartDate"),
        tarih("BackupFinishDate"),
        Sutun::tamsayi(s("SortOrder"), 2),
        Sutun::tamsayi(s("CodePage"), 2),
        Sutun::tamsayi(s("UnicodeLocaleId"), 4),
        Sutun::tamsayi(s("UnicodeComparisonStyle"), 4),
        Sutun::tamsayi(s("CompatibilityLevel"), 1),
        Sutun::tamsayi(s("SoftwareVendorId"), 4),
        Sutun::tamsayi(s("SoftwareVersionMajor"), 4),
        Sutun::tamsayi(s("SoftwareVersionMinor"), 4),
        Sutun::tamsayi(s("SoftwareVersionBuild"), 4),
        Sutun::metin(s("MachineName"), 128),
        Sutun::tamsayi(s("Flags"), 4),
        guid("BindingID"),
        guid("RecoveryForkID"),
        Sutun::metin(s("Collation"), 128),
        guid("FamilyGUID"),
        bit("HasBulkLoggedData"),
        bit("IsSnapshot"),
        bit("IsReadOnly"),
        bit("IsSingleUser"),
        bit("HasBackupChecksums"),
        bit("IsDamaged"),
        bit("BeginsLogChain"),
        bit("HasIncompleteMetaData"),
        bit("IsForceOffline"),
        bit("IsCopyOnly"),
        guid("FirstRecoveryForkID"),
        Sutun::sayisal(s("ForkPointLSN"), 25),
        Sutun::metin(s("RecoveryModel"), 60),
        Sutun::sayisal(s("DifferentialBaseLSN"), 25),
        guid("DifferentialBaseGUID"),
        Sutun::metin(s("BackupTypeDescription"), 60),
        guid("BackupSetGUID"),
        Sutun::tamsayi(s("CompressedBackupSize"), 8),
        Sutun::tamsayi(s("containment"), 1),
        Sutun::metin(s("KeyAlgorithm"), 32),
        Sutun::turde(s("EncryptorThumbprint"), Sutun::VarBinary, 20),
        Sutun::metin(s("EncryptorType"), 32),
    };
}

// Flags, as the bit columns after it spell them out: 16 checksums (none here), 64 a tail, 256 with NORECOVERY.
int bayraklar(const KumeBasligi &b)
{
    // A tail sets both bits at once, 64 + 256 = 320, and satir() fills IsForceOffline from the
    // same field.
    return b.kuyruk ? 64 | 256 : 0;
}

// konum is the set's number within the file, and boyut is the configured set size, not one
// measured from the file.
QVariantList satir(const KumeBasligi &b, qint64 konum, qint64 boyut)
{
    // An invalid QVariant stands for a missing value, so an empty name or an unset date is told
    // apart from real content.
    const QVariant bos;
    const auto metinYoksaBos = [&](const QString &m) { return m.isEmpty() ? bos : QVariant(m); };
    const auto sunucu = QString::fromLatin1(TokenYazici::SunucuAdi);
    const auto tarih = [&](const QDateTime &t) { return t.isValid() ? QVariant(t) : bos; };
    // Follows sutunlar() place by place: the fourth value, bos, is ExpirationDate and the fifth,
    // false, is Compressed. boyut appears twice, as BackupSize and as CompressedBackupSize, which
    // agree because the sets are reported as uncompressed.
    return {metinYoksaBos(b.ad),
            metinYoksaBos(b.aciklama),
            int(b.tur),
            bos,
            false,
            konum,
            2, // a disk file named in the statement
            metinYoksaBos(b.kullanici),
            sunucu,
            b.veritabani,
            904, // SQL Server 2019's database version
            tarih(b.olusturma),
            boyut,
            b.ilkLsn,
            b.sonLsn,
            b.checkpointLsn,
            b.tamYedekLsn,
            tarih(b.baslangic),
            tarih(b.bitis),
            52, // the sort order of SQL_Latin1_General_CP1_CI_AS
            1252,
            1033,
            196609,
            150,
            4608,
            15,
            0,
            2000,
            sunucu,
            bayraklar(b),
            bos,
            bos,
            QStringLiteral("SQL_Latin1_General_CP1_CI_AS"),
            bos,
            false,
            false,
            false,
            false,
            false,
            false,
            b.zincirBaslar,
            false,
            b.kuyruk,
            b.kopya,
            bos,
            bos,
            b.gecmisModeli(),
            b.farkTabanLsn ? QVariant(*b.farkTabanLsn) : bos,
            b.farkTabanKimligi.isNull() ? bos : QVariant(b.farkTabanKimligi.toString(QUuid::WithoutBraces)),
            b.turAdi(),
            b.kimlik.isNull() ? bos : QVariant(b.kimlik.toString(QUuid::WithoutBraces)),
            boyut,
            0,
            bos,
            bos,
            bos};
}

} // namespace

BaslikListesi::BaslikListesi(const Ayarlar &ayarlar, Veritabanlari &veritabanlari, TdsBaglanti &baglanti,
                             TokenYazici &yazici)
    : YedekKomutu(ayarlar, veritabanlari, baglanti, yazici, QStringLiteral("RESTORE HEADERONLY"))
{
}

bool BaslikListesi::baslikKomutu(const Sozcukler &komut)
{
    // The empty test must stay in front, as first() needs at least one word. RESTORE alone does
    // not decide, since other statements begin with it too.
    return !komut.isEmpty() && komut.first().kelime("RESTORE")
        && GeriYuklemeIstegi::tur(komut) == QLatin1String("HEADERONLY");
}

// satirSayisi is written only on success; every error return leaves the caller's value as it was.
BaslikListesi::Sonuc BaslikListesi::calistir(const Sozcukler &komut, const Parametreler &parametreler,
                                             quint64 &satirSayisi)
{
    GeriYuklemeIstegi istek = GeriYuklemeIstegi::coz(komut, parametreler);
    // Without FILE every set of the file, as the statement lists them all.
    const bool tekKume = std::any_of(komut.cbegin(), komut.cend(), [](const Sozcuk &s) { return s.kelime("FILE"); });
    const qint64 kumeler = YedekKumesi::kumeSayisi(istek.yol, ayarlar_.yedekBoyutu);
    QList<QVariantList> satirlar;
    // With FILE = 3 the loop runs once, for set 3. Without FILE a count of 2 reads sets 1 and 2,
    // and a count of 0 still tries set 1, so a file with nothing to list reaches the error cases
    // below and does not pass as an empty result.
    for (qint64 no = tekKume ? istek.kume : 1; no <= (tekKume ? istek.kume : std::max<qint64>(kumeler, 1)); ++no) {
        using YedekKumesi::Okuma;
        const Okuma o = YedekKumesi::oku(istek.yol, no, ayarlar_.yedekBoyutu, false);
        // Any state but Saglam ends the statement, even when earlier sets were read well; their
        // rows are then dropped unsent.
        switch (o.durum) {
        case Okuma::Acilamadi:
            return acilamadi(2, istek.yol, o.hata);
        case Okuma::Bos:
        case Okuma::Kisa:
            return dosyaSonu(istek.yol);
        case Okuma::KumeYok:
            return kumeYok(no, istek.yol);
        case Okuma::Bicimsiz:
        case Okuma::Hasarli:
            return medyaBicimsiz(istek.yol);
        case Okuma::Saglam:
            break;
        }
        satirlar.append(satir(o.baslik, no, ayarlar_.yedekBoyutu));
    }
    const QList<Sutun> s = sutunlar();
    // TDS describes the columns ahead of the rows. Both calls take the same list, so the rows are
    // written against the description the client received.
    yazici_.sutunlar(s);
    for (const QVariantList &x : satirlar)
        yazici_.satir(s, x);
    satirSayisi = quint64(satirlar.size());
    return Sonuc::Tamam;
}
