// The destinations beside the cloud FTP against real local servers: OpenSSH's sshd, an S3-compatible
// server behind HTTPS with the test CA, and folders of the test's own with fstab and mount tables of
// its own. Each kind sends, lists, fetches and deletes; refuses a wrong host key before any login,
// and wrong keys and secrets; fails without hanging when its server is gone or silent; and never
// lets a short copy take an archive's name.
#include "DosyaBoyuSiniri.h"
#include "S3Sunucu.h"
#include "SftpSunucu.h"
#include "TestSertifikalari.h"

#include "platform/Hata.h"
#include "platform/Ilerleme.h"
#include "platform/LongCall.h"
#include "remote/HedefAyari.h"
#include "remote/KlasorHedefi.h"
#include "remote/S3Hedefi.h"
#include "remote/SftpHedefi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <optional>

#include <sys/stat.h>

namespace {

enum Tur { Sftp, S3, Klasor };

// Short enough for a test, long enough for a busy machine: a silent peer fails in seconds.
const ZamanAsimi Kisa{5, 5};

// An odd size, so a copy cut anywhere shows.
QByteArray icerik(int boy, int tohum)
{
    QByteArray veri(boy, Qt::Uninitialized);
    for (int i = 0; i < boy; ++i)
        veri[i] = char((i * 7 + i / 251 + tohum * 31) & 0xff);
    return veri;
}

bool dosyaYaz(const QString &yol, const QByteArray &veri)
{
    QFile f(yol);
    return f.open(QIODevice::WriteOnly) && f.write(veri) == veri.size() && f.flush();
}

QByteArray dosyaOku(const QString &yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
}

QList<UzakNesne> sirali(QList<UzakNesne> l)
{
    std::sort(l.begin(), l.end(), [](const UzakNesne &a, const UzakNesne &b) { return a.ad < b.ad; });
    return l;
}

// The permission bits, as ls shows them.
int kip(const QString &yol)
{
    struct stat st {};
    return ::stat(QFile::encodeName(yol).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// A destination of one kind and the server behind it, for one test. Its folder (SFTP, a folder) has
// a Turkish name with a blank, which the address carries.
class Yer {
public:
    explicit Yer(Tur tur, const SftpSecenekler &sftpSecenekleri = {}, const QString &onek = {}) : tur_(tur)
    {
        if (tur == Sftp) {
            sftp = std::make_unique<SftpSunucu>(sftpSecenekleri);
            if (!sftp->calisiyor())
                return;
            klasor = sftp->kokKlasor() + QStringLiteral("/Yedek Klasörü");
            QDir().mkpath(klasor);
            ayar.adres = QStringLiteral("sftp://127.0.0.1:%1%2").arg(sftp->port()).arg(klasor);
            ayar.kullanici = sftp->kullanici();
            ayar.parola = sftp->parola();
            ayar.parmakIzi = sftp->parmakIzi();
        } else if (tur == S3) {
            s3 = std::make_unique<S3Sunucu>();
            if (!s3->calisiyor())
                return;
            onek_ = onek;
            ayar.adres = QStringLiteral("s3://127.0.0.1:%1/%2").arg(s3->port()).arg(s3->kova());
            if (!onek.isEmpty())
                ayar.adres += u'/' + onek;
            ayar.kullanici = s3->erisimAnahtari();
            ayar.parola = s3->gizliAnahtar();
        } else {
            klasor = dizin_.filePath(QStringLiteral("NAS Paylaşımı"));
            QDir().mkpath(klasor);
            ayar.adres = QStringLiteral("dosya:") + klasor;
        }
    }

    bool calisiyor() const { return tur_ == Klasor || (sftp ? sftp->calisiyor() : s3->calisiyor()); }
    QString hata() const { return sftp ? sftp->hata() : s3 ? s3->hata() : QString(); }

    // Every name stored at the destination's place, hidden ones too; for S3 the keys under the
    // prefix, deeper ones included.
    QStringList saklanan() const
    {
        QStringList adlar;
        if (s3) {
            const QString bas = onek_.isEmpty() ? QString() : onek_ + u'/';
            for (const S3Nesnesi &n : s3->nesneler())
                if (n.ad.startsWith(bas))
                    adlar << n.ad.mid(bas.size());
        } else {
            adlar = QDir(klasor).entryList(QDir::Files | QDir::Hidden | QDir::System);
        }
        adlar.sort();
        return adlar;
    }

    std::unique_ptr<SftpSunucu> sftp;
    std::unique_ptr<S3Sunucu> s3;
    QString klasor; // on this computer's disk, for SFTP and a folder
    HedefAyari ayar;

private:
    Tur tur_;
    QString onek_;
    QTemporaryDir dizin_;
};

// An HTTPS server that takes every PUT with 200 and then says on HEAD that it holds half of it, as a
// server that answered before its disk let it down would; DELETE gets 204.
class AzSaklayanS3 {
public:
    AzSaklayanS3()
    {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificateChain(QSslCertificate::fromPath(TestSertifikalari::sunucuSertifikasi()));
        QFile anahtar(TestSertifikalari::sunucuAnahtari());
        if (anahtar.open(QIODevice::ReadOnly))
            tls.setPrivateKey(QSslKey(anahtar.readAll(), QSsl::Ec));
        sunucu_.setSslConfiguration(tls);
        QObject::connect(&sunucu_, &QTcpServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket *s = sunucu_.nextPendingConnection())
                QObject::connect(s, &QTcpSocket::readyRead, [this, s] { oku(s); });
        });
        sunucu_.listen(QHostAddress::LocalHost, 0);
    }

    quint16 port() const { return sunucu_.serverPort(); }
    QStringList istekler; // "PUT /kova/a.zip"

private:
    void oku(QTcpSocket *s)
    {
        QByteArray &b = tampon_[s];
        b += s->readAll();
        for (;;) {
            const qsizetype son = b.indexOf("\r\n\r\n");
            if (son < 0)
                return;
            const QList<QByteArray> satirlar = b.left(son).split('\n');
            qint64 uzunluk = 0;
            bool bekliyor = false;
            for (const QByteArray &satir : satirlar) {
                if (satir.toLower().startsWith("content-length:"))
                    uzunluk = satir.mid(15).trimmed().toLongLong();
                bekliyor = bekliyor || satir.toLower().startsWith("expect: 100-continue");
            }
            if (b.size() < son + 4 + uzunluk) {
                // libcurl asks before it sends a PUT's body.
                if (bekliyor && !devamDendi_.contains(s)) {
                    devamDendi_.insert(s);
                    s->write("HTTP/1.1 100 Continue\r\n\r\n");
                }
                return;
            }
            devamDendi_.remove(s);
            const QList<QByteArray> ilk = satirlar.first().split(' ');
            b.remove(0, son + 4 + uzunluk);
            istekler << QString::fromUtf8(ilk.value(0) + ' ' + ilk.value(1));
            if (ilk.value(0) == "PUT") {
                saklanan_ = uzunluk;
                s->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
            } else if (ilk.value(0) == "HEAD") {
                s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(saklanan_ / 2) + "\r\n\r\n");
            } else {
                s->write("HTTP/1.1 204 No Content\r\n\r\n");
            }
        }
    }

