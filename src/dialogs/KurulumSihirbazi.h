#pragma once
// "ZuzorAzuvir Kurulumu": the first run, one question a page — SQL Server (tried in place), the
// databases (the existing picker), the backup folder (and what SQL Server's account needs there),
// the times, the log address (a test mail) and the start with the session. It writes the settings
// row as the settings window does, through the session's commands, when it is finished.
#include <QWizard>

class Oturum;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;

class KurulumSihirbazi : public QWizard {
    Q_OBJECT
public:
    enum Sayfa { SqlSayfasi, VeritabaniSayfasi, KlasorSayfasi, SaatSayfasi, PostaSayfasi, BaslatmaSayfasi };

    explicit KurulumSihirbazi(Oturum &oturum, QWidget *parent = nullptr);

    // Whether the settings a day needs are missing: no SQL Server, no backup time or no folder.
    static bool eksik(const Oturum &oturum);

    void accept() override;

    // The page's commands, for the buttons and the tests.
    void sqlDene();
    void klasorSec();
    void denemePostasi();
    void veritabaniSayisiniYaz();

signals:
    // The databases page asks for the picker, after connecting with the values given.
    void veritabaniSeciciIstendi();

private:
    QWizardPage *sqlSayfasi();
    QWizardPage *veritabaniSayfasi();
    QWizardPage *klasorSayfasi();
    QWizardPage *saatSayfasi();
    QWizardPage *postaSayfasi();
    QWizardPage *baslatmaSayfasi();
    void sqlBilgileriniYaz();
    void klasorKomutlariniYaz();
    static void sonucYaz(QLabel *etiket, const QString &hata, const QString &basari);

    Oturum &oturum_;
    QLineEdit *SQLSunucu_ = nullptr;
    QLineEdit *SQLKullanici_ = nullptr;
    QLineEdit *SQLParola_ = nullptr;
    QLabel *sqlSonucu_ = nullptr;
    QLabel *veritabaniSayisi_ = nullptr;
    QLineEdit *YedekYol_ = nullptr;
    QPlainTextEdit *komutlar_ = nullptr;
    QTimeEdit *YedekSaat_ = nullptr;
    QTimeEdit *HaftaSonu_ = nullptr;
    QLineEdit *EPosta_ = nullptr;
    QLabel *postaSonucu_ = nullptr;
    QCheckBox *otomatik_ = nullptr;
};
