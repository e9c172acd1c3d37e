#pragma once
// The backup run (Yedekle): each invocation looks at where the day's run stands and carries it
// one or two stages further — backup phase, acknowledgement, upload, completion.
#include "backup/BaglantiMetni.h"
#include "store/Store.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class BulutBaglantisi;
class GeriYukleyici;
class Gosterge;
class Ilerleme;
class LongCall;
class GunlukPostasi;
struct InstallSettings;
class OdbcBaglanti;
class RunLog;
class Saat;

class Yedekleyici : public QObject {
    Q_OBJECT
public:
    // What the run works with. The session owns every part and supplies the two calls.
    struct Parcalar {
        Store &store;
        RunLog &Memo1;
        Gosterge &gosterge;
        const Saat &saat;
        BulutBaglantisi &IdFTP1;
        GunlukPostasi &posta;
        std::function<void()> SQLBagla;      // reconnects SQLServer, which runs the search
        std::function<void()> SQLKapat;      // closes it again once the invocation is over
        std::function<SqlGiris()> sqlGirisi; // the login of the backup statement's connection
        // The installation's settings: retention, archive password, verification.
        std::function<const InstallSettings &()> kurulum;
        LongCall &uzunIslem;
        Ilerleme &ilerleme; // what the long calls do, for the window
        GeriYukleyici &geriYukleyici; // the restore drill of the day's cloud copies
        // The run timer (Timer2): on at the end of the upload, for the completion step ten seconds
        // later; off once the day's run is complete.
        std::function<void(bool acik)> timer2;
    };

    explicit Yedekleyici(Parcalar parcalar, QObject *parent = nullptr);

    // One invocation. A request while one is under way (from the events handled between jobs)
    // is ignored: invocations never overlap. Errors end it and reach the caller; nothing is undone.
    // `istenerek`: the user's own "Yedekle". On a day that was completed while a job had no archive
    // (it failed, and the user has mended it), that goes back to the backup phase: the jobs whose
    // flags are clear are backed up, then acknowledged, sent and completed as on any day.
    void Yedekle(bool istenerek = false);
    bool calisiyor() const { return calisiyor_; }
    // Whether the last invocation tried to connect the cloud for the upload and could not, which
    // leaves the day waiting.
    bool bulutaBaglanamadi() const { return bulutaBaglanamadi_; }
    // The databases the last invocation could not back up, one message each; the run went on.
    const QStringList &isHatalari() const { return isHatalari_; }
    // The restore drills of the last invocation that failed, one message each; the day stands.
    const QStringList &denemeHatalari() const { return denemeHatalari_; }
    // The installation settings the last invocation could not read and went on without, each
    // costing its own feature (InstallSettings::secimlikHatalar).
    const QStringList &ayarHatalari() const { return ayarHatalari_; }
    // The error that ended the last invocation; empty when it ended well.
    const QString &sonHata() const { return sonHata_; }
    // Whether an invocation has ended since the program started: then what the last one left in
    // memory is the news, not an older error in the log.
    bool cagrildi() const { return cagrildi_; }
    // Whether a day's pass is under way and waits for its later stages: from its backup phase until
    // its completion step, or until an invocation of it ends with an error or without the cloud, or
    // the scheduler lets it go (gunuBirak). The day's reset waits for it.
    bool gunSuruyor() const { return gun_.isValid(); }
    // The day of the pass under way; invalid when none is.
    QDate gun() const { return gun_; }
    // Nothing will carry the pass on by itself any more: the day's reset need not wait for it. A
    // later invocation takes the stage where the flags and the progress stand, for today.
    void gunuBirak() { gun_ = {}; }

    // Where a job's archive is: the first of its names (ArsivAdi's, then the same with "_2", "_3"
    // ... before "vRD.DLL") that is either free or holds exactly this job's backup file. Both the
    // backup and the upload find it so.
    struct ArsivYeri {
        QString yol;
        bool var = false;      // it holds this job's backup already, put there by this program
        bool kayitsiz = false; // it holds an entry of this job's name, but is no archive this program recorded
        QString ilkAd;         // the name the database name gives, when another job's archive holds it
    };
    static ArsivYeri arsivBul(const QString &gunKlasoru, const QString &sqldb, const QDate &gun);

    // Asks a run under way to stop after the step it is in (the database it backs up, the archive
    // it sends): what is done stays done, the rest waits for the next start, as after a crash.
    void durdur() { durdurulsun_ = true; }
    bool durduruluyor() const { return durdurulsun_; }

signals:
    // The completion step asks for the shut-down window when SistemKapat is on.
    void kapatmaIstendi();
    // An invocation began or ended: how the night stands may have changed.
    void durumDegisti();
    // A database the run could not back up, with the reason (its line in the log says the same);
    // the run goes on with the next one.
    void isBasarisizOldu(const QString &mesaj);
    // The completion step has mailed the log: one sentence of how the day ended (how many databases
    // were archived and sent, which were not, which drills failed, where the log went); `eksik` when
    // the day needs someone: a job was left out, a drill failed or a setting could not be read.
    void gunTamamlandi(const QString &ozet, bool eksik);

private:
    using Is = Store::Is;

    void asamalar(bool istenerek);
    // The stages, each over the job list as it stands when the stage begins.
    void yedeklemeAsamasi(const QString &gunKlasoru);
    void onayAdimi(const QString &gunKlasoru);
    void bulutGonderimi(const QString &gunKlasoru);
    void tamamlamaAdimi(const QString &gunKlasoru);
    // On the installation's drill days, after the upload: each archive sent that day fetched back
    // from the cloud, restored into a scratch database, checked and dropped.
    void geriYuklemeDenemesi(const QString &gunKlasoru);

    // Whether a job of the list has no archive today.
    bool arsivsizIsVar();
    // A line that says why the invocation stopped, in the working folder's log as well.
    void hataGunluge(const QString &mesaj);
    void isBasarisiz(const Is &is, const QString &mesaj);
    struct GonderimDurumu {
        int gonderilen = 0;    // archived and sent
        int toplam = 0;
        QStringList eksikler;  // the databases that were not
    };
    GonderimDurumu gonderilenIsler();
    void yedegiDogrula(OdbcBaglanti &baglanti, const QString &sqldb, const QString &kaynak);
    void isiYedekle(OdbcBaglanti &baglanti, const Is &is, const QString &gunKlasoru);
    void isiGonder(const Is &is, const QString &gunKlasoru);
    // The archives of these jobs that are packed and not yet sent.
    QStringList gonderilmeyiBekleyenler(const QList<Is> &isler, const QString &gunKlasoru);
    void artiklariSil(const QString &gunKlasoru);
    void yedekBaglantisiAc(OdbcBaglanti &baglanti);
    void gunluguKaydet(const QString &gunKlasoru);

    Parcalar p_;
    bool calisiyor_ = false;
    bool cagrildi_ = false;
    bool bulutaBaglanamadi_ = false;
    QStringList isHatalari_;
    QStringList denemeHatalari_;
    QStringList ayarHatalari_;
    QStringList denemeAdlari_; // the databases whose drill failed
    QDate gun_; // the day whose pass is under way
    bool durdurulsun_ = false;
    QString sonHata_;
    QString gununKlasoru_; // the folder of the day the invocation works on, once it is known
};
