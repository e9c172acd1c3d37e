#include "app/Stil.h"

#include "platform/Hata.h"

#include <QApplication>
#include <QFile>

static void kaynaklariYukle()
{
    // The resources live in a static library: they must be registered by hand.
    static const bool yuklendi = [] {
        Q_INIT_RESOURCE(kaynaklar);
        return true;
    }();
    Q_UNUSED(yuklendi);
}

void StilUygula(const QString &ad)
{
    kaynaklariYukle();
    QFile f(QStringLiteral(":/stiller/") + ad);
    if (!f.open(QIODevice::ReadOnly))
        throw Hata(QStringLiteral("'%1' görünümü uygulanamadı: programın kaynaklarında bulunamadı.").arg(ad));
    qApp->setStyleSheet(QString::fromUtf8(f.readAll()));
}
