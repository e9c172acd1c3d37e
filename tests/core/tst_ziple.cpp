// The archive writer: archives are checked by independent readers (Info-ZIP's unzip and Python's
// zipfile), failures by their messages and by what is left in the target folder.
#include "backup/ParallelDeflate.h"
#include "backup/Ziple.h"
#include "backup/ZipReader.h"
#include "platform/Hata.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <zlib.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString YedekAdi = QStringLiteral("Müşteri Kayıt_05_03_2025vRD.BAK");
const QString ArsivAdi = QStringLiteral("Musteri_Kayıt_05_03_2025vRD.DLL");

// Lists every entry of an archive as Python's zipfile reads it, with the SHA-256 of its data read
// through zipfile's own inflate and CRC check.
const char *const PythonOkuyucu = R"(
import sys, json, zipfile, hashlib
with zipfile.ZipFile(sys.argv[1]) as z:
    girdiler = []
    for i in z.infolist():
        g = dict(ad=i.filename, bayrak=i.flag_bits, yontem=i.compress_type, zaman=list(i.date_time),
                 boy=i.file_size, surum=i.extract_version)
        if i.compress_type != 99:  # zipfile cannot open an AES entry; its headers it reads
            h = hashlib.sha256()
            with z.open(i) as f:
                for parca in iter(lambda: f.read(1 << 20), b''):
                    h.update(parca)
            g['sha256'] = h.hexdigest()
        girdiler.append(g)
print(json.dumps(girdiler))
)";

QJsonArray pythonIleOku(const QString &arsiv)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QString::fromLatin1(PythonOkuyucu), arsiv});
    if (!p.waitForFinished(300000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// Info-ZIP's own test of every entry (headers, inflate, CRC).
bool unzipKabulEder(const QString &arsiv)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), arsiv});
    if (!p.waitForFinished(300000))
        return false;
    if (p.exitCode() != 0)
        qWarning() << p.readAllStandardOutput() << p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// An encrypted archive extracted by an independent AES-capable reader (7-Zip or libarchive's bsdtar)
// into a new folder; the exit status, and what it wrote there.
struct Cikarma {
    int cikis = -1;
    QString cikti;
    QStringList dosyalar;
    QByteArray ilkDosya;
};

