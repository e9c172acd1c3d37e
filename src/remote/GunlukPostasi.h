#pragma once
// The log mail as the day's run uses it: the run log's text to the address of the settings row,
// and the alert when a run fails.
// Owned by the session; tests put a fake in its place.
#include <QString>

class GunlukPostasi {
public:
    virtual ~GunlukPostasi() = default;

    // Mails the text when a log address is set, returns without sending otherwise; raises when
    // sending fails. A day some database of which was not backed up or sent (eksik) is mailed
    // under the alert's subject: it must never read as a good day.
    virtual void Gonder(const QString &gunlukMetni, bool eksik) = 0;
    // The alert of a run that ended with an error, to the same addresses: the error, then the run
    // log. Sent, skipped and raised as Gonder is.
    virtual void hataGonder(const QString &hataMesaji, const QString &gunlukMetni) = 0;
};
