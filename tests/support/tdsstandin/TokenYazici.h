#pragma once
// Builds the token stream of one server response (MS-TDS 2.2.7). Every integer is little-endian
// except where the protocol says otherwise.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

// One column of a result set, in the few types the stand-in returns.
struct Sutun {
    enum Tur { NVarchar, Int, Float, NChar, Numeric, Bit, Guid, VarBinary, DateTime };
    QString ad;
    Tur tur = NVarchar;
    int uzunluk = 8000;  // bytes: n(var)char and varbinary maximum length, or 1/2/4/8 for an integer column
    bool bosOlabilir = true;
    int hassasiyet = 0;  // numeric(p, s); its scale is always 0 here

    static Sutun metin(const QString &ad, int karakter) { return {ad, NVarchar, karakter * 2, true, 0}; }
    static Sutun tamsayi(const QString &ad, int bayt) { return {ad, Int, bayt, true, 0}; }
    static Sutun sayisal(const QString &ad, int hassasiyet) { return {ad, Numeric, 0, true, hassasiyet}; }
    static Sutun turde(const QString &ad, Tur t, int uzunluk) { return {ad, t, uzunluk, true, 0}; }
};

// DONE status bits.
namespace Done {
constexpr quint16 Son = 0x00, Devam = 0x01, Hata = 0x02, Sayili = 0x10, Dikkat = 0x20;
}

// Current-command values SQL Server puts in DONE tokens.
namespace Komut {
constexpr quint16 Yok = 0x00, Select = 0xC1;
}

class TokenYazici {
public:
    // The server's collation, sent at login and with every character column.
    static QByteArray harmanlama();

    void ortamDegisti(quint8 tur, const QString &yeni, const QString &eski);
    void harmanlamaDegisti();
    // INFO for class 10 and below, ERROR above, as SQL Server splits them.
    void mesaj(int numara, int durum, int sinif, const QString &metin, const QString &yordam = {});
    void girisOnayi(quint32 tdsSurumu);
    void ozellikOnayi();
    void done(quint16 durum, quint16 komut = Komut::Yok, quint64 satir = 0);
    void doneInProc(quint16 durum, quint16 komut = Komut::Yok, quint64 satir = 0);
    void doneProc(quint16 durum);
    void donusDurumu(qint32 deger);
    void donusDegeriInt(quint16 sira, const QString &ad, qint32 deger);
    void sutunlar(const QList<Sutun> &sutunlar);
    void satir(const QList<Sutun> &sutunlar, const QVariantList &degerler);

    bool bos() const { return b_.isEmpty(); }
    QByteArray al();

    static constexpr const char *SunucuAdi = "TDSSTANDIN";

private:
    void u8(quint8 v) { b_.append(char(v)); }
    void u16(quint16 v);
    void u32(quint32 v);
    void u64(quint64 v);
    void ucs2(const QString &s);
    void bVarchar(const QString &s);
    void usVarchar(const QString &s);
    void tipBilgisi(const Sutun &s);
    void deger(const Sutun &s, const QVariant &v);
    void bitis(quint8 token, quint16 durum, quint16 komut, quint64 satir);

    QByteArray b_;
};
