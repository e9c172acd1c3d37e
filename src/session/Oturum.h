#pragma once
// The program's day in one object, without windows: the settings and jobs store, the SQL Server
// connection with the database search, the run log, the installation settings, the run and the
// connections the run's later stages use (the cloud, the mail). It wires them to one another; the
// windows hold a reference to it and only display and forward.
#include "backup/BaglantiMetni.h"
#include "backup/SqlSunucuBaglantisi.h"
#include "backup/VeritabaniArama.h"
#include "platform/Gosterge.h"
#include "platform/Ilerleme.h"
#include "platform/LongCall.h"
#include "remote/BulutBaglantisi.h"
#include "session/GeriYukleyici.h"
#include "session/HataUyarisi.h"
#include "session/Yedekleyici.h"
#include "session/Zamanlayici.h"
#include "store/InstallSettings.h"
#include "store/RunLog.h"
#include "store/Store.h"

#include <QDateTime>
#include <QObject>
#include <QPoint>
#include <QSet>

#include <memory>

struct Platform;
class GunlukPostasi;

class Oturum : public QObject {
    Q_OBJECT
public:
    // With the program's own cloud connection and log mail.
    explicit Oturum(Platform &platform, QObject *parent = nullptr);
    // With other cloud and mail connections (tests use fakes); they must outlive the session.
    Oturum(Platform &platform, BulutBaglantisi &bulut, GunlukPostasi &posta, QObject *parent = nullptr);
    ~Oturum() override;

    // What the windows show and follow, read-only: what the core shows (balloons, panels, a long
    // call's phase), the settings row, the job list with its current row, the two progress values,
    // the picker's search, the cloud connection's state and the scheduler's clock.
    const Gosterge &gosterge() const { return gosterge_; }
    const Dataset &qAyar() const { return store_.qAyar(); }
    const Dataset &qIslem() const { return store_.qIslem(); }
    AyarKaydi ayar() const { return store_.ayar(); }
    const AsamaSayaci &yedekSayaci() const { return store_.yedekSayaci(); }       // cxProgressBar1
    const AsamaSayaci &gonderimSayaci() const { return store_.gonderimSayaci(); } // cxProgressBar2
    const VeritabaniArama &arama() const { return arama_; }
    const BulutBaglantisi &IdFTP1() const { return bulut_; }
    const Zamanlayici &zamanlayici() const { return zamanlayici_; }
    const QTimer &Timer1() const { return zamanlayici_.Timer1(); }
    const QTimer &Timer2() const { return zamanlayici_.Timer2(); }
    // Whether a long call is under way (its phase is in gosterge()).
    bool uzunIslemSuruyor() const { return uzunIslem_.running(); }
    // The clock's now.
    QDateTime simdi() const;
    // 1 once the settings database has connected.
    int AyarBaglandi() const { return store_.AyarBaglandi(); }

    // The settings row read anew (every activation of the main window); the first time this opens
    // the settings database and loads the job list.
    void ayarlariOku();
    // The backup time as status panel 0 shows it: the first five characters of YedekSaat.
    QString yedekSaati() const;

    // (Re)connects SQLServer; a refused or unreachable server is shown as the connection error.
    // A successful connect runs the database search once the settings database is open.
    void SQLBagla();
    // One invocation of the run, on purpose ("Yedekle"; the run timer calls the run itself).
    void Yedekle();
    // Whether an invocation is under way.
    bool calisiyor() const { return yedekleyici_.calisiyor(); }
    // Asks a run under way to stop after its current step, and no new one to start (the service
    // stopping); what is done stays done.
    void durdur() { yedekleyici_.durdur(); }
    // A line for the run log, saved at once in the working folder's copy: what the service says
    // where the windows would show a box.
    void gunlugeYaz(const QString &satir);
    // Works out again how the last night stands, for the tray (Gosterge::durumGoster).
    void durumuYenile();
    // The backup folder and the user guide, opened with the desktop's own programs (xdg-open).
    void yedekKlasorunuAc();
    // A test mail through the given installation settings (not yet saved), to the settings row's
    // address; empty when it went, else why not.
    QString denemePostasi(const InstallSettings &kurulum);
    // The installation settings as they are now (read again when the setup tool changed them).
    // Raises when one the backups need cannot be read.
    const InstallSettings &kurulumAyarlari() { return kurulum(); }
    // The settings the program cannot read, each saying what it costs and where to mend it: an
    // installation setting (one that stops the backups, or an optional one that costs only its
    // feature), an unreadable backup time.
    QStringList ayarHatalari();
    // The working folder's log as text, for a viewer.
    QString gunlukMetni() const;
    // The two guides: the user's (set-up with the wizard, a normal day, restoring) and the
    // technician's (the security design, the service, every message).
    enum class Kilavuz { Kullanim, Teknisyen };
    void kilavuzuAc(Kilavuz hangisi = Kilavuz::Kullanim);
    // The guide: for a program run from its build tree, the guide of the checkout it was built
    // from; else the installed one.
    static QString kilavuzYolu(const QString &programKlasoru, Kilavuz hangisi = Kilavuz::Kullanim);

