#include "RpcIstegi.h"

#include "BaytOkuyucu.h"
#include "SqlHatasi.h"

#include <QDate>
#include <QDateTime>
#include <QUuid>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr int EnFazlaParametre = 2100;

QString bilinenYordam(quint16 kimlik)
{
    static const char *adlar[] = {nullptr,           "sp_cursor",         "sp_cursoropen",  "sp_cursorprepare",
                                  "sp_cursorexecute", "sp_cursorprepexec", "sp_cursorunprepare", "sp_cursorfetch",
                                  "sp_cursoroption", "sp_cursorclose",    "sp_executesql",  "sp_prepare",
                                  "sp_execute",      "sp_prepexec",       "sp_prepexecrpc", "sp_unprepare"};
    if (kimlik == 0 || kimlik >= std::size(adlar))
        throw SqlHatasi{2812, 62, 16, QStringLiteral("Could not find stored procedure id %1.").arg(kimlik)};
    return QString::fromLatin1(adlar[kimlik]);
}

// The TYPE_INFO of one parameter: enough to read its value.
struct TurBilgisi {
    quint8 tur = 0;
    quint32 uzunluk = 0;  // declared maximum length, where the type has one
    quint8 olcek = 0;
};

enum class Uzunluk { Sabit, Bayt, Kisa, Uzun };

Uzunluk uzunlukTuru(quint8 t)
{
    switch (t) {
    case 0x1F: case 0x30: case 0x32: case 0x34: case 0x38: case 0x3A:
    case 0x3B: case 0x3C: case 0x3D: case 0x3E: case 0x7A: case 0x7F:
        return Uzunluk::Sabit;
    case 0x24: case 0x26: case 0x28: case 0x29: case 0x2A: case 0x2B:
    case 0x68: case 0x6A: case 0x6C: case 0x6D: case 0x6E: case 0x6F:
        return Uzunluk::Bayt;
    case 0xA5: case 0xA7: case 0xAD: case 0xAF: case 0xE7: case 0xEF:
        return Uzunluk::Kisa;
    case 0x22: case 0x23: case 0x63:
        return Uzunluk::Uzun;
    default:
        throw SqlHatasi{8009, 1, 16,
                        QStringLiteral("The incoming tabular data stream (TDS) remote procedure call (RPC) protocol "
                                       "stream is incorrect. Type 0x%1 is not supported by tdsstandin.")
                            .arg(t, 2, 16, QLatin1Char('0'))};
    }
}

int sabitUzunluk(quint8 t)
{
    switch (t) {
    case 0x1F: return 0;
    case 0x30: case 0x32: return 1;
    case 0x34: return 2;
    case 0x38: case 0x3A: case 0x3B: case 0x7A: return 4;
    default: return 8;
    }
}

bool harmanlamali(quint8 t)
{
    return t == 0xA7 || t == 0xAF || t == 0xE7 || t == 0xEF || t == 0x23 || t == 0x63;
}

TurBilgisi turOku(BaytOkuyucu &o)
{
    TurBilgisi b;
    b.tur = o.u8();
    switch (uzunlukTuru(b.tur)) {
    case Uzunluk::Sabit:
        b.uzunluk = quint32(sabitUzunluk(b.tur));
        break;
    case Uzunluk::Bayt:
        if (b.tur == 0x29 || b.tur == 0x2A || b.tur == 0x2B)
            b.olcek = o.u8();
        else if (b.tur != 0x28)
            b.uzunluk = o.u8();
        if (b.tur == 0x6A || b.tur == 0x6C) {
            o.u8();  // precision
            b.olcek = o.u8();
        }
        break;
    case Uzunluk::Kisa:
        b.uzunluk = o.u16();
        break;
    case Uzunluk::Uzun:
        b.uzunluk = o.u32();
        break;
    }
    if (harmanlamali(b.tur))
        o.atla(5);
    return b;
}

// Partially length-prefixed data of a (max) type: total length, then chunks until an empty one.
std::optional<QByteArray> plpOku(BaytOkuyucu &o)
{
    const quint64 toplam = o.u64();
    if (toplam == ~quint64(0))
        return std::nullopt;
    QByteArray veri;
    for (quint32 parca = o.u32(); parca != 0; parca = o.u32())
        veri += o.baytlar(parca);
    return veri;
}

// The value's bytes, or nothing for NULL.
std::optional<QByteArray> hamDeger(BaytOkuyucu &o, const TurBilgisi &b)
{
    switch (uzunlukTuru(b.tur)) {
    case Uzunluk::Sabit:
        if (b.tur == 0x1F)
            return std::nullopt;
        return o.baytlar(b.uzunluk);
    case Uzunluk::Bayt: {
        const quint8 n = o.u8();
        if (n == 0)
            return std::nullopt;
        return o.baytlar(n);
    }
    case Uzunluk::Kisa: {
        if (b.uzunluk == 0xFFFF)
            return plpOku(o);
        const quint16 n = o.u16();
        if (n == 0xFFFF)
            return std::nullopt;
        return o.baytlar(n);
    }
    case Uzunluk::Uzun: {
        const quint32 n = o.u32();
        if (n == 0xFFFFFFFF)
            return std::nullopt;
        return o.baytlar(n);
    }
    }
    return std::nullopt;
}

