#pragma once
// The job editor: shows the current job's name, deletes it after a question, asks for the picker.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QCheckBox;
class Dataset;
class Oturum;

class TKayitForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TKayitForm1(Oturum &oturum, QWidget *parent = nullptr);

    void Kaydet();
    void Button2Click(); // "Vazgeç"
    void Sil();
    void cxDBButtonEdit1PropertiesButtonClick(); // the ellipsis: the picker, not blocking

signals:
    void veritabaniSeciciIstendi();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void yenile();

    Oturum &oturum_;
    const Dataset &qIslem_; // the job list, whose current row the editor shows
    QLineEdit *cxDBButtonEdit1_ = nullptr; // bound to Aciklama
    QList<QCheckBox *> isaretler_;         // "BAK:", "ZIP: ", "NET:": bound to nothing
};
