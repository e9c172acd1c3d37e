#pragma once
// "Geri Yükle": a database back from one of its archives, local or in the cloud. The list, the
// server's answers and the restore itself are the session's; this window shows the archives,
// offers a target name that never replaces a database by accident, and reports how it went.
#include "session/GeriYukleyici.h"

#include <QDialog>
#include <QHash>

class Oturum;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class GeriYuklePenceresi : public QDialog {
    Q_OBJECT
public:
    enum Sutun { GunSutunu, VeritabaniSutunu, BoyutSutunu, YerSutunu, SutunSayisi };

    // The notice of a restore done goes through the session; errors go through the program's guard.
    explicit GeriYuklePenceresi(Oturum &oturum, QWidget *parent = nullptr);

    // The archives read again, the backup folder's and the cloud's ("Yenile"); the archive chosen
    // stays chosen when it is still there. The cloud's connect and listing take a while: call it
    // once the window shows.
    void yenile();
    // "Geri Yükle": the chosen archive restored as the target database. A target the server has
    // already is replaced only when its name is typed again in the confirmation field; otherwise
    // the field comes up and nothing is done. Raises when the restore cannot be done or fails.
    void geriYukle();

    // The archive of the chosen row; nullptr when no row is chosen.
    const GeriYuklenecekArsiv *seciliArsiv() const;
    // Whether the confirmation is asked for: the target names a database the server has.
    bool onayGerekli() const;
    // Whether a restore (or a question to the server or the cloud) is under way.
    bool mesgul() const { return mesgul_ > 0; }

    // Lower case with the Turkish letters plain ("İstanbul Şube" → "istanbul sube"), so a filter
    // typed on any keyboard finds the name.
    static QString sadelestir(const QString &metin);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // What the server said of a name: whether it has such a database; when it could not be asked,
    // why (the name is then taken to exist).
    struct Varlik {
        bool var = true;
        QString hata;
    };
    class Mesgul;

    void yerlesimKur();
    void satirlariYaz();
    int sira(int satir) const; // the row's archive in arsivler_
    void satirSec(int satir);  // -1: none
    void suz();
    void secimDegisti();
    void hedefDegisti();
    void durumuYaz(const QString &metin);
    void durumlariGuncelle();
    // Asks the server once per name and window's listing; a failure is kept too, so an unreachable
    // server does not cost its time-out at every row.
    Varlik varlik(const QString &ad);

    Oturum &oturum_;
    QList<GeriYuklenecekArsiv> arsivler_; // the rows, in the session's order
    QHash<QString, Varlik> varliklar_;
    int mesgul_ = 0;              // calls of this window under way
    bool girdilerKapali_ = false; // a restore runs: nothing may be changed meanwhile
    bool yaziliyor_ = false;      // the rows are being made anew

    QLineEdit *suzgec_ = nullptr;
    QPushButton *yenileDugmesi_ = nullptr;
    QTableWidget *liste_ = nullptr;
    QLabel *bosMetin_ = nullptr;
    QLabel *bulutHatasi_ = nullptr;
    QLabel *yabancilar_ = nullptr; // how many folders and archives were left out as not ours, and why
    QLineEdit *hedef_ = nullptr;
    QLabel *onayEtiketi_ = nullptr;
    QLineEdit *onay_ = nullptr;
    QLabel *durum_ = nullptr;
    QPushButton *geriYukleDugmesi_ = nullptr;
    QPushButton *kapatDugmesi_ = nullptr;
};
