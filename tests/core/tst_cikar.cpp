// Extracting an archive's one entry: archives written by Ziple and by the common zip tools come back
// byte for byte; every kind of damage, a wrong password and a full disk fail with their own message
// and leave nothing in the target folder.
#include "DosyaBoyuSiniri.h"

#include "backup/Cikar.h"
#include "backup/ZipReader.h"
#include "backup/Ziple.h"
#include "platform/Hata.h"
#include "platform/Ilerleme.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <zlib.h>

#include <optional>

#include <sys/stat.h>

namespace {
const QString YedekAdi = QStringLiteral("Müşteri Kayıt_05_03_2025vRD.BAK");
const QString Parola = QStringLiteral("Gizli.Parola-1");

// Backup-like content: 8 KiB pages of text rows, random bytes or zeros, in a repeatable order.
QByteArray karisikVeri(qsizetype boy, quint32 tohum)
{
    QRandomGenerator r(tohum);
    QByteArray veri;
    veri.reserve(boy + 8192);
    while (veri.size() < boy) {
        QByteArray sayfa;
        switch (r.bounded(3)) {
        case 0:
            while (sayfa.size() < 8192)
                sayfa += QStringLiteral("%1|Şükrü Öztürk|İzmir|%2,%3 TL\r\n")
                             .arg(r.generate())
                             .arg(r.bounded(100000))
                             .arg(r.bounded(100))
                             .toUtf8();
            break;
        case 1:
            sayfa.resize(8192);
            r.fillRange(reinterpret_cast<quint32 *>(sayfa.data()), sayfa.size() / 4);
            break;
        default:
            sayfa.fill('\0', 8192);
        }
        veri += sayfa.left(8192);
    }
    veri.truncate(boy);
    return veri;
}

void dosyaYaz(const QString &yol, const QByteArray &veri)
{
    QFile f(yol);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(yol));
    QCOMPARE(f.write(veri), veri.size());
}

QByteArray dosyaOku(const QString &yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("okunamadı");
}

