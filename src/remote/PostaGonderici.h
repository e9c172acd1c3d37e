#pragma once
// The log mail (IdSMTP1 with its message): the run log to the addresses of the settings row,
// through the installation's relay, always under STARTTLS, with AUTH LOGIN when the relay offers it.
#include "remote/CurlHandle.h"
#include "remote/GunlukPostasi.h"

#include <QStringList>

#include <functional>

class Saat;
class Store;
struct InstallSettings;

class PostaGonderici : public GunlukPostasi {
public:
    using Kurulum = std::function<const InstallSettings &()>;

    PostaGonderici(Store &store, Kurulum kurulum, const Saat &saat, LongCall &uzunIslem);

    // Every call makes a connection of its own and closes it, whatever happens.
    void Gonder(const QString &gunlukMetni, bool eksik) override;
    void hataGonder(const QString &hataMesaji, const QString &gunlukMetni) override;
    // A short mail that says where the logs will come, to try the relay and the address; raises
    // when there is no address to send it to.
    void denemeGonder();

    void setZamanAsimi(const ZamanAsimi &zaman) { zaman_ = zaman; }

private:
    // The message with this subject after the cloud user and these lines as its body; a failure
    // raises with the given beginning.
    void postala(const QString &konuEki, const QStringList &govde, const QString &hataBasi);
    // One attempt; false when the relay offers authentication but not LOGIN, so the mail is to go
    // without it.
    bool gonder(const QByteArray &mesaj, const QByteArray &gonderen, const QList<QByteArray> &alicilar,
                bool kimlikle, const QString &hataBasi);

    Store &store_;
    Kurulum kurulum_;
    const Saat &saat_;
    LongCall &uzunIslem_;
    ZamanAsimi zaman_;
};
