#pragma once
// The shut-down confirmation with its countdown.
#include <QWidget>

class TKapatForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TKapatForm1(QWidget *parent = nullptr);
};
