#pragma once
// "ZuzorAzuvir Kurulumu": the first run, one question a page — SQL Server (tried in place), the
// server's databases with check boxes, the backup folder (made when it is not there), the cloud
// account and its encryption (tried in place, encrypted first), the times, the log address (a test
// mail), the start with the session, and a summary that offers the first backup and shows how it
// went. "İleri" waits for a page's test to pass with the values shown. The settings are written
// through the session's commands at "Bitir", or before the first backup.
#include "store/InstallSettings.h"

#include <QSet>
#include <QStringList>
#include <QWizard>

class MaskeliAlan;
class Oturum;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimeEdit;

class KurulumSihirbazi : public QWizard {
    Q_OBJECT
public:
    enum Sayfa {
        SqlSayfasi,
        VeritabaniSayfasi,
        KlasorSayfasi,
        BulutSayfasi,
        SaatSayfasi,
        PostaSayfasi,
        BaslatmaSayfasi,
        OzetSayfasi
    };

    explicit KurulumSihirbazi(Oturum &oturum, QWidget *parent = nullptr);

    // Whether the settings a day needs are missing: no SQL Server, no backup time or no folder.
    static bool eksik(const Oturum &oturum);

    // Saves, then closes.
    void accept() override;

    // The pages' commands, for the buttons and the tests.
    void sqlDene();
    void veritabanlariniListele();
    void klasorSec();
    void bulutDene();
    void denemePostasi();
    // Saves the settings, then starts the first backup; its outcome is shown on the last page as
    // the session carries the pass on (backup, upload, completion).
    void ilkYedeklemeyiBaslat();
    bool ilkYedeklemeSuruyor() const { return ilkYedek_ == IlkYedek::Suruyor; }
    // Every page's values: the settings row, jobs for the databases ticked, the cloud's encryption
    // and the autostart entry.
    void kaydet();
    // The databases ticked in the list, in its order.
    QStringList secilenVeritabanlari() const;

protected:
    void initializePage(int id) override;
    bool validateCurrentPage() override;

private:
    enum class IlkYedek { Yok, Suruyor, Bitti };

    QWizardPage *sqlSayfasi();
    QWizardPage *veritabaniSayfasi();
    QWizardPage *klasorSayfasi();
    QWizardPage *bulutSayfasi();
    QWizardPage *saatSayfasi();
    QWizardPage *postaSayfasi();
    QWizardPage *baslatmaSayfasi();
    QWizardPage *ozetSayfasi();
    void sqlBilgileriniYaz();
    QStringList sqlDegerleri() const;
    QStringList bulutDegerleri() const;
    FtpTlsKipi secilenSifreleme() const;
    void sifrelemeSec(FtpTlsKipi kip);
    void veritabaniSayisiniYaz();
    bool klasorHazirla();
    QString yedekYolu() const;
    void ozetiYaz();
    // The first backup followed: after each invocation, each database that failed, the day's end.
    void ilkYedekIzle();
    void ilkYedekBitti(const QString &ozet, bool eksik); // the day's end
    void ilkYedekDurdu(const QString &hata);              // an error ended it first
    void ilkYedekSonucu(const QString &metin, bool basarili);
    QStringList ilkYedekHataSatirlari();
    void ilkYedekYaz(const QString &metin, const QString &renk);
    // A database's failure in words for whoever sits at the desk; empty when it has none better.
    QString herkesinAnlayacagi(const QString &isHatasi);
    void tamamlandiMi(int sayfa);
    static void sonucYaz(QLabel *etiket, const QString &metin, const QString &renk);

    Oturum &oturum_;
    QLineEdit *SQLSunucu_ = nullptr;
    QLineEdit *SQLKullanici_ = nullptr;
    QLineEdit *SQLParola_ = nullptr;
    QLabel *sqlSonucu_ = nullptr;
    QStringList sqlDenenen_; // the values of the last test that connected
    QListWidget *veritabanlari_ = nullptr;
    QLabel *veritabaniSayisi_ = nullptr;
    QLabel *veritabaniSonucu_ = nullptr;
    QLabel *veritabaniNotu_ = nullptr;
    QSet<QString> isaretli_; // ticked, kept over a new listing
    QLineEdit *YedekYol_ = nullptr;
    QLabel *klasorSonucu_ = nullptr;
    bool klasorOlusturuldu_ = false;
    MaskeliAlan *FtpSunucu_ = nullptr;
    MaskeliAlan *FtpKullanici_ = nullptr;
    MaskeliAlan *FtpParola_ = nullptr;
    QComboBox *FtpTls_ = nullptr;
    QPushButton *bulutDugmesi_ = nullptr;
    QLabel *bulutSonucu_ = nullptr;
    QStringList bulutDenenen_; // the values (and the encryption) of the last trial that connected
    QString bulutSunucusu_;    // the server it reached: the discovery page's when none was typed
    bool bulutSifreli_ = false;
    QString kesifSayfasi_;     // BulutSayfa, when the installation has one
    QTimeEdit *YedekSaat_ = nullptr;
    QTimeEdit *HaftaSonu_ = nullptr;
    QLineEdit *EPosta_ = nullptr;
    QLabel *postaSonucu_ = nullptr;
    QCheckBox *otomatik_ = nullptr;
    QLabel *ozetVeritabanlari_ = nullptr;
    QLabel *ozetZaman_ = nullptr;
    QLabel *ozetKlasor_ = nullptr;
    QLabel *ozetBulut_ = nullptr;
    QLabel *ozetPosta_ = nullptr;
    QLabel *ozetBaslatma_ = nullptr;
    QPushButton *ilkYedekDugmesi_ = nullptr;
    QLabel *ilkYedekSonucu_ = nullptr;
    IlkYedek ilkYedek_ = IlkYedek::Yok;
    QStringList ilkYedekHatalari_;
    QString ilkYedekAsamasi_; // the last balloon of the pass under way
};
