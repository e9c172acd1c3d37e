#include "KumeBasligi.h"

#include <QCryptographicHash>
#include <QList>
#include <QUrl>

namespace {
const QByteArray Imza("tdsstandin set header 1\n");

QByteArray zaman(const QDateTime &t)
{
    return t.isValid() ? t.toString(Qt::ISODateWithMs).toUtf8() : QByteArray();
}

QByteArray ozet(const QByteArray &govde)
{
    return QCryptographicHash::hash(govde, QCryptographicHash::Sha256).toHex().left(32);
}

// Free text, percent-encoded and cut to what the header still has room for.
QByteArray kodla(QString s, qsizetype yer)
{
    QByteArray k = QUrl::toPercentEncoding(s);
    while (k.size() > yer && !s.isEmpty()) {
        s.chop(1);
        k = QUrl::toPercentEncoding(s);
    }
    return k;
}

constexpr qsizetype ToplamSatiri = 4 + 32 + 1;
} // namespace

QByteArray KumeBasligi::yaz() const
{
    QByteArray g = Imza;
    const auto satir = [&](const char *anahtar, const QByteArray &deger) {
        g += anahtar;
        g += '=';
        g += deger;
        g += '\n';
    };
    satir("type", QByteArray::number(int(tur)));
    satir("copy_only", kopya ? "1" : "0");
    satir("recovery_model", kurtarmaModeli.toUtf8());
    satir("first_lsn", QByteArray::number(ilkLsn));
    satir("last_lsn", QByteArray::number(sonLsn));
    satir("checkpoint_lsn", QByteArray::number(checkpointLsn));
    satir("database_backup_lsn", QByteArray::number(tamYedekLsn));
    satir("differential_base_lsn", farkTabanLsn ? QByteArray::number(*farkTabanLsn) : QByteArray());
    satir("differential_base_guid",
          farkTabanKimligi.isNull() ? QByteArray() : farkTabanKimligi.toByteArray(QUuid::WithoutBraces));
    satir("start", zaman(baslangic));
    satir("finish", zaman(bitis));
    satir("created", zaman(olusturma));
    satir("begins_log_chain", zincirBaslar ? "1" : "0");
    satir("tail", kuyruk ? "1" : "0");
    satir("guid", kimlik.toByteArray(QUuid::WithoutBraces));
    const auto yer = [&](const char *anahtar) {
        return (Son - Baslangic) - ToplamSatiri - g.size() - qsizetype(qstrlen(anahtar)) - 2;
    };
    satir("user", kodla(kullanici, yer("user")));
    satir("name", kodla(ad, yer("name")));
    satir("description", kodla(aciklama, yer("description")));
    return g + "sum=" + ozet(g) + '\n';
}

qsizetype KumeBasligi::boyut(const QByteArray &bolge)
{
    if (!bolge.startsWith(Imza))
        return 0;
    const qsizetype toplamYeri = bolge.indexOf("\nsum=") + 1;
    const qsizetype son = toplamYeri <= 0 ? -1 : bolge.indexOf('\n', toplamYeri);
    if (son < 0 || bolge.mid(toplamYeri + 4, son - toplamYeri - 4) != ozet(bolge.left(toplamYeri)))
        return 0;
    return son + 1;
}

std::optional<KumeBasligi> KumeBasligi::oku(const QByteArray &bolge)
{
    if (boyut(bolge) == 0)
        return std::nullopt;
    const qsizetype toplamYeri = bolge.indexOf("\nsum=") + 1;
    KumeBasligi b;
    bool tamam = true;
    const auto sayi = [&](const QByteArray &d) {
        bool s = false;
        const qint64 n = d.toLongLong(&s);
        tamam = tamam && s;
        return n;
    };
    const auto an = [](const QByteArray &d) { return QDateTime::fromString(QString::fromUtf8(d), Qt::ISODateWithMs); };
    const auto metin = [](const QByteArray &d) { return QString::fromUtf8(QByteArray::fromPercentEncoding(d)); };
    for (const QByteArray &s : bolge.mid(Imza.size(), toplamYeri - Imza.size()).split('\n')) {
        const qsizetype esit = s.indexOf('=');
        if (esit < 0)
            continue;
        const QByteArray k = s.left(esit), d = s.mid(esit + 1);
        if (k == "type") {
            const qint64 t = sayi(d);
            tamam = tamam && (t == Tam || t == Gunluk || t == Fark);
            b.tur = Tur(t);
        } else if (k == "copy_only") {
            b.kopya = d == "1";
        } else if (k == "recovery_model") {
            b.kurtarmaModeli = QString::fromUtf8(d);
        } else if (k == "first_lsn") {
            b.ilkLsn = sayi(d);
        } else if (k == "last_lsn") {
            b.sonLsn = sayi(d);
        } else if (k == "checkpoint_lsn") {
            b.checkpointLsn = sayi(d);
        } else if (k == "database_backup_lsn") {
            b.tamYedekLsn = sayi(d);
        } else if (k == "differential_base_lsn") {
            if (!d.isEmpty())
                b.farkTabanLsn = sayi(d);
        } else if (k == "differential_base_guid") {
            b.farkTabanKimligi = QUuid::fromString(QLatin1String(d));
        } else if (k == "start") {
            b.baslangic = an(d);
        } else if (k == "finish") {
            b.bitis = an(d);
        } else if (k == "created") {
            b.olusturma = an(d);
        } else if (k == "begins_log_chain") {
            b.zincirBaslar = d == "1";
        } else if (k == "tail") {
            b.kuyruk = d == "1";
        } else if (k == "name") {
            b.ad = metin(d);
        } else if (k == "description") {
            b.aciklama = metin(d);
        } else if (k == "user") {
            b.kullanici = metin(d);
        } else if (k == "guid") {
            b.kimlik = QUuid::fromString(QLatin1String(d));
        }
    }
    return tamam ? std::optional(b) : std::nullopt;
}

QString KumeBasligi::turAdi() const
{
    switch (tur) {
    case Gunluk:
        return QStringLiteral("TRANSACTION LOG");
    case Fark:
        return QStringLiteral("DATABASE DIFFERENTIAL");
    case Tam:
        break;
    }
    return QStringLiteral("DATABASE");
}

QString KumeBasligi::turHarfi() const
{
    switch (tur) {
    case Gunluk:
        return QStringLiteral("L");
    case Fark:
        return QStringLiteral("I");
    case Tam:
        break;
    }
    return QStringLiteral("D");
}

QString KumeBasligi::gecmisModeli() const
{
    return QString(kurtarmaModeli).replace(QLatin1Char('_'), QLatin1Char('-'));
}
