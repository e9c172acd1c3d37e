#include "OturumOrtami.h"

#include "platform/Gosterge.h"
#include "store/InstallSettings.h"

#include <QDir>
#include <QLocale>
#include <QTest>

void OturumOrtami::kur(bool gercekUzaklar)
{
    QLocale::setDefault(QLocale(QStringLiteral("tr_TR")));
    klasor = std::make_unique<CalismaKlasoru>();
    sahte = std::make_unique<SahtePlatform>();
    bulut.sifirla();
    posta = {};
    oturum = gercekUzaklar ? std::make_unique<Oturum>(sahte->platform)
                           : std::make_unique<Oturum>(sahte->platform, bulut, posta);
    balonlar.clear();
    panel3.clear();
    const Gosterge &g = oturum->gosterge();
    QObject::connect(&g, &Gosterge::balonGosterildi, oturum.get(), [this](const QString &metin) { balonlar << metin; });
    for (auto sinyal : {&Gosterge::baglantiHatasiGosterildi, &Gosterge::bulutDurumuGosterildi})
        QObject::connect(&g, sinyal, oturum.get(), [this](const QString &metin) { panel3 << metin; });
}

void OturumOrtami::kaldir()
{
    oturum.reset();
    sunucu.reset();
    sahte.reset();
    klasor.reset();
}

bool OturumOrtami::sunucuBaslat(const QStringList &veritabanlari, TdsSecenekler secenekler)
{
    for (const QString &ad : veritabanlari)
        secenekler.veritabanlari.append({ad, QStringLiteral("C:\\SQL\\DATA\\%1.mdf").arg(ad)});
    sunucu = std::make_unique<TdsSunucu>(secenekler);
    [&] { QVERIFY2(sunucu->calisiyor(), qPrintable(sunucu->hata())); }();
    return sunucu->calisiyor();
}

void OturumOrtami::sunucuyaYonelt(const QString &parola)
{
    InstallSettings kurulum = InstallSettings::load(klasor->yol());
    kurulum.OdbcSurucu = TdsSunucu::odbcSurucusu();
    kurulum.save(klasor->yol());
    QDir().mkdir(klasor->yol(QStringLiteral("yedek")));
    oturum->ayarlariOku();
    Dataset &a = store().qAyar();
    a.edit();
    a.setValue(QStringLiteral("YedekYol"), yedekKlasoru());
    a.setValue(QStringLiteral("SQLSunucu"), sunucu->sunucu());
    a.setValue(QStringLiteral("SQLKullanici"), sunucu->kullanici());
    a.setValue(QStringLiteral("SQLParola"), parola.isNull() ? sunucu->parola() : parola);
    a.post();
}

void OturumOrtami::isEkle(const QStringList &sqldbler)
{
    if (store().AyarBaglandi() != 1)
        oturum->ayarlariOku();
    Dataset &q = store().qIslem();
    for (const QString &ad : sqldbler) {
        q.insert();
        q.setValue(QStringLiteral("SQLDB"), ad);
        q.setValue(QStringLiteral("Aciklama"), ad);
        q.post();
    }
    store().SorguCek();
}

void OturumOrtami::ayarYaz(const QString &alan, const QVariant &deger)
{
    Dataset &a = store().qAyar();
    a.edit();
    a.setValue(alan, deger);
    a.post();
}

QString OturumOrtami::yedekKlasoru() const
{
    return klasor->yol(QStringLiteral("yedek")) + u'/';
}

void OturumOrtami::kurulumDegistir(const std::function<void(InstallSettings &)> &degisiklik)
{
    InstallSettings k = InstallSettings::load(klasor->yol());
    degisiklik(k);
    k.save(klasor->yol());
}
