#include "dialogs/KayitForm1.h"

TKayitForm1::TKayitForm1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KayitForm1"));
    setWindowTitle(QStringLiteral("Kayıt Form"));
    setFixedSize(463, 317);
}
