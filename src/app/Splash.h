#pragma once
// The splash: frameless, white, 450 x 274, at opacity 200 of 255, two pictures and nothing else.
#include <QWidget>

class QLabel;

class TSplash1 : public QWidget {
    Q_OBJECT
public:
    explicit TSplash1(QWidget *parent = nullptr);

    // Shows the splash and has it on the screen before returning: the caller sleeps next and
    // paints nothing meanwhile.
    void hemenGoster();

private:
    QLabel *Image1;
    QLabel *Image2;
};
