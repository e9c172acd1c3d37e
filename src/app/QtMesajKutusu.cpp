#include "app/QtMesajKutusu.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

void QtMesajKutusu::hata(const QString &mesaj)
{
    QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Hata"), mesaj);
}

void QtMesajKutusu::bilgi(const QString &mesaj)
{
    QMessageBox kutu(QMessageBox::NoIcon, QStringLiteral("ZuzorAzuvir"), mesaj, QMessageBox::Ok, QApplication::activeWindow());
    kutu.exec();
}

bool QtMesajKutusu::sor(const QString &mesaj, const QString &baslik)
{
    QMessageBox kutu(QMessageBox::NoIcon, baslik, mesaj, QMessageBox::NoButton, QApplication::activeWindow());
    QPushButton *evet = kutu.addButton(QStringLiteral("Evet"), QMessageBox::YesRole);
    kutu.addButton(QStringLiteral("Hayır"), QMessageBox::NoRole);
    kutu.exec();
    return kutu.clickedButton() == evet;
}