// Files (hidden ones too) in a folder: what an extraction left behind.
QStringList dosyalar(const QString &klasor)
{
    return QDir(klasor).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

int kip(const QString &yol)
{
    struct stat st {};
    return ::stat(QFile::encodeName(yol).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

quint32 sayi(const QByteArray &b, qsizetype konum, int boy)
{
    quint32 d = 0;
    for (int i = boy - 1; i >= 0; --i)
        d = (d << 8) | quint8(b[konum + i]);
    return d;
}

void sayiYaz(QByteArray &b, qsizetype konum, quint32 deger, int boy)
{
    for (int i = 0; i < boy; ++i)
        b[konum + i] = char(deger >> (8 * i));
}

// Where the one entry's pieces lie: its local header is first, its central record last.
struct Yerler {
    qsizetype veri = 0;     // compressed data
    qsizetype sikismis = 0; // its length
    qsizetype merkez = 0;   // central record
};

Yerler yerler(const QByteArray &arsiv)
{
    Yerler y;
    y.veri = 30 + qsizetype(sayi(arsiv, 26, 2) + sayi(arsiv, 28, 2));
    y.merkez = arsiv.lastIndexOf(QByteArray("PK\x01\x02", 4));
    y.sikismis = qsizetype(sayi(arsiv, y.merkez + 20, 4));
    return y;
}

// The 0x9901 fields (local and central) made AE-1, with the data's CRC in both headers, as WinZip
// writes larger files.
void ae1Yap(QByteArray &arsiv, quint32 crc)
{
    const QByteArray alan("\x01\x99\x07\x00", 4);
    for (qsizetype i = arsiv.indexOf(alan); i >= 0; i = arsiv.indexOf(alan, i + 1))
        sayiYaz(arsiv, i + 4, 1, 2);
    sayiYaz(arsiv, 14, crc, 4);
    sayiYaz(arsiv, yerler(arsiv).merkez + 16, crc, 4);
}

quint32 crcOf(const QByteArray &veri)
{
    return quint32(crc32(0, reinterpret_cast<const Bytef *>(veri.constData()), uInt(veri.size())));
}

// Command lines of the zip tools that make an archive: {A} the archive, {K} the source, {P} the password.
QStringList zipKomutu(const QStringList &secenekler)
{
    return QStringList{u"zip"_qs, u"-q"_qs, u"-j"_qs} + secenekler + QStringList{u"{A}"_qs, u"{K}"_qs};
}

QStringList yediZipKomutu(const QString &secenek, const QString &guc)
{
    return {u"7z"_qs, u"a"_qs, u"-tzip"_qs, secenek, u"-mem="_qs + guc, u"-p{P}"_qs, u"{A}"_qs, u"{K}"_qs};
}

bool aracVar(const QStringList &komut)
{
    return komut.isEmpty() || !QStandardPaths::findExecutable(komut.first()).isEmpty();
}

// A stored zip of `girdiler` (name, content) written by hand, its end record counting `sayilan`
// entries and giving the central directory's length as that of its first `dizindeki` records:
// what a zip writer would never write, but a crafted archive may.
QByteArray elYapimiZip(const QList<QPair<QString, QByteArray>> &girdiler, quint32 sayilan, int dizindeki)
{
    auto ekle = [](QByteArray &b, quint32 deger, int boy) {
        b.resize(b.size() + boy);
        sayiYaz(b, b.size() - boy, deger, boy);
    };
    QByteArray zip;
    QList<QByteArray> kayitlar;
    for (const auto &[ad, veri] : girdiler) {
        const QByteArray adBayt = ad.toUtf8();
        const quint32 yer = quint32(zip.size());
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(veri.constData()), uInt(veri.size())));
        QByteArray ortak; // version, UTF-8 flag, stored, time, date, CRC, sizes, name length, no extra
        for (auto [deger, boy] : {QPair<quint32, int>{20, 2}, {0x800, 2}, {0, 2}, {0, 2}, {0x5A65, 2}, {crc, 4},
                                  {quint32(veri.size()), 4}, {quint32(veri.size()), 4}, {quint32(adBayt.size()), 2},
                                  {0, 2}})
            ekle(ortak, deger, boy);
        ekle(zip, 0x04034b50, 4);
        zip += ortak + adBayt + veri;
        QByteArray kayit;
        ekle(kayit, 0x02014b50, 4);
        ekle(kayit, 20, 2);
        kayit += ortak;
        for (auto [deger, boy] : {QPair<quint32, int>{0, 2}, {0, 2}, {0, 2}, {0, 4}, {yer, 4}})
            ekle(kayit, deger, boy);
        kayitlar << kayit + adBayt;
    }
    const quint32 dizinYeri = quint32(zip.size());
    quint32 dizinBoyu = 0;
    for (int i = 0; i < kayitlar.size(); ++i) {
        zip += kayitlar[i];
        if (i < dizindeki)
            dizinBoyu += quint32(kayitlar[i].size());
    }
    for (auto [deger, boy] : {QPair<quint32, int>{0x06054b50, 4}, {0, 2}, {0, 2}, {sayilan, 2}, {sayilan, 2},
                              {dizinBoyu, 4}, {dizinYeri, 4}, {0, 2}})
        ekle(zip, deger, boy);
    return zip;
}

// Which of the program's errors was raised, and its message.
struct Sonuc {
    QString sinif;
    QString mesaj;
};

Sonuc cikar(const QString &arsiv, const QString &hedef, const QString &parola, Ilerleme *ilerleme = nullptr)
{
    try {
        arsivdenCikar(arsiv, hedef, parola, ilerleme);
    } catch (const ParolaHatasi &h) {
        return {QStringLiteral("ParolaHatasi"), h.mesaj()};
    } catch (const DiskDoluHatasi &h) {
        return {QStringLiteral("DiskDoluHatasi"), h.mesaj()};
    } catch (const Hata &h) {
        return {QStringLiteral("Hata"), h.mesaj()};
    }
    return {};
}
} // namespace

class TestCikar : public QObject {
    Q_OBJECT

private slots:
    void init();

    void gidisDonus_data();
    void gidisDonus();
    void mevcutDosyaYenisiyleDegisir();
    void hatalar_data();
    void hatalar();
    void sayilmayanKayitReddedilir_data();
    void sayilmayanKayitReddedilir();

private:
    QString yol(const QString &ad) const { return dizin_->filePath(ad); }
    // The archive of `veri` as `komut` makes it (zipKomutu, yediZipKomutu; Ziple when empty).
    QString arsivYap(const QByteArray &veri, const QStringList &komut, const QString &parola);

    std::unique_ptr<QTemporaryDir> dizin_;
};

