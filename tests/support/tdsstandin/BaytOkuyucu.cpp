#include "BaytOkuyucu.h"

BaytOkuyucu::BaytOkuyucu(const QByteArray &veri, qsizetype baslangic) : veri_(veri), konum_(0)
{
    konumla(baslangic);
}

void BaytOkuyucu::gerekli(qsizetype n) const
{
    if (n < 0 || n > kalan())
        throw BicimHatasi("message ends early");
}

void BaytOkuyucu::konumla(qsizetype konum)
{
    if (konum < 0 || konum > veri_.size())
        throw BicimHatasi("offset outside the message");
    konum_ = konum;
}

quint8 BaytOkuyucu::u8()
{
    gerekli(1);
    return quint8(veri_[konum_++]);
}

quint16 BaytOkuyucu::u16()
{
    const quint16 dusuk = u8();
    return quint16(dusuk | (u8() << 8));
}

quint16 BaytOkuyucu::u16be()
{
    const quint16 yuksek = u8();
    return quint16((yuksek << 8) | u8());
}

quint32 BaytOkuyucu::u32()
{
    const quint32 dusuk = u16();
    return dusuk | (quint32(u16()) << 16);
}

quint64 BaytOkuyucu::u64()
{
    const quint64 dusuk = u32();
    return dusuk | (quint64(u32()) << 32);
}

QByteArray BaytOkuyucu::baytlar(qsizetype n)
{
    gerekli(n);
    QByteArray parca = veri_.mid(konum_, n);
    konum_ += n;
    return parca;
}

QString BaytOkuyucu::ucs2(qsizetype karakter)
{
    const QByteArray ham = baytlar(karakter * 2);
    return QString(reinterpret_cast<const QChar *>(ham.constData()), karakter);
}
