#pragma once
// The folder browser: the windows supply the real one, tests say what the user picked.
#include <QString>

class KlasorSecici {
public:
    virtual ~KlasorSecici() = default;
    // The folder the user confirmed, without a trailing separator unless it is the root; empty
    // when the user cancelled.
    virtual QString sec(const QString &baslik, const QString &aciklama) = 0;
};
