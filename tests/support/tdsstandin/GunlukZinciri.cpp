/*
 * Keeps one database's log position as plain numbers and decides from them which backups and
 * restores fit together. A backup takes its header from yedekPlani, and yedeklendi moves the chain
 * afterwards; a restore sequence starts with tamGeriYuklendi or kuyrukAlindi, advances through
 * farkUygula and gunlukUygula and ends in kurtarildi. sonLsn_ is the last LSN used, while a
 * header's sonLsn and ileri_ are the first LSN not covered, hence the ones added and subtracted
 * between them.
 */
#include "GunlukZinciri.h"

namespace {
constexpr qint64 Vlf = 37'000'000'000'000'000LL;
constexpr qint64 Blok = 100'000;

QString lsn(qint64 n)
{
    return QString::number(n);
}
} // namespace

qint64 GunlukZinciri::zamanLsni(const QDateTime &an)
{
    // Ten seconds after the start of 2000 gives 37,000,000,001,000,000. Moments before 2000 count
    // as second 0, so the result does not fall below Vlf.
    static const QDateTime baslangic(QDate(2000, 1, 1), QTime(0, 0));
    return Vlf + std::max<qint64>(0, baslangic.secsTo(an)) * Blok;
}

qint64 GunlukZinciri::durakLsni(const QDateTime &an)
{
    return zamanLsni(an) + Blok;
}

qint64 GunlukZinciri::kaydet(const QDateTime &simdi)
{
    // Two records in one second end in 1 and 2; if the clock went back, sonLsn_ + 1 wins and the
    // order holds.
    sonLsn_ = std::max(sonLsn_ + 1, zamanLsni(simdi) + 1);
    return sonLsn_;
}

std::variant<KumeBasligi, SqlHatasi> GunlukZinciri::yedekPlani(const QString &veritabani, KumeBasligi::Tur tur,
                                                               bool kopya, const QString &model, const QDateTime &simdi)
{
    KumeBasligi b;
    b.veritabani = veritabani;
    b.tur = tur;
    b.kurtarmaModeli = model;
    b.kimlik = QUuid::createUuid();
    // Still the previous full backup's checkpoint, even when this is a full one, since yedeklendi
    // moves taban_ later.
    b.tamYedekLsn = taban_;
    if (tur == KumeBasligi::Gunluk) {
        if (model == u"SIMPLE")
            return SqlHatasi{4208, 1, 16,
                             QStringLiteral("The statement BACKUP LOG is not allowed while the recovery model is "
                                            "SIMPLE. Use BACKUP DATABASE or change the recovery model using ALTER "
                                            "DATABASE.")};
        if (!zincirSonu_)
            return SqlHatasi{4214, 1, 16,
                             QStringLiteral("BACKUP LOG cannot be performed because there is no current database "
                                            "backup.")};
        b.kopya = kopya;
        b.ilkLsn = *zincirSonu_;
        b.checkpointLsn = sonCheckpoint_;
        b.zincirBaslar = zincirYeni_ && !kopya;
        // kaydet returns the LSN of the closing record, and one more makes the end exclusive, so
        // that the next log backup can begin exactly there.
        b.sonLsn = kaydet(simdi) + 1;
        return b;
    }
    if (tur == KumeBasligi::Fark) {
        if (taban_ == 0)
            return SqlHatasi{3035, 1, 16,
                             QStringLiteral("Cannot perform a differential backup for database \"%1\", because a "
                                            "current database backup does not exist. Perform a full database backup "
                                            "by reissuing BACKUP DATABASE, omitting the WITH DIFFERENTIAL option.")
                                 .arg(veritabani)};
        b.farkTabanLsn = taban_;
        b.farkTabanKimligi = tabanKimligi_;
    } else {
        b.kopya = kopya;
    }
    // Two records are logged, one at the start and one at the end. On a fresh second with base B
    // they are B + 1 and B + 2, so the set runs from B + 1 to B + 3.
    b.ilkLsn = b.checkpointLsn = sonCheckpoint_ = kaydet(simdi);
    b.sonLsn = kaydet(simdi) + 1;
    return b;
}

void GunlukZinciri::yedeklendi(const KumeBasligi &b, const QString &model)
{
    const bool zincirli = model != u"SIMPLE";
    if (b.tur == KumeBasligi::Gunluk) {
        // A copy-only log backup leaves zincirSonu_ alone, so the next log backup covers the same
        // stretch again.
        if (!b.kopya) {
            zincirSonu_ = b.sonLsn;
            zincirYeni_ = false;
        }
        return;
    }
    if (b.kopya)
        return;
    if (b.tur == KumeBasligi::Tam) {
        taban_ = b.checkpointLsn;
        tabanKimligi_ = b.kimlik;
    }
    // A chain that already runs is not moved by a data backup; the next log backup still begins
    // where the last one ended.
    if (zincirli && !zincirSonu_) {
        zincirSonu_ = b.ilkLsn;
        zincirYeni_ = true;
    }
}