    QSslServer sunucu_;
    QHash<QTcpSocket *, QByteArray> tampon_;
    QSet<QTcpSocket *> devamDendi_;
    qint64 saklanan_ = 0;
};

// A server that takes the connection and never says a word.
class SessizSunucu {
public:
    SessizSunucu() { sunucu_.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return sunucu_.serverPort(); }

private:
    QTcpServer sunucu_;
};

} // namespace

// For QCOMPARE's message (found by argument-dependent lookup, so not in the namespace above).
char *toString(const QList<UzakNesne> &l)
{
    QStringList s;
    for (const UzakNesne &n : l)
        s << QStringLiteral("%1 (%2)").arg(n.ad).arg(n.boy);
    return qstrdup(qPrintable(s.join(QStringLiteral(", "))));
}

class TestHedefler : public QObject {
    Q_OBJECT

    QTemporaryDir klasor_;
    LongCall uzunIslem_;
    Ilerleme ilerleme_;

    QString yerel(const QString &ad, const QByteArray &veri)
    {
        const QString yol = klasor_.filePath(ad);
        return dosyaYaz(yol, veri) ? yol : QString();
    }
    std::unique_ptr<Hedef> olustur(const HedefAyari &ayar, const ZamanAsimi &zaman = Kisa)
    {
        return hedefOlustur(ayar, TestSertifikalari::caDosyasi(), uzunIslem_, ilerleme_, zaman);
    }
    // What al() writes, read back.
    QByteArray getir(Hedef &hedef, const QString &ad)
    {
        QFile f(klasor_.filePath(QStringLiteral("alinan")));
        if (!f.open(QIODevice::ReadWrite | QIODevice::Truncate))
            return "<açılamadı>";
        hedef.al(ad, f.handle());
        f.seek(0);
        return f.readAll();
    }

private slots:
    void initTestCase();
    void gidipDoner_data();
    void gidipDoner();
    void baglanamaz_data();
    void baglanamaz();
    void yoldaKesilir_data();
    void yoldaKesilir();
    void eksikKopyaEskisininYerineGecmez_data();
    void eksikKopyaEskisininYerineGecmez();
    void s3EksikSaklayanSunucu();
    void s3SayfaSayfaListeler();
    void parmakIziOgrenilir();
    void parmakIziDuzeltilir_data();
    void parmakIziDuzeltilir();
    void bagliOlmayanNokta_data();
    void bagliOlmayanNokta();
    void adresler_data();
    void adresler();
};

void TestHedefler::initTestCase()
{
    QVERIFY(klasor_.isValid());
    QVERIFY2(TestSertifikalari::hazir(), qPrintable(TestSertifikalari::hata()));
    // s3rver makes its continuation tokens with DES, which Node's OpenSSL 3 keeps in its legacy
    // provider: without it every listing longer than one page ends in a 500.
    qputenv("NODE_OPTIONS", "--openssl-legacy-provider");
}

void TestHedefler::gidipDoner_data()
{
    QTest::addColumn<int>("tur");
    QTest::addColumn<QString>("giris"); // SFTP: parola, anahtar, parolalı anahtar; the user in the address
    QTest::addColumn<QString>("onek");  // S3

    QTest::newRow("sftp, parola") << int(Sftp) << QStringLiteral("parola") << QString();
    QTest::newRow("sftp, anahtar") << int(Sftp) << QStringLiteral("anahtar") << QString();
    QTest::newRow("sftp, parolalı anahtar, kullanıcı adreste")
        << int(Sftp) << QStringLiteral("parolalı anahtar") << QString();
    QTest::newRow("s3, öneksiz") << int(S3) << QString() << QString();
    QTest::newRow("s3, Türkçe önek") << int(S3) << QString() << QStringLiteral("Şube 1/günlük+yedek");
    QTest::newRow("klasör") << int(Klasor) << QString() << QString();
}

