#include "dialogs/DatabaseForm1.h"

TDatabaseForm1::TDatabaseForm1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DatabaseForm1"));
    setWindowTitle(QStringLiteral("Yedeklenecek Veritabanı seç"));
    setFixedSize(534, 563);
}
