#pragma once
// An FTP server for one test (tests/support/sunucular/ftpsunucu.py, pyftpdlib): one user with
// full rights, passive mode on 127.0.0.1, explicit FTPS (AUTH TLS) with the test certificate on
// request, and the faults of servers met in the field on request. pyftpdlib answers SIZE only
// after TYPE I, as some real servers do.
#include "YerelSunucu.h"

#include <QByteArray>
#include <QString>

struct FtpSecenekler {
    QString kullanici = QStringLiteral("zuzor");
    QString parola = QStringLiteral("Parola.1");
    bool tls = false;           // AUTH TLS offered, with TestSertifikalari::sunucuSertifikasi()
    bool tlsZorunlu = false;    // and then required on the control and data connections
    bool kes = false;           // every upload is cut to half its size once it is complete
    bool indirmeyiKes = false;  // every download sends half the file and says it is complete
    QByteArray hazirListe;      // when set, what every LIST sends instead of the real listing
    bool mlsdYok = false;       // MLSD and MLST neither in FEAT nor understood (500)
    bool sizeYok = false;       // SIZE neither in FEAT nor understood (500)
    bool sessiz = false;        // connections are accepted and never get a byte, not even a greeting
    qint64 takilmaBayti = -1;   // an upload stops being read after this many bytes, never closed
    qint64 olumBayti = -1;      // the server dies (exits at once) when an upload has brought this many
    qint64 hizSiniri = 0;       // bytes per second an upload is read at; 0: as fast as it comes
    QString yuklemeYaniti;      // when set, every upload is answered with it in place of 226 ("451 ...")
    QString girisYaniti;        // when set, a refused login is answered with it (a whole "530 ..." reply)
};

class FtpSunucu : public YerelSunucu {
public:
    explicit FtpSunucu(const FtpSecenekler &secenekler = {});

    const QString &kullanici() const { return secenekler_.kullanici; }
    const QString &parola() const { return secenekler_.parola; }
    // "ftp://127.0.0.1:<port>/"
    QString adres() const;
    // The FTP root on disk ("/" for the user); tests make web/<user> below it themselves.
    QString kokKlasor() const { return dosya(QStringLiteral("kok")); }

private:
    FtpSecenekler secenekler_;
};