void TestHedefler::gidipDoner()
{
    QFETCH(int, tur);
    QFETCH(QString, giris);
    QFETCH(QString, onek);

    SftpSecenekler secenekler;
    if (giris == u"parolalı anahtar")
        secenekler.anahtarParolasi = QStringLiteral("anahtarın şifresi");
    Yer yer(Tur(tur), secenekler, onek);
    QVERIFY2(yer.calisiyor(), qPrintable(yer.hata()));
    if (giris.contains(u"anahtar")) {
        yer.ayar.anahtar = yer.sftp->anahtarDosyasi();
        yer.ayar.parola = yer.sftp->anahtarParolasi();
    }
    if (giris == u"parolalı anahtar") {
        yer.ayar.adres.insert(7, yer.ayar.kullanici + u'@');
        yer.ayar.kullanici.clear();
    }
    // What is there already and is no copy: a hidden file and one a level deeper stay untouched.
    if (tur == S3) {
        S3Hedefi::Ayar alt{QStringLiteral("127.0.0.1"),
                           yer.s3->port(),
                           yer.s3->kova(),
                           onek.isEmpty() ? QStringLiteral("alt") : onek + QStringLiteral("/alt"),
                           yer.s3->erisimAnahtari(),
                           yer.s3->gizliAnahtar(),
                           QStringLiteral("us-east-1"),
                           TestSertifikalari::caDosyasi()};
        S3Hedefi(alt, uzunIslem_, ilerleme_).gonder(yerel(QStringLiteral("alt"), "alt"), QStringLiteral("içinde.zip"));
    } else {
        QVERIFY(dosyaYaz(yer.klasor + QStringLiteral("/.gizli"), "gizli"));
        QVERIFY(QDir().mkpath(yer.klasor + QStringLiteral("/alt")));
    }
    const QStringList yabancilar = yer.saklanan();

    std::unique_ptr<Hedef> hedef = olustur(yer.ayar);
    const QString ad = QStringLiteral("Muhasebe Şubat çğıİöşü #1 100%.zip");
    const QByteArray ilk = icerik(100001, 1), ikinci = icerik(70003, 2);
    hedef->gonder(yerel(QStringLiteral("ilk"), ilk), ad);
    QCOMPARE(sirali(hedef->listele()), (QList<UzakNesne>{{ad, ilk.size()}}));
    QCOMPARE(getir(*hedef, ad), ilk);

    // A second send replaces the copy, here a smaller one.
    hedef->gonder(yerel(QStringLiteral("ikinci"), ikinci), ad);
    QCOMPARE(sirali(hedef->listele()), (QList<UzakNesne>{{ad, ikinci.size()}}));
    QCOMPARE(getir(*hedef, ad), ikinci);
    QStringList beklenen = yabancilar;
    beklenen << ad;
    beklenen.sort();
    QCOMPARE(yer.saklanan(), beklenen); // no temporary copy left beside it
    if (tur != S3)
        QCOMPARE(kip(yer.klasor + u'/' + ad), 0600);

    hedef->sil(ad);
    QCOMPARE(hedef->listele(), QList<UzakNesne>());
    if (tur == Sftp) {
        const QString yontem = giris == u"parola" ? QStringLiteral("password") : QStringLiteral("publickey");
        const QString gunluk = yer.sftp->gunluk();
        QVERIFY2(gunluk.contains(QStringLiteral("Accepted %1 for %2").arg(yontem, yer.sftp->kullanici())),
                 qPrintable(gunluk));
        // One SSH session for all of it: the handle keeps it between calls. (With a key, Debian 12's
        // libcurl opens more: its reuse check, since the CVE-2023-27538 fix, compares key settings a
        // new connection does not have yet.)
        if (giris == u"parola")
            QCOMPARE(gunluk.count(QStringLiteral("Accepted ")), 1);
    }
    hedef->sil(ad); // gone already: no failure
    QCOMPARE(yer.saklanan(), yabancilar);
    // Fetching what is gone fails, and writes nothing.
    QFile bos(klasor_.filePath(QStringLiteral("bos")));
    QVERIFY(bos.open(QIODevice::ReadWrite | QIODevice::Truncate));
    QVERIFY_THROWS_EXCEPTION(Hata, hedef->al(ad, bos.handle()));
    QCOMPARE(bos.size(), 0);
}

void TestHedefler::baglanamaz_data()
{
    QTest::addColumn<int>("tur");
    QTest::addColumn<QString>("bozulan");
    QTest::addColumn<bool>("baglantiHatasi");  // BaglantiHatasi, or Hata
    QTest::addColumn<QStringList>("parcalar"); // in the message, besides the destination's name

    const auto p = [](std::initializer_list<const char *> l) {
        QStringList s;
        for (const char *c : l)
            s << QString::fromUtf8(c);
        return s;
    };
    QTest::newRow("sftp: yanlış parmak izi") << int(Sftp) << QStringLiteral("parmak izi") << true
                                             << p({"parmak iziyle uyuşmuyor", "parola gönderilmedi",
                                                   "biri araya giriyor olabilir", "sunucunun gösterdiği SHA256:"});
    QTest::newRow("sftp: parmak izi yok") << int(Sftp) << QStringLiteral("parmak izi yok") << false
                                          << p({"parmak izi kayıtlı değil", "bağlantı kurulmadı"});
    QTest::newRow("sftp: yanlış parola") << int(Sftp) << QStringLiteral("parola") << true
                                         << p({"kullanıcı adını (zuzoryedek) ya da parolayı kabul etmedi"});
    QTest::newRow("sftp: tanınmayan anahtar")
        << int(Sftp) << QStringLiteral("yabancı anahtar") << true << p({"anahtarı kabul etmedi", "authorized_keys"});
    QTest::newRow("sftp: RSA anahtarı") << int(Sftp) << QStringLiteral("rsa") << true
                                        << p({"RSA anahtarı", "ssh-rsa (SHA-1)", "ssh-keygen -t ed25519"});
    QTest::newRow("sftp: klasör yok") << int(Sftp) << QStringLiteral("klasör") << true
                                      << p({"klasör", "yok", "kendisi açmaz"});
    QTest::newRow("sftp: sunucu kapalı") << int(Sftp) << QStringLiteral("kapalı") << true
                                         << p({"bağlantıyı kabul etmedi"});
    QTest::newRow("sftp: sessiz sunucu") << int(Sftp) << QStringLiteral("sessiz") << true
                                         << p({"zamanında yanıt vermedi"});
    QTest::newRow("s3: yanlış gizli anahtar")
        << int(S3) << QStringLiteral("parola") << true << p({"gizli anahtar yanlış", "SignatureDoesNotMatch"});
    QTest::newRow("s3: bilinmeyen erişim anahtarı")
        << int(S3) << QStringLiteral("kullanıcı") << true << p({"erişim anahtarını (YABANCI0001) tanımıyor"});
    QTest::newRow("s3: başka bölge") << int(S3) << QStringLiteral("bölge") << true
                                     << p({"bölgeyi (eu-central-1) kabul etmedi", "expecting 'us-east-1'"});
    QTest::newRow("s3: kova yok") << int(S3) << QStringLiteral("klasör") << true
                                  << p({"yok-kova adında bir kova yok", "kendisi açmaz"});
    QTest::newRow("s3: test CA'sı tanınmaz")
        << int(S3) << QStringLiteral("ca") << true << p({"sertifikası doğrulanamadı", "güvenilir sertifika dosyasına"});
    QTest::newRow("s3: sunucu kapalı") << int(S3) << QStringLiteral("kapalı") << true << p({"bağlantıyı kabul etmedi"});
    QTest::newRow("s3: sessiz sunucu") << int(S3) << QStringLiteral("sessiz") << true << p({"zamanında yanıt vermedi"});
    QTest::newRow("klasör yok") << int(Klasor) << QStringLiteral("klasör") << true
                                << p({"klasör yok", "kendisi açmaz"});
    QTest::newRow("klasör bir dosya") << int(Klasor) << QStringLiteral("dosya") << false << p({"bir klasör değil"});
}

