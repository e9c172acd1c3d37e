#include "platform/Ilerleme.h"

#include <QLocale>

namespace {
// Whole megabytes in thousands ("12.345 / 34.000 MB"), with one decimal (a Turkish comma) for files
// under ten, so a small upload moves too.
QString mbMetni(qint64 bayt, bool ondalik)
{
    if (!ondalik)
        return QLocale(QLocale::Turkish).toString(bayt / 1000000);
    return QString::number(bayt / 100000 / 10) + u',' + QString::number(bayt / 100000 % 10);
}

QString sureMetni(qint64 ms)
{
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

void Ilerleme::basla(const QString &etiket, Tur tur)
{
    const std::lock_guard<std::mutex> k(kilit_);
    etiket_ = etiket;
    tur_ = tur;
    yapilan_ = 0;
    toplam_ = 0;
    sure_.start();
}

void Ilerleme::bayt(qint64 yapilan, qint64 toplam)
{
    yapilan_ = yapilan;
    toplam_ = toplam;
}

void Ilerleme::bitir()
{
    const std::lock_guard<std::mutex> k(kilit_);
    etiket_.clear();
}

QString Ilerleme::metin() const
{
    const std::lock_guard<std::mutex> k(kilit_);
    if (etiket_.isEmpty())
        return {};
    const qint64 yapilan = yapilan_, toplam = toplam_;
    if (tur_ == Tur::Oran && toplam > 0)
        return QStringLiteral("%1 %%2").arg(etiket_).arg(std::min<qint64>(100, yapilan * 100 / toplam));
    if (tur_ == Tur::Bayt && toplam > 0)
        return QStringLiteral("%1 %2 / %3 MB")
            .arg(etiket_, mbMetni(yapilan, toplam < 10000000), mbMetni(toplam, toplam < 10000000));
    return QStringLiteral("%1 (%2)").arg(etiket_, sureMetni(sure_.elapsed()));
}
