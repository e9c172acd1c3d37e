#pragma once
// The windows' push buttons: placed by hand, named as the tests and the style find them, never the
// default button (Enter in an editor must not press one).
#include <QRect>
#include <QString>

class QPushButton;
class QWidget;

QPushButton *Dugme(const QString &ad, const QString &metin, const QRect &yer, QWidget *ust, bool kalin = false);
