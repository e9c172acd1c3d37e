#pragma once
// A certificate authority of the tests' own and two server certificates it signed, made with the
// openssl command on first use and kept until the test process ends (PEM files, EC P-256 keys):
//  - sunucuSertifikasi(): for DNS:localhost and IP:127.0.0.1, so a client that checks host names
//    accepts it when it connects to 127.0.0.1 or to localhost;
//  - yanlisAdSertifikasi(): the same authority, for DNS:baska.example only, which such a client
//    must refuse at 127.0.0.1 even though it trusts the authority.
// A client trusts them only when told to trust caDosyasi().
#include <QString>

class TestSertifikalari {
public:
    // Whether the files are there; if not, hata() says why and every path is empty.
    static bool hazir() { return hata().isEmpty(); }
    static QString hata();

    static QString caDosyasi();
    static QString sunucuSertifikasi();
    static QString sunucuAnahtari();
    static QString yanlisAdSertifikasi();
    static QString yanlisAdAnahtari();

private:
    static QString yol(const QString &ad);
};
