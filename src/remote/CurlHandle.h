#pragma once
// One libcurl easy handle, owned. The handle keeps its connections between transfers, so a control
// connection opened by one call is reused by the next; reset() forgets the options, not them.
// Every transfer made here runs as a long call and answers in Turkish when it fails.
#include <QByteArray>
#include <QList>
#include <QString>

#include <curl/curl.h>

#include <memory>

class LongCall;

// How long a silent peer may keep us waiting.
struct ZamanAsimi {
    long baglanti = 30;  // seconds to connect, greeting and login included
    long durgunluk = 60; // seconds a transfer or a reply may go without a byte
};

class CurlHandle {
public:
    explicit CurlHandle(LongCall &uzunIslem);
    ~CurlHandle();
    CurlHandle(const CurlHandle &) = delete;
    CurlHandle &operator=(const CurlHandle &) = delete;

    CURL *tut() const { return kolu_; }

    // Back to libcurl's defaults, then the options every transfer of the program has: the time-outs,
    // no signals, the error buffer and the collection of the server's replies.
    void sifirla(const ZamanAsimi &zaman);
    template <typename T> void ayarla(CURLoption secenek, T deger)
    {
        denetle(curl_easy_setopt(kolu_, secenek, deger));
    }
    // A secret option (CURLOPT_PASSWORD, CURLOPT_USERPWD) from a clear text: libcurl keeps its own
    // copy, so the UTF-8 bytes made for it here are wiped as soon as it has them.
    void gizliAyarla(CURLoption secenek, const QString &deger);
    // The TLS every peer gets: 1.2 or later; chain and host name verified against the CA file
    // when one is given, else against the system's roots.
    void tlsAyarla(const QString &caDosyasi, bool dogrula = true);

    // Runs the transfer as a long call (the window stays alive meanwhile); the result code.
    CURLcode calistir();

    // The server's reply lines of the last transfer (FTP and SMTP), as they came.
    const QList<QByteArray> &yanitlar() const { return yanitlar_; }
    // The last reply of the server that was a refusal (code 4xx or 5xx), or empty.
    QString sonRet() const;
    // libcurl's own detail of the last failure, or its text for the code.
    QString ayrinti(CURLcode kod) const;
    // The server's words about the last failure, for the end of a message: its refusal
    // ("Sunucunun iletisi: 530 …") or, when it gave none, libcurl's detail ("Teknik ayrıntı: …").
    QString sozleri(CURLcode kod) const;
    // The failure in Turkish words about the server it happened with, named by the caller
    // ("bulut sunucusu (bulut.ornek.example:21)"), then the caller's advice for this kind of failure
    // (which window and field to check), the server's words last.
    QString hataMetni(CURLcode kod, const QString &sunucu, const QString &ipucu = {}) const;

    // "%2F" keeps an FTP path absolute, the rest of a name is escaped so that no character in it can
    // change the address.
    static QString kacir(const QString &metin);
    // A host name or IPv4 address as it may stand in an address: nothing in it can add a user, a
    // port or a path.
    static bool hostAdiGecerli(const QString &host);

private:
    void denetle(CURLcode kod) const;
    LongCall &uzunIslem_;
    static size_t at(char *veri, size_t boy, size_t adet, void *kendisi);
    static size_t yanitYaz(char *veri, size_t boy, size_t adet, void *kendisi);

    CURL *kolu_ = nullptr;
    char hataTamponu_[CURL_ERROR_SIZE] = {};
    QList<QByteArray> yanitlar_;
};

// A curl_slist, freed with its owner.
class CurlList {
public:
    CurlList() = default;
    ~CurlList() { curl_slist_free_all(liste_); }
    CurlList(const CurlList &) = delete;
    CurlList &operator=(const CurlList &) = delete;

    void ekle(const QByteArray &oge);
    curl_slist *liste() const { return liste_; }

private:
    curl_slist *liste_ = nullptr;
};
