#include "platform/Gosterge.h"

void Gosterge::balonGoster(const QString &metin)
{
    balonMetni_ = metin;
    emit balonGosterildi(metin);
}

void Gosterge::baglantiHatasiGoster(const QString &metin)
{
    sonBaglantiHatasi_ = metin;
    emit baglantiHatasiGosterildi(metin);
}

void Gosterge::durumGoster(Durum durum, const QString &metin)
{
    if (durum == durum_ && metin == durumMetni_)
        return;
    durum_ = durum;
    durumMetni_ = metin;
    emit durumGosterildi(durum, metin);
}

void Gosterge::bulutDurumuGoster(const QString &metin)
{
    emit bulutDurumuGosterildi(metin);
}

void Gosterge::yedekSaatiGoster(const QString &metin)
{
    emit yedekSaatiGosterildi(metin);
}
