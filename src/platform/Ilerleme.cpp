#include "platform/Ilerleme.h"

#include <QElapsedTimer>

#include <atomic>
#include <mutex>

namespace {
struct Durum {
    std::mutex kilit;
    QString etiket;
    Ilerleme::Tur tur = Ilerleme::Tur::Sure;
    QElapsedTimer sure;
    std::atomic<qint64> yapilan{0};
    std::atomic<qint64> toplam{0};
};

Durum &durum()
{
    static Durum d;
    return d;
}

// Whole megabytes, with one decimal (a Turkish comma) for files under ten, so a small upload moves too.
QString mbMetni(qint64 bayt, bool ondalik)
{
    if (!ondalik)
        return QString::number(bayt / 1000000);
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
    Durum &d = durum();
    const std::lock_guard<std::mutex> k(d.kilit);
    d.etiket = etiket;
    d.tur = tur;
    d.yapilan = 0;
    d.toplam = 0;
    d.sure.start();
}

void Ilerleme::bayt(qint64 yapilan, qint64 toplam)
{
    durum().yapilan = yapilan;
    durum().toplam = toplam;
}

void Ilerleme::bitir()
{
    Durum &d = durum();
    const std::lock_guard<std::mutex> k(d.kilit);
    d.etiket.clear();
}

QString Ilerleme::metin()
{
    Durum &d = durum();
    const std::lock_guard<std::mutex> k(d.kilit);
    if (d.etiket.isEmpty())
        return {};
    const qint64 yapilan = d.yapilan, toplam = d.toplam;
    if (d.tur == Tur::Oran && toplam > 0)
        return QStringLiteral("%1 %%2").arg(d.etiket).arg(std::min<qint64>(100, yapilan * 100 / toplam));
    if (d.tur == Tur::Bayt && toplam > 0)
        return QStringLiteral("%1 %2 / %3 MB")
            .arg(d.etiket, mbMetni(yapilan, toplam < 10000000), mbMetni(toplam, toplam < 10000000));
    return QStringLiteral("%1 (%2)").arg(d.etiket, sureMetni(d.sure.elapsed()));
}
