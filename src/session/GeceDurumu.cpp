#include "session/GeceDurumu.h"

#include "platform/Hata.h"
#include "platform/MetinDosyasi.h"
#include "session/YedeklemeIletileri.h"
#include "store/DurumKaydi.h"
#include "store/RunLog.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace {
// The lines a run leaves in the log for an error, and for the end of its day.

// The error the log's last invocation ended with: its last error line, unless the day was completed
// after it. A database that failed in a pass that went on is followed by the day's end.
QString gunlukteKalanHata(const DurumKaydi &durum)
{
    QStringList satirlar;
    try {
        satirlar = MetinDosyasi::satirlar(
            QFileInfo(durum.yol()).dir().filePath(QLatin1String(RunLog::DosyaAdi)));
    } catch (const Hata &) {
        return {}; // refused: the log's own window says why
    }
    for (qsizetype i = satirlar.size() - 1; i >= 0; --i) {
        if (satirlar[i].trimmed() == RunLog::bulutTamam().trimmed())
            return {};
        if (satirlar[i].startsWith(RunLog::hataBasi()))
            return satirlar[i].mid(RunLog::hataBasi().size());
    }
    return {};
}

// "Son yedek: 14.12.2026 02:31, 4 veritabanı, buluta gönderildi", or what was missing.
GeceDurumu sonGun(const DurumKaydi &durum)
{
    const DurumKaydi::TamamlananGun t = durum.tamamlanan();
    if (!t.gun.isValid())
        return {Gosterge::Durum::Normal, QStringLiteral("Henüz tamamlanmış bir yedekleme günü yok")};
    QString an = t.gun.toString(QStringLiteral("dd.MM.yyyy"));
    if (!t.saat.isEmpty())
        an += u' ' + t.saat;
    if (t.toplam < 0)
        return {Gosterge::Durum::Normal, QStringLiteral("Son yedek: %1").arg(an)};
    if (t.gonderilen >= t.toplam)
        return {Gosterge::Durum::Normal,
                QStringLiteral("Son yedek: %1, %2 veritabanı, buluta gönderildi").arg(an).arg(t.toplam)};
    return {Gosterge::Durum::Hata,
            QStringLiteral("Son yedek: %1, %2 veritabanından %3 tanesi buluta gönderildi; "
                           "eksikler çalışma günlüğünde")
                .arg(an)
                .arg(t.toplam)
                .arg(t.gonderilen)};
}
} // namespace

GeceDurumu GeceDurumu::hesapla(const DurumKaydi &durum, const Girdi &girdi)
{
    if (girdi.yedekSaati.trimmed().isEmpty())
        return {Gosterge::Durum::Normal, QStringLiteral("Yedekleme saati girilmedi: Ayarlar'da Başlangıç saatini girin")};
    if (girdi.calisiyor)
        return {Gosterge::Durum::Calisiyor, QStringLiteral("Yedekleme sürüyor")};
    if (!girdi.ayarHatasi.isEmpty())
        return {Gosterge::Durum::Hata,
                QStringLiteral("Yedekleme yapılmıyor: bir ayar okunamadı; nedeni çalışma günlüğünde (log).")};
    if (!girdi.sonHata.isEmpty())
        return {Gosterge::Durum::Hata, QStringLiteral("Son yedekleme hatayla bitti: %1").arg(girdi.sonHata)};
    if (girdi.isHatalari > 0)
        return {Gosterge::Durum::Hata,
                YedeklemeIletileri::isHatasiBalonu(girdi.isHatalari)};
    // After a restart memory holds nothing of the last invocation; the log still does.
    const QString kalan = girdi.gunlugeBak ? gunlukteKalanHata(durum) : QString();
    if (!kalan.isEmpty())
        return {Gosterge::Durum::Hata, QStringLiteral("Son yedekleme hatayla bitti: %1").arg(kalan)};
    return sonGun(durum);
}
