#include "LikeDeseni.h"

LikeDeseni::LikeDeseni(const QString &desen, QChar kacis) : d_(desen.toCaseFolded()), kacis_(kacis) {}

bool LikeDeseni::uyar(const QString &metin) const
{
    return uy(0, metin.toCaseFolded(), 0);
}

bool LikeDeseni::uy(qsizetype di, const QString &m, qsizetype mi) const
{
    while (di < d_.size()) {
        const QChar c = d_[di];
        if (!kacis_.isNull() && c == kacis_ && di + 1 < d_.size()) {
            if (mi >= m.size() || m[mi] != d_[di + 1])
                return false;
            di += 2;
            ++mi;
        } else if (c == QLatin1Char('%')) {
            for (qsizetype k = mi; k <= m.size(); ++k)
                if (uy(di + 1, m, k))
                    return true;
            return false;
        } else if (c == QLatin1Char('_')) {
            if (mi >= m.size())
                return false;
            ++di;
            ++mi;
        } else if (c == QLatin1Char('[') && d_.indexOf(QLatin1Char(']'), di + 1) > di) {
            if (mi >= m.size() || !sinifta(di, m[mi]))
                return false;
            di = d_.indexOf(QLatin1Char(']'), di + 1) + 1;
            ++mi;
        } else {
            if (mi >= m.size() || m[mi] != c)
                return false;
            ++di;
            ++mi;
        }
    }
    return mi == m.size();
}

// Whether x belongs to the class that opens at position ac: [abc], [a-z], [^...].
bool LikeDeseni::sinifta(qsizetype ac, QChar x) const
{
    const qsizetype kapa = d_.indexOf(QLatin1Char(']'), ac + 1);
    qsizetype i = ac + 1;
    const bool degil = i < kapa && d_[i] == QLatin1Char('^');
    if (degil)
        ++i;
    bool var = false;
    for (; i < kapa; ++i) {
        if (i + 2 < kapa && d_[i + 1] == QLatin1Char('-')) {
            var = var || (x >= d_[i] && x <= d_[i + 2]);
            i += 2;
        } else {
            var = var || x == d_[i];
        }
    }
    return var != degil;
}
