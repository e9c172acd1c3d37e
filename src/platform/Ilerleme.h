#pragma once
// What a long call is doing, for the window to show while the call blocks it: the job and the
// phase, and how far it has come. The run names the phase before the call; the call itself (on its
// worker thread) reports bytes done; the window reads the text on its display tick. Nothing of it
// is written anywhere. The session owns one and hands it to the parts that name phases or count.
#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <mutex>

class Ilerleme {
public:
    enum class Tur {
        Sure, // only the time since the start is known (a backup statement, a connect)
        Oran, // bytes of a known total, shown as a percentage (packing)
        Bayt, // bytes of a known total, shown in MB (an upload)
    };

    Ilerleme() = default;
    Ilerleme(const Ilerleme &) = delete;
    Ilerleme &operator=(const Ilerleme &) = delete;

    // Before a long call, on the window's thread.
    void basla(const QString &etiket, Tur tur);
    // From any thread, as the call goes on.
    void bayt(qint64 yapilan, qint64 toplam);
    // After the call, however it ended.
    void bitir();
    // "Yedekleniyor: Muhasebe (02:13)", "Sıkıştırılıyor: Muhasebe %37", "Gönderiliyor: Muhasebe 120 / 340 MB";
    // empty when no phase is named.
    QString metin() const;

private:
    mutable std::mutex kilit_;
    QString etiket_;
    Tur tur_ = Tur::Sure;
    QElapsedTimer sure_;
    std::atomic<qint64> yapilan_{0};
    std::atomic<qint64> toplam_{0};
};
