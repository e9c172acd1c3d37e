#include "Dogrulama.h"

#include "SqlHatasi.h"
#include "TokenYazici.h"
#include "YedekIcerigi.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>

Dogrulama::Dogrulama(const Ayarlar &ayarlar, TdsBaglanti &baglanti, TokenYazici &yazici)
    : YedekKomutu(ayarlar, baglanti, yazici, QStringLiteral("VERIFY DATABASE"))
{
}

bool Dogrulama::geriYuklemeKomutu(const Sozcukler &komut)
{
    return !komut.isEmpty() && komut.first().kelime("RESTORE");
}

Dogrulama::Istek Dogrulama::coz(const Sozcukler &k, const Parametreler &p)
{
    const auto sozdizimi = [&](qsizetype i) {
        return SqlHatasi::sozdizimi(i < k.size() ? k[i].yazim() : k.last().yazim());
    };
    if (k.size() < 2 || !k[1].kelime("VERIFYONLY")) {
        for (const char *tur : {"DATABASE", "LOG", "HEADERONLY", "FILELISTONLY", "LABELONLY", "REWINDONLY"})
            if (k.size() >= 2 && k[1].kelime(tur))
                throw SqlHatasi::desteklenmiyor(SqlSozcukleri::yaz(k));
        throw sozdizimi(1);
    }
    if (k.size() < 6)
        throw sozdizimi(k.size());
    if (!k[2].kelime("FROM"))
        throw sozdizimi(2);
    if (!k[3].kelime("DISK"))
        throw sozdizimi(3);
    if (!k[4].isaret("="))
        throw sozdizimi(4);
    Istek istek;
    istek.yol = metinDegeri(k[5], p, false);
    if (k.size() > 6) {
        if (!k[6].kelime("WITH") || k.size() == 7)
            throw sozdizimi(6);
        // Of the options only the set to check changes the answer.
        for (qsizetype i = 7; i < k.size(); ++i) {
            if (!k[i].kelime("FILE"))
                continue;
            if (i + 2 >= k.size() || !k[i + 1].isaret("="))
                throw sozdizimi(i + 1);
            istek.kume = kumeNumarasi(k[i + 2], p);
        }
    }
    return istek;
}

qint64 Dogrulama::kumeNumarasi(const Sozcuk &s, const Parametreler &p)
{
    QString metin;
    if (s.tur == Sozcuk::Sayi)
        metin = s.deger;
    else if (s.tur == Sozcuk::Degisken)
        metin = metinDegeri(s, p, false);
    bool sayi = false;
    const qint64 n = metin.toLongLong(&sayi);
    if (!sayi)
        throw SqlHatasi::sozdizimi(s.yazim());
    return n;
}

Dogrulama::Sonuc Dogrulama::calistir(const Sozcukler &komut, const Parametreler &parametreler)
{
    const Istek istek = coz(komut, parametreler);
    if (!gecikmeyiBekle())
        return Sonuc::Iptal;
    return dogrula(istek);
}

Dogrulama::Sonuc Dogrulama::dogrula(const Istek &istek)
{
    if (QFileInfo(istek.yol).isDir())
        return acilamadi(2, istek.yol, EISDIR);
    const int fd = ::open(QFile::encodeName(istek.yol).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return acilamadi(2, istek.yol, errno);
    QFile dosya;
    dosya.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);

    const qint64 kumeBoyutu = ayarlar_.yedekBoyutu;
    const qint64 boyut = dosya.size();
    if (boyut == 0 || kumeBoyutu <= 0)
        return okunamadi(istek.yol);
    // A set cut short still counts as there; reading it runs into the end of the file.
    const qint64 kumeler = (boyut + kumeBoyutu - 1) / kumeBoyutu;
    if (istek.kume < 1 || istek.kume > kumeler)
        return basarisiz(4038, 1,
                         QStringLiteral("Cannot find file ID %1 on device '%2'.").arg(istek.kume).arg(istek.yol));
    if (istek.kume * kumeBoyutu > boyut)
        return okunamadi(istek.yol);
    if (!kumeSaglam(dosya, istek.kume))
        return basarisiz(3189, 1, QStringLiteral("Damage to the backup set was detected."));
    yazici_.mesaj(3262, 1, 0, QStringLiteral("The backup set on file %1 is valid.").arg(istek.kume));
    return Sonuc::Tamam;
}

// Every byte as BACKUP wrote it for the database the set's first page names.
bool Dogrulama::kumeSaglam(QFile &dosya, qint64 kume) const
{
    const qint64 kumeBoyutu = ayarlar_.yedekBoyutu;
    if (!dosya.seek((kume - 1) * kumeBoyutu))
        return false;
    const QByteArray ilk = dosya.read(std::min(YedekIcerigi::SayfaBoyutu, kumeBoyutu));
    const std::optional<QString> veritabani = YedekIcerigi::veritabani(ilk);
    if (!veritabani)
        return false;
    for (qint64 no = 0; no < YedekIcerigi::sayfaSayisi(kumeBoyutu); ++no) {
        const QByteArray beklenen = YedekIcerigi::sayfa(*veritabani, no, kumeBoyutu);
        if ((no == 0 ? ilk : dosya.read(beklenen.size())) != beklenen)
            return false;
    }
    return true;
}

Dogrulama::Sonuc Dogrulama::okunamadi(const QString &yol)
{
    return basarisiz(3203, 1, QStringLiteral("Read on \"%1\" failed: 38(Reached the end of the file.)").arg(yol));
}
