#pragma once
// The settings window: the editors of the settings row, the SQL Server test, the cloud's remote list
// and "Bağlan" command, the log mail's "Gönder". A thin view over the session: every command is the
// session's, and the editors hand their values to the settings row.
#include <QDialog>
#include <QList>

#include <functional>

class MaskeliAlan;
class Oturum;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class QTreeWidget;
struct UzakGirdi;

class TAyarlarForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TAyarlarForm1(Oturum &oturum, QWidget *parent = nullptr);

    // The commands, as the buttons run them.
    void Test();
    void Kaydet();
    void Vazgec();
    void KlasorSec();
    void Yenile();
    void BaglanClick();
    void Gonder();
    // Every key released in "Başlangıç:".
    void BaslangicKeyUp();
    // A double-click on "Bulut Sunucu:" or the cloud "Kullanıcı:".
    void BulutSunucuGoster();
    void BulutKullaniciGoster();

signals:
    // The window was closed, whichever way (the run timer starts again then).
    void kapandi();
    void gelismisAyarlarIstendi();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *nesne, QEvent *olay) override;

private:
    void testSonucuYaz(const QString &hata);
    QLabel *Orvel_ = nullptr;
    QLabel *TestSonucu_ = nullptr;

    // One editor bound to a field of the settings row.
    struct Bag {
        QString alan;
        std::function<QString()> oku;               // the editor's value as the row takes it
        std::function<void(const QString &)> yaz;   // the row's value into the editor
        bool degisti = false;                        // typed into since the row was last shown
    };

    void yerlesimKur();
    // The editor at its place on the right, with its label before it; returns the label.
    QLabel *ayarSatiri(int y, const QString &etiket, const QString &renk, QWidget *editor, int genislik = 190);
    QLabel *etiket(const QString &metin, const QString &renk, const QRect &yer);
    QLineEdit *metinAlani(const QString &alan, QLineEdit *editor = nullptr);
    QTimeEdit *saatAlani(const QString &alan);
    void degisti(int bag);
    // What was typed reaches the row (the editor is left, or a command needs the row's values).
    void editorleriYaz();
    // The row's values into the editors that were not typed into (all of them with hepsi).
    void satiriGoster(bool hepsi = false);
    void maskele();
    void SistemKapatGoster(bool acik);
    void ListView1Doldur(const QList<UzakGirdi> &girdiler);

    Oturum &oturum_;
    QList<Bag> baglar_;
    bool gosteriliyor_ = false; // the row is being shown: the editors' signals are not typing
    QTimeEdit *Baslangic_ = nullptr;
    QTimeEdit *HaftaSonu_ = nullptr;
    QLineEdit *SQLSunucu_ = nullptr;
    QLineEdit *SQLKullanici_ = nullptr;
    MaskeliAlan *SQLParola_ = nullptr;
    MaskeliAlan *FtpSunucu_ = nullptr;
    MaskeliAlan *FtpKullanici_ = nullptr;
    QLabel *BulutSunucuEtiketi_ = nullptr;
    QLabel *BulutKullaniciEtiketi_ = nullptr;
    QPushButton *SistemKapat_ = nullptr;
    QPushButton *YenileButton_ = nullptr;
    QTreeWidget *ListView1_ = nullptr;
    QPushButton *BaglanButton_ = nullptr;
};
