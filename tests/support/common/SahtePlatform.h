#pragma once
// Stand-ins for the program's surroundings: a settable clock, and recorders for process starts,
// message boxes and the end of the program.
#include "platform/KlasorSecici.h"
#include "platform/KlavyeDurumu.h"
#include "platform/MesajKutusu.h"
#include "platform/Platform.h"
#include "platform/Saat.h"
#include "platform/SistemKapatma.h"
#include "platform/SurecBaslatici.h"

#include <QStringList>

#include <optional>

class SahteSaat : public Saat {
public:
    QDateTime an = QDateTime(QDate(2026, 12, 14), QTime(9, 15, 30));
    QDateTime simdi() const override { return an; }
};

class KayitliSurecBaslatici : public SurecBaslatici {
public:
    struct Baslatma {
        QString program;
        QStringList args;
        QString klasor;
    };
    QList<Baslatma> baslatilan; // started detached or run, in order
    bool sonuc = false; // the updater is missing: the start fails, which nobody may mind
    // What a run ends with; unset: as `sonuc` says, ended with exit status 0 or not started.
    std::optional<SurecSonucu> calistirmaSonucu;
    bool baslat(const QString &program, const QStringList &args, const QString &klasor) override
    {
        baslatilan.append({program, args, klasor});
        return sonuc;
    }
    SurecSonucu calistir(const QString &program, const QStringList &args, const QString &klasor, int) override
    {
        baslatilan.append({program, args, klasor});
        if (calistirmaSonucu)
            return *calistirmaSonucu;
        SurecSonucu s;
        s.durum = sonuc ? SurecSonucu::Durum::Bitti : SurecSonucu::Durum::Baslamadi;
        return s;
    }
};

class KayitliMesajKutusu : public MesajKutusu {
public:
    QStringList hatalar, bilgiler, sorular;
    bool cevap = true;
    void hata(const QString &mesaj) override { hatalar << mesaj; }
    void bilgi(const QString &mesaj) override { bilgiler << mesaj; }
    bool sor(const QString &mesaj, const QString &baslik) override
    {
        sorular << baslik + QStringLiteral(": ") + mesaj;
        return cevap;
    }
};

class SahteKlasorSecici : public KlasorSecici {
public:
    QString secilen; // empty: the user cancels
    QStringList istekler;
    QString sec(const QString &baslik, const QString &aciklama) override
    {
        istekler << baslik + QStringLiteral(" / ") + aciklama;
        return secilen;
    }
};

// Never the real power-off: it counts the requests and answers as told.
class SahteKapatma : public SistemKapatma {
public:
    QList<int> istekler; // the flags of every request
    bool sonuc = true;
    bool BilgisayariKapat(int bayraklar) override
    {
        istekler << bayraklar;
        return sonuc;
    }
};

// The lock lights as the test sets them.
class SahteKlavye : public KlavyeDurumu {
public:
    KlavyeKilitleri yanan;
    KlavyeKilitleri kilitler() const override { return yanan; }
};

struct SahtePlatform {
    SahteSaat saat;
    KayitliSurecBaslatici surec;
    KayitliMesajKutusu mesaj;
    SahteKlasorSecici klasor;
    SahteKapatma kapatma;
    SahteKlavye klavye;
    int sonlandirma = 0;
    Platform platform{&saat, &surec, &mesaj, [this] { ++sonlandirma; }, &klasor, &kapatma, {}, &klavye};
};
