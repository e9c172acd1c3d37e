#pragma once
// The database picker: shows the session's search over the server's databases that have no job
// yet, and makes jobs of what the user takes.
#include <QDialog>

class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTableView;
class VeritabaniArama;
class Oturum;

class TDatabaseForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TDatabaseForm1(Oturum &oturum, QWidget *parent = nullptr);

    void Bul();
    void Sec();
    void TumSec();

signals:
    // "Tümünü Seç" closes the job editor before the picker.
    void isEditoruKapatilsin();

private:
    void sonucuGoster();

    Oturum &oturum_;
    const VeritabaniArama &arama_; // the search's results and state
    QLineEdit *cxTextEdit1_ = nullptr; // the search box
    QTableView *cxGrid1_ = nullptr;
    QStandardItemModel *sonucModeli_ = nullptr;
    QLabel *kayitSayisi_ = nullptr;    // status panel 1: the count of the last search
};
