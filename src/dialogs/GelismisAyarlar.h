#pragma once
// The installation settings that the setup tool sets (the mail relay, the cloud's encryption,
// retention, the archive password, the backup check, the alert mail) and starting with the session,
// in a window. It saves through the same code as the tool: only the keys it shows change, a value the
// settings refuse is shown in the window and nothing is written.
#include "store/InstallSettings.h"

#include <QDialog>
#include <QList>

#include <functional>

class MaskeliAlan;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class GelismisAyarlar : public QDialog {
    Q_OBJECT
public:
    // Sends a test mail with the settings given (the form's, not yet saved) to the log address of the
    // settings row; returns an empty text when it went, else the reason in Turkish.
    using DenemePostasi = std::function<QString(const InstallSettings &)>;

    // Reads the settings of the working folder; raises as InstallSettings::load() does.
    GelismisAyarlar(const QString &klasor, DenemePostasi denemePostasi, QWidget *parent = nullptr);

    // The commands, as the buttons run them.
    void DenemePostasiGonder();
    void Kaydet();
    void Vazgec();

private:
    // A secret's editor: it holds a mask of the stored value, never the value itself.
    struct Gizli {
        QString anahtar;
        MaskeliAlan *alan = nullptr;
        bool kayitli = false; // a value is stored, and the editor holds its mask
        bool degisti = false; // typed into: the editor's text is the new value
    };

    void yerlesimKur();
    MaskeliAlan *gizliAlan(const QString &anahtar);
    void gizliDegisti(int gizli, const QString &metin);
    void goster(const InstallSettings &s);
    // The folder's settings with the form's values over them; raises naming a refused value, with
    // its editor focused.
    InstallSettings formdan();
    void mesaj(QLabel *etiket, const QString &metin, bool hata);

    QString klasor_;
    DenemePostasi denemePostasi_;
    QList<Gizli> gizliler_;
    QLineEdit *PostaSunucu_ = nullptr;
    QSpinBox *PostaPort_ = nullptr;
    QLineEdit *PostaKullanici_ = nullptr;
    QComboBox *FtpTls_ = nullptr;
    QSpinBox *SaklamaGunu_ = nullptr;
    QCheckBox *Dogrula_ = nullptr;
    QLineEdit *DenemeGunleri_ = nullptr;
    QCheckBox *HataPostasi_ = nullptr;
    QCheckBox *OtomatikBaslatma_ = nullptr;
    QPushButton *DenemeButonu_ = nullptr;
    QLabel *DenemeSonucu_ = nullptr;
    QLabel *HataMetni_ = nullptr;
};