void TestCikar::init()
{
    dizin_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dizin_->isValid());
    QVERIFY(QDir(dizin_->path()).mkdir(QStringLiteral("geri")));
    QVERIFY(QDir(dizin_->path()).mkdir(QStringLiteral("kaynak")));
}

QString TestCikar::arsivYap(const QByteArray &veri, const QStringList &komut, const QString &parola)
{
    const QString kaynak = yol(u"kaynak/"_qs + YedekAdi);
    const QString arsiv = yol(u"Musteri.zip"_qs);
    dosyaYaz(kaynak, veri);
    if (komut.isEmpty()) {
        Ziple(kaynak, arsiv, QStringLiteral("ZIP"), parola);
        return arsiv;
    }
    QStringList argumanlar;
    for (QString a : komut.mid(1))
        argumanlar << a.replace(u"{A}"_qs, arsiv).replace(u"{K}"_qs, kaynak).replace(u"{P}"_qs, parola);
    QProcess p;
    QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
    ortam.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8")); // names as UTF-8
    p.setProcessEnvironment(ortam);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(komut.first(), argumanlar);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning() << komut << p.readAll();
        return {};
    }
    return arsiv;
}

void TestCikar::gidisDonus_data()
{
    QTest::addColumn<QByteArray>("veri");
    QTest::addColumn<QString>("parola");
    QTest::addColumn<QStringList>("komut");
    QTest::addColumn<bool>("ae1");

    // Several times the pieces passed between the reading and the writing thread, and no multiple
    // of any buffer's size.
    const QByteArray buyuk = karisikVeri((21 << 20) + 4321, 1);
    const QByteArray orta = karisikVeri((3 << 20) + 777, 2);
    const QByteArray kucuk = karisikVeri(100000, 3);
    const QStringList ziple;
    QTest::newRow("Ziple: boş dosya") << QByteArray() << QString() << ziple << false;
    QTest::newRow("Ziple: küçük dosya") << QByteArray("Merhaba dünya\r\n") << QString() << ziple << false;
    QTest::newRow("Ziple: tampon katı olmayan") << orta << QString() << ziple << false;
    QTest::newRow("Ziple: birkaç MB") << buyuk << QString() << ziple << false;
    QTest::newRow("Ziple AES: boş dosya") << QByteArray() << Parola << ziple << false;
    QTest::newRow("Ziple AES: birkaç MB") << buyuk << Parola << ziple << false;
    QTest::newRow("Ziple AES: Türkçe parola") << kucuk << QStringLiteral("Şifre ğüşıöç İ 2026") << ziple << false;
    QTest::newRow("zip -0: saklanmış") << kucuk << QString() << zipKomutu({u"-0"_qs}) << false;
    QTest::newRow("zip -fz: Zip64 alanları") << orta << QString() << zipKomutu({u"-fz"_qs}) << false;
    for (const QString &guc : {u"AES256"_qs, u"AES192"_qs, u"AES128"_qs})
        QTest::addRow("7z %s (AE-2)", qPrintable(guc)) << orta << Parola << yediZipKomutu(u"-mx5"_qs, guc) << false;
    QTest::newRow("7z AES256: saklanmış") << kucuk << Parola << yediZipKomutu(u"-mx0"_qs, u"AES256"_qs) << false;
    QTest::newRow("AE-1: CRC ile") << kucuk << Parola << yediZipKomutu(u"-mx5"_qs, u"AES128"_qs) << true;
}

// The entry comes back whole under the target's name, readable by the group, with no temporary file
// left, and the progress reaches its end (the salt and the authentication code of an encrypted
// entry count too).
void TestCikar::gidisDonus()
{
    QFETCH(QByteArray, veri);
    QFETCH(QString, parola);
    QFETCH(QStringList, komut);
    QFETCH(bool, ae1);
    if (!aracVar(komut))
        QSKIP(qPrintable(komut.first() + u" kurulu değil"_qs));
    const QString arsiv = arsivYap(veri, komut, parola);
    QVERIFY(!arsiv.isEmpty());
    if (ae1) {
        QByteArray bayt = dosyaOku(arsiv);
        ae1Yap(bayt, crcOf(veri));
        dosyaYaz(arsiv, bayt);
    }
    const QString hedef = yol(u"geri/"_qs + YedekAdi);

    Ilerleme ilerleme;
    ilerleme.basla(QStringLiteral("Çıkarılıyor"), Ilerleme::Tur::Oran);
    const Sonuc s = cikar(arsiv, hedef, parola, &ilerleme);

    QVERIFY2(s.mesaj.isEmpty(), qPrintable(s.mesaj));
    QCOMPARE(dosyalar(yol(u"geri"_qs)), QStringList{YedekAdi});
    QVERIFY(dosyaOku(hedef) == veri);
    QCOMPARE(kip(hedef), 0640);
    QCOMPARE(ilerleme.metin(), QStringLiteral("Çıkarılıyor %100"));
}

