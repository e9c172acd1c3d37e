#pragma once
// What every test of the windows starts from: the Turkish locale, a fresh working folder, stand-ins
// for the surroundings with the error reporter pointed at them; and, at the end, no windows left.
#include "CalismaKlasoru.h"
#include "SahtePlatform.h"

#include "app/Formlar.h"
#include "app/Koruma.h"

#include <QLocale>
#include <memory>

struct PencereOrtami {
    std::unique_ptr<CalismaKlasoru> klasor;
    std::unique_ptr<SahtePlatform> sahte;

    void kur()
    {
        QLocale::setDefault(QLocale(QStringLiteral("tr_TR")));
        klasor = std::make_unique<CalismaKlasoru>();
        sahte = std::make_unique<SahtePlatform>();
        KorumaBildiricisi(&sahte->mesaj);
    }
    void kaldir()
    {
        FormlariYoket();
        KorumaBildiricisi(nullptr);
        sahte.reset();
        klasor.reset();
    }
};
