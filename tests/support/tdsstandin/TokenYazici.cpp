#include "TokenYazici.h"

#include <QUuid>
#include <cstring>

namespace {
constexpr quint8 TokEnvChange = 0xE3, TokInfo = 0xAB, TokError = 0xAA, TokLoginAck = 0xAD,
                 TokFeatureExtAck = 0xAE, TokDone = 0xFD, TokDoneProc = 0xFE, TokDoneInProc = 0xFF,
                 TokReturnStatus = 0x79, TokReturnValue = 0xAC, TokColMetadata = 0x81, TokRow = 0xD1;
constexpr quint8 TipIntN = 0x26, TipFltN = 0x6D, TipNVarchar = 0xE7, TipNChar = 0xEF, TipNumericN = 0x6C,
                 TipBitN = 0x68, TipGuid = 0x24, TipVarBinary = 0xA5, TipDateTimeN = 0x6F;

// Bytes a numeric of that precision takes on the wire, its sign byte included (MS-TDS 2.2.5.5.1.6).
int numericBoyutu(int hassasiyet)
{
    return hassasiyet <= 9 ? 5 : hassasiyet <= 19 ? 9 : hassasiyet <= 28 ? 13 : 17;
}
}

QByteArray TokenYazici::harmanlama()
{
    // SQL_Latin1_General_CP1_CI_AS: LCID 0x0409, ignore case, kana and width; sort id 52.
    return QByteArray("\x09\x04\xD0\x00\x34", 5);
}

QByteArray TokenYazici::al()
{
    QByteArray sonuc;
    sonuc.swap(b_);
    return sonuc;
}

void TokenYazici::u16(quint16 v)
{
    u8(v & 0xFF);
    u8(v >> 8);
}

void TokenYazici::u32(quint32 v)
{
    u16(v & 0xFFFF);
    u16(v >> 16);
}

void TokenYazici::u64(quint64 v)
{
    u32(v & 0xFFFFFFFF);
    u32(v >> 32);
}

void TokenYazici::ucs2(const QString &s)
{
    for (QChar c : s)
        u16(c.unicode());
}

void TokenYazici::bVarchar(const QString &s)
{
    const QString kisa = s.left(255);
    u8(quint8(kisa.size()));
    ucs2(kisa);
}

void TokenYazici::usVarchar(const QString &s)
{
    const QString kisa = s.left(0xFFFE);
    u16(quint16(kisa.size()));
    ucs2(kisa);
}

void TokenYazici::ortamDegisti(quint8 tur, const QString &yeni, const QString &eski)
{
    const qsizetype uzunluk = 1 + 1 + 2 * yeni.size() + 1 + 2 * eski.size();
    u8(TokEnvChange);
    u16(quint16(uzunluk));
    u8(tur);
    bVarchar(yeni);
    bVarchar(eski);
}

void TokenYazici::harmanlamaDegisti()
{
    const QByteArray h = harmanlama();
    u8(TokEnvChange);
    u16(quint16(1 + 1 + h.size() + 1));
    u8(7);  // SQL collation
    u8(quint8(h.size()));
    b_.append(h);
    u8(0);
}

void TokenYazici::mesaj(int numara, int durum, int sinif, const QString &metin, const QString &yordam)
{
    const QString sunucu = QString::fromLatin1(SunucuAdi);
    const qsizetype uzunluk = 4 + 1 + 1 + 2 + 2 * metin.size() + 1 + 2 * sunucu.size() + 1
                              + 2 * yordam.size() + 4;
    u8(sinif > 10 ? TokError : TokInfo);
    u16(quint16(uzunluk));
    u32(quint32(numara));
    u8(quint8(durum));
    u8(quint8(sinif));
    usVarchar(metin);
    bVarchar(sunucu);
    bVarchar(yordam);
    u32(1);  // line number within the batch
}

void TokenYazici::girisOnayi(quint32 tdsSurumu)
{
    const QString program = QStringLiteral("Microsoft SQL Server");
    u8(TokLoginAck);
    u16(quint16(1 + 4 + 1 + 2 * program.size() + 4));
    u8(1);  // interface: SQL
    // The version goes out most significant byte first, unlike every other integer here.
    u8(tdsSurumu >> 24);
    u8((tdsSurumu >> 16) & 0xFF);
    u8((tdsSurumu >> 8) & 0xFF);
    u8(tdsSurumu & 0xFF);
    bVarchar(program);
    // Product version 15.0.2000 (SQL Server 2019): major, minor, build high byte, build low byte.
    u8(15);
    u8(0);
    u8(2000 >> 8);
    u8(2000 & 0xFF);
}

void TokenYazici::ozellikOnayi()
{
    // No feature is acknowledged: the terminator alone tells the client none is in use.
    u8(TokFeatureExtAck);
    u8(0xFF);
}

void TokenYazici::bitis(quint8 token, quint16 durum, quint16 komut, quint64 satir)
{
    u8(token);
    u16(durum);
    u16(komut);
    u64(satir);
}

void TokenYazici::done(quint16 durum, quint16 komut, quint64 satir)
{
    bitis(TokDone, durum, komut, satir);
}

void TokenYazici::doneInProc(quint16 durum, quint16 komut, quint64 satir)
{
    bitis(TokDoneInProc, durum, komut, satir);
}

