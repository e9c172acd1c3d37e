#include "dialogs/KapatForm1.h"

TKapatForm1::TKapatForm1(Oturum &oturum, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), oturum_(oturum)
{
    setObjectName(QStringLiteral("KapatForm1"));
    setWindowTitle(QStringLiteral("KapatForm1"));
    setFixedSize(638, 210);
}
