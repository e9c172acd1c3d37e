#pragma once
// The settings window. It also holds the run log (Memo1) that the run fills and the mail sends.
#include "store/RunLog.h"

#include <QDialog>

class TAyarlarForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TAyarlarForm1(QWidget *parent = nullptr);
    RunLog Memo1;
};
