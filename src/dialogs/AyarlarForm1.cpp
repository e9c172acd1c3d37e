#include "dialogs/AyarlarForm1.h"

TAyarlarForm1::TAyarlarForm1(Oturum &oturum, QWidget *parent) : QDialog(parent), oturum_(oturum)
{
    setObjectName(QStringLiteral("AyarlarForm1"));
    setWindowTitle(QStringLiteral("Ayarlar"));
    setFixedSize(753, 400);
}
