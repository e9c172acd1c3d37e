#pragma once
// The job editor.
#include <QDialog>

class TKayitForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TKayitForm1(QWidget *parent = nullptr);
};
