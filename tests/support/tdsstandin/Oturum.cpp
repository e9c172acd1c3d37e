#include "Oturum.h"

#include "BaytOkuyucu.h"
#include "Gunluk.h"
#include "KomutYurutucu.h"
#include "Login7.h"
#include "RpcYurutucu.h"
#include "SqlHatasi.h"
#include "TokenYazici.h"

#include <QJsonArray>

namespace {

constexpr quint32 Tds74 = 0x74000004;
constexpr quint32 Tds72 = 0x72090002;

// PRE-LOGIN option tokens (MS-TDS 2.2.6.5).
constexpr quint8 OpSurum = 0x00, OpSifreleme = 0x01, OpOrnek = 0x02, OpIsParcacigi = 0x03, OpMars = 0x04,
                 OpSon = 0xFF;
constexpr quint8 SifrelemeDesteklenmiyor = 0x02;

QByteArray preLoginYaniti()
{
    const QList<std::pair<quint8, QByteArray>> secenekler{
        {OpSurum, QByteArray("\x0F\x00\x07\xD0\x00\x00", 6)},  // 15.0.2000, sub-build 0
        {OpSifreleme, QByteArray(1, char(SifrelemeDesteklenmiyor))},
        {OpOrnek, QByteArray(1, '\0')},  // the instance the client named is this one
        {OpIsParcacigi, QByteArray()},
        {OpMars, QByteArray(1, '\0')},
    };
    QByteArray basliklar, veri;
    const int baslikBoyutu = int(secenekler.size()) * 5 + 1;
    for (const auto &[op, deger] : secenekler) {
        const int konum = baslikBoyutu + int(veri.size());
        basliklar.append(char(op));
        basliklar.append(char(konum >> 8)).append(char(konum & 0xFF));
        basliklar.append(char(deger.size() >> 8)).append(char(deger.size() & 0xFF));
        veri.append(deger);
    }
    basliklar.append(char(OpSon));
    return basliklar + veri;
}

}  // namespace

Oturum::Oturum(int soket, quint16 spid, const Ayarlar &ayarlar, Veritabanlari &veritabanlari, Gunluk &gunluk)
    : baglanti_(soket, spid), spid_(spid), ayarlar_(ayarlar), veritabanlari_(veritabanlari), gunluk_(gunluk)
{
}

void Oturum::calistir()
{
    if (ayarlar_.sessiz) {
        sessizKal();
        return;
    }
    try {
        if (preLogin() && giris())
            istekleriYanitla();
    } catch (const std::exception &h) {
        // A malformed request ends this session only; the server goes on with the others.
        gunluk_.yaz({{QStringLiteral("kind"), QStringLiteral("protocol-error")},
                     {QStringLiteral("text"), QString::fromUtf8(h.what())}});
    }
}

void Oturum::sessizKal()
{
    while (baglanti_.oku()) {
    }
}

bool Oturum::preLogin()
{
    const std::optional<TdsMesaji> m = baglanti_.oku();
    if (!m || m->tur != PaketTuru::PreLogin)
        return false;
    baglanti_.gonder(preLoginYaniti());
    return true;
}

bool Oturum::giris()
{
    const std::optional<TdsMesaji> m = baglanti_.oku();
    if (!m || m->tur != PaketTuru::Login7)
        return false;
    const Login7 l = Login7::coz(m->veri);
    std::optional<VeritabaniKaydi> vt = veritabanlari_.bul(l.veritabani.isEmpty() ? QStringLiteral("master")
                                                                                  : l.veritabani);
    // A database in the middle of a restore cannot be opened, so it cannot be the login's.
    if (vt && vt->durum == u"RESTORING")
        vt.reset();
    const bool surumUygun = l.tdsSurumu >= Tds72;
    const bool kabul = !ayarlar_.girisleriReddet && l.kullanici.compare(ayarlar_.kullanici, Qt::CaseInsensitive) == 0
                       && l.parola == ayarlar_.parola && vt && surumUygun;
    QJsonArray ozellikler;
    for (int id : l.ozellikler)
        ozellikler.append(id);
    gunluk_.yaz({{QStringLiteral("kind"), QStringLiteral("login")},
                 {QStringLiteral("user"), l.kullanici},
                 {QStringLiteral("database"), l.veritabani},
                 {QStringLiteral("app"), l.uygulama},
                 {QStringLiteral("tds"), QString::number(l.tdsSurumu, 16)},
                 {QStringLiteral("features"), ozellikler},
                 {QStringLiteral("ok"), kabul}});
    if (kabul)
        girisiKabulEt(l, *vt);
    else
        girisiReddet(l, vt.has_value(), surumUygun);
    return kabul;
}

void Oturum::girisiReddet(const Login7 &l, bool veritabaniVar, bool surumUygun)
{
    TokenYazici y;
    // Older TDS versions encode results differently; say so rather than answer wrongly.
    if (!surumUygun)
        y.mesaj(50000, 1, 16, QStringLiteral("tdsstandin speaks TDS 7.2 to 7.4; the client asked for %1.")
                                  .arg(l.tdsSurumu, 8, 16, QLatin1Char('0')));
    if (!veritabaniVar)
        y.mesaj(4060, 1, 11, QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed.")
                                 .arg(l.veritabani));
    y.mesaj(18456, 1, 14, QStringLiteral("Login failed for user '%1'.").arg(l.kullanici));
    y.done(Done::Hata);
    baglanti_.gonder(y.al());
}

