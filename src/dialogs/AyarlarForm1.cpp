#include "dialogs/AyarlarForm1.h"

TAyarlarForm1::TAyarlarForm1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AyarlarForm1"));
    setWindowTitle(QStringLiteral("Ayarlar"));
    setFixedSize(753, 400);
}
