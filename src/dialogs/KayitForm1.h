#pragma once
// The job editor: shows the current job's name, deletes it after a question, opens the picker.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QCheckBox;
class Dataset;
class MesajKutusu;

class TKayitForm1 : public QDialog {
    Q_OBJECT
public:
    TKayitForm1(Dataset &qIslem, MesajKutusu &mesaj, QWidget *parent = nullptr);

    void Kaydet();
    void Button2Click(); // "Vazgeç"
    void Sil();
    void cxDBButtonEdit1PropertiesButtonClick(); // the ellipsis: the picker, not blocking

    QLineEdit *cxDBButtonEdit1 = nullptr; // bound to Aciklama
    QPushButton *elipsis = nullptr;
    QPushButton *Button1 = nullptr; // "Kaydet"
    QPushButton *Button2 = nullptr; // "Vazgeç"
    QPushButton *Button3 = nullptr; // "Sil"
    QList<QCheckBox *> isaretler;   // "BAK:", "ZIP: ", "NET:": bound to nothing

protected:
    void showEvent(QShowEvent *event) override;

private:
    void yenile();
    Dataset &qIslem_;
    MesajKutusu &mesaj_;
};