void TestCikar::mevcutDosyaYenisiyleDegisir()
{
    // The old file is larger and private: nothing of it, its bytes or its mode, may remain; nor may
    // the process's umask decide the new mode.
    const QString hedef = yol(u"geri/"_qs + YedekAdi);
    dosyaYaz(hedef, karisikVeri(2 << 20, 4));
    QVERIFY(::chmod(QFile::encodeName(hedef).constData(), 0600) == 0);
    const QByteArray veri = karisikVeri(300000, 5);
    const QString arsiv = arsivYap(veri, {}, Parola);

    const mode_t eskiMaske = ::umask(0077);
    const Sonuc s = cikar(arsiv, hedef, Parola);
    ::umask(eskiMaske);

    QVERIFY2(s.mesaj.isEmpty(), qPrintable(s.mesaj));
    QCOMPARE(dosyalar(yol(u"geri"_qs)), QStringList{YedekAdi});
    QVERIFY(dosyaOku(hedef) == veri);
    QCOMPARE(kip(hedef), 0640);
}

void TestCikar::hatalar_data()
{
    // How the archive is made (as in gidisDonus), what is spoiled in it, the password given, the
    // target (relative to the test folder), a file size limit (0: none); the error expected.
    QTest::addColumn<QStringList>("komut");
    QTest::addColumn<QString>("bozma");
    QTest::addColumn<QString>("parola");
    QTest::addColumn<QString>("hedef");
    QTest::addColumn<int>("sinir");
    QTest::addColumn<QString>("sinif");
    QTest::addColumn<QStringList>("mesajda");

    const QStringList ziple;
    const QStringList zipAes{u"ziple"_qs}; // Ziple with the password
    const QStringList saklanmis = zipKomutu({u"-0"_qs});
    const QStringList yediZip = yediZipKomutu(u"-mx5"_qs, u"AES128"_qs);
    const QStringList zipCrypto = zipKomutu({u"-P"_qs, u"{P}"_qs});
    const QStringList ikiDosya = zipKomutu({}) << u"{K}.2"_qs;
    const QString hedef = u"geri/"_qs + YedekAdi;
    const QString bozuk = QStringLiteral("Arşiv bozuk: ");
    const QString kopya = QStringLiteral("başka bir kopyasını");

    QTest::newRow("yanlış parola") << zipAes << QString() << u"Gizli.Parola-2"_qs << hedef << 0 << u"ParolaHatasi"_qs
                                   << QStringList{u"Arşivin parolası yanlış: "_qs,
                                                  u"Gelişmiş Ayarlar › Arşiv parolası"_qs};
    QTest::newRow("parola verilmedi") << zipAes << QString() << QString() << hedef << 0 << u"ParolaHatasi"_qs
                                      << QStringList{u"parola verilmedi"_qs, u"Gelişmiş Ayarlar › Arşiv parolası"_qs};
    QTest::newRow("sıkıştırılmış veride bir bayt")
        << ziple << u"veri"_qs << QString() << hedef << 0 << u"Hata"_qs << QStringList{bozuk, kopya};
    QTest::newRow("saklanmış veride bir bayt: CRC") << saklanmis << u"veri"_qs << QString() << hedef << 0 << u"Hata"_qs
                                                    << QStringList{bozuk, u"CRC tutmuyor"_qs, kopya};
    QTest::newRow("merkez dizinde CRC") << ziple << u"crc"_qs << QString() << hedef << 0 << u"Hata"_qs
                                        << QStringList{bozuk, u"CRC tutmuyor"_qs};
    QTest::newRow("merkez dizinde boyut")
        << ziple << u"boy"_qs << QString() << hedef << 0 << u"Hata"_qs << QStringList{bozuk, u"boyut tutmuyor"_qs};
    QTest::newRow("merkez dizinde sıkıştırılmış boyut kısa")
        << ziple << u"sikismis"_qs << QString() << hedef << 0 << u"Hata"_qs
        << QStringList{bozuk, u"sıkıştırılmış veri eksik"_qs};
    QTest::newRow("AES: şifreli veride bir bayt") << zipAes << u"veri"_qs << Parola << hedef << 0 << u"Hata"_qs
                                                  << QStringList{bozuk, u"doğrulama kodu tutmuyor"_qs, kopya};
    QTest::newRow("AES: doğrulama kodunda bir bayt") << zipAes << u"kod"_qs << Parola << hedef << 0 << u"Hata"_qs
                                                     << QStringList{bozuk, u"doğrulama kodu tutmuyor"_qs};
    QTest::newRow("AE-1: CRC") << yediZip << u"ae1-crc"_qs << Parola << hedef << 0 << u"Hata"_qs
                               << QStringList{bozuk, u"CRC tutmuyor"_qs};
    QTest::newRow("yarıda kesilmiş") << ziple << u"kes"_qs << QString() << hedef << 0 << u"Hata"_qs
                                     << QStringList{bozuk, u"sonu eksik"_qs};
    QTest::newRow("bilinmeyen yöntem") << ziple << u"yontem"_qs << QString() << hedef << 0 << u"Hata"_qs
                                       << QStringList{u"açamadığı bir yöntemle sıkıştırılmış (yöntem 12)"_qs};
    QTest::newRow("ZipCrypto") << zipCrypto << QString() << Parola << hedef << 0 << u"Hata"_qs
                               << QStringList{u"şifrelenmiş (ZipCrypto)"_qs};
    QTest::newRow("iki dosya") << ikiDosya << QString() << QString() << hedef << 0 << u"Hata"_qs
                               << QStringList{u"Arşivde birden çok dosya var (2): "_qs};
    QTest::newRow("dosyasız arşiv") << ziple << u"bos"_qs << QString() << hedef << 0 << u"Hata"_qs
                                    << QStringList{u"Arşivde dosya yok: "_qs};
    QTest::newRow("zip değil") << ziple << u"metin"_qs << QString() << hedef << 0 << u"Hata"_qs
                               << QStringList{bozuk, u"zip arşivi değil"_qs};
    QTest::newRow("arşiv yok") << ziple << u"sil"_qs << QString() << hedef << 0 << u"Hata"_qs
                               << QStringList{u"Arşiv bulunamadı: "_qs};
    QTest::newRow("hedef klasör yok") << ziple << QString() << QString() << u"yok/"_qs + YedekAdi << 0 << u"Hata"_qs
                                      << QStringList{u"Yedek dosyası oluşturulamadı: "_qs, u"klasör bulunamadı"_qs};
    QTest::newRow("hedef bir klasör") << ziple << QString() << QString() << u"geri/klasor.BAK"_qs << 0 << u"Hata"_qs
                                      << QStringList{u"Yedek dosyası yazılamadı: "_qs, u"bir klasör"_qs};
    QTest::newRow("disk dolu") << ziple << QString() << QString() << hedef << 256 * 1024 << u"DiskDoluHatasi"_qs
                               << QStringList{u"Yedek dosyası yazılamadı: "_qs, u"boyutu sınırı"_qs};
}

