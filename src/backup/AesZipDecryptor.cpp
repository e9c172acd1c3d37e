#include "backup/AesZipDecryptor.h"

#include <openssl/crypto.h>

#include <cstring>

int AesZipDecryptor::anahtarBoyu(int guc)
{
    return guc >= 1 && guc <= 3 ? 8 + 8 * guc : 0;
}

bool AesZipDecryptor::parolaDogru(const unsigned char *denetim) const
{
    return std::memcmp(denetim, sifre_.parolaDenetimi(), DenetimBoyu) == 0;
}

void AesZipDecryptor::coz(char *veri, std::size_t boy)
{
    sifre_.dogrulamayaEkle(veri, boy);
    sifre_.akisla(veri, veri, boy);
}

bool AesZipDecryptor::dogrulamaKoduTutar(const unsigned char *kod)
{
    const QByteArray hesaplanan = sifre_.dogrulamaKodu();
    return CRYPTO_memcmp(hesaplanan.constData(), kod, DogrulamaBoyu) == 0;
}