void TokenYazici::doneProc(quint16 durum)
{
    bitis(TokDoneProc, durum, Komut::Yok, 0);
}

void TokenYazici::donusDurumu(qint32 deger)
{
    u8(TokReturnStatus);
    u32(quint32(deger));
}

void TokenYazici::donusDegeriInt(quint16 sira, const QString &ad, qint32 deger)
{
    u8(TokReturnValue);
    u16(sira);
    bVarchar(ad);
    u8(0x01);  // output parameter
    u32(0);    // user type
    u16(0x0001);
    const Sutun s = Sutun::tamsayi(ad, 4);
    tipBilgisi(s);
    this->deger(s, deger);
}

void TokenYazici::tipBilgisi(const Sutun &s)
{
    switch (s.tur) {
    case Sutun::NVarchar:
        u8(TipNVarchar);
        u16(quint16(s.uzunluk));
        b_.append(harmanlama());
        break;
    case Sutun::Int:
        u8(TipIntN);
        u8(quint8(s.uzunluk));
        break;
    case Sutun::Float:
        u8(TipFltN);
        u8(8);
        break;
    case Sutun::NChar:
        u8(TipNChar);
        u16(quint16(s.uzunluk));
        b_.append(harmanlama());
        break;
    case Sutun::Numeric:
        u8(TipNumericN);
        u8(quint8(numericBoyutu(s.hassasiyet)));
        u8(quint8(s.hassasiyet));
        u8(0);  // scale
        break;
    case Sutun::Bit:
        u8(TipBitN);
        u8(1);
        break;
    case Sutun::Guid:
        u8(TipGuid);
        u8(16);
        break;
    case Sutun::VarBinary:
        u8(TipVarBinary);
        u16(quint16(s.uzunluk));
        break;
    case Sutun::DateTime:
        u8(TipDateTimeN);
        u8(8);
        break;
    }
}

void TokenYazici::sutunlar(const QList<Sutun> &sutunlar)
{
    u8(TokColMetadata);
    u16(quint16(sutunlar.size()));
    for (const Sutun &s : sutunlar) {
        u32(0);  // user type
        u16(s.bosOlabilir ? 0x0001 : 0x0000);
        tipBilgisi(s);
        bVarchar(s.ad);
    }
}

void TokenYazici::deger(const Sutun &s, const QVariant &v)
{
    if (v.isNull()) {
        if (s.tur == Sutun::NVarchar || s.tur == Sutun::NChar || s.tur == Sutun::VarBinary)
            u16(0xFFFF);
        else
            u8(0);
        return;
    }
    switch (s.tur) {
    case Sutun::NVarchar:
    case Sutun::NChar: {
        QString metin = v.toString().left(s.uzunluk / 2);
        if (s.tur == Sutun::NChar)
            metin = metin.leftJustified(s.uzunluk / 2);  // fixed length, padded with blanks
        u16(quint16(metin.size() * 2));
        ucs2(metin);
        break;
    }
    case Sutun::Numeric: {
        // Sign (1: not negative), then the magnitude, little-endian, in the rest of the bytes.
        const qint64 n = v.toLongLong();
        const int boyut = numericBoyutu(s.hassasiyet);
        u8(quint8(boyut));
        u8(n < 0 ? 0 : 1);
        const quint64 mutlak = n < 0 ? quint64(0) - quint64(n) : quint64(n);
        for (int i = 0; i < boyut - 1; ++i)
            u8(i < 8 ? quint8(mutlak >> (8 * i)) : 0);
        break;
    }
    case Sutun::Bit:
        u8(1);
        u8(v.toBool() ? 1 : 0);
        break;
    case Sutun::Guid: {
        // The first three groups go out little-endian, the last eight bytes as written.
        const QByteArray b = QUuid(v.toString()).toRfc4122();
        u8(16);
        for (int i : {3, 2, 1, 0, 5, 4, 7, 6})
            u8(quint8(b[i]));
        b_.append(b.mid(8));
        break;
    }
    case Sutun::VarBinary: {
        const QByteArray b = v.toByteArray().left(s.uzunluk);
        u16(quint16(b.size()));
        b_.append(b);
        break;
    }
    case Sutun::Int: {
        const qint64 n = v.toLongLong();
        u8(quint8(s.uzunluk));
        for (int i = 0; i < s.uzunluk; ++i)
            u8(quint8(quint64(n) >> (8 * i)));
        break;
    }
    case Sutun::DateTime: {
        // Days since 1900-01-01, then three-hundredths of a second since midnight, as datetime rounds them.
        QDateTime t = v.toDateTime();
        if (!t.isValid())
            t = QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        const qint64 gun = QDate(1900, 1, 1).daysTo(t.date());
        const qint64 ms = t.time().msecsSinceStartOfDay();
        u8(8);
        u32(quint32(qint32(gun)));
        u32(quint32((ms * 3 + 5) / 10));
        break;
    }
    case Sutun::Float: {
        const double d = v.toDouble();
        quint64 bitler;
        std::memcpy(&bitler, &d, sizeof bitler);
        u8(8);
        u64(bitler);
        break;
    }
    }
}

void TokenYazici::satir(const QList<Sutun> &sutunlar, const QVariantList &degerler)
{
    u8(TokRow);
    for (qsizetype i = 0; i < sutunlar.size(); ++i)
        deger(sutunlar[i], degerler.value(i));
}
