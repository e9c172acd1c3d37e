#pragma once
// The requests the stand-in received, one JSON object per line, so that tests can check what a
// client really sent. Shared by all sessions.
#include <QJsonObject>
#include <QString>
#include <mutex>

class Gunluk {
public:
    explicit Gunluk(QString dosya) : dosya_(std::move(dosya)) {}
    void yaz(const QJsonObject &kayit);

private:
    QString dosya_;
    std::mutex kilit_;
};