void TestHedefler::baglanamaz()
{
    QFETCH(int, tur);
    QFETCH(QString, bozulan);
    QFETCH(bool, baglantiHatasi);
    QFETCH(QStringList, parcalar);

    SftpSecenekler secenekler;
    if (bozulan == u"rsa")
        secenekler.anahtarTuru = QStringLiteral("rsa");
    Yer yer(Tur(tur), secenekler);
    QVERIFY2(yer.calisiyor(), qPrintable(yer.hata()));
    HedefAyari &a = yer.ayar;
    ZamanAsimi zaman = Kisa;
    SessizSunucu sessiz;
    const QString kullanici = a.kullanici;
    if (bozulan == u"parmak izi")
        a.parmakIzi = QStringLiteral("SHA256:") + QString(43, u'A'); // some other key's
    else if (bozulan == u"parmak izi yok")
        a.parmakIzi.clear();
    else if (bozulan == u"parola")
        a.parola = QStringLiteral("yanlış");
    else if (bozulan == u"yabancı anahtar" || bozulan == u"rsa")
        a.anahtar = bozulan == u"rsa" ? yer.sftp->anahtarDosyasi() : yer.sftp->yabanciAnahtarDosyasi();
    else if (bozulan == u"kullanıcı")
        a.kullanici = QStringLiteral("YABANCI0001");
    else if (bozulan == u"bölge")
        a.bolge = QStringLiteral("eu-central-1");
    else if (bozulan == u"klasör")
        a.adres = tur == S3 ? a.adres.section(u'/', 0, 2) + QStringLiteral("/yok-kova")
                            : a.adres + QStringLiteral("/yok");
    else if (bozulan == u"dosya")
        QVERIFY(QDir().rmdir(yer.klasor) && dosyaYaz(yer.klasor, "bir dosya"));
    else if (bozulan == u"kapalı")
        yer.sftp ? yer.sftp->durdur() : yer.s3->durdur();
    else if (bozulan == u"sessiz") {
        const quint16 port = yer.sftp ? yer.sftp->port() : yer.s3->port();
        a.adres.replace(QStringLiteral(":%1/").arg(port), QStringLiteral(":%1/").arg(sessiz.port()));
        zaman = ZamanAsimi{2, 2};
    }
    const QString gunlukBasi = yer.sftp ? yer.sftp->gunluk() : QString();

    const QString kaynak = yerel(QStringLiteral("kaynak"), icerik(100001, 3));
    QString ad, mesaj;
    bool baglanti = false, hataVar = false;
    try {
        std::unique_ptr<Hedef> hedef = hedefOlustur(a, bozulan == u"ca" ? QString() : TestSertifikalari::caDosyasi(),
                                                    uzunIslem_, ilerleme_, zaman);
        ad = hedef->ad();
        hedef->gonder(kaynak, QStringLiteral("Stok.zip"));
    } catch (const BaglantiHatasi &h) {
        hataVar = baglanti = true;
        mesaj = h.mesaj();
    } catch (const Hata &h) {
        hataVar = true;
        mesaj = h.mesaj();
    }
    QVERIFY2(hataVar, "the send went through");
    QVERIFY2(baglanti == baglantiHatasi, qPrintable(mesaj));
    for (const QString &parca : std::as_const(parcalar))
        QVERIFY2(mesaj.contains(parca), qPrintable(mesaj));
    // Each message names the destination, in the form the user wrote in the settings.
    if (!ad.isEmpty() && bozulan != u"parmak izi")
        QVERIFY2(mesaj.startsWith(ad.left(1).toUpper() + ad.mid(1)), qPrintable(mesaj));
    QVERIFY2(!mesaj.contains(yer.ayar.parola) || yer.ayar.parola.isEmpty() || bozulan == u"parola", qPrintable(mesaj));

    if (yer.s3 && yer.s3->calisiyor())
        QCOMPARE(yer.s3->nesneler(), QList<S3Nesnesi>());
    else if (!yer.klasor.isEmpty() && bozulan != u"dosya")
        QCOMPARE(yer.saklanan(), QStringList());
    if (bozulan.startsWith(u"parmak izi")) {
        // No name, no password, no key went to a server that could not prove itself; with no
        // fingerprint at all, not even a connection.
        const QString gunluk = yer.sftp->gunluk().mid(gunlukBasi.size());
        for (const char *iz : {"Failed ", "Accepted ", "Invalid user", "Postponed", "userauth"})
            QVERIFY2(!gunluk.contains(QString::fromUtf8(iz)), qPrintable(gunluk));
        QCOMPARE(gunluk.contains(QStringLiteral("Connection from")), bozulan == u"parmak izi");
    }
    Q_UNUSED(kullanici);
}

