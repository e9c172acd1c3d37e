#include "platform/Gosterge.h"

void Gosterge::balonGoster(const QString &metin)
{
    balonMetni_ = metin;
    emit balonGosterildi(metin);
}

void Gosterge::baglantiHatasiGoster(const QString &metin)
{
    emit baglantiHatasiGosterildi(metin);
}

void Gosterge::bulutDurumuGoster(const QString &metin)
{
    emit bulutDurumuGosterildi(metin);
}

void Gosterge::yedekSaatiGoster(const QString &metin)
{
    emit yedekSaatiGosterildi(metin);
}
