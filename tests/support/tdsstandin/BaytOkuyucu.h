#pragma once
// Bounds-checked little-endian reader over one TDS message. Reading past the end throws, so a
// malformed request ends its session instead of reading garbage.
#include <QByteArray>
#include <QString>
#include <stdexcept>

class BaytOkuyucu {
public:
    explicit BaytOkuyucu(const QByteArray &veri, qsizetype baslangic = 0);

    quint8 u8();
    quint16 u16();
    quint16 u16be();
    quint32 u32();
    quint64 u64();
    QByteArray baytlar(qsizetype n);
    QString ucs2(qsizetype karakter);
    // Length-prefixed UCS-2 text: one byte (B_VARCHAR) or two bytes (US_VARCHAR) of length in characters.
    QString bVarchar() { return ucs2(u8()); }
    QString usVarchar() { return ucs2(u16()); }

    void atla(qsizetype n) { baytlar(n); }
    qsizetype konum() const { return konum_; }
    void konumla(qsizetype konum);
    qsizetype kalan() const { return veri_.size() - konum_; }
    bool bitti() const { return kalan() == 0; }

private:
    void gerekli(qsizetype n) const;

    const QByteArray &veri_;
    qsizetype konum_;
};

struct BicimHatasi : std::runtime_error {
    using std::runtime_error::runtime_error;
};