void TestHedefler::yoldaKesilir_data()
{
    QTest::addColumn<int>("tur");
    QTest::newRow("sftp") << int(Sftp);
    QTest::newRow("s3") << int(S3);
}

void TestHedefler::yoldaKesilir()
{
    QFETCH(int, tur);
    Yer yer{Tur(tur)};
    QVERIFY2(yer.calisiyor(), qPrintable(yer.hata()));
    std::unique_ptr<Hedef> hedef = olustur(yer.ayar);
    // Far more than both ends' buffers, and sparse: reading it costs no disk.
    QFile buyuk(klasor_.filePath(QStringLiteral("buyuk.bin")));
    QVERIFY(buyuk.open(QIODevice::WriteOnly) && buyuk.resize(qint64(1) << 30));
    buyuk.close();

    // The server goes down once the upload is under way.
    ilerleme_.basla(QStringLiteral("Gönderiliyor"), Ilerleme::Tur::Oran);
    QTimer bekci;
    bool durduruldu = false;
    static const QRegularExpression basladi(QStringLiteral("^Gönderiliyor %[1-9]"));
    QObject::connect(&bekci, &QTimer::timeout, [&] {
        if (durduruldu || !basladi.match(ilerleme_.metin()).hasMatch())
            return;
        durduruldu = true;
        yer.sftp ? yer.sftp->durdur() : yer.s3->durdur();
    });
    bekci.start(1);
    try {
        hedef->gonder(buyuk.fileName(), QStringLiteral("Büyük.zip"));
        QFAIL("the upload went through a server that went down");
    } catch (const BaglantiHatasi &h) {
        QVERIFY2(h.mesaj().startsWith(hedef->ad()), qPrintable(h.mesaj()));
        QVERIFY2(h.mesaj().contains(QStringLiteral("bağlantı koptu")), qPrintable(h.mesaj()));
    }
    ilerleme_.bitir();
    QVERIFY(durduruldu);
    // The cut copy never took the archive's name. (s3rver, unlike S3, writes a PUT's body straight
    // into the object's file, so a server killed in the middle keeps what it had: not ours to check.)
    if (tur == Sftp)
        QVERIFY(!yer.saklanan().contains(QStringLiteral("Büyük.zip")));

    // Back up, the same destination object goes on with a connection of its own.
    QVERIFY(yer.sftp ? yer.sftp->baslat() : yer.s3->baslat());
    hedef->gonder(yerel(QStringLiteral("kucuk"), icerik(1000, 4)), QStringLiteral("Küçük.zip"));
    QVERIFY(hedef->listele().contains(UzakNesne{QStringLiteral("Küçük.zip"), 1000}));
}

void TestHedefler::eksikKopyaEskisininYerineGecmez_data()
{
    QTest::addColumn<int>("tur");
    QTest::addColumn<bool>("baglantiHatasi");
    QTest::addColumn<QString>("parca");
    // SFTP: the temporary name leads to /dev/null, so the server takes every byte, says done and
    // keeps nothing; only the size read back can tell.
    QTest::newRow("sftp, hiçbir şey saklamayan sunucu") << int(Sftp) << true << QStringLiteral("boyunu bildirmedi");
    // A folder: the disk fills up in the middle of the copy.
    QTest::newRow("klasör, dolan disk") << int(Klasor) << false << QStringLiteral("Hedef diskte yer açın");
}

void TestHedefler::eksikKopyaEskisininYerineGecmez()
{
    QFETCH(int, tur);
    QFETCH(bool, baglantiHatasi);
    QFETCH(QString, parca);
    Yer yer{Tur(tur)};
    QVERIFY2(yer.calisiyor(), qPrintable(yer.hata()));
    std::unique_ptr<Hedef> hedef = olustur(yer.ayar);
    const QString ad = QStringLiteral("Stok_2024-03-01.zip");
    const QByteArray eski = icerik(30001, 5);
    hedef->gonder(yerel(QStringLiteral("eski"), eski), ad);
    const QString yeni = yerel(QStringLiteral("yeni"), icerik(100001, 6));

    QString mesaj;
    bool baglanti = false;
    try {
        std::optional<DosyaBoyuSiniri> sinir;
        if (tur == Sftp)
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), yer.klasor + u'/' + Hedef::geciciAd(ad)));
        else
            sinir.emplace(50000);
        hedef->gonder(yeni, ad);
        QFAIL("a short copy passed");
    } catch (const BaglantiHatasi &h) {
        baglanti = true;
        mesaj = h.mesaj();
    } catch (const Hata &h) {
        mesaj = h.mesaj();
    }
    QVERIFY2(baglanti == baglantiHatasi, qPrintable(mesaj));
    QVERIFY2(mesaj.contains(parca), qPrintable(mesaj));
    QVERIFY2(mesaj.startsWith(hedef->ad().left(1).toUpper()), qPrintable(mesaj));
    // The good copy is still there, whole, under its name.
    QCOMPARE(dosyaOku(yer.klasor + u'/' + ad), eski);
    QCOMPARE(hedef->listele(), (QList<UzakNesne>{{ad, eski.size()}}));
    if (tur == Klasor)
        QCOMPARE(yer.saklanan(), QStringList{ad}); // and no temporary file beside it
}

