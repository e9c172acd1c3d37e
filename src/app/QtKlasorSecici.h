#pragma once
// The real folder browser.
#include "platform/KlasorSecici.h"

class QtKlasorSecici : public KlasorSecici {
public:
    QString sec(const QString &baslik, const QString &aciklama) override;
};
