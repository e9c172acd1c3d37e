#pragma once
// What a test of the program's day starts from: the Turkish locale, a fresh working folder,
// stand-ins for the surroundings, the cloud and the mail, and a session over them.
#include "CalismaKlasoru.h"
#include "SahtePlatform.h"
#include "SahteUzaklar.h"
#include "TdsSunucu.h"

#include "session/Oturum.h"

#include <functional>
#include <memory>

struct InstallSettings;

struct OturumOrtami {
    std::unique_ptr<CalismaKlasoru> klasor;
    std::unique_ptr<SahtePlatform> sahte;
    SahteBulut bulut;
    SahtePosta posta;
    std::unique_ptr<Oturum> oturum;
    std::unique_ptr<TdsSunucu> sunucu;
    QStringList balonlar; // every tray balloon the session showed, in order
    QStringList panel3;   // every text the session put in status panel 3, in order

    // With the stand-ins for the cloud and the mail, or with the session's own connections.
    void kur(bool gercekUzaklar = false);
    void kaldir();

    // The SQL Server stand-in with these databases (besides the system ones); false when it did
    // not start (the failure is recorded).
    bool sunucuBaslat(const QStringList &veritabanlari, TdsSecenekler secenekler = {});
    // The settings database opened as the first activation opens it, the settings row pointed at
    // the server with its login (or the password given), the installation's ODBC driver the one the
    // server is reached with, and the backup folder "yedek/" made and set.
    void sunucuyaYonelt(const QString &parola = {});
    // Jobs for these databases (name and description), committed one by one, then re-queried; the
    // settings database is opened first when it is not yet.
    void isEkle(const QStringList &sqldbler);
    // The installation settings file of the working folder read, changed and written back.
    void kurulumDegistir(const std::function<void(InstallSettings &)> &degisiklik);
    // One value of the settings row, committed.
    void ayarYaz(const QString &alan, const QVariant &deger);
    QString yedekKlasoru() const; // the backup folder, with its trailing separator

    // The session's parts, which only its fixture reaches: tests look at them and stand in for
    // what happens around them.
    Store &store() { return oturum->store_; }
    RunLog &Memo1() { return oturum->Memo1_; }
    BulutBaglantisi &IdFTP1() { return oturum->bulut_; }
    GunlukPostasi &oturumPostasi() { return oturum->posta_; }
    SqlSunucuBaglantisi &SQLServer() { return oturum->SQLServer_; }
    VeritabaniArama &arama() { return oturum->arama_; }
    Yedekleyici &yedekleyici() { return oturum->yedekleyici_; }
    GeriYukleyici &geriYukleyici() { return oturum->geriYukleyici_; }
    Zamanlayici &zamanlayici() { return oturum->zamanlayici_; }
    // The scheduler's one-shot re-arm, which only the day's reset and a deliberate press set.
    int &TekrarKur() { return oturum->zamanlayici_.TekrarKur; }
    LongCall &uzunIslem() { return oturum->uzunIslem_; }
    Ilerleme &ilerleme() { return oturum->ilerleme_; }
    Gosterge &gosterge() { return oturum->gosterge_; }
    const InstallSettings &kurulum() { return oturum->kurulum(); }
    SqlGiris sqlGirisi() { return oturum->sqlGirisi(); }
};
