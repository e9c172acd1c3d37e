#include "app/Resimler.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
const QColor Yesil(0x3c, 0xb3, 0x71);
const QColor Mavi(0x3a, 0x8f, 0xd6);
const QColor Koyu(0x2b, 0x2f, 0x33);

// A database drum: the shape every backup icon is built on.
void silindir(QPainter &p, const QRectF &r, const QColor &renk)
{
    const qreal kapak = r.height() * 0.22;
    QPainterPath govde;
    govde.moveTo(r.left(), r.top() + kapak / 2);
    govde.lineTo(r.left(), r.bottom() - kapak / 2);
    govde.arcTo(QRectF(r.left(), r.bottom() - kapak, r.width(), kapak), 180, 180);
    govde.lineTo(r.right(), r.top() + kapak / 2);
    p.setPen(QPen(renk.darker(160), 1.2));
    p.setBrush(renk);
    p.drawPath(govde);
    p.setBrush(renk.lighter(140));
    p.drawEllipse(QRectF(r.left(), r.top(), r.width(), kapak));
    p.setBrush(Qt::NoBrush);
    for (qreal y : {r.top() + r.height() * 0.42, r.top() + r.height() * 0.66})
        p.drawArc(QRectF(r.left(), y - kapak / 2, r.width(), kapak), 180 * 16, 180 * 16);
}

void ok(QPainter &p, QPointF uc, qreal boy, const QColor &renk)
{
    p.setPen(QPen(renk, boy / 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(uc.x(), uc.y() - boy), uc);
    p.drawLine(QPointF(uc.x() - boy / 2, uc.y() - boy / 2), uc);
    p.drawLine(QPointF(uc.x() + boy / 2, uc.y() - boy / 2), uc);
}

QPixmap tuval(int w, int h)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    return pm;
}

void ciz(const QString &ad, QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(4, 4, 24, 24);
    if (ad == QLatin1String("yeni")) {
        p.setPen(QPen(Yesil, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 6), QPointF(16, 26));
        p.drawLine(QPointF(6, 16), QPointF(26, 16));
    } else if (ad == QLatin1String("mssql") || ad == QLatin1String("yedekle")) {
        silindir(p, QRectF(6, 4, 20, 24), ad == QLatin1String("mssql") ? Mavi : Yesil);
        if (ad == QLatin1String("yedekle"))
            ok(p, QPointF(16, 23), 10, Qt::white);
    } else if (ad == QLatin1String("dosya")) {
        QPainterPath kagit;
        kagit.moveTo(8, 4);
        kagit.lineTo(20, 4);
        kagit.lineTo(25, 9);
        kagit.lineTo(25, 28);
        kagit.lineTo(8, 28);
        kagit.closeSubpath();
        p.setPen(QPen(Koyu, 1.2));
        p.setBrush(QColor(0xf4, 0xf4, 0xf0));
        p.drawPath(kagit);
        for (int y : {12, 16, 20, 24})
            p.drawLine(11, y, 22, y);
    } else if (ad == QLatin1String("pckapat")) {
        p.setPen(QPen(QColor(0xd9, 0x48, 0x3b), 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(r.adjusted(2, 3, -2, -1), 120 * 16, -240 * 16);
        p.drawLine(QPointF(16, 4), QPointF(16, 15));
    } else if (ad == QLatin1String("ayarlar")) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x8a, 0x93, 0x9b));
        p.translate(16, 16);
        for (int i = 0; i < 8; ++i) {
            p.drawRoundedRect(QRectF(-3, -13, 6, 8), 1.5, 1.5);
            p.rotate(45);
        }
        p.drawEllipse(QPointF(0, 0), 9, 9);
        p.setBrush(Koyu);
        p.drawEllipse(QPointF(0, 0), 4, 4);
    } else if (ad == QLatin1String("kapat")) {
        p.setPen(QPen(QColor(0xd9, 0x48, 0x3b), 4.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(24, 24));
        p.drawLine(QPointF(24, 8), QPointF(8, 24));
    } else if (ad == QLatin1String("yanagel")) {
        p.setPen(QPen(Mavi, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(11, 6), QPointF(21, 16), QPointF(11, 26)}));
    }
}
} // namespace

