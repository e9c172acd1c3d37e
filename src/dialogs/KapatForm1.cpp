#include "dialogs/KapatForm1.h"

TKapatForm1::TKapatForm1(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("KapatForm1"));
    setWindowTitle(QStringLiteral("KapatForm1"));
    setFixedSize(638, 210);
}
