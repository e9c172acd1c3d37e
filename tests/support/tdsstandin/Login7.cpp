#include "Login7.h"

#include "BaytOkuyucu.h"

namespace {

// Passwords are sent with each byte's nibbles swapped and then XORed with 0xA5.
QString parolaCoz(QByteArray b)
{
    for (char &c : b) {
        const quint8 x = quint8(c) ^ 0xA5;
        c = char(((x & 0x0F) << 4) | (x >> 4));
    }
    return QString(reinterpret_cast<const QChar *>(b.constData()), b.size() / 2);
}

// FeatureExt: id, 4-byte length and data per feature, up to a 0xFF terminator.
QList<int> ozellikleriOku(const QByteArray &veri, quint32 konum)
{
    QList<int> idler;
    BaytOkuyucu o(veri, konum);
    for (quint8 id = o.u8(); id != 0xFF; id = o.u8()) {
        idler.append(id);
        o.atla(o.u32());
    }
    return idler;
}

}  // namespace

Login7 Login7::coz(const QByteArray &veri)
{
    BaytOkuyucu o(veri);
    Login7 l;
    o.u32();  // total length
    l.tdsSurumu = o.u32();
    l.paketBoyutu = o.u32();
    o.atla(4 + 4 + 4 + 1 + 1 + 1);  // client version, PID, connection id, option flags 1 and 2, type flags
    l.uzanti = o.u8() & 0x10;      // option flags 3: fExtension
    o.atla(4 + 4);                 // time zone, LCID
    // The variable part: an offset and a length in characters per field, in this order.
    const auto alan = [&](QString *hedef, bool parola = false) {
        const quint16 konum = o.u16();
        const quint16 uzunluk = o.u16();
        if (!hedef)
            return;
        BaytOkuyucu a(veri, konum);
        *hedef = parola ? parolaCoz(a.baytlar(uzunluk * 2)) : a.ucs2(uzunluk);
    };
    alan(&l.istemci);
    alan(&l.kullanici);
    alan(&l.parola, true);
    alan(&l.uygulama);
    alan(nullptr);  // server name
    const quint16 uzantiKonumu = o.u16();  // where the offset of the FeatureExt block is kept
    o.u16();
    if (l.uzanti)
        l.ozellikler = ozellikleriOku(veri, BaytOkuyucu(veri, uzantiKonumu).u32());
    alan(nullptr);  // client interface name
    alan(nullptr);  // language
    alan(&l.veritabani);
    return l;
}