QFont Resimler::yazitipi(int punto)
{
    for (const char *ad : {"Tahoma", "Liberation Sans"})
        if (QFontDatabase::hasFamily(QString::fromLatin1(ad)))
            return QFont(QString::fromLatin1(ad), punto);
    return QFont(QStringLiteral("Sans Serif"), punto);
}

QIcon Resimler::simge(const QString &ad)
{
    QPixmap pm = tuval(32, 32);
    QPainter p(&pm);
    ciz(ad, p);
    return QIcon(pm);
}

QIcon Resimler::tepsiKaresi(int kare)
{
    QPixmap pm = tuval(32, 32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    silindir(p, QRectF(5, 3, 22, 26), Yesil);
    // A light band walks down the drum: the program is awake.
    const qreal y = 10 + (kare % 3) * 6;
    p.setPen(QPen(QColor(255, 255, 255, 200), 3));
    p.drawLine(QPointF(9, y), QPointF(23, y));
    return QIcon(pm);
}

QIcon Resimler::tepsiKaresi(int kare, Gosterge::Durum durum)
{
    if (durum == Gosterge::Durum::Normal)
        return tepsiKaresi(kare);
    QPixmap pm = tepsiKaresi(kare).pixmap(32, 32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A badge in the lower right corner, large enough to read at 16 px.
    const QRectF rozet(15, 15, 17, 17);
    p.setPen(QPen(QColor(255, 255, 255), 1.5));
    p.setBrush(durum == Gosterge::Durum::Hata ? QColor(0xd3, 0x2f, 0x2f) : QColor(0x1e, 0x6f, 0xd9));
    p.drawEllipse(rozet);
    p.setPen(QPen(QColor(255, 255, 255), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF m = rozet.center();
    if (durum == Gosterge::Durum::Hata) {
        p.drawLine(QPointF(m.x(), m.y() - 5), QPointF(m.x(), m.y() + 1)); // "!"
        p.drawPoint(QPointF(m.x(), m.y() + 4.5));
    } else {
        // A downward arrow: a backup being taken.
        p.drawLine(QPointF(m.x(), m.y() - 5), QPointF(m.x(), m.y() + 4));
        p.drawLine(QPointF(m.x() - 4, m.y()), QPointF(m.x(), m.y() + 4));
        p.drawLine(QPointF(m.x() + 4, m.y()), QPointF(m.x(), m.y() + 4));
    }
    return QIcon(pm);
}

QPixmap Resimler::splashArkaPlan()
{
    QPixmap pm(450, 274);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 450, 274);
    g.setColorAt(0, QColor(0x1f, 0x23, 0x27));
    g.setColorAt(1, QColor(0x3a, 0x40, 0x46));
    p.fillRect(pm.rect(), g);
    // Carbon weave.
    p.setPen(QColor(255, 255, 255, 10));
    for (int x = -274; x < 450; x += 6)
        p.drawLine(x, 274, x + 274, 0);
    silindir(p, QRectF(330, 70, 80, 100), Yesil);
    ok(p, QPointF(370, 150), 34, Qt::white);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("DejaVu Sans"), 26, QFont::Bold);
    p.setFont(f);
    p.drawText(QRect(40, 100, 300, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZuzorAzuvir"));
    f.setPointSize(11);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(0xc8, 0xd0, 0xd6));
    p.drawText(QRect(42, 150, 300, 24), Qt::AlignLeft, QStringLiteral("SQL Server yedekleme ve bulut"));
    p.drawText(QRect(42, 236, 380, 20), Qt::AlignLeft, QStringLiteral("vRD 2.5  ·  Orvel Yazılım"));
    p.setPen(QPen(Yesil, 3));
    p.drawLine(42, 180, 200, 180);
    return pm;
}

QPixmap Resimler::splashLogo()
{
    QPixmap pm = tuval(105, 46);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Yesil);
    p.drawRoundedRect(QRectF(0.5, 0.5, 104, 45), 8, 8);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("DejaVu Sans"), 20, QFont::Bold);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("vRD"));
    return pm;
}
