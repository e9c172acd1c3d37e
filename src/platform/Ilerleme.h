#pragma once
// What a long call is doing, for the window to show while the call blocks it: the job and the
// phase, and how far it has come. The run names the phase before the call; the call itself (on its
// worker thread) reports bytes done; the window reads the text on its display tick. Nothing of it
// is written anywhere.
#include <QString>

namespace Ilerleme {
enum class Tur {
    Sure, // only the time since the start is known (a backup statement, a connect)
    Oran, // bytes of a known total, shown as a percentage (packing)
    Bayt, // bytes of a known total, shown in MB (an upload)
};
// Before a long call, on the window's thread.
void basla(const QString &etiket, Tur tur);
// From any thread, as the call goes on.
void bayt(qint64 yapilan, qint64 toplam);
// After the call, however it ended.
void bitir();
// "Yedekleniyor: Muhasebe (02:13)", "Sıkıştırılıyor: Muhasebe %37", "Gönderiliyor: Muhasebe 120 / 340 MB";
// empty when no phase is named.
QString metin();
} // namespace Ilerleme
