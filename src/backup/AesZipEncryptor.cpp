#include "backup/AesZipEncryptor.h"

#include <openssl/rand.h>

namespace {
QByteArray rastgeleTuz()
{
    QByteArray tuz(AesZipEncryptor::TuzBoyu, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(tuz.data()), int(tuz.size())) != 1)
        AesZipCipher::opensslHatasi(AesZipCipher::Yon::Sifrele, "RAND_bytes");
    return tuz;
}

void sayiYaz(unsigned char *p, std::uint64_t deger, int boy)
{
    for (int i = 0; i < boy; ++i)
        p[i] = static_cast<unsigned char>(deger >> (8 * i));
}
} // namespace

AesZipEncryptor::AesZipEncryptor(const QByteArray &parola)
    : tuz_(rastgeleTuz()),
      sifre_(AesZipCipher::Yon::Sifrele, parola, reinterpret_cast<const unsigned char *>(tuz_.constData()), AnahtarBoyu)
{
}

QByteArray AesZipEncryptor::baslik() const
{
    return tuz_ + QByteArray(reinterpret_cast<const char *>(sifre_.parolaDenetimi()), AesZipCipher::DenetimBoyu);
}

const char *AesZipEncryptor::sifrele(const char *veri, std::size_t boy)
{
    if (cikti_.size() < boy)
        cikti_.resize(boy);
    sifre_.akisla(veri, cikti_.data(), boy);
    sifre_.dogrulamayaEkle(cikti_.data(), boy);
    return cikti_.data();
}

QByteArray AesZipEncryptor::ekAlan(std::uint16_t gercekYontem)
{
    unsigned char alan[11];
    sayiYaz(alan, 0x9901, 2);
    sayiYaz(alan + 2, 7, 2);   // data size
    sayiYaz(alan + 4, 2, 2);   // AE-2: no CRC, the authentication code stands for it
    alan[6] = 'A';
    alan[7] = 'E';
    alan[8] = 3;               // 256-bit
    sayiYaz(alan + 9, gercekYontem, 2);
    return QByteArray(reinterpret_cast<const char *>(alan), sizeof alan);
}
