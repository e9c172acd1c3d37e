#pragma once
// The database picker.
#include <QDialog>

class TDatabaseForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TDatabaseForm1(QWidget *parent = nullptr);
};
