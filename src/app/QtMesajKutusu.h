#pragma once
// The real message boxes.
#include "platform/MesajKutusu.h"

class QtMesajKutusu : public MesajKutusu {
public:
    void hata(const QString &mesaj) override;
    void bilgi(const QString &mesaj) override;
    bool sor(const QString &mesaj, const QString &baslik) override;
};
