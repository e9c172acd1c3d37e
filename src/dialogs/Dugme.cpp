#include "dialogs/Dugme.h"

#include <QPushButton>

QPushButton *Dugme(const QString &ad, const QString &metin, const QRect &yer, QWidget *ust, bool kalin)
{
    auto *b = new QPushButton(metin, ust);
    b->setObjectName(ad);
    b->setGeometry(yer);
    if (kalin) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    b->setAutoDefault(false);
    return b;
}