Cikarma aesIleCikar(const QString &okuyucu, const QString &arsiv, const QString &parola, const QString &klasor)
{
    QDir().mkpath(klasor);
    QStringList argumanlar;
    if (okuyucu == u"7z")
        argumanlar = {QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-p") + parola, QStringLiteral("-o") + klasor, arsiv};
    else
        argumanlar = {QStringLiteral("-x"), QStringLiteral("-f"), arsiv, QStringLiteral("--passphrase"), parola,
                      QStringLiteral("-C"), klasor};
    QProcess p;
    QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
    ortam.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8")); // names as UTF-8
    p.setProcessEnvironment(ortam);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(okuyucu, argumanlar);
    Cikarma c;
    if (!p.waitForFinished(300000))
        return c;
    c.cikis = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    c.cikti = QString::fromUtf8(p.readAll());
    c.dosyalar = QDir(klasor).entryList(QDir::Files, QDir::Name);
    if (!c.dosyalar.isEmpty()) {
        QFile f(QDir(klasor).filePath(c.dosyalar.first()));
        if (f.open(QIODevice::ReadOnly))
            c.ilkDosya = f.readAll();
    }
    return c;
}

// Backup-like content: 8 KiB pages of text rows, random bytes or zeros, in a repeatable order.
QByteArray karisikVeri(qsizetype boy, quint32 tohum)
{
    QRandomGenerator r(tohum);
    QByteArray veri;
    veri.reserve(boy);
    while (veri.size() < boy) {
        QByteArray sayfa;
        switch (r.bounded(3)) {
        case 0:
            while (sayfa.size() < 8192)
                sayfa += QStringLiteral("%1|Şükrü Öztürk|İzmir|%2,%3 TL\r\n")
                             .arg(r.generate()).arg(r.bounded(100000)).arg(r.bounded(100)).toUtf8();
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

QByteArray sha256(const QByteArray &veri)
{
    return QCryptographicHash::hash(veri, QCryptographicHash::Sha256).toHex();
}

void dosyaYaz(const QString &yol, const QByteArray &veri, const QDateTime &zaman = {})
{
    QFile f(yol);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(yol));
    QCOMPARE(f.write(veri), veri.size());
    QVERIFY(f.flush()); // a later flush would set the time anew
    if (zaman.isValid())
        QVERIFY(f.setFileTime(zaman, QFileDevice::FileModificationTime));
}

// Files (hidden ones too) in a folder: what a failed or interrupted packing left behind.
QStringList dosyalar(const QString &klasor)
{
    return QDir(klasor).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QByteArray inflateEt(const QByteArray &sikismis)
{
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return {};
    QByteArray cikti;
    char tampon[65536];
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(sikismis.constData()));
    z.avail_in = uInt(sikismis.size());
    int sonuc = Z_OK;
    while (sonuc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef *>(tampon);
        z.avail_out = sizeof tampon;
        sonuc = inflate(&z, Z_NO_FLUSH);
        cikti.append(tampon, qsizetype(sizeof tampon - z.avail_out));
    }
    const bool tamam = sonuc == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return tamam ? cikti : QByteArray("bozuk akış");
}

struct AkisSonucu {
    QByteArray cikti;
    ParallelDeflate::Sonuc sonuc;
};

AkisSonucu paralelSikistir(const QByteArray &girdi, int isci, std::size_t blok)
{
    AkisSonucu s;
    qsizetype konum = 0;
    s.sonuc = ParallelDeflate(6, isci, blok).sikistir(
        [&](char *hedef, std::size_t azami) {
            const qsizetype n = qMin(qsizetype(azami), girdi.size() - konum);
            memcpy(hedef, girdi.constData() + konum, size_t(n));
            konum += n;
            return std::size_t(n);
        },
        [&](const char *veri, std::size_t boy) { s.cikti.append(veri, qsizetype(boy)); });
    return s;
}

} // namespace

class TestZiple : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void arsiv_data();
    void arsiv();
    void mevcutArsivYenisiyleDegisir();
    void hatalar_data();
    void hatalar();
    void yazmaHatasiGeciciDosyayiSiler();
    void yarimKalanPaketlemeSonAdaDosyaBirakmaz();
    void yalnizSqlServerinYazdigiDosyaPaketlenir_data();
    void yalnizSqlServerinYazdigiDosyaPaketlenir();
    void paralelAkisTekAkisGibiAcilir_data();
    void paralelAkisTekAkisGibiAcilir();
    void sozlukBloklarArasindaKullanilir();
    void unzipTurkceAdlaCikarir();
    void sifreliArsivBagimsizOkuyucularlaAcilir_data();
    void sifreliArsivBagimsizOkuyucularlaAcilir();

private:
    QString yol(const QString &ad) const { return dizin_->filePath(ad); }

    std::unique_ptr<QTemporaryDir> dizin_;
};

void TestZiple::initTestCase()
{
    // A zone away from UTC, so an entry time taken in UTC instead of local time shows.
    qputenv("TZ", "<+03>-3");
    tzset();
}

void TestZiple::init()
{
    dizin_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dizin_->isValid());
    QVERIFY(QDir(dizin_->path()).mkdir(QStringLiteral("05_03_2025")));
}

void TestZiple::arsiv_data()
{
    QTest::addColumn<QByteArray>("veri");
    QTest::newRow("boş dosya") << QByteArray();
    QTest::newRow("küçük dosya") << QByteArray("Merhaba dünya\r\nİkinci satır\r\n");
    QTest::newRow("çok bloklu karışık") << karisikVeri(3 * qsizetype(ParallelDeflate::BlokBoyu) + 12345, 1);
    QTest::newRow("blok boyunun tam katı") << karisikVeri(2 * qsizetype(ParallelDeflate::BlokBoyu), 2);
}

void TestZiple::arsiv()
{
    QFETCH(QByteArray, veri);
    const QString kaynak = yol(YedekAdi);
    const QString arsiv = yol(u"05_03_2025/"_qs + ArsivAdi);
    dosyaYaz(kaynak, veri, QDateTime(QDate(2025, 3, 5), QTime(14, 37, 42)));

    Ziple(kaynak, arsiv, QStringLiteral("ZIP"));

    QVERIFY(unzipKabulEder(arsiv));
    const QJsonArray girdiler = pythonIleOku(arsiv);
    QCOMPARE(girdiler.size(), 1);
    const QJsonObject g = girdiler.at(0).toObject();
    QCOMPARE(g[u"ad"].toString(), YedekAdi);
    QVERIFY(g[u"bayrak"].toInt() & 0x800);
    QCOMPARE(g[u"yontem"].toInt(), 8);
    QCOMPARE(g[u"zaman"].toArray(), QJsonArray({2025, 3, 5, 14, 37, 42}));
    QCOMPARE(g[u"boy"].toInteger(), veri.size());
    QCOMPARE(g[u"sha256"].toString().toLatin1(), sha256(veri));
    QVERIFY(g[u"surum"].toInt() >= 20);
    QCOMPARE(dosyalar(yol(u"05_03_2025"_qs)), QStringList{ArsivAdi});
}

