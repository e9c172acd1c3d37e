#pragma once
// The log mail as it goes to the SMTP server: the address list of the settings and the one
// plain-text message built from the run log.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct Adres {
    QString ad;      // display name, may be empty
    QString eposta;  // the address itself: local@domain
};

// "a@b.com", "a@b.com, c@d.com", "Ali Veli <ali@x.com>, \"Soyad, Ad\" <y@z.com>": entries are
// separated by commas outside double quotes and angle brackets; blanks around an entry and empty
// entries are ignored. Raises Hata naming the entry when its address lacks a single '@' with text
// on both sides or holds a blank or a control character, when its '<' '>' or quotes do not pair
// up, or when it holds a line break anywhere (that would let the text add a header).
QList<Adres> adresListesi(const QString &metin);

struct PostaMesaji {
    Adres gonderen;
    QString yanitAdresi;
    QList<Adres> alicilar;
    QString konu;
    QStringList satirlar;  // the body, line by line
    QDateTime tarih;       // the Date header, written in local time with its offset

    // The message as the SMTP library sends it after DATA, before its dot-stuffing: Date, From,
    // Reply-To, To, Subject, Message-ID and the MIME headers, a blank line and the body, every line
    // ending in CRLF. Names and the subject that are not plain printable ASCII go as RFC 2047 encoded
    // words, folded to 78 columns; control characters in header text are dropped, so that no text
    // given here can add a header. The body is UTF-8, sent as 8bit, or as base64 when a line is too
    // long for 8bit.
    QByteArray olustur() const;
};
