#pragma once
// An SMTP server for one test (tests/support/sunucular/smtpsunucu.py, aiosmtpd): STARTTLS with the
// test certificate, AUTH LOGIN when given a user (offered only under TLS when STARTTLS is, and
// then required before MAIL, as a mail provider does), 8BITMIME, and every message kept as it
// arrived. Without a user no AUTH is offered at all.
#include "YerelSunucu.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct SmtpSecenekler {
    bool starttls = true;
    QString kullanici, parola;   // empty kullanici: no AUTH
    QString reddedilenAlici;     // a RCPT TO holding this text gets 550 5.1.1
};

struct SmtpMesaji {
    QByteArray ham;              // the bytes after DATA, dot-unstuffed, without the final "."
    QString gonderen;
    QStringList alicilar;
    bool tls = false;            // whether the session was under TLS when DATA came
    QString mekanizma;           // "LOGIN", or empty without a login
    QString kullanici;
};

class SmtpSunucu : public YerelSunucu {
public:
    explicit SmtpSunucu(const SmtpSecenekler &secenekler = {});

    const QString &kullanici() const { return secenekler_.kullanici; }
    const QString &parola() const { return secenekler_.parola; }
    // The messages accepted so far, in order.
    QList<SmtpMesaji> mesajlar() const;
    // komutlar() has the command lines; each AUTH attempt is in gunluk() as well, as
    // {"event": "auth", "mechanism", "login", "password", "success"}.

private:
    QString postaKlasoru() const { return dosya(QStringLiteral("posta")); }

    SmtpSecenekler secenekler_;
};