void TestZiple::mevcutArsivYenisiyleDegisir()
{
    // The old archive is larger: leftover bytes of it would spoil the new one.
    const QString arsiv = yol(u"05_03_2025/"_qs + ArsivAdi);
    dosyaYaz(yol(u"eski.BAK"_qs), karisikVeri(2 << 20, 3));
    Ziple(yol(u"eski.BAK"_qs), arsiv, QStringLiteral("ZIP"));
    const QByteArray yeni = "yeni yedek";
    dosyaYaz(yol(YedekAdi), yeni);

    Ziple(yol(YedekAdi), arsiv, QStringLiteral("ZIP"));

    QVERIFY(unzipKabulEder(arsiv));
    const QJsonArray girdiler = pythonIleOku(arsiv);
    QCOMPARE(girdiler.size(), 1);
    QCOMPARE(girdiler.at(0)[u"ad"].toString(), YedekAdi);
    QCOMPARE(girdiler.at(0)[u"sha256"].toString().toLatin1(), sha256(yeni));
    QCOMPARE(dosyalar(yol(u"05_03_2025"_qs)), QStringList{ArsivAdi});
}

void TestZiple::hatalar_data()
{
    // Paths are relative to the test folder unless absolute; "05_03_2025" must end up holding no file.
    QTest::addColumn<QString>("kaynak");
    QTest::addColumn<QString>("arsiv");
    QTest::addColumn<QString>("kip");
    QTest::addColumn<QStringList>("mesajda");

    const QString arsiv = u"05_03_2025/"_qs + ArsivAdi;
    QTest::newRow("kaynak yok") << u"yok.BAK"_qs << arsiv << u"ZIP"_qs
                                << QStringList{u"Yedek dosyası bulunamadı"_qs, u"yok.BAK"_qs};
    QTest::newRow("kaynak bir klasör") << u"klasor.BAK"_qs << arsiv << u"ZIP"_qs
                                       << QStringList{u"Yedek dosyası kullanılmadı"_qs, u"klasor.BAK"_qs,
                                                      u"sıradan bir dosya değil"_qs};
    QTest::newRow("okuma hatası") << u"/proc/self/mem"_qs << arsiv << u"ZIP"_qs
                                  << QStringList{u"Yedek dosyası okunamadı"_qs, u"/proc/self/mem"_qs, u"giriş/çıkış"_qs};
    QTest::newRow("hedef klasör yok") << YedekAdi << u"06_03_2025/"_qs + ArsivAdi << u"ZIP"_qs
                                      << QStringList{u"Arşiv dosyası oluşturulamadı"_qs, u"06_03_2025/"_qs + ArsivAdi,
                                                     u"klasör bulunamadı"_qs};
    // Root writes into read-only folders, so the folder is made unusable another way.
    QTest::newRow("hedef klasör bir dosya") << YedekAdi << u"dosya.txt/"_qs + ArsivAdi << u"ZIP"_qs
                                            << QStringList{u"Arşiv dosyası oluşturulamadı"_qs, u"dosya.txt/"_qs + ArsivAdi,
                                                           u"klasör değil"_qs};
    QTest::newRow("arşiv adında klasör var") << YedekAdi << u"05_03_2025/klasor.DLL"_qs << u"ZIP"_qs
                                             << QStringList{u"Arşiv dosyası yazılamadı"_qs, u"klasor.DLL"_qs, u"bir klasör"_qs};
    QTest::newRow("bilinmeyen kip") << YedekAdi << arsiv << u"RAR"_qs
                                    << QStringList{u"Bilinmeyen arşiv biçimi: RAR"_qs};
}

