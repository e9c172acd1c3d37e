#pragma once
// The cloud service's discovery page: its body is the name of the customer's cloud FTP server.
#include "remote/CurlHandle.h"

#include <QString>

namespace KesifSayfasi {
// Whether the shown server text asks for discovery: empty, or beginning with a blank or a digit
// (an address typed by hand, or a name that was lost).
bool gerekli(const QString &gosterilenSunucu);
// The page's body trimmed of control characters and blanks, or empty when the fetch fails in any
// way (no connection, TLS, a status other than 200, a redirect, a body that is no host name); then
// `neden` says which, in Turkish. HTTPS only, HTTP/1.0, redirects not followed, the certificate
// verified.
QString getir(const QString &adres, const QString &caDosyasi, const ZamanAsimi &zaman, LongCall &uzunIslem,
              QString *neden = nullptr);
}
