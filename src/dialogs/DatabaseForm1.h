#pragma once
// The database picker: search the server's databases that have no job yet, make jobs of them.
#include "backup/VeritabaniArama.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class Saat;
class TMenu1;

class TDatabaseForm1 : public QDialog {
    Q_OBJECT
public:
    TDatabaseForm1(TMenu1 &menu, const Saat &saat, QWidget *parent = nullptr);

    VeritabaniArama arama;

    void Bul();
    void Sec();
    void TumSec();

    QLineEdit *cxTextEdit1 = nullptr; // the search box
    QPushButton *Button1 = nullptr;   // "Bul"
    QPushButton *Button2 = nullptr;   // "Seç"
    QPushButton *Button3 = nullptr;   // "Tümünü Seç"
    QTableView *cxGrid1 = nullptr;
    QStandardItemModel *sonucModeli = nullptr;
    QLabel *kayitSayisi = nullptr;    // status panel 1: the count of the last search

private:
    void sonucuGoster();
};