void TestZiple::hatalar()
{
    QFETCH(QString, kaynak);
    QFETCH(QString, arsiv);
    QFETCH(QString, kip);
    QFETCH(QStringList, mesajda);
    dosyaYaz(yol(YedekAdi), karisikVeri(100000, 4));
    dosyaYaz(yol(u"dosya.txt"_qs), "x");
    QVERIFY(QDir(dizin_->path()).mkpath(u"klasor.BAK"_qs));
    QVERIFY(QDir(dizin_->path()).mkpath(u"05_03_2025/klasor.DLL"_qs));

    QString mesaj;
    try {
        Ziple(QDir::isAbsolutePath(kaynak) ? kaynak : yol(kaynak), yol(arsiv), kip);
    } catch (const Hata &h) {
        mesaj = h.mesaj();
    }
    for (const QString &parca : mesajda)
        QVERIFY2(mesaj.contains(parca), qPrintable(mesaj));
    QCOMPARE(dosyalar(yol(u"05_03_2025"_qs)), QStringList());
}

void TestZiple::yazmaHatasiGeciciDosyayiSiler()
{
    // A file size limit makes the archive's writes fail part-way, as a full disk does.
    dosyaYaz(yol(YedekAdi), karisikVeri(4 << 20, 5));
    rlimit onceki{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &onceki) == 0);
    const auto eskiSinyal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit sinir = onceki;
    sinir.rlim_cur = 256 * 1024;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &sinir) == 0);

    QString mesaj;
    try {
        Ziple(yol(YedekAdi), yol(u"05_03_2025/"_qs + ArsivAdi), QStringLiteral("ZIP"));
    } catch (const Hata &h) {
        mesaj = h.mesaj();
    }
    setrlimit(RLIMIT_FSIZE, &onceki);
    std::signal(SIGXFSZ, eskiSinyal);

    QVERIFY2(mesaj.contains(u"Arşiv dosyası yazılamadı"_qs) && mesaj.contains(ArsivAdi)
                 && mesaj.contains(u"boyutu sınırı"_qs),
             qPrintable(mesaj));
    QCOMPARE(dosyalar(yol(u"05_03_2025"_qs)), QStringList());
}

void TestZiple::yarimKalanPaketlemeSonAdaDosyaBirakmaz()
{
    // A child packs a backup large enough (random data, which stays large compressed) to be
    // certainly mid-way, its archive partly written, when it is killed.
    const QString kaynak = yol(YedekAdi);
    const QString klasor = yol(u"05_03_2025"_qs);
    const QString arsiv = klasor + u'/' + ArsivAdi;
    {
        QFile f(kaynak);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray parca(8 << 20, Qt::Uninitialized);
        QRandomGenerator(6).fillRange(reinterpret_cast<quint32 *>(parca.data()), parca.size() / 4);
        for (int i = 0; i < 32; ++i) {
            parca[0] = char(i); // no two pieces alike
            QCOMPARE(f.write(parca), parca.size());
        }
    }
    QProcess cocuk;
    cocuk.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--ziple"), kaynak, arsiv});
    QVERIFY(cocuk.waitForStarted());
    const auto yaziliyor = [&] {
        const QStringList d = dosyalar(klasor);
        return d.size() == 1 && d.first().startsWith(u'.') && QFileInfo(klasor + u'/' + d.first()).size() > 65536;
    };
    QTRY_VERIFY_WITH_TIMEOUT(yaziliyor(), 60000);
    cocuk.kill();
    cocuk.waitForFinished();
    QCOMPARE(cocuk.exitStatus(), QProcess::CrashExit); // killed, not finished before

    QVERIFY(!QFileInfo::exists(arsiv));
    // The killed writer's leftover does not stand in the way of the next attempt.
    dosyaYaz(kaynak, "ikinci deneme");
    Ziple(kaynak, arsiv, QStringLiteral("ZIP"));
    QVERIFY(unzipKabulEder(arsiv));
}

// The backup's name lies in a folder SQL Server's account may write into: what is packed and sent
// off under it must be a plain file of its own, not a way to someone's private files.
void TestZiple::yalnizSqlServerinYazdigiDosyaPaketlenir_data()
{
    QTest::addColumn<QString>("tur");
    QTest::addColumn<QString>("mesajda");
    QTest::newRow("sembolik bağlantı") << "bag" << "sembolik bağlantı";
    QTest::newRow("sabit bağlantı") << "sabit" << "sabit bağlantı";
    QTest::newRow("boru (beklemez)") << "boru" << "sıradan bir dosya değil";
    QTest::newRow("başka kullanıcının") << "yabanci" << "nobody kullanıcısına ait";
    QTest::newRow("kendi dosyası") << "duz" << "";
}

