/*
 * Builds the Turkish sentences of a run from plain values and sorts the server's and driver's
 * error texts by pattern. The functions keep no state beyond two compiled patterns and call
 * nothing that changes the run, so they may be used in any order. For a failed backup statement
 * the run asks sunucudaYerYok first, then yazmaIpucu, and falls back on eksikYedekIcin when there
 * is no hint; gunSonuBalonu and gunOzeti report the same counts at the day's end.
 */
#include "session/YedeklemeIletileri.h"

#include "platform/Cumle.h"
#include "platform/SayiEki.h"

#include <QDir>
#include <QRegularExpression>

namespace YedeklemeIletileri {

// The promise rests on the run: a deliberate press on a completed day starts the backup phase
// again only if some job lacks its archive, and jobs whose recorded archive is found are skipped.
QString eksikYedekIcin()
{
    return QStringLiteral("Sorun giderilince, gün tamamlandıktan sonra Yedekle'ye basın: yalnızca eksik yedekler alınır.");
}

QString sikistirilamadi(const QString &sqldb, const QString &neden)
{
    // The closing advice is the sentence of eksikYedekIcin() written out again, so a change of
    // wording belongs in both. Both values go in through one arg call, which keeps a "%2" inside a
    // database name from being taken for a placeholder.
    return QStringLiteral("%1 veritabanının yedeği sıkıştırılamadı: %2 Sorun giderilince, gün tamamlandıktan sonra "
                          "Yedekle'ye basın: yalnızca eksik yedekler alınır.")
        .arg(sqldb, cumle(neden));
}

QString isHatasiBalonu(int sayi)
{
    return QStringLiteral("%1 veritabanının yedeği alınamadı; nedeni çalışma günlüğünde (log).").arg(sayi);
}

QString gunSonuBalonu(int gonderilen, int toplam, const QStringList &eksikler)
{
    // A day without jobs, 0 of 0, also takes these words.
    if (gonderilen >= toplam)
        return QStringLiteral("Tüm yedekler alındı...");
    // With 3 sent of 5 this reads "5 veritabanından 2", the number's suffix, then the missing
    // names in brackets. The names are filled in last, together with the suffix, so a percent sign
    // in one of them is left alone.
    return QStringLiteral("%1 veritabanından %2%3 eksik (%4); nedeni çalışma günlüğünde.")
        .arg(toplam)
        .arg(toplam - gonderilen)
        .arg(iyelikEki(toplam - gonderilen), eksikler.join(QStringLiteral(", ")));
}

// Only the first character counts: a driver text that already follows a Turkish sentence is no
// longer taken for the driver's own.
bool surucuSozleri(const QString &mesaj)
{
    // unixODBC and the drivers tag their records: "[unixODBC][FreeTDS][SQL Server]...".
    return mesaj.startsWith(u'[');
}

QString baglanmaHatasi(const QString &sunucu, const QString &neden)
{
    // This also makes a second pass harmless: a message built below starts with "SQL Server'a",
    // not a bracket, and would come back unchanged.
    if (!surucuSozleri(neden))
        return neden;
    return QStringLiteral("SQL Server'a (%1) bağlanılamadı; yedekleme yapılmadı. SQL Server hizmetinin çalıştığını ve "
                          "Ayarlar'daki SQL Sunucu (adres,port), Kullanıcı ve Şifre alanlarını denetleyin; Ayarlar › Test "
                          "ile deneyin, sonra Yedekle'ye basın. Teknik ayrıntı: %2")
        .arg(sunucu, neden);
}

// SQL Server writes the backup file itself, under its own account: a folder it may not write into,
// or one it does not see (it runs on another machine), is the usual first-day failure.
QString yazmaIpucu(const QString &sunucuMesaji, const QString &klasor)
{
    // The whole number is captured, so error 53 gives "53" and is not mistaken for 5 or 3. The
    // first such number in the text decides; without one the capture is empty and neither branch
    // applies.
    static const QRegularExpression isletimHatasi(QStringLiteral("Operating system error (\\d+)\\b"));
    const QRegularExpressionMatch m = isletimHatasi.match(sunucuMesaji);
    const QString yer = QDir::toNativeSeparators(klasor);
    if (m.captured(1) == u"5")
        return QStringLiteral(
                   "SQL Server, yedek dosyasını %1 klasörüne yazamıyor: erişim reddedildi. Yedek dosyasını SQL "
                   "Server hizmeti kendi kullanıcısıyla yazar (Linux'ta mssql); o kullanıcıya bu klasöre yazma "
                   "izni verin (teknisyen kılavuzu, bölüm 1.2: /usr/share/doc/zuzorazuvir/teknisyen.md), sonra "
                   "Yedekle'ye basın.")
            .arg(yer);
    if (m.captured(1) == u"3")
        return QStringLiteral(
                   "SQL Server, %1 klasörünü bulamıyor. Yedek dosyasını SQL Server kendi bilgisayarında bu yola "
                   "yazar: SQL Server başka bir bilgisayarda çalışıyorsa programı o bilgisayara kurun; aynı "
                   "bilgisayardaysa mssql kullanıcısının bu klasöre kadar inebildiğini denetleyin (teknisyen "
                   "kılavuzu, bölüm 1.2: /usr/share/doc/zuzorazuvir/teknisyen.md), sonra Yedekle'ye basın.")
            .arg(yer);
    // Empty tells the caller to use its general sentence instead, with the advice of
    // eksikYedekIcin().
    return {};
}

// "Write on ... failed: 112(There is not enough space on the disk.)", and the Linux server's own text.
bool sunucudaYerYok(const QString &sunucuMesaji)
{
    // The bracket after 112 ties it to the form of an error code, and the word boundary keeps out
    // longer numbers such as 3112(.
    static const QRegularExpression yerYok(QStringLiteral("\\b112\\(|not enough space|No space left on device"),
                                           QRegularExpression::CaseInsensitiveOption);
    // A match weighs more than one lost database: isiYedekle then throws DiskDoluHatasi, which the
    // loop over the jobs does not catch, so the run ends instead of trying the next one.
    return yerYok.match(sunucuMesaji).hasMatch();
}

QString bulutaBaglanilamadi(const QString &neden)
{
    // The reason carries its own advice and ends with the server's words: it comes last.
    QString mesaj = QStringLiteral("Yedekler buluta gönderilemedi: bulut sunucusuna bağlanılamadı. Arşivler günün "
                                   "klasöründe duruyor. Bulut bilgilerini Ayarlar › Bağlan ile deneyin; bağlantı "
                                   "düzelince Yedekle kalanları gönderir.");
    // A reason of blanks alone counts as none, so the message never ends in a bare "Nedeni:".
    if (!neden.trimmed().isEmpty())
        mesaj += QStringLiteral(" Nedeni: ") + cumle(neden);
    return mesaj;
}

// Nobody presses a button in the journal, and the setup tool is what sets the address there.
QString gunOzeti(const GunSonu &g)
{
    const QString gun = g.gun.toString(QStringLiteral("dd.MM.yyyy"));
    // The address is filled in only inside the second branch, as the first text has no placeholder
    // for it. The test is for a truly empty string, so the caller trims the address first, as
    // tamamlamaAdimi does.
    const QString posta = g.adres.isEmpty()
        ? QStringLiteral("Log e-postası gönderilmedi: Log E-Posta adresi girilmemiş; girmek için: zuzorazuvir-kur "
                         "<çalışma klasörü> EPosta=<adres>.")
        : (g.gonderilen >= g.toplam ? QStringLiteral("Log e-postası %1 adresine gönderildi.")
                                    : QStringLiteral("Log e-postası HATA konusuyla %1 adresine gönderildi."))
              .arg(g.adres);
    // Carries its own trailing space, because the texts below set it directly before the mail
    // sentence; left empty, it leaves no gap.
    QString deneme;
    if (!g.basarisizDenemeler.isEmpty())
        deneme = QStringLiteral("Geri yükleme denemesi başarısız: %1 (nedenleri çalışma günlüğünde). ")
                     .arg(g.basarisizDenemeler.join(QStringLiteral(", ")));
    if (g.gonderilen >= g.toplam)
        return QStringLiteral("Gün tamamlandı (%1): %2 veritabanının yedeği alındı ve buluta gönderildi. %3%4")
            .arg(gun)
            .arg(g.toplam)
            .arg(deneme, posta);
    // Counts the databases sent, where the balloon counts the missing: 3 of 5 reads "5
    // veritabanından 3 tanesinin" here and 2 there. The names, the drills and the mail sentence go
    // in through one last call, so percent signs inside them are not filled.
    return QStringLiteral("Gün eksik tamamlandı (%1): %2 veritabanından %3 tanesinin yedeği alındı ve buluta gönderildi; "
                          "eksik kalan: %4. Nedenleri üstteki HATA satırlarında; sorunu giderin, eksik kalanlar ertesi "
                          "gece yeniden denenir. %5%6")
        .arg(gun)
        .arg(g.toplam)
        .arg(g.gonderilen)
        .arg(g.eksikler.join(QStringLiteral(", ")), deneme, posta);
}

} // namespace YedeklemeIletileri
