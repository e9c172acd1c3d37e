#pragma once
// Stand-ins for the cloud connection and the log mail: they record what the run asked of them.
#include "remote/BulutBaglantisi.h"
#include "remote/GunlukPostasi.h"
#include "platform/Hata.h"

#include <QFile>
#include <QMap>
#include <QStringList>

#include <unistd.h>

class SahteBulut : public BulutBaglantisi {
public:
    bool acik = false;
    bool baglanabilir = false;      // whether BulutBaglan succeeds
    QStringList cagrilar;           // "baglan", "gonder <name>", "kapat" in order
    QMap<QString, QByteArray> uzak; // what was uploaded, by remote name
    QString hata;                   // when set, every upload fails with it
    QStringList notlar;             // what the connection asks the log to say
    QByteArray alinanaEk;           // added to every download: a cloud copy that differs
    bool tlsVar = true;             // whether a trial login finds the server offering TLS

    void sifirla()
    {
        acik = baglanabilir = false;
        cagrilar.clear();
        uzak.clear();
        hata.clear();
        notlar.clear();
        alinanaEk.clear();
        tlsVar = true;
    }

    QStringList baglantiNotlari() const override { return notlar; }
    bool acikMi() const override { return acik; }
    QString host() const override { return QStringLiteral("bulut.test"); }
    void Yenile() override { emit maskelensin(); }
    QList<UzakGirdi> listele() override
    {
        QList<UzakGirdi> liste;
        for (auto i = uzak.cbegin(); i != uzak.cend(); ++i)
            liste << UzakGirdi{i.key(), i.value().size(), {}, {}, false};
        return liste;
    }
    void BulutBaglan() override
    {
        cagrilar << QStringLiteral("baglan");
        acik = baglanabilir;
    }
    void dosyaGonder(const QString &yerelYol, const QString &uzakAd) override
    {
        cagrilar << QStringLiteral("gonder ") + uzakAd;
        if (!hata.isEmpty())
            throw Hata(hata);
        QFile f(yerelYol);
        if (!f.open(QIODevice::ReadOnly))
            throw Hata(QStringLiteral("yok: ") + yerelYol);
        uzak[uzakAd] = f.readAll();
    }
    void dosyaAl(const QString &uzakAd, int fd) override
    {
        cagrilar << QStringLiteral("al ") + uzakAd;
        if (!uzak.contains(uzakAd))
            throw Hata(QStringLiteral("bulutta yok: ") + uzakAd);
        const QByteArray veri = uzak[uzakAd] + alinanaEk;
        if (::write(fd, veri.constData(), size_t(veri.size())) != veri.size())
            throw Hata(QStringLiteral("yazılamadı: ") + uzakAd);
    }
    void kapat() override
    {
        cagrilar << QStringLiteral("kapat");
        acik = false;
    }
    // A trial login: as BulutBaglan would go, with the encryption asked for ("dene <mode>").
    BulutDenemesi dene(const QString &sunucu, const QString &, const QString &, FtpTlsKipi tls) override
    {
        InstallSettings kip;
        kip.FtpTls = tls;
        cagrilar << QStringLiteral("dene ") + kip.get(QStringLiteral("FtpTls"));
        BulutDenemesi d;
        d.sunucu = sunucu.isEmpty() ? host() : sunucu;
        if (!baglanabilir) {
            d.mesaj = QStringLiteral("bağlanılamadı");
        } else if (tls == FtpTlsKipi::Zorunlu && !tlsVar) {
            d.sonuc = BulutDenemesi::Sonuc::TlsYok;
            d.mesaj = QStringLiteral("TLS yok");
        } else {
            d.sonuc = BulutDenemesi::Sonuc::Baglandi;
            d.sifreli = tls != FtpTlsKipi::Yok && tlsVar;
            d.mesaj = QStringLiteral("bağlandı");
        }
        return d;
    }
};

class SahtePosta : public GunlukPostasi {
public:
    QStringList gonderilen;
    QList<bool> eksikler; // whether each mail of gonderilen went out as a failed day's
    QStringList hatalar;  // the alerts' error messages, in order
    QString hata;         // when set, every alert fails with it
    void Gonder(const QString &gunlukMetni, bool eksik) override
    {
        gonderilen << gunlukMetni;
        eksikler << eksik;
    }
    void hataGonder(const QString &hataMesaji, const QString &) override
    {
        if (!hata.isEmpty())
            throw BaglantiHatasi(hata);
        hatalar << hataMesaji;
    }
};