void TestZiple::yalnizSqlServerinYazdigiDosyaPaketlenir()
{
    QFETCH(QString, tur);
    QFETCH(QString, mesajda);
    const QString gizli = yol(u"anahtar"_qs);
    dosyaYaz(gizli, "kullanıcının gizli anahtarı");
    const QByteArray kaynak = QFile::encodeName(yol(YedekAdi));
    if (tur == u"bag") {
        QVERIFY(::symlink(QFile::encodeName(gizli).constData(), kaynak.constData()) == 0);
    } else if (tur == u"sabit") {
        QVERIFY(::link(QFile::encodeName(gizli).constData(), kaynak.constData()) == 0);
    } else if (tur == u"boru") {
        QVERIFY(::mkfifo(kaynak.constData(), 0600) == 0);
    } else {
        dosyaYaz(yol(YedekAdi), "yedek");
        if (tur == u"yabanci") {
            if (::geteuid() != 0)
                QSKIP("Giving a file to another user needs root.");
            QVERIFY(::chown(kaynak.constData(), 65534, 65534) == 0);
        }
    }
    const QString arsiv = yol(u"05_03_2025/"_qs + ArsivAdi);
    QString mesaj;
    try {
        Ziple(yol(YedekAdi), arsiv, QStringLiteral("ZIP"));
    } catch (const Hata &h) {
        mesaj = h.mesaj();
    }
    if (mesajda.isEmpty()) {
        QVERIFY2(mesaj.isEmpty(), qPrintable(mesaj));
        QVERIFY(unzipKabulEder(arsiv));
        return;
    }
    QVERIFY2(mesaj.startsWith(u"Yedek dosyası"_qs) && mesaj.contains(YedekAdi) && mesaj.contains(mesajda),
             qPrintable(mesaj));
    QCOMPARE(dosyalar(yol(u"05_03_2025"_qs)), QStringList());
}

void TestZiple::paralelAkisTekAkisGibiAcilir_data()
{
    QTest::addColumn<int>("isci");
    QTest::addColumn<int>("blokKiB");
    QTest::addColumn<int>("boy");
    // More workers than cores and small blocks: hundreds of blocks finish out of order.
    QTest::newRow("dört işçi, yüzlerce blok") << 4 << 32 << (5 << 20) + 777;
    QTest::newRow("tek işçi") << 1 << 64 << (1 << 20) + 1;
    QTest::newRow("tek kısa blok") << 3 << 512 << 1000;
    QTest::newRow("boş girdi") << 2 << 32 << 0;
}

void TestZiple::paralelAkisTekAkisGibiAcilir()
{
    QFETCH(int, isci);
    QFETCH(int, blokKiB);
    QFETCH(int, boy);
    const QByteArray girdi = karisikVeri(boy, 7);

    const AkisSonucu s = paralelSikistir(girdi, isci, std::size_t(blokKiB) * 1024);

    QCOMPARE(inflateEt(s.cikti), girdi);
    QCOMPARE(s.sonuc.crc, quint32(crc32(0, reinterpret_cast<const Bytef *>(girdi.constData()), uInt(girdi.size()))));
    QCOMPARE(qint64(s.sonuc.girdiBoyu), qint64(girdi.size()));
    QCOMPARE(qint64(s.sonuc.ciktiBoyu), qint64(s.cikti.size()));
}

void TestZiple::sozlukBloklarArasindaKullanilir()
{
    // A random 16 KiB piece repeated: with the previous block's tail as dictionary every block is
    // all back-references; without it each block would start with 16 KiB of literals (25%).
    QByteArray parca(16384, Qt::Uninitialized);
    QRandomGenerator(8).fillRange(reinterpret_cast<quint32 *>(parca.data()), parca.size() / 4);
    const QByteArray girdi = parca.repeated(64);

    const AkisSonucu s = paralelSikistir(girdi, 2, 64 * 1024);

    QCOMPARE(inflateEt(s.cikti), girdi);
    QVERIFY2(s.cikti.size() < girdi.size() / 20, qPrintable(QString::number(s.cikti.size())));
}