void TestHedefler::s3EksikSaklayanSunucu()
{
    AzSaklayanS3 sunucu;
    QVERIFY(sunucu.port() != 0);
    HedefAyari a;
    a.adres = QStringLiteral("s3://localhost:%1/kova").arg(sunucu.port());
    a.kullanici = QStringLiteral("ANAHTAR");
    a.parola = QStringLiteral("gizli");
    std::unique_ptr<Hedef> hedef = olustur(a);
    try {
        hedef->gonder(yerel(QStringLiteral("s3-eksik"), icerik(100001, 7)), QStringLiteral("Kasa.zip"));
        QFAIL("a short object passed");
    } catch (const BaglantiHatasi &h) {
        QVERIFY2(h.mesaj().contains(QStringLiteral("eksik sakladı (sunucuda 50.000 bayt, yerel dosya 100.001 bayt)")),
                 qPrintable(h.mesaj()));
    }
    // The short object does not stay under the archive's name.
    QCOMPARE(sunucu.istekler,
             (QStringList{QStringLiteral("PUT /kova/Kasa.zip"), QStringLiteral("HEAD /kova/Kasa.zip"),
                          QStringLiteral("DELETE /kova/Kasa.zip")}));
}

void TestHedefler::s3SayfaSayfaListeler()
{
    S3Sunucu sunucu;
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    S3Hedefi hedef({QStringLiteral("127.0.0.1"), sunucu.port(), sunucu.kova(), QStringLiteral("yedek"),
                    sunucu.erisimAnahtari(), sunucu.gizliAnahtar(), QString(), TestSertifikalari::caDosyasi()},
                   uzunIslem_, ilerleme_);
    hedef.setZamanAsimi(Kisa);
    hedef.setSayfaBoyu(2);
    QList<UzakNesne> beklenen;
    for (int i = 1; i <= 5; ++i) {
        const QString ad = QStringLiteral("Gün %1 ü+ş=.zip").arg(i);
        hedef.gonder(yerel(ad, icerik(100 + i, i)), ad);
        beklenen.append({ad, 100 + i});
    }
    QCOMPARE(sirali(hedef.listele()), beklenen);
    int listeler = 0, devamlar = 0;
    for (const QJsonObject &istek : sunucu.istekler()) {
        const QString url = istek.value(QStringLiteral("url")).toString();
        if (url.contains(QStringLiteral("list-type=2"))) {
            ++listeler;
            devamlar += url.contains(QStringLiteral("continuation-token=")) ? 1 : 0;
            QCOMPARE(istek.value(QStringLiteral("status")).toInt(), 200);
        }
    }
    QCOMPARE(listeler, 3);
    QCOMPARE(devamlar, 2);
}

void TestHedefler::parmakIziOgrenilir()
{
    SftpSunucu sunucu;
    QVERIFY2(sunucu.calisiyor(), qPrintable(sunucu.hata()));
    QCOMPARE(SftpHedefi::parmakIziniOgren(QStringLiteral("127.0.0.1"), sunucu.port(), uzunIslem_, Kisa),
             sunucu.parmakIzi());
    // Learnt without a login: the server saw no name, no password, no key.
    const QString gunluk = sunucu.gunluk();
    QVERIFY2(gunluk.contains(QStringLiteral("Connection from")), qPrintable(gunluk));
    for (const char *iz : {"Failed ", "Accepted ", "Invalid user", "userauth"})
        QVERIFY2(!gunluk.contains(QString::fromUtf8(iz)), qPrintable(gunluk));

    // The fingerprint learnt is the one a destination is pinned by.
    HedefAyari a;
    a.adres = QStringLiteral("sftp://127.0.0.1:%1%2").arg(sunucu.port()).arg(sunucu.kokKlasor());
    a.kullanici = sunucu.kullanici();
    a.parola = sunucu.parola();
    a.parmakIzi = SftpHedefi::parmakIziniOgren(QStringLiteral("127.0.0.1"), sunucu.port(), uzunIslem_, Kisa);
    QCOMPARE(olustur(a)->listele(), QList<UzakNesne>());

    sunucu.durdur();
    QVERIFY_THROWS_EXCEPTION(BaglantiHatasi,
                             SftpHedefi::parmakIziniOgren(QStringLiteral("127.0.0.1"), sunucu.port(), uzunIslem_,
                                                          Kisa));
    SessizSunucu sessiz;
    QVERIFY_THROWS_EXCEPTION(BaglantiHatasi,
                             SftpHedefi::parmakIziniOgren(QStringLiteral("127.0.0.1"), sessiz.port(), uzunIslem_,
                                                          ZamanAsimi{2, 2}));
}

void TestHedefler::parmakIziDuzeltilir_data()
{
    QTest::addColumn<QString>("girilen");
    QTest::addColumn<QString>("beklenen");
    const QString iz = QStringLiteral("SHA256:okNZLpMddZ73zAaXdNayGoasdSbyydLAI5UTwoeleQo");
    QTest::newRow("yalın") << iz << iz;
    QTest::newRow("ssh-keygen'in satırı") << QStringLiteral("256 %1 kok@sunucu (ED25519)\n").arg(iz) << iz;
    QTest::newRow("dolgulu") << iz + u'=' << iz;
    QTest::newRow("MD5") << QStringLiteral("MD5:8f:8f:2a:4f:31:9c:0b:44:11:cb:7e:2e:7a:8e:ba:c1") << QString();
    QTest::newRow("kısa") << iz.chopped(1) << QString();
    QTest::newRow("önek yok") << iz.mid(7) << QString();
}

void TestHedefler::parmakIziDuzeltilir()
{
    QFETCH(QString, girilen);
    QFETCH(QString, beklenen);
    QCOMPARE(SftpHedefi::parmakIziDuzelt(girilen), beklenen);
}

