#include "AyarSatiri.h"

#include "platform/DenetimKarakteri.h"
#include "platform/Hata.h"
#include "platform/Saat.h"
#include "store/Dataset.h"
#include "store/Schema.h"
#include "store/Store.h"
#include "store/YeniEkle.h"

#include <QDir>
#include <QTime>

namespace {
const QStringList Alanlar{QStringLiteral("SQLSunucu"), QStringLiteral("SQLKullanici"), QStringLiteral("SQLParola"),
                          QStringLiteral("FtpSunucu"), QStringLiteral("FtpPort"),      QStringLiteral("FtpKullanici"),
                          QStringLiteral("FtpParola"), QStringLiteral("YedekYol"),     QStringLiteral("YedekSaat"),
                          QStringLiteral("HaftaSonu"), QStringLiteral("EPosta"),       QStringLiteral("SistemKapat")};

// The field by the Ayarlar window's label where it has one, as typed after it: "Ayarlar › Başlangıç (YedekSaat)".
QString alanAdi(const QString &alan)
{
    const QString etiket = Ayar().column(alan).label;
    return etiket.isEmpty() ? alan : QStringLiteral("%1 › %2 (%3)").arg(Ayar().window, etiket, alan);
}
} // namespace

QStringList AyarSatiri::alanlar()
{
    return Alanlar;
}

bool AyarSatiri::alanMi(const QString &ad)
{
    return Alanlar.contains(ad);
}

bool AyarSatiri::gizliMi(const QString &ad)
{
    return ad == u"SQLParola" || ad == u"FtpParola";
}

QString AyarSatiri::duzenle(const QString &alan, const QString &deger)
{
    if (denetimKarakteriVar(deger))
        throw Hata(QStringLiteral("%1 satır sonu gibi bir denetim karakteri içeremez; değeri tek satır olarak yeniden "
                                  "yazın.")
                       .arg(alanAdi(alan)));
    if (alan == u"YedekSaat" || alan == u"HaftaSonu") {
        QTime t = QTime::fromString(deger, QStringLiteral("H:mm"));
        if (!t.isValid())
            t = QTime::fromString(deger, QStringLiteral("H:mm:ss"));
        if (!t.isValid())
            throw Hata(QStringLiteral("%1 bir saat olmalı (SS:DD, örneğin 02:30): '%2'").arg(alanAdi(alan), deger));
        return t.toString(QStringLiteral("HH:mm:ss"));
    }
    if (alan == u"FtpPort") {
        bool ok = false;
        const int port = deger.toInt(&ok);
        if (!ok || port < 1 || port > 65535)
            throw Hata(QStringLiteral("FtpPort 1 ile 65535 arasında bir port numarası olmalı (bulut sunucularının çoğunda "
                                      "21): '%1'")
                           .arg(deger));
        return QString::number(port);
    }
    if (alan == u"SistemKapat") {
        if (deger != u"1" && deger != u"0")
            throw Hata(QStringLiteral("%1 \"1\" (açık) ya da \"0\" (kapalı) olmalı: '%2'").arg(alanAdi(alan), deger));
        return deger == u"1" ? QStringLiteral("True") : QStringLiteral("False");
    }
    if (alan == u"YedekYol" && !deger.isEmpty() && !deger.endsWith(QDir::separator()))
        return deger + QDir::separator(); // the run joins names to it, as the folder browser leaves it
    return deger;
}

void AyarSatiri::yaz(const QMap<QString, QString> &degerler, const QStringList &veritabanlari)
{
    if (degerler.isEmpty() && veritabanlari.isEmpty())
        return;
    Store store;
    store.ayarlariOku();
    Dataset &qAyar = store.qAyar();
    if (!degerler.isEmpty()) {
        qAyar.edit();
        for (auto it = degerler.cbegin(); it != degerler.cend(); ++it)
            qAyar.setValue(it.key(), it.key() == u"FtpPort" ? QVariant(it.value().toInt()) : QVariant(it.value()));
        qAyar.post();
    }
    store.SorguCek();
    Dataset &qIslem = store.qIslem();
    QStringList varolan;
    for (int satir = 0; satir < qIslem.recordCount(); ++satir) {
        qIslem.moveTo(satir);
        varolan << qIslem.text(QStringLiteral("SQLDB"));
    }
    const SistemSaati saat;
    for (const QString &ad : veritabanlari) {
        if (varolan.contains(ad))
            continue;
        YeniEkle(qIslem, saat);
        qIslem.setValue(QStringLiteral("SQLDB"), ad);
        qIslem.setValue(QStringLiteral("Aciklama"), ad);
        qIslem.post();
        varolan << ad;
    }
}