// The error of its own kind naming the file concerned, and nothing new in the target folder:
// neither the target nor a temporary file.
void TestCikar::hatalar()
{
    QFETCH(QStringList, komut);
    QFETCH(QString, bozma);
    QFETCH(QString, parola);
    QFETCH(QString, hedef);
    QFETCH(int, sinir);
    QFETCH(QString, sinif);
    QFETCH(QStringList, mesajda);
    const bool zipleAes = komut == QStringList{u"ziple"_qs};
    if (zipleAes)
        komut.clear();
    if (!aracVar(komut))
        QSKIP(qPrintable(komut.first() + u" kurulu değil"_qs));
    QVERIFY(QDir(dizin_->path()).mkpath(u"geri/klasor.BAK"_qs));
    const QByteArray veri = karisikVeri(1 << 20, 6);
    dosyaYaz(yol(u"kaynak/"_qs + YedekAdi + u".2"_qs), "ikinci");
    const QString arsiv = arsivYap(veri, komut, zipleAes || !komut.isEmpty() ? Parola : QString());
    QVERIFY(!arsiv.isEmpty());

    QByteArray b = dosyaOku(arsiv);
    const Yerler y = yerler(b);
    if (bozma == u"veri")
        b[y.veri + y.sikismis / 2] = char(b[y.veri + y.sikismis / 2] ^ 0x10);
    else if (bozma == u"kod")
        b[y.veri + y.sikismis - 1] = char(b[y.veri + y.sikismis - 1] ^ 0x01);
    else if (bozma == u"crc")
        b[y.merkez + 16] = char(b[y.merkez + 16] ^ 0x01);
    else if (bozma == u"boy")
        sayiYaz(b, y.merkez + 24, sayi(b, y.merkez + 24, 4) + 1, 4);
    else if (bozma == u"sikismis")
        sayiYaz(b, y.merkez + 20, quint32(y.sikismis - 1), 4);
    else if (bozma == u"ae1-crc")
        ae1Yap(b, crcOf(veri) ^ 1);
    else if (bozma == u"kes")
        b.truncate(b.size() / 2);
    else if (bozma == u"yontem") {
        sayiYaz(b, 8, 12, 2);
        sayiYaz(b, y.merkez + 10, 12, 2);
    } else if (bozma == u"bos")
        b = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
    else if (bozma == u"metin")
        b = "Bu bir zip arşivi değil, yalnızca bir metin.\n";
    if (bozma == u"sil")
        QVERIFY(QFile::remove(arsiv));
    else
        dosyaYaz(arsiv, b);

    Sonuc s;
    {
        std::optional<DosyaBoyuSiniri> dolu;
        if (sinir > 0)
            dolu.emplace(rlim_t(sinir));
        s = cikar(arsiv, yol(hedef), parola);
    }

    QCOMPARE(s.sinif, sinif);
    QVERIFY2(s.mesaj.contains(s.mesaj.startsWith(u"Yedek dosyası"_qs) ? yol(hedef) : arsiv), qPrintable(s.mesaj));
    for (const QString &parca : mesajda)
        QVERIFY2(s.mesaj.contains(parca), qPrintable(s.mesaj));
    QCOMPARE(dosyalar(yol(u"geri"_qs)), QStringList());
}

