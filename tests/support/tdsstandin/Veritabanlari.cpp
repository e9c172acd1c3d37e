#include "Veritabanlari.h"

#include "Saat.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace {
const QString sistemKlasoru = QStringLiteral(
    "C:\\Program Files\\Microsoft SQL Server\\MSSQL15.MSSQLSERVER\\MSSQL\\DATA\\");

// Paths compare as the files they name: "/a//b" and "/a/b" are one file.
bool ayniDosya(const QString &a, const QString &b)
{
    return !a.isEmpty() && QDir::cleanPath(a) == QDir::cleanPath(b);
}
}  // namespace

Veritabanlari::Veritabanlari(const Ayarlar &ayarlar) : saatDosyasi_(ayarlar.saatDosyasi)
{
    const auto sistem = [](const char *ad, const char *veri, const char *gunluk) {
        return std::pair{QString::fromLatin1(ad),
                         std::pair{sistemKlasoru + QLatin1String(veri), sistemKlasoru + QLatin1String(gunluk)}};
    };
    const QList<std::pair<QString, std::pair<QString, QString>>> sistemdekiler{
        sistem("master", "master.mdf", "mastlog.ldf"),
        sistem("tempdb", "tempdb.mdf", "templog.ldf"),
        sistem("model", "model.mdf", "modellog.ldf"),
        sistem("msdb", "MSDBData.mdf", "MSDBLog.ldf"),
    };
    for (const auto &[ad, dosyalar] : sistemdekiler)
        kayitlar_.append({ad, int(kayitlar_.size()) + 1, dosyalar.first, dosyalar.second, {}});
    for (const Veritabani &v : ayarlar.veritabanlari)
        kayitlar_.append(
            {v.ad, int(kayitlar_.size()) + 1, v.dosya, ayarlar.gunlukKlasoru + v.ad + QStringLiteral("_log.ldf"), {}});
    // SQL Server's own: master, tempdb and msdb in SIMPLE, model in FULL, which a new database takes.
    const QString modelin = ayarlar.kurtarmaModeli(QStringLiteral("model"), QStringLiteral("FULL"));
    for (VeritabaniKaydi &v : kayitlar_) {
        const bool basit = sistemVeritabani(v.ad) && v.ad != u"model";
        v.kurtarmaModeli = ayarlar.kurtarmaModeli(v.ad, basit ? QStringLiteral("SIMPLE") : modelin);
    }
}

QDateTime Veritabanlari::simdi() const
{
    return Saat::simdi(saatDosyasi_);
}

bool Veritabanlari::sistemVeritabani(const QString &ad)
{
    for (const char *s : {"master", "tempdb", "model", "msdb"})
        if (ad.compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

qsizetype Veritabanlari::sira(const QString &ad) const
{
    for (qsizetype i = 0; i < kayitlar_.size(); ++i)
        if (kayitlar_[i].ad.compare(ad, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

std::pair<QList<VeritabaniKaydi>, quint64> Veritabanlari::liste() const
{
    const std::lock_guard k(kilit_);
    return {kayitlar_, surum_};
}

std::optional<VeritabaniKaydi> Veritabanlari::bul(const QString &ad) const
{
    const std::lock_guard k(kilit_);
    const qsizetype i = sira(ad);
    return i < 0 ? std::nullopt : std::optional(kayitlar_[i]);
}

std::optional<VeritabaniKaydi> Veritabanlari::bul(int dbid) const
{
    const std::lock_guard k(kilit_);
    for (const VeritabaniKaydi &v : kayitlar_)
        if (v.dbid == dbid)
            return v;
    return std::nullopt;
}

std::optional<QString> Veritabanlari::dosyaSahibi(const QString &yol, const QString &haric) const
{
    const std::lock_guard k(kilit_);
    for (const VeritabaniKaydi &v : kayitlar_)
        if (v.ad.compare(haric, Qt::CaseInsensitive) != 0
            && (ayniDosya(v.veriDosyasi, yol) || ayniDosya(v.gunlukDosyasi, yol)))
            return v.ad;
    return std::nullopt;
}

int Veritabanlari::bosKimlik() const
{
    int dbid = 5;
    while (std::any_of(kayitlar_.cbegin(), kayitlar_.cend(), [&](const VeritabaniKaydi &v) { return v.dbid == dbid; }))
        ++dbid;
    return dbid;
}

void Veritabanlari::ekle(VeritabaniKaydi kayit)
{
    kayitlar_.append(std::move(kayit));
    std::sort(kayitlar_.begin(), kayitlar_.end(),
              [](const VeritabaniKaydi &a, const VeritabaniKaydi &b) { return a.dbid < b.dbid; });
}

void Veritabanlari::geriYuklendi(const QString &ad, const QString &veriDosyasi, const QString &gunlukDosyasi,
                                 const QString &durum, const std::function<void(VeritabaniKaydi &)> &hazirla)
{
    QStringList silinecek;
    const QDateTime an = simdi();
    {
        const std::lock_guard k(kilit_);
        const QStringList yazilanlar{veriDosyasi, gunlukDosyasi};
        qsizetype i = sira(ad);
        if (i >= 0) {
            for (const QString &eski : kayitlar_[i].yazilanlar)
                if (!ayniDosya(eski, veriDosyasi) && !ayniDosya(eski, gunlukDosyasi))
                    silinecek.append(eski);
            kayitlar_[i] = {kayitlar_[i].ad, kayitlar_[i].dbid, veriDosyasi, gunlukDosyasi, yazilanlar, durum, an};
        } else {
            ekle({ad, bosKimlik(), veriDosyasi, gunlukDosyasi, yazilanlar, durum, an});
            i = sira(ad);
        }
        if (hazirla)
            hazirla(kayitlar_[i]);
        ++surum_;
    }
    for (const QString &yol : silinecek)
        QFile::remove(yol);
}

bool Veritabanlari::olustur(const QString &ad, const Ayarlar &ayarlar)
{
    const QDateTime an = simdi();
    const std::lock_guard k(kilit_);
    if (sira(ad) >= 0)
        return false;
    const qsizetype model = sira(QStringLiteral("model"));
    VeritabaniKaydi yeni{ad, bosKimlik(), ayarlar.veriKlasoru + ad + QStringLiteral(".mdf"),
                         ayarlar.gunlukKlasoru + ad + QStringLiteral("_log.ldf"), {}, QStringLiteral("ONLINE"), an};
    if (model >= 0)
        yeni.kurtarmaModeli = kayitlar_[model].kurtarmaModeli;
    ekle(std::move(yeni));
    ++surum_;
    return true;
}

bool Veritabanlari::degistir(const QString &ad, const std::function<void(VeritabaniKaydi &)> &degisiklik)
{
    const std::lock_guard k(kilit_);
    const qsizetype i = sira(ad);
    if (i < 0)
        return false;
    degisiklik(kayitlar_[i]);
    ++surum_;
    return true;
}

bool Veritabanlari::kaldir(const QString &ad)
{
    QStringList silinecek;
    {
        const std::lock_guard k(kilit_);
        const qsizetype i = sira(ad);
        if (i < 0)
            return false;
        silinecek = kayitlar_.takeAt(i).yazilanlar;
        ++surum_;
    }
    for (const QString &yol : silinecek)
        QFile::remove(yol);
    return true;
}