    // The day's clock (Timer1), from the main window's creation or the service's start.
    void saatiBaslat() { zamanlayici_.saatiBaslat(); }
    // The two ticks, as the window forwards them.
    void Timer1Timer();
    void Timer2Timer();
    // The run timer (Timer2) on, as the main window's showing switches it; one on keeps its period.
    void timer2Ac() { zamanlayici_.timer2Ac(); }
    // No run while the settings are open modally: the run timer rests until they close, then runs.
    void ayarlarAcik(bool acik);
    // The service's retry of a failed run, after this wait at first (Zamanlayici::yenidenDenemeAc).
    void yenidenDenemeAc(int ilkBeklemeMs) { zamanlayici_.yenidenDenemeAc(ilkBeklemeMs); }

    // The settings window's commands: the settings row taken into editing, one field's value (the
    // row goes into editing first), the row saved.
    void ayarDuzenle();
    void ayarYaz(const QString &alan, const QVariant &deger);
    // Opens the test connection with these values (unsaved ones included): "Bağlantı Başarılı."
    // in a notice, or the failure as the connection error. It stays open until the next test.
    // Returns the failure as panel 3 shows it (without the password), empty when it connected.
    QString Test(const QString &sunucu, const QString &kullanici, const QString &parola);
    // Saves the settings row and shows its backup time; a refused row stays in editing.
    void ayarlariKaydet();
    // Discovery of the cloud server (the "Yenile" button).
    void Yenile();
    // The "Bağlan" command: disconnects when connected (no rows then), else connects and lists.
    QList<UzakGirdi> baglanKomutu();
    // Mails the run log as it stands now (the "Gönder" button).
    void gunluguGonder();

    // The setup wizard's commands. A trial login to the cloud with these values (unsaved) and this
    // encryption, on a connection of its own (BulutBaglantisi::dene); nothing is saved.
    BulutDenemesi bulutuDene(const QString &sunucu, const QString &kullanici, const QString &parola, FtpTlsKipi tls);
    // The cloud connection's encryption into the installation settings (FtpTls); every other key
    // keeps what the file holds.
    void bulutSifrelemesiKaydet(FtpTlsKipi kip);
    // The server's databases that no job names yet: the picker's search without a search text,
    // after connecting anew with the settings row as it is being edited. Raises when the server
    // cannot be reached or the search fails.
    QStringList yeniVeritabanlari();
    // A job for each of these databases that has none yet, each committed on its own.
    void isleriEkle(const QStringList &veritabanlari);
    // The backup folder there and writable, or made now (YedekKlasoru::hazirla, which says whether
    // in `olusturuldu`): empty when it is, else why not and what to do.
    QString yedekKlasoruHazirla(const QString &klasor, bool *olusturuldu = nullptr);
    // Whether a day's pass is under way, waiting for its later stages (upload, completion); the error
    // that ended the last invocation of the run, empty when it ended well.
    bool gecisSuruyor() const { return yedekleyici_.gunSuruyor(); }
    const QString &sonYedekHatasi() const { return yedekleyici_.sonHata(); }
    // What a database's failure says of the folder SQL Server writes its backup file into: it may
    // not write there (operating system error 5), it does not see the folder (error 3), or neither.
    enum class YazmaSorunu { Yok, Izin, Gorunmuyor };
    static YazmaSorunu yazmaSorunu(const QString &isHatasi);

    // The job editor's commands on the job list's current row (insert or edit under way): its
    // description, saved, dropped, or the row deleted.
    void isSec(int satir);
    void isAciklamasiYaz(const QString &metin);
    void isKaydet();
    void isVazgec();
    void isSil();
    // A question to the user, Evet or Hayır.
    bool sor(const QString &mesaj, const QString &baslik);
    // A notice to the user (a command's result).
    void bilgi(const QString &mesaj);

