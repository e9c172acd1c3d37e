#pragma once
// The program's one connection to the cloud FTP server, on one libcurl handle whose control
// connection is kept between calls. Host, port and account come from the settings row, the login
// and password prefixes and the TLS choice from the installation settings.
#include "remote/BulutBaglantisi.h"
#include "remote/CurlHandle.h"
#include "store/InstallSettings.h"

#include <functional>
#include <memory>

class Gosterge;
class Ilerleme;
class LongCall;
class Saat;
class Store;

class BulutIstemcisi : public BulutBaglantisi {
    Q_OBJECT
public:
    using Kurulum = std::function<const InstallSettings &()>;

    BulutIstemcisi(Store &store, Kurulum kurulum, Gosterge &gosterge, const Saat &saat, LongCall &uzunIslem,
                   Ilerleme &ilerleme, QObject *parent = nullptr);
    ~BulutIstemcisi() override;

    bool acikMi() const override { return acik_; }
    QString host() const override { return hedef_.host; }
    void Yenile() override;
    void BulutBaglan() override;
    // Also reads the stored file's size back and raises when it is not the local file's.
    void dosyaGonder(const QString &yerelYol, const QString &uzakAd) override;
    void dosyaAl(const QString &uzakAd, int fd) override;
    void kapat() override;
    QStringList baglantiNotlari() const override { return notlar_; }
    // MLSD when the server offers it, else LIST, parsed; the rows the mask "*.*" would list.
    QList<UzakGirdi> listele() override;
    BulutDenemesi dene(const QString &sunucu, const QString &kullanici, const QString &parola,
                       FtpTlsKipi tls) override;

    void setZamanAsimi(const ZamanAsimi &zaman) { zaman_ = zaman; }

private:
    struct Hedef {
        QString host;
        int port = 21;
        QString kullanici;
        QString parola;
        QString klasor; // "/web/" + the stored user
        FtpTlsKipi tls = FtpTlsKipi::Yok;
        QString caDosyasi;
    };

    Hedef hedefOku();
    void kesifBasarisiz(const QString &kalan, const QString &neden);
    void baglan();
    void klasoreGir();
    void hazirla();
    QByteArray adres(const QString &uzakAd = {}) const;
    CURLcode calistir();
    // After a failure: when the control connection is gone with it, the connection is closed.
    // The failure of one step (ne: "… buluta gönderilemedi"), with where to mend it; sonra is the
    // next step for a failure no setting explains.
    [[noreturn]] void hataVer(CURLcode kod, const QString &ne, const QString &sonra);
    void birak();
    qint64 uzakBoy(const QString &uzakAd);
    // The trial's own handle set as hazirla() sets the connection's, for the given account.
    void denemeKoluHazirla(CurlHandle &kol, const Hedef &h) const;
    static BulutDenemesi denemeSonucu(CurlHandle &kol, CURLcode kod, const Hedef &h);

    Store &store_;
    Kurulum kurulum_;
    Gosterge &gosterge_;
    const Saat &saat_;
    LongCall &uzunIslem_;
    Ilerleme &ilerleme_;
    ZamanAsimi zaman_;
    Hedef hedef_;
    std::unique_ptr<CurlHandle> kolu_;
    bool acik_ = false;
    bool mlsd_ = false; // the server lists MLST among its features
    QStringList notlar_;
    QString sonBaglantiHatasi_; // why the last connect failed, for the listing that follows it
};