void Oturum::girisiKabulEt(const Login7 &l, const VeritabaniKaydi &vt)
{
    // What SQL Server sends after a login: database, collation and language, the acknowledgement,
    // then the packet size both sides use from now on.
    const int paket = l.paketBoyutu >= 512 && l.paketBoyutu <= 32767 ? int(l.paketBoyutu) : 4096;
    TokenYazici y;
    y.ortamDegisti(1, vt.ad, QStringLiteral("master"));
    y.mesaj(5701, 2, 0, QStringLiteral("Changed database context to '%1'.").arg(vt.ad));
    y.harmanlamaDegisti();
    y.ortamDegisti(2, QStringLiteral("us_english"), QString());
    y.mesaj(5703, 1, 0, QStringLiteral("Changed language setting to us_english."));
    y.girisOnayi(std::min(l.tdsSurumu, Tds74));
    if (l.uzanti)
        y.ozellikOnayi();
    y.ortamDegisti(4, QString::number(paket), QString::number(4096));
    y.done(Done::Son);
    baglanti_.gonder(y.al());
    baglanti_.paketBoyutuAyarla(paket);
    veritabani_ = vt.ad;
    kullanici_ = l.kullanici;
}

void Oturum::istekleriYanitla()
{
    TokenYazici yazici;
    KomutYurutucu komutlar(ayarlar_, veritabanlari_, baglanti_, yazici, spid_);
    komutlar.veritabaniAyarla(veritabani_);
    komutlar.kullaniciAyarla(kullanici_);
    RpcYurutucu rpcler(komutlar, yazici);
    while (const std::optional<TdsMesaji> m = baglanti_.oku()) {
        switch (m->tur) {
        case PaketTuru::SqlBatch:
            sqlBatch(m->veri, komutlar, yazici);
            break;
        case PaketTuru::Rpc:
            rpc(m->veri, rpcler, yazici);
            break;
        case PaketTuru::Dikkat:
            // A cancel that crossed our finished answer still gets its acknowledgement.
            dikkatYanitla(yazici);
            break;
        default:
            yazici.mesaj(50000, 1, 16, QStringLiteral("tdsstandin does not handle TDS packet type 0x%1.")
                                           .arg(m->tur, 2, 16, QLatin1Char('0')));
            yazici.done(Done::Hata);
            baglanti_.gonder(yazici.al());
        }
    }
}

void Oturum::dikkatYanitla(TokenYazici &yazici)
{
    gunluk_.yaz({{QStringLiteral("kind"), QStringLiteral("attention")}});
    yazici.al();  // whatever the cancelled request had produced is dropped
    yazici.done(Done::Dikkat);
    baglanti_.gonder(yazici.al());
}

void Oturum::sqlBatch(const QByteArray &veri, KomutYurutucu &yurutucu, TokenYazici &yazici)
{
    BaytOkuyucu o(veri);
    o.konumla(o.u32());  // ALL_HEADERS
    const QString sql = o.ucs2(o.kalan() / 2);
    gunluk_.yaz({{QStringLiteral("kind"), QStringLiteral("batch")}, {QStringLiteral("sql"), sql}});
    if (yurutucu.calistir(sql, {}, false).iptal)
        dikkatYanitla(yazici);
    else
        baglanti_.gonder(yazici.al());
}

void Oturum::rpc(const QByteArray &veri, RpcYurutucu &yurutucu, TokenYazici &yazici)
{
    RpcIstegi istek;
    try {
        istek = RpcIstegi::coz(veri);
    } catch (const SqlHatasi &h) {
        gunluk_.yaz({{QStringLiteral("kind"), QStringLiteral("rpc")}, {QStringLiteral("error"), h.numara}});
        yazici.mesaj(h.numara, h.durum, h.sinif, h.metin);
        yazici.done(Done::Hata);
        baglanti_.gonder(yazici.al());
        return;
    }
    QJsonArray parametreler;
    for (const Parametre &p : istek.parametreler)
        parametreler.append(QJsonObject{{QStringLiteral("name"), p.ad},
                                        {QStringLiteral("value"), QJsonValue::fromVariant(p.deger)}});
    QJsonObject kayit{{QStringLiteral("kind"), QStringLiteral("rpc")},
                      {QStringLiteral("proc"), istek.ad},
                      {QStringLiteral("params"), parametreler}};
    // The statement text, where the call carries one, for tests that look for it.
    const QString ad = istek.ad.toLower();
    if (ad == QLatin1String("sp_executesql") && !istek.parametreler.isEmpty())
        kayit.insert(QStringLiteral("sql"), istek.parametreler[0].deger.toString());
    else if ((ad == QLatin1String("sp_prepexec") || ad == QLatin1String("sp_prepare")) && istek.parametreler.size() > 2)
        kayit.insert(QStringLiteral("sql"), istek.parametreler[2].deger.toString());
    gunluk_.yaz(kayit);
    if (yurutucu.calistir(istek))
        baglanti_.gonder(yazici.al());
    else
        dikkatYanitla(yazici);
}