    // The database picker's commands: the search text, the row chosen, the search itself, a job for
    // the chosen database, jobs for all.
    void aramaMetniYaz(const QString &metin);
    void aramaSatiriSec(int satir);
    void Bul();
    void Sec();
    void TumSec();
    // The folder browser; a confirmed folder becomes YedekYol with the separator after it.
    void yedekYoluSec();
    // A weekend time of midnight takes the weekday time as it is now being typed, as a bare time.
    // Raises when the stored weekend time cannot be read.
    void haftaSonuKurali(const QTime &baslangic);

    // The restore window's commands: every archive, local and in the cloud (newest first), with why
    // the cloud could not be listed; whether the server has a database of a name; the restore itself
    // (refused while a run is under way), which raises with the failed step and the server's words.
    QList<GeriYuklenecekArsiv> geriYuklemeListesi(bool bulutDahil = true);
    const QString &geriYuklemeBulutHatasi() const { return geriYukleyici_.bulutHatasi(); }
    const QString &geriYuklemeYabancilari() const { return geriYukleyici_.yabancilar(); }
    bool veritabaniVar(const QString &ad);
    GeriYukleyici::Sonuc geriYukle(const GeriYuklenecekArsiv &arsiv, const QString &hedef, bool ustuneYaz);
    bool geriYuklemeSuruyor() const { return geriYukleyici_.calisiyor(); }

    // The shut-down window's power-off: the installation's KapatKomutu when one is set, split by the
    // shell's quoting rules, started in a session of its own and waited for up to
    // KapatKomutuBeklemeMs (a long call), else the system's power-off. Whether it was started and
    // did not fail (a command still running after the wait counts as started); when not, a balloon
    // and a line of the working folder's log say why.
    bool BilgisayariKapat(int bayraklar);
    static constexpr int KapatKomutuBeklemeMs = 30000;

    // The main window's saved place in the state file, each coordinate defaulting to the given one.
    QPoint kayitliKonum(const QPoint &varsayilan) const;
    // Saves the place and the moment of the close.
    void konumuKaydet(const QPoint &konum);
    void hakkinda();
    // "Son Versiyon": starts the updater installed beside the program and ends the program; without
    // one, opens the product's web page and goes on running.
    void guncelle();
    void cikis();

signals:
    // The completion step asks for the shut-down window.
    void kapatmaIstendi();
    // What the tray shows only as a count or not at all, for the service's journal: a database the
    // run could not back up (with the reason), and how the completed day ended.
    void isHatasi(const QString &mesaj);
    void gunTamamlandi(const QString &ozet, bool eksik);
    // A setting that cannot be read (ayarHatalari), once when it appears.
    void ayarHatasi(const QString &mesaj);

private:
    // Tests reach the parts through their fixture.
    friend struct OturumOrtami;

    Oturum(Platform &platform, BulutBaglantisi *bulut, GunlukPostasi *posta, QObject *parent);
    // Read once, and again whenever the setup tool has changed the file since; raises the error
    // of a setting that stops the backups (InstallSettings::durduranHata).
    const InstallSettings &kurulum();
    // The same, with whatever could be read: the mail of an error must go even when a setting
    // of the backups' is what failed.
    const InstallSettings &okunabilenKurulum();
    // The setting that stops the backups, if one does: for the tray's state.
    QString durduranAyarHatasi();
    void ayarHatalariniBildir();
    // The login from the settings row, with the installation's ODBC driver.
    SqlGiris sqlGirisi();
    // The installation's ODBC driver as unixODBC can load it; an unregistered FreeTDS by its
    // library's path, said once on standard error (the service's journal).
    QString odbcSurucusu();
    void SQLServerConnectComplete(bool basarili);
    void kapatmaBasarisiz(const QString &mesaj);

    Platform &platform_;
    LongCall uzunIslem_; // every long call of the day's parts, and its timers' rest
    Ilerleme ilerleme_;  // what the long call under way does
    Gosterge gosterge_;
    Store store_;
    RunLog Memo1_;
    std::unique_ptr<BulutBaglantisi> kendiBulutu_;
    std::unique_ptr<GunlukPostasi> kendiPostasi_;
    BulutBaglantisi &bulut_;
    GunlukPostasi &posta_;
    SqlSunucuBaglantisi SQLServer_;
    VeritabaniArama arama_;
    GeriYukleyici geriYukleyici_;
    Yedekleyici yedekleyici_;
    HataUyarisi uyari_;
    Zamanlayici zamanlayici_;
    OdbcBaglanti testBaglantisi_; // the settings window's own, apart from SQLServer
    InstallSettings kurulum_;
    QString kurulumDamgasi_; // the file's time and size when read; empty until then
    bool surucuNotuYazildi_ = false;
    QSet<QString> bildirilenAyarHatalari_; // said already, while they last
};