void TestHedefler::bagliOlmayanNokta_data()
{
    QTest::addColumn<QString>("fstab");  // "{kok}" is the test's folder; "-": no such file
    QTest::addColumn<QString>("tablo");  // the mount table
    QTest::addColumn<QString>("klasor"); // under {kok}
    QTest::addColumn<QString>("nokta");  // bagliOlmayanNokta(); empty: none

    const QString fstab = QStringLiteral("UUID=1234 / ext4 defaults 0 1\n"
                                         "# {kok}/yorum none defaults 0 0\n"
                                         "/dev/sdb1 {kok}/usb vfat noauto,user 0 0\n"
                                         "//nas/yedek {kok}/ağ\\040paylaşımı cifs credentials=/root/.nas 0 0\n"
                                         "/swapfile none swap sw 0 0\n");
    const QString kokBagli = QStringLiteral("/dev/sda1 / ext4 rw 0 0\nproc /proc proc rw 0 0\n");
    const QString hepsi = kokBagli
        + QStringLiteral("/dev/sdb1 {kok}/usb vfat rw 0 0\n"
                         "//nas/yedek {kok}/ağ\\040paylaşımı cifs rw 0 0\n");
    QTest::newRow("takılı olmayan USB disk")
        << fstab << kokBagli << QStringLiteral("usb/yedek") << QStringLiteral("{kok}/usb");
    QTest::newRow("bağlama noktasının kendisi")
        << fstab << kokBagli << QStringLiteral("usb") << QStringLiteral("{kok}/usb");
    QTest::newRow("bağlı olmayan, boşluklu paylaşım")
        << fstab << kokBagli << QStringLiteral("ağ paylaşımı/yedek") << QStringLiteral("{kok}/ağ paylaşımı");
    QTest::newRow("ikisi de bağlı") << fstab << hepsi << QStringLiteral("ağ paylaşımı/yedek") << QString();
    QTest::newRow("fstab'da olmayan klasör") << fstab << kokBagli << QStringLiteral("yerel") << QString();
    QTest::newRow("yorumdaki") << fstab << kokBagli << QStringLiteral("yorum") << QString();
    QTest::newRow("fstab okunamıyor") << QStringLiteral("-") << kokBagli << QStringLiteral("usb") << QString();
    QTest::newRow("bağlama tablosu okunamıyor") << fstab << QStringLiteral("-") << QStringLiteral("usb") << QString();
    QTest::newRow("sembolik bağlantıyla")
        << fstab << kokBagli << QStringLiteral("kısayol") << QStringLiteral("{kok}/usb");
}

