#pragma once
// The settings window.
#include <QDialog>

class Oturum;

class TAyarlarForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TAyarlarForm1(Oturum &oturum, QWidget *parent = nullptr);

private:
    Oturum &oturum_;
};