void TestCikar::sayilmayanKayitReddedilir_data()
{
    QTest::addColumn<int>("kayit");     // central records in the archive
    QTest::addColumn<int>("dizindeki"); // of them, the ones the end record's directory length covers
    QTest::addColumn<bool>("kabul");

    QTest::newRow("tek kayıt: elle yazılmış arşiv okunur") << 1 << 1 << true;
    QTest::newRow("iki kayıt, sonu bir diyor") << 2 << 2 << false;
    QTest::newRow("iki kayıt, sonu bir diyor, dizin boyu da bir kaydın") << 2 << 1 << false;
}

// An end record counting one entry where the central directory holds two: another zip tool would
// show the second file, so neither the restore nor the archive's recognition may take it as ours.
void TestCikar::sayilmayanKayitReddedilir()
{
    QFETCH(int, kayit);
    QFETCH(int, dizindeki);
    QFETCH(bool, kabul);
    const QByteArray veri("SQL Server yedeği");
    const QList<QPair<QString, QByteArray>> girdiler{{YedekAdi, veri}, {u"başka.BAK"_qs, "ikinci dosya"}};
    const QString arsiv = yol(u"Musteri.zip"_qs);
    dosyaYaz(arsiv, elYapimiZip(girdiler.first(kayit), 1, dizindeki));
    const QString hedef = yol(u"geri/"_qs + YedekAdi);

    const Sonuc s = cikar(arsiv, hedef, QString());

    if (kabul) {
        QVERIFY2(s.mesaj.isEmpty(), qPrintable(s.mesaj));
        QVERIFY(dosyaOku(hedef) == veri);
        QCOMPARE(singleEntryName(arsiv), YedekAdi);
        return;
    }
    QCOMPARE(s.sinif, u"Hata"_qs);
    QVERIFY2(s.mesaj.startsWith(u"Arşiv bozuk ya da bu programın yazdığı bir arşiv değil: "_qs + arsiv),
             qPrintable(s.mesaj));
    QVERIFY2(s.mesaj.contains(u"başka bir kopyasını"_qs), qPrintable(s.mesaj));
    QCOMPARE(dosyalar(yol(u"geri"_qs)), QStringList());
    QCOMPARE(singleEntryName(arsiv), QString());
}

QTEST_GUILESS_MAIN(TestCikar)

#include "tst_cikar.moc"
