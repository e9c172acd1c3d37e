#include "app/QtMesajKutusu.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
// Messages carry servers' words and names from the settings: shown as they are, never as markup.
void duzMetin(QMessageBox &kutu)
{
    kutu.setTextFormat(Qt::PlainText);
}
} // namespace

void QtMesajKutusu::hata(const QString &mesaj)
{
    QMessageBox kutu(QMessageBox::Critical, QStringLiteral("Hata"), mesaj, QMessageBox::Ok, QApplication::activeWindow());
    duzMetin(kutu);
    kutu.exec();
}

void QtMesajKutusu::bilgi(const QString &mesaj)
{
    QMessageBox kutu(QMessageBox::NoIcon, QStringLiteral("ZuzorAzuvir"), mesaj, QMessageBox::Ok, QApplication::activeWindow());
    duzMetin(kutu);
    kutu.exec();
}

bool QtMesajKutusu::sor(const QString &mesaj, const QString &baslik)
{
    QMessageBox kutu(QMessageBox::NoIcon, baslik, mesaj, QMessageBox::NoButton, QApplication::activeWindow());
    duzMetin(kutu);
    QPushButton *evet = kutu.addButton(QStringLiteral("Evet"), QMessageBox::YesRole);
    kutu.addButton(QStringLiteral("Hayır"), QMessageBox::NoRole);
    kutu.exec();
    return kutu.clickedButton() == evet;
}
