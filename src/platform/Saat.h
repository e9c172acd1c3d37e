#pragma once
// Every "now" of the program goes through a clock, so tests can set the time.
#include <QDateTime>

class Saat {
public:
    virtual ~Saat() = default;
    virtual QDateTime simdi() const = 0;
};

class SistemSaati : public Saat {
public:
    QDateTime simdi() const override { return QDateTime::currentDateTime(); }
};
