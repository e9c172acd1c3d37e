#include "platform/GunAdlari.h"

const std::array<QString, 8> GunAdlari = {
    QStringLiteral("NULL"),     QStringLiteral("Pazar"), QStringLiteral("Pazartesi"), QStringLiteral("Salı"),
    QStringLiteral("Çarşamba"), QStringLiteral("Perşembe"), QStringLiteral("Cuma"), QStringLiteral("Cumartesi"),
};
