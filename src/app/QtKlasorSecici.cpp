#include "app/QtKlasorSecici.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

QString QtKlasorSecici::sec(const QString &baslik, const QString &aciklama)
{
    QFileDialog d(QApplication::activeWindow(), baslik, QDir::rootPath());
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly);
    d.setLabelText(QFileDialog::FileName, aciklama);
    d.setLabelText(QFileDialog::Accept, QStringLiteral("Seç"));
    d.setLabelText(QFileDialog::Reject, QStringLiteral("Vazgeç"));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(d.selectedFiles().first());
}
