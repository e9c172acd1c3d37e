#pragma once
// The shut-down confirmation with its countdown.
#include <QWidget>

class Oturum;

class TKapatForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TKapatForm1(Oturum &oturum, QWidget *parent = nullptr);

private:
    Oturum &oturum_;
};
