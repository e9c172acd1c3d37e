#pragma once
// The settings window. For now it holds the cloud connection's part: the remote list and the
// "Bağlan" button, whose caption follows the connection whoever opens or closes it.
#include <QDialog>

class Oturum;
class QPushButton;
class QTreeWidget;

class TAyarlarForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TAyarlarForm1(Oturum &oturum, QWidget *parent = nullptr);

    // The "Bağlan" command: connect and list the remote folder, or disconnect and empty the list.
    void BaglanClick();

private:
    void ListView1Doldur(const class QList<struct UzakGirdi> &girdiler);

    Oturum &oturum_;
    QTreeWidget *ListView1_ = nullptr;
    QPushButton *BaglanButton_ = nullptr;
};
