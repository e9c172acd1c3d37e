#include "dialogs/GunlukPenceresi.h"

#include <QDialog>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

void gunlukPenceresiAc(const QString &baslik, const QString &metin, QWidget *parent)
{
    auto *pencere = new QDialog(parent);
    pencere->setObjectName(QStringLiteral("GunlukPenceresi"));
    pencere->setAttribute(Qt::WA_DeleteOnClose);
    pencere->setWindowTitle(baslik);
    pencere->resize(720, 460);
    auto *duzen = new QVBoxLayout(pencere);
    duzen->setContentsMargins(0, 0, 0, 0);
    auto *alan = new QPlainTextEdit(pencere);
    alan->setObjectName(QStringLiteral("gunlukMetni"));
    alan->setReadOnly(true);
    // An error line carries the server's words and what to do: it is read whole, not scrolled to.
    alan->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    alan->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    alan->setPlainText(metin);
    duzen->addWidget(alan);
    pencere->show();
}
