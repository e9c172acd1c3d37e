#include "platform/Koruma.h"

#include "platform/Hata.h"
#include "platform/MesajKutusu.h"

#include <QString>
#include <exception>

namespace {
MesajKutusu *bildirici = nullptr;

void bildir(const QString &mesaj)
{
    if (bildirici)
        bildirici->hata(mesaj);
}
} // namespace

void korumaBildiricisi(MesajKutusu *mesaj)
{
    bildirici = mesaj;
}

bool koru(const std::function<void()> &isleyici)
{
    try {
        isleyici();
        return true;
    } catch (const Hata &h) {
        bildir(h.mesaj());
    } catch (const std::bad_alloc &) {
        bildir(QStringLiteral("Bellek yetersiz: işlem yarıda kaldı. Başka programları kapatıp yeniden deneyin."));
    } catch (const std::exception &e) {
        bildir(QStringLiteral("Beklenmeyen bir hata oldu; işlem yarıda kaldı. Sorun sürerse programı yeniden başlatın. "
                              "Teknik ayrıntı: %1")
                   .arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        bildir(QStringLiteral("Beklenmeyen bir hata oldu; işlem yarıda kaldı. Sorun sürerse programı yeniden başlatın."));
    }
    return false;
}
