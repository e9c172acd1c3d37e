#include "YedekIcerigi.h"

#include "KumeBasligi.h"

#include <QHashFunctions>
#include <cstring>

namespace {

constexpr qsizetype BaslikSiniri = 256;
const QLatin1String OnEk("tdsstandin backup of ");
const QLatin1String SonEk(", page ");

QString baslik(const QString &veritabani, qint64 no)
{
    return OnEk + veritabani + SonEk + QString::number(no) + QLatin1Char('\n');
}

// Pages of recognisable, half-compressible content: a text header, noise, then zeros, as
// database pages often look.
QByteArray tamSayfa(const QString &veritabani, qint64 no)
{
    using YedekIcerigi::SayfaBoyutu;
    QByteArray p(SayfaBoyutu, '\0');
    const QByteArray b = baslik(veritabani, no).toUtf8();
    std::memcpy(p.data(), b.constData(), std::min(b.size(), BaslikSiniri));
    quint32 x = quint32(no * 2654435761u) ^ quint32(qHash(veritabani)) ^ 0x9E3779B9u;
    for (qsizetype i = BaslikSiniri; i < SayfaBoyutu / 2; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        p[i] = char(x);
    }
    return p;
}

}  // namespace

qint64 YedekIcerigi::sayfaSayisi(qint64 kumeBoyutu)
{
    return (kumeBoyutu + SayfaBoyutu - 1) / SayfaBoyutu;
}

QByteArray YedekIcerigi::sayfa(const QString &veritabani, qint64 no, qint64 kumeBoyutu, const QByteArray &baslik)
{
    QByteArray p = tamSayfa(veritabani, no);
    if (no == 0 && !baslik.isEmpty()) {
        const qsizetype yer = KumeBasligi::Son - KumeBasligi::Baslangic;
        p.replace(KumeBasligi::Baslangic, yer, baslik.left(yer).leftJustified(yer, '\0'));
    }
    return p.left(std::min(SayfaBoyutu, kumeBoyutu - no * SayfaBoyutu));
}

std::optional<QString> YedekIcerigi::veritabani(const QByteArray &ilkSayfa)
{
    const QByteArray bas = ilkSayfa.left(BaslikSiniri);
    const QString satir = QString::fromUtf8(bas.left(bas.indexOf('\n')));
    const QString son = SonEk + QLatin1Char('0');
    if (!satir.startsWith(OnEk) || !satir.endsWith(son) || satir.size() < OnEk.size() + son.size())
        return std::nullopt;
    return satir.mid(OnEk.size(), satir.size() - OnEk.size() - son.size());
}
