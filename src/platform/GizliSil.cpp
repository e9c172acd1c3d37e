/*
 * Wipes byte arrays and strings, testing for sharing first because data() would detach a shared
 * buffer and wipe only the copy.
 */
#include "platform/GizliSil.h"

#include <openssl/crypto.h>

void gizliSil(QByteArray &bayt)
{
    if (!bayt.isDetached()) {
        bayt.clear();
        return;
    }
    OPENSSL_cleanse(bayt.data(), std::size_t(bayt.size()));
    bayt.resize(0);
}

void gizliSil(QString &metin)
{
    if (!metin.isDetached()) {
        metin.clear();
        return;
    }
    OPENSSL_cleanse(metin.data(), std::size_t(metin.size()) * sizeof(QChar));
    metin.resize(0);
}