qint64 tamsayi(const QByteArray &b)
{
    quint64 v = 0;
    for (qsizetype i = b.size() - 1; i >= 0; --i)
        v = (v << 8) | quint8(b[i]);
    if (b.size() < 8 && !b.isEmpty() && (quint8(b.back()) & 0x80))
        v |= ~quint64(0) << (8 * b.size());  // sign-extend
    return qint64(v);
}

double ondalik(const QByteArray &b, quint8 olcek)
{
    double v = 0;
    for (qsizetype i = b.size() - 1; i >= 1; --i)
        v = v * 256 + quint8(b[i]);
    v /= std::pow(10.0, olcek);
    return quint8(b[0]) == 1 ? v : -v;
}

// A datetime stays a moment, so that a query compares it with the catalogue's as a moment.
QVariant tarihSaat(qint64 gun, qint64 saniye300)
{
    const QDateTime t(QDate(1900, 1, 1).addDays(gun), QTime(0, 0));
    return t.addMSecs(saniye300 * 10 / 3);
}

// A whole number (an LSN: numeric(25,0)) exactly, where a double would lose its last digits.
QVariant sayisal(const QByteArray &b, quint8 olcek)
{
    if (olcek == 0 && b.size() >= 2 && b.size() <= 9) {
        quint64 v = 0;
        for (qsizetype i = b.size() - 1; i >= 1; --i)
            v = (v << 8) | quint8(b[i]);
        if (v <= quint64(std::numeric_limits<qint64>::max()))
            return quint8(b[0]) == 1 ? qint64(v) : -qint64(v);
    }
    return ondalik(b, olcek);
}

QVariant degerCoz(const TurBilgisi &b, const QByteArray &v)
{
    switch (b.tur) {
    case 0x30:
        return qint64(quint8(v[0]));
    case 0x32: case 0x68: case 0x34: case 0x38: case 0x7F: case 0x26:
        return b.tur == 0x26 && v.size() == 1 ? qint64(quint8(v[0])) : tamsayi(v);
    case 0x3B: case 0x3E: case 0x6D: {
        if (v.size() == 4) {
            float f;
            std::memcpy(&f, v.constData(), 4);
            return double(f);
        }
        double d;
        std::memcpy(&d, v.constData(), 8);
        return d;
    }
    case 0x3C: case 0x7A: case 0x6E: {
        // money: high half first; smallmoney: one 4-byte integer; both in ten-thousandths
        const qint64 n = v.size() == 8 ? (tamsayi(v.left(4)) << 32) | (tamsayi(v.mid(4)) & 0xFFFFFFFF) : tamsayi(v);
        return double(n) / 10000.0;
    }
    case 0x6A: case 0x6C:
        return sayisal(v, b.olcek);
    case 0x3D: case 0x3A: case 0x6F:
        if (v.size() == 4)
            return tarihSaat(tamsayi(v.left(2)) & 0xFFFF, (tamsayi(v.mid(2)) & 0xFFFF) * 60 * 300);
        return tarihSaat(tamsayi(v.left(4)), tamsayi(v.mid(4)));
    case 0x28:
        return QDate(1, 1, 1).addDays(tamsayi(v + QByteArray(1, '\0'))).toString(Qt::ISODate);
    case 0x24:
        return QUuid::fromRfc4122(v).toString(QUuid::WithoutBraces).toUpper();
    case 0xE7: case 0xEF: case 0x63:
        return QString(reinterpret_cast<const QChar *>(v.constData()), v.size() / 2);
    case 0xA7: case 0xAF: case 0x23:
        return QString::fromLatin1(v);  // the server's code page, 1252
    default:
        return v;  // binary and the time types stay raw
    }
}

}  // namespace

RpcIstegi RpcIstegi::coz(const QByteArray &veri)
{
    BaytOkuyucu o(veri);
    o.konumla(o.u32());  // ALL_HEADERS: its first field is its own total length
    RpcIstegi istek;
    const quint16 adUzunlugu = o.u16();
    istek.ad = adUzunlugu == 0xFFFF ? bilinenYordam(o.u16()) : o.ucs2(adUzunlugu);
    o.u16();  // option flags (recompile, no metadata)
    while (!o.bitti()) {
        const quint8 ilk = o.u8();
        if (ilk == 0xFF || ilk == 0x80)
            break;  // a second RPC batched in the same request; the stand-in answers the first
        o.konumla(o.konum() - 1);
        Parametre p;
        p.ad = o.bVarchar();
        const quint8 durum = o.u8();
        const TurBilgisi tur = turOku(o);
        const std::optional<QByteArray> ham = hamDeger(o, tur);
        p.deger = ham ? degerCoz(tur, *ham) : QVariant();
        istek.parametreler.append(p);
        istek.cikis.append(durum & 0x01);
    }
    if (istek.parametreler.size() > EnFazlaParametre)
        throw SqlHatasi{8003, 1, 16,
                        QStringLiteral("The incoming request has too many parameters. The server supports a maximum of "
                                       "2100 parameters. Reduce the number of parameters and resend the request.")};
    return istek;
}