void TestHedefler::bagliOlmayanNokta()
{
    QFETCH(QString, fstab);
    QFETCH(QString, tablo);
    QFETCH(QString, klasor);
    QFETCH(QString, nokta);

    QTemporaryDir dizin;
    QVERIFY(dizin.isValid());
    const QString kok = dizin.path();
    const auto yaz = [&](const QString &ad, const QString &metin) {
        if (metin == u'-')
            return dizin.filePath(QStringLiteral("olmayan-") + ad);
        dosyaYaz(dizin.filePath(ad), QString(metin).replace(QStringLiteral("{kok}"), kok).toUtf8());
        return dizin.filePath(ad);
    };
    // Empty mount points, as they are with nothing mounted on them, and a folder made on one.
    for (const char *alt : {"usb/yedek", "ağ paylaşımı/yedek", "yerel", "yorum"})
        QVERIFY(QDir().mkpath(kok + u'/' + QString::fromUtf8(alt)));
    QVERIFY(QFile::link(kok + QStringLiteral("/usb/yedek"), kok + QStringLiteral("/kısayol")));

    KlasorHedefi hedef(kok + u'/' + klasor, uzunIslem_, ilerleme_, yaz(QStringLiteral("fstab"), fstab),
                       yaz(QStringLiteral("mounts"), tablo));
    nokta.replace(QStringLiteral("{kok}"), kok);
    QCOMPARE(hedef.bagliOlmayanNokta(), nokta);

    const QString kaynak = yerel(QStringLiteral("baglama"), "veri");
    if (nokta.isEmpty()) {
        hedef.gonder(kaynak, QStringLiteral("a.zip"));
        QCOMPARE(hedef.listele(), (QList<UzakNesne>{{QStringLiteral("a.zip"), 4}}));
        return;
    }
    // Nothing is written into the empty mount point, which is the system's own disk.
    try {
        hedef.gonder(kaynak, QStringLiteral("a.zip"));
        QFAIL("written into an empty mount point");
    } catch (const BaglantiHatasi &h) {
        QVERIFY2(h.mesaj().contains(QStringLiteral("(%1) şu an bağlı değil").arg(nokta)), qPrintable(h.mesaj()));
        QVERIFY2(h.mesaj().contains(QStringLiteral("sudo mount %1").arg(nokta)), qPrintable(h.mesaj()));
    }
    QVERIFY_THROWS_EXCEPTION(BaglantiHatasi, hedef.listele());
    QCOMPARE(QDir(kok + u'/' + klasor).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestHedefler::adresler_data()
{
    QTest::addColumn<QString>("adres");
    QTest::addColumn<QString>("kullanici");
    QTest::addColumn<QString>("ad");   // ad() of what it makes; empty: refused
    QTest::addColumn<QString>("hata"); // a part of the refusal

    const QString kim = QStringLiteral("kim");
    QTest::newRow("sftp") << QStringLiteral("sftp://yedek.ornek.example/srv/yedek") << kim
                          << QStringLiteral("SFTP sunucusu (yedek.ornek.example:22, /srv/yedek)") << QString();
    QTest::newRow("sftp, port, adresteki kullanıcı, sondaki /")
        << QStringLiteral("SFTP://kim@yedek.ornek.example:2222/srv/yedek/") << QString()
        << QStringLiteral("SFTP sunucusu (yedek.ornek.example:2222, /srv/yedek)") << QString();
    QTest::newRow("sftp, Türkçe ve boşluklu klasör")
        << QStringLiteral("sftp://10.0.0.5/srv/Şube%201 yedek") << kim
        << QStringLiteral("SFTP sunucusu (10.0.0.5:22, /srv/Şube 1 yedek)") << QString();
    QTest::newRow("sftp, kök klasör") << QStringLiteral("sftp://yedek.ornek.example/") << kim
                                      << QStringLiteral("SFTP sunucusu (yedek.ornek.example:22, /)") << QString();
    QTest::newRow("s3, önekli") << QStringLiteral("s3://s3.ornek.example/kova/önek/") << kim
                                << QStringLiteral("S3 (s3.ornek.example, kova/önek)") << QString();
    QTest::newRow("s3, port") << QStringLiteral("s3://127.0.0.1:9000/kova") << kim
                              << QStringLiteral("S3 (127.0.0.1:9000, kova)") << QString();
    QTest::newRow("dosya") << QStringLiteral("dosya:/mnt/nas/yedek") << QString()
                           << QStringLiteral("klasör (/mnt/nas/yedek)") << QString();
    QTest::newRow("dosya, URL biçimi") << QStringLiteral(" dosya:///mnt/nas/yedek/ ") << QString()
                                       << QStringLiteral("klasör (/mnt/nas/yedek)") << QString();

    const QString yok;
    QTest::newRow("boş") << QString() << kim << yok << QStringLiteral("adresi boş");
    QTest::newRow("https") << QStringLiteral("https://s3.ornek.example/kova") << kim << yok
                           << QStringLiteral("s3:// ile yazın");
    QTest::newRow("ftp") << QStringLiteral("ftp://bulut.ornek.example/") << kim << yok
                         << QStringLiteral("bulut sunucusu olarak Ayarlar");
    QTest::newRow("file") << QStringLiteral("file:/mnt/nas") << kim << yok << QStringLiteral("dosya: yazın");
    QTest::newRow("türsüz") << QStringLiteral("yedek.ornek.example/srv") << kim << yok << QStringLiteral("bir tür");
    QTest::newRow("bilinmeyen tür") << QStringLiteral("gopher://a/b") << kim << yok
                                    << QStringLiteral("bilinen bir hedef türü değil");
    QTest::newRow("sftp, klasörsüz") << QStringLiteral("sftp://yedek.ornek.example") << kim << yok
                                     << QStringLiteral("klasörü içermiyor");
    QTest::newRow("sftp, ~") << QStringLiteral("sftp://yedek.ornek.example/~/yedek") << kim << yok
                             << QStringLiteral("tam yoluyla");
    QTest::newRow("sftp, ..") << QStringLiteral("sftp://yedek.ornek.example/srv/../etc") << kim << yok
                              << QStringLiteral("tam yoluyla");
    QTest::newRow("sftp, kullanıcısız") << QStringLiteral("sftp://yedek.ornek.example/srv") << QString() << yok
                                        << QStringLiteral("kullanıcı adı boş");
    QTest::newRow("sftp, adreste parola") << QStringLiteral("sftp://kim:Gizli1@yedek.ornek.example/srv") << QString()
                                          << yok << QStringLiteral("bir parola var");
    QTest::newRow("sftp, geçersiz port") << QStringLiteral("sftp://yedek.ornek.example:99999/srv") << kim << yok
                                         << QStringLiteral("okunamadı");
    QTest::newRow("sftp, geçersiz sunucu adı")
        << QStringLiteral("sftp://yedek_ornek!/srv") << kim << yok << QStringLiteral("okunamadı");
    QTest::newRow("sftp, IPv6 adresi") << QStringLiteral("sftp://[::1]/srv") << kim << yok
                                       << QStringLiteral("sunucunun adı geçersiz");
    QTest::newRow("s3, kovasız") << QStringLiteral("s3://s3.ornek.example/") << kim << yok
                                 << QStringLiteral("kovanın adını");
    QTest::newRow("s3, sorgulu") << QStringLiteral("s3://s3.ornek.example/kova?versionId=1") << kim << yok
                                 << QStringLiteral("\"?\"");
    QTest::newRow("s3, erişim anahtarsız")
        << QStringLiteral("s3://s3.ornek.example/kova") << QString() << yok << QStringLiteral("erişim anahtarı boş");
    QTest::newRow("dosya, göreli") << QStringLiteral("dosya:yedek") << kim << yok << QStringLiteral("tam bir klasör");
    QTest::newRow("dosya, sunuculu") << QStringLiteral("dosya://nas/yedek") << kim << yok
                                     << QStringLiteral("sunucu adı olamaz");
}

void TestHedefler::adresler()
{
    QFETCH(QString, adres);
    QFETCH(QString, kullanici);
    QFETCH(QString, ad);
    QFETCH(QString, hata);

    HedefAyari a;
    a.adres = adres;
    a.kullanici = kullanici;
    a.parola = QStringLiteral("Gizli1");
    a.parmakIzi = QStringLiteral("SHA256:okNZLpMddZ73zAaXdNayGoasdSbyydLAI5UTwoeleQo");
    try {
        const std::unique_ptr<Hedef> hedef = olustur(a);
        QVERIFY2(!ad.isEmpty(), qPrintable(QStringLiteral("accepted: ") + hedef->ad()));
        QCOMPARE(hedef->ad(), ad);
    } catch (const Hata &h) {
        QVERIFY2(ad.isEmpty(), qPrintable(h.mesaj()));
        QVERIFY2(h.mesaj().contains(hata), qPrintable(h.mesaj()));
        QVERIFY2(!h.mesaj().contains(a.parola), qPrintable(h.mesaj()));
    }
}

QTEST_GUILESS_MAIN(TestHedefler)
#include "tst_hedefler.moc"