// The test runs itself as a child ("--ziple source archive") to be killed in the middle of packing.
// Info-ZIP's unzip, the tool a restore on Linux most likely uses, gives the entry its real name
// (Turkish letters and blanks) and the bytes, readable by the owner only.
void TestZiple::unzipTurkceAdlaCikarir()
{
    const QByteArray veri = karisikVeri(100000, 3);
    const QString kaynak = yol(YedekAdi);
    const QString arsiv = yol(u"05_03_2025/"_qs + ArsivAdi);
    dosyaYaz(kaynak, veri);
    Ziple(kaynak, arsiv, QStringLiteral("ZIP"));
    QVERIFY(QDir(dizin_->path()).mkdir(QStringLiteral("cikan")));
    QProcess p;
    p.setWorkingDirectory(yol(QStringLiteral("cikan")));
    p.start(QStringLiteral("unzip"), {QStringLiteral("-q"), arsiv});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(dosyalar(yol(QStringLiteral("cikan"))), QStringList{YedekAdi});
    QFile cikan(yol(QStringLiteral("cikan/")) + YedekAdi);
    QVERIFY(cikan.open(QIODevice::ReadOnly));
    QCOMPARE(sha256(cikan.readAll()), sha256(veri));
    QCOMPARE(cikan.permissions() & 0x0777, QFile::Permissions(0x0600));
}

void TestZiple::sifreliArsivBagimsizOkuyucularlaAcilir_data()
{
    QTest::addColumn<QString>("okuyucu");
    QTest::addColumn<QByteArray>("veri");
    QTest::addColumn<QString>("parola");
    const QString parola = QStringLiteral("Gizli.Parola-1");
    for (const QString &okuyucu : {QStringLiteral("7z"), QStringLiteral("bsdtar")}) {
        const QByteArray o = okuyucu.toUtf8();
        QTest::addRow("%s: boş dosya", o.constData()) << okuyucu << QByteArray() << parola;
        QTest::addRow("%s: çok bloklu", o.constData())
            << okuyucu << karisikVeri(5 * qsizetype(ParallelDeflate::BlokBoyu) + 4321, 7) << parola;
        QTest::addRow("%s: Türkçe parola", o.constData())
            << okuyucu << karisikVeri(100000, 8) << QStringLiteral("Şifre ğüşıöç İ 2026");
    }
}

// The encrypted entry opens with the password in 7-Zip and in libarchive and gives the backup's
// bytes under its name; a wrong password is refused; the name stays readable without one.
void TestZiple::sifreliArsivBagimsizOkuyucularlaAcilir()
{
    QFETCH(QString, okuyucu);
    QFETCH(QByteArray, veri);
    QFETCH(QString, parola);
    const QString kaynak = yol(YedekAdi);
    const QString arsiv = yol(u"05_03_2025/"_qs + ArsivAdi);
    dosyaYaz(kaynak, veri, QDateTime(QDate(2025, 3, 5), QTime(14, 37, 42)));

    Ziple(kaynak, arsiv, QStringLiteral("ZIP"), parola);

    const QJsonArray girdiler = pythonIleOku(arsiv);
    QCOMPARE(girdiler.size(), 1);
    const QJsonObject g = girdiler.at(0).toObject();
    QCOMPARE(g[u"ad"].toString(), YedekAdi);
    QCOMPARE(g[u"yontem"].toInt(), 99);
    QCOMPARE(g[u"bayrak"].toInt() & 0x801, 0x801);
    QCOMPARE(g[u"surum"].toInt(), 51);
    QCOMPARE(g[u"boy"].toInteger(), veri.size());
    QCOMPARE(singleEntryName(arsiv), YedekAdi);

    const Cikarma dogru = aesIleCikar(okuyucu, arsiv, parola, yol(QStringLiteral("dogru")));
    QVERIFY2(dogru.cikis == 0, qPrintable(dogru.cikti));
    QCOMPARE(dogru.dosyalar, QStringList{YedekAdi});
    QCOMPARE(sha256(dogru.ilkDosya), sha256(veri));

    // libarchive writes an empty entry without reading it, so without asking for the password.
    if (veri.isEmpty())
        return;
    const Cikarma yanlis = aesIleCikar(okuyucu, arsiv, parola + u'x', yol(QStringLiteral("yanlis")));
    QVERIFY2(yanlis.cikis != 0, qPrintable(yanlis.cikti));
    QVERIFY(sha256(yanlis.ilkDosya) != sha256(veri));
}

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--ziple") == 0) {
        try {
            Ziple(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QStringLiteral("ZIP"));
            return 0;
        } catch (const Hata &h) {
            std::fprintf(stderr, "%s\n", h.what());
            return 1;
        }
    }
    QCoreApplication uygulama(argc, argv);
    TestZiple test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ziple.moc"
