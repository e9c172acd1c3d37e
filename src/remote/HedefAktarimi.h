#pragma once
// What an upload and a download through libcurl share among the destinations: the local file read
// straight into the connection, the download written to the caller's descriptor, each telling the
// progress how far it has come.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <curl/curl.h>

#include <cstddef>

class Ilerleme;

namespace HedefAktarimi {

// The file an upload reads.
struct Okunan {
    QFile &dosya;
    Ilerleme &ilerleme;
};
size_t oku(char *tampon, size_t boy, size_t adet, void *okunan);

// Where a download writes. With kol set, a body that comes with an HTTP status of 300 or more is
// the server's error document: it is kept in hataGovdesi (its start), never written to fd.
struct Yazilan {
    Yazilan(int hedefFd, qint64 beklenen, Ilerleme &ilerlemesi, CURL *kolu = nullptr)
        : fd(hedefFd), toplam(beklenen), ilerleme(ilerlemesi), kol(kolu)
    {
    }

    int fd;
    qint64 toplam; // for the progress; 0: the reply's Content-Length, when kol is set
    Ilerleme &ilerleme;
    CURL *kol;
    qint64 yazilan = 0;
    int hata = 0; // errno of a failed write
    QByteArray hataGovdesi;
};
size_t yaz(char *veri, size_t boy, size_t adet, void *yazilan);

// Collects a reply's body (a listing, an error document) up to a limit; past it the transfer ends.
size_t biriktir(char *veri, size_t boy, size_t adet, void *hedef);

// Opens the local file of an upload, unbuffered: libcurl asks for large pieces. Raises Hata with
// ne ("<destination>: Muhasebe.zip gönderilemedi") and the system's reason.
void yerelAc(QFile &dosya, const QString &yol, const QString &ne);

// For a failure to reach the server or to keep the connection: what it means ("sunucu bağlantıyı
// kabul etmedi.") and what to do; false for any other code.
bool erisimNedeni(CURLcode kod, QString *neden, QString *yapin);

// A size for messages: "100.001".
QString bayt(qint64 n);

} // namespace HedefAktarimi
