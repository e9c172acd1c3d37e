#pragma once
// The program's day in one object, without windows: the settings and jobs store, the SQL Server
// connection with the database search, the run log, the installation settings, the run and the
// connections the run's later stages use (the cloud, the mail). It wires them to one another; the
// windows hold a reference to it and only display and forward.
#include "backup/BaglantiMetni.h"
#include "backup/SqlSunucuBaglantisi.h"
#include "backup/VeritabaniArama.h"
#include "platform/Gosterge.h"
#include "session/HataUyarisi.h"
#include "session/Yedekleyici.h"
#include "session/Zamanlayici.h"
#include "store/InstallSettings.h"
#include "store/RunLog.h"
#include "store/Store.h"

#include <QObject>
#include <QPoint>

#include <memory>

struct Platform;
class BulutBaglantisi;
class GunlukPostasi;

class Oturum : public QObject {
    Q_OBJECT
public:
    // With the program's own cloud connection and log mail.
    explicit Oturum(Platform &platform, QObject *parent = nullptr);
    // With other cloud and mail connections (tests use fakes); they must outlive the session.
    Oturum(Platform &platform, BulutBaglantisi &bulut, GunlukPostasi &posta, QObject *parent = nullptr);
    ~Oturum() override;

    Platform &platform() { return platform_; }
    Gosterge &gosterge() { return gosterge_; }
    Store &store() { return store_; }
    RunLog &Memo1() { return Memo1_; } // the run log
    SqlSunucuBaglantisi &SQLServer() { return SQLServer_; }
    VeritabaniArama &arama() { return arama_; } // the database picker's search
    Yedekleyici &yedekleyici() { return yedekleyici_; }
    Zamanlayici &zamanlayici() { return zamanlayici_; } // the clock and run ticks' logic
    BulutBaglantisi &IdFTP1() { return bulut_; }
    GunlukPostasi &posta() { return posta_; }

    // Read once, and again whenever the setup tool has changed the file since.
    const InstallSettings &kurulum();

    // The settings row read anew (every activation of the main window); the first time this opens
    // the settings database and loads the job list.
    void AyarlariOku();
    // The backup time as status panel 0 shows it: the first five characters of YedekSaat.
    QString yedekSaati() const;

    // The login from the settings row, with the installation's ODBC driver.
    SqlGiris sqlGirisi();
    // (Re)connects SQLServer; a refused or unreachable server is shown as the connection error.
    // A successful connect runs the database search once the settings database is open.
    void SQLBagla();
    // One invocation of the run ("Yedekle", and the run timer).
    void Yedekle();

    // The day's clock (Timer1), from the main window's creation or the service's start.
    void saatiBaslat() { zamanlayici_.saatiBaslat(); }
    // The run timer (Timer2) on, as the main window's showing switches it; one on keeps its period.
    void Timer2Ac() { zamanlayici_.Timer2Ac(); }
    // No run while the settings are open modally: the run timer rests until they close, then runs.
    void ayarlarAcik(bool acik);

    // The settings window's commands.
    // Opens the test connection with these values (unsaved ones included): "Bağlantı Başarılı."
    // in a notice, or the failure as the connection error. It stays open until the next test.
    void Test(const QString &sunucu, const QString &kullanici, const QString &parola);
    // Saves the settings row and shows its backup time; a refused row stays in editing.
    void ayarlariKaydet();
    // The folder browser; a confirmed folder becomes YedekYol with the separator after it.
    void YedekYoluSec();
    // A weekend time of midnight takes the weekday time as it is now being typed, as a bare time.
    // Raises when the stored weekend time cannot be read.
    void HaftaSonuKurali(const QTime &baslangic);

    // The shut-down window's power-off: the installation's KapatKomutu when one is set, split by the
    // shell's quoting rules and started detached, else the system's power-off. Whether it was
    // started; when not, a balloon and a line of the working folder's log say why.
    bool BilgisayariKapat(int bayraklar);

    // The main window's saved place in the state file, each coordinate defaulting to the given one.
    QPoint kayitliKonum(const QPoint &varsayilan) const;
    // Saves the place and the moment of the close.
    void konumuKaydet(const QPoint &konum);
    void Hakkinda();
    // "Son Versiyon": starts the updater installed beside the program and ends the program; without
    // one, opens the product's web page and goes on running.
    void guncelle();
    void cikis();

signals:
    // The completion step asks for the shut-down window.
    void kapatmaIstendi();

private:
    Oturum(Platform &platform, BulutBaglantisi *bulut, GunlukPostasi *posta, QObject *parent);
    void SQLServerConnectComplete(bool basarili);
    void kapatmaBasarisiz(const QString &neden);

    Platform &platform_;
    Gosterge gosterge_;
    Store store_;
    RunLog Memo1_;
    std::unique_ptr<BulutBaglantisi> kendiBulutu_;
    std::unique_ptr<GunlukPostasi> kendiPostasi_;
    BulutBaglantisi &bulut_;
    GunlukPostasi &posta_;
    SqlSunucuBaglantisi SQLServer_;
    VeritabaniArama arama_;
    Yedekleyici yedekleyici_;
    HataUyarisi uyari_;
    Zamanlayici zamanlayici_;
    OdbcBaglanti testBaglantisi_; // the settings window's own, apart from SQLServer
    InstallSettings kurulum_;
    QString kurulumDamgasi_; // the file's time and size when read; empty until then
};