void GunlukZinciri::modelDegisti(const QString &eski, const QString &yeni, const QDateTime &simdi)
{
    kaydet(simdi);
    if (eski != u"SIMPLE" && yeni == u"SIMPLE")
        zincirSonu_.reset();
}

void GunlukZinciri::tamGeriYuklendi(const KumeBasligi &b)
{
    sonLsn_ = b.sonLsn - 1;
    sonCheckpoint_ = b.checkpointLsn;
    // The restored base stays apart in geriTaban_ until kurtarildi. Meanwhile taban_ is 0 and
    // there is no chain, so yedekPlani refuses differential and log backups.
    ileri_ = b.sonLsn;
    geriTaban_ = b.checkpointLsn;
    geriTabanKimligi_ = b.kimlik;
    taban_ = 0;
    zincirSonu_.reset();
}

void GunlukZinciri::kuyrukAlindi(const KumeBasligi &b)
{
    ileri_ = b.sonLsn;
    // The database's own base is kept as the restored one, because kurtarildi copies geriTaban_
    // back into taban_.
    geriTaban_ = taban_;
    geriTabanKimligi_ = tabanKimligi_;
}

void GunlukZinciri::kesildi()
{
    ileri_.reset();
}

std::optional<SqlHatasi> GunlukZinciri::farkUygula(const KumeBasligi &b)
{
    if (!b.farkTabanLsn || *b.farkTabanLsn != geriTaban_)
        return SqlHatasi{3136, 1, 16,
                         QStringLiteral("This differential backup cannot be restored because the database has not "
                                        "been restored to the correct earlier state.")};
    // ileri_ is read without a test, so ileriSarilabilir() has to be true before this call; the
    // same holds for gunlukUygula.
    if (b.sonLsn <= *ileri_)
        return SqlHatasi{3120, 1, 16,
                         QStringLiteral("This backup set will not be restored because all data has already been "
                                        "restored to a point beyond the time covered by this backup set.")};
    ileri_ = b.sonLsn;
    sonLsn_ = std::max(sonLsn_, b.sonLsn - 1);
    sonCheckpoint_ = b.checkpointLsn;
    return std::nullopt;
}

std::variant<GunlukZinciri::Varis, SqlHatasi> GunlukZinciri::gunlukUygula(const KumeBasligi &b,
                                                                          const std::optional<QDateTime> &durak)
{
    // With 500 reached, a set from 400 to 700 applies despite the overlap, one beginning at 501
    // leaves a gap (4305), and one ending at 500 brings nothing new (4326).
    const qint64 nokta = *ileri_;
    if (b.ilkLsn > nokta)
        return SqlHatasi{4305, 1, 16,
                         QStringLiteral("The log in this backup set begins at LSN %1, which is too recent to apply to "
                                        "the database. An earlier log backup that includes LSN %2 can be restored.")
                             .arg(lsn(b.ilkLsn), lsn(nokta))};
    if (b.sonLsn <= nokta)
        return SqlHatasi{4326, 1, 16,
                         QStringLiteral("The log in this backup set terminates at LSN %1, which is too early to apply "
                                        "to the database. A more recent log backup that includes LSN %2 can be "
                                        "restored.")
                             .arg(lsn(b.sonLsn), lsn(nokta))};
    Varis v = Varis::Sonu;
    qint64 varilan = b.sonLsn;
    if (durak) {
        const qint64 d = durakLsni(*durak);
        if (d < nokta)
            return SqlHatasi{4335, 1, 16,
                             QStringLiteral("The specified STOPAT time is too early. All or part of the database is "
                                            "already rolled forward beyond that point.")};
        if (d < b.sonLsn) {
            v = Varis::Durak;
            varilan = d;
        } else {
            v = Varis::DurakSonrada;
        }
    }
    ileri_ = varilan;
    sonLsn_ = std::max(sonLsn_, varilan - 1);
    // A stop before the set's checkpoint has not reached it, so the value is capped at the last
    // LSN applied, and it does not go back either.
    sonCheckpoint_ = std::max(sonCheckpoint_, std::min(b.checkpointLsn, varilan - 1));
    return v;
}

void GunlukZinciri::kurtarildi(const QString &model)
{
    // The next record then gets at least *ileri_, which is also where the next log backup begins.
    if (ileri_)
        sonLsn_ = std::max(sonLsn_, *ileri_ - 1);
    taban_ = geriTaban_;
    tabanKimligi_ = geriTabanKimligi_;
    if (model != u"SIMPLE" && ileri_)
        zincirSonu_ = *ileri_;
    else
        zincirSonu_.reset();
    zincirYeni_ = false;
    ileri_.reset();
}
