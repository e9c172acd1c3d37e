#include "GeriYuklemeIstegi.h"

#include "Saat.h"
#include "SqlHatasi.h"
#include "YedekKomutu.h"

#include <algorithm>

QString GeriYuklemeIstegi::tur(const Sozcukler &k)
{
    return k.size() >= 2 && k[1].tur == Sozcuk::Kelime ? k[1].deger.toUpper() : QString();
}

GeriYuklemeIstegi GeriYuklemeIstegi::coz(const Sozcukler &k, const Parametreler &p)
{
    const auto sozdizimi = [&](qsizetype i) {
        return SqlHatasi::sozdizimi(i < k.size() ? k[i].yazim() : k.last().yazim());
    };
    GeriYuklemeIstegi istek;
    qsizetype i = 2;
    const bool hedefli = tur(k) == QLatin1String("DATABASE") || tur(k) == QLatin1String("LOG");
    if (hedefli) {
        if (k.size() < 3)
            throw sozdizimi(k.size());
        istek.veritabani = YedekKomutu::metinDegeri(k[2], p, true);
        i = 3;
    }
    // Only RESTORE DATABASE or LOG name WITH RECOVERY goes without a device.
    if (!(hedefli && i < k.size() && k[i].kelime("WITH"))) {
        if (k.size() < i + 4)
            throw sozdizimi(k.size());
        if (!k[i].kelime("FROM"))
            throw sozdizimi(i);
        if (!k[i + 1].kelime("DISK"))
            throw sozdizimi(i + 1);
        if (!k[i + 2].isaret("="))
            throw sozdizimi(i + 2);
        istek.yol = YedekKomutu::metinDegeri(k[i + 3], p, false);
        i += 4;
    }
    if (i == k.size())
        return istek;
    if (!k[i].kelime("WITH") || k.size() == i + 1)
        throw sozdizimi(i);

    // Option by option, each up to the next comma.
    for (++i; i < k.size(); ++i) {
        qsizetype son = i;
        while (son < k.size() && !k[son].isaret(","))
            ++son;
        const qsizetype n = son - i;
        const Sozcuk &ad = k[i];
        if (ad.kelime("FILE")) {
            if (n != 3 || !k[i + 1].isaret("="))
                throw sozdizimi(i + 1);
            istek.kume = YedekKomutu::sayiDegeri(k[i + 2], p);
        } else if (ad.kelime("MOVE")) {
            if (n != 4 || !k[i + 2].kelime("TO"))
                throw sozdizimi(std::min(i + 2, son));
            istek.tasimalar.append(
                {YedekKomutu::metinDegeri(k[i + 1], p, false), YedekKomutu::metinDegeri(k[i + 3], p, false)});
        } else if (ad.kelime("REPLACE")) {
            istek.degistir = true;
        } else if (ad.kelime("STATS")) {
            if (n == 1)
                istek.yuzdeAdimi = 10;  // SQL Server's step when STATS names none
            else if (n == 3 && k[i + 1].isaret("="))
                istek.yuzdeAdimi = int(std::clamp<qint64>(YedekKomutu::sayiDegeri(k[i + 2], p), 0, 100));
            else
                throw sozdizimi(i + 1);
        } else if (ad.kelime("RECOVERY")) {
            istek.kurtar = true;
        } else if (ad.kelime("NORECOVERY")) {
            istek.kurtar = false;
        } else if (ad.kelime("STANDBY")) {
            istek.bekleme = true;
        } else if (ad.kelime("STOPAT")) {
            if (n != 3 || !k[i + 1].isaret("="))
                throw sozdizimi(std::min(i + 1, son));
            istek.durak = Saat::metindenZaman(YedekKomutu::metinDegeri(k[i + 2], p, false));
            if (!istek.durak)
                throw SqlHatasi{241, 1, 16,
                                QStringLiteral("Conversion failed when converting date and/or time from character "
                                               "string.")};
        }
        i = son;
    }
    return istek;
}
