#pragma once
// T-SQL LIKE: % and _ wildcards, [set], [^set] and [a-z] classes, an optional escape character,
// case-insensitive as under a _CI_ collation. SQLite's own LIKE knows neither the classes nor
// case beyond ASCII.
#include <QString>

class LikeDeseni {
public:
    LikeDeseni(const QString &desen, QChar kacis);
    bool uyar(const QString &metin) const;

private:
    bool uy(qsizetype di, const QString &m, qsizetype mi) const;
    bool sinifta(qsizetype ac, QChar x) const;

    QString d_;
    QChar kacis_;
};
