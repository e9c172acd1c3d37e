// The cloud connection against local servers: discovery over HTTPS, login and folder made of the
// settings, uploads that replace and are checked, the remote list, explicit TLS, and peers that
// refuse, fall silent or lose data.
#include "FtpSunucu.h"
#include "HttpsSunucu.h"
#include "OturumOrtami.h"
#include "SmtpSunucu.h"
#include "TestSertifikalari.h"

#include "platform/Hata.h"
#include "remote/BulutIstemcisi.h"
#include "store/InstallSettings.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {
// The prefixes go into the install settings and the plain values into the database row. Keeping
// all four different lets a test see from the USER and PASS lines that both parts were joined, and
// in which order.
const QString Onek = QStringLiteral("abc1234_");
const QString ParolaOnek = QStringLiteral("Pr3!");
const QString Kullanici = QStringLiteral("musteri");
const QString Parola = QStringLiteral("gizli");

// A file that cannot be opened gives a marker text instead of an empty array, so a missing file is
// not taken for an empty one in a comparison.
QByteArray oku(const QString &yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
}

void yaz(const QString &yol, const QByteArray &veri)
{
    // QVERIFY returns from this helper alone: a failed open is recorded against the running test,
    // but the caller goes on to its next line.
    QFile f(yol);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(veri);
}
} // namespace

// Every test gets a fresh environment from init() and starts the local servers it needs through
// ftpBaslat() or httpsBaslat(), which also point the settings at them. The test then drives the
// client through bulut() and compares three views: the signals and panel 3 texts, the command or
// request log of the server, and the files on both sides.
class TestBulut : public QObject {
    Q_OBJECT

    OturumOrtami ortam;
    // Null until a test starts the server, and null again after cleanup(), so a test may touch
    // these pointers only after its own ftpBaslat() or httpsBaslat() returned true.
    std::unique_ptr<FtpSunucu> ftp;
    std::unique_ptr<HttpsSunucu> https;

    Oturum &oturum() { return *ortam.oturum; }
    // The cast is unchecked. It holds only as long as the environment hands out the real cloud
    // client and not another BulutBaglantisi.
    BulutIstemcisi &bulut() { return static_cast<BulutIstemcisi &>(ortam.IdFTP1()); }


    // An FTP server whose account is the prefixes joined to the stored values, with its folder.
    bool ftpBaslat(FtpSecenekler secenekler = {})
    {
        // Whatever account the caller put into the options is overwritten here; the options serve
        // to choose the server's behaviour, not its login.
        secenekler.kullanici = Onek + Kullanici;
        secenekler.parola = ParolaOnek + Parola;
        ftp = std::make_unique<FtpSunucu>(secenekler);
        if (!ftp->calisiyor()) {
            qWarning() << ftp->hata();
            return false;
        }
        // The root folder is known once the server exists, so the account's folder can be made
        // only now. Without it the login would succeed and entering the folder would fail, which
        // one test brings about by removing it again.
        QDir().mkpath(uzakKlasor());
        // A name that starts with a letter keeps discovery from running on connect. Since this
        // overwrites the stored server, a test that wants another value has to write it after this
        // call.
        ortam.ayarYaz(QStringLiteral("FtpSunucu"), QStringLiteral("localhost"));
        ortam.ayarYaz(QStringLiteral("FtpPort"), ftp->port());
        return true;
    }
    QString uzakKlasor() const { return ftp->kokKlasor() + QStringLiteral("/web/") + Kullanici; }
    QStringList ftpKomutlari(const QString &ad) const
    {
        // Anchored at the start of the line and closed by a word boundary, so an argument that
        // happens to contain the command's name does not count. The whole line comes back,
        // arguments included.
        return ftp->komutlar().filter(QRegularExpression(QStringLiteral("^%1\\b").arg(ad)));
    }

    bool httpsBaslat(const HttpsSecenekler &secenekler)
    {
        // The callers fill the options in order: the page's body, the status code, the redirect
        // target, and whether the certificate is for another name.
        https = std::make_unique<HttpsSunucu>(secenekler);
        if (!https->calisiyor()) {
            qWarning() << https->hata();
            return false;
        }
        const QString adres = https->adres();
        ortam.kurulumDegistir([&](InstallSettings &k) { k.BulutSayfa = adres; });
        return true;
    }

    QString yerelDosya(const QString &ad, const QByteArray &veri)
    {
        const QString yol = ortam.klasor->yol(ad);
        yaz(yol, veri);
        return yol;
    }

    QString kayitliSunucu() const
    {
        // Asks the database itself, so a value that changed only in the program's open query would
        // not pass for a stored one.
        return ortam.klasor->sorgu(QStringLiteral("SELECT FtpSunucu FROM Ayarlar")).value(0).value(0).toString();
    }

private slots:
    // A failure here makes Qt Test skip all the test functions, which saves a row of confusing TLS
    // errors when the certificates could not be made.
    void initTestCase() { QVERIFY2(TestSertifikalari::hazir(), qPrintable(TestSertifikalari::hata())); }

    void init()
    {
        ortam.kur(true);
        oturum().ayarlariOku();
        ortam.ayarYaz(QStringLiteral("FtpKullanici"), Kullanici);
        ortam.ayarYaz(QStringLiteral("FtpParola"), Parola);
        ortam.kurulumDegistir([](InstallSettings &k) {
            k.FtpKullaniciOnek = Onek;
            k.FtpParolaOnek = ParolaOnek;
            // The local servers use certificates made for the test, which the system's own store
            // does not know; the client is given their authority through the setting it reads for
            // that.
            k.GuvenilirCA = TestSertifikalari::caDosyasi();
        });
        // A silent peer is given up quickly here; the program's own limits are 30 and 60 seconds.
        bulut().setZamanAsimi({3, 3});
    }
    void cleanup()
    {
        // The environment goes before the servers, so that anything its teardown still does with
        // an open connection finds the peer running.
        ortam.kaldir();
        ftp.reset();
        https.reset();
    }

    // Each row gives the server in the settings and the one expected afterwards. The test takes a
    // difference between the two as the sign that a fetch was due, so a row that fetches must not
    // start out with bulut3.example.com.
    void discoveryRunsOnlyForAnEmptyBlankOrNumericServer_data()
    {
        QTest::addColumn<QString>("gosterilen");
        QTest::addColumn<QString>("kayitli");
        QTest::newRow("boş") << QString() << QStringLiteral("bulut3.example.com");
        QTest::newRow("boşlukla başlayan") << QStringLiteral(" eski.example.com") << QStringLiteral("bulut3.example.com");
        QTest::newRow("IPv4 adresi") << QStringLiteral("10.0.0.5") << QStringLiteral("bulut3.example.com");
        QTest::newRow("rakamla başlayan ad") << QStringLiteral("4ftp.example.com") << QStringLiteral("bulut3.example.com");
        QTest::newRow("harfle başlayan") << QStringLiteral("ftp.example.com") << QStringLiteral("ftp.example.com");
        QTest::newRow("noktayla başlayan") << QStringLiteral(".example.com") << QStringLiteral(".example.com");
    }
    void discoveryRunsOnlyForAnEmptyBlankOrNumericServer()
    {
        QFETCH(QString, gosterilen);
        QFETCH(QString, kayitli);
        // The blanks, tab and line end around the name are part of the case: the stored value must
        // be the bare name.
        QVERIFY(httpsBaslat({QByteArrayLiteral(" \t bulut3.example.com \r\n"), 200, {}, false}));
        ortam.ayarYaz(QStringLiteral("FtpSunucu"), gosterilen);
        QSignalSpy maske(&bulut(), &BulutBaglantisi::maskelensin);
        QSignalSpy yenileniyor(&bulut(), &BulutBaglantisi::yenileniyor);

        bulut().Yenile();

        QCOMPARE(kayitliSunucu(), kayitli);
        // The program's open query must show the new name as well, not just the database, since
        // both are read after a refresh.
        QCOMPARE(ortam.store().qAyar().text(QStringLiteral("FtpSunucu")), kayitli);
        // The masking signal comes once in either case, with or without a fetch.
        QCOMPARE(maske.size(), 1);
        const bool getirildi = gosterilen != kayitli;
        QCOMPARE(https->istekler().size(), getirildi ? 1 : 0);
        // The button is off for the fetch, and on again after it.
        QCOMPARE(yenileniyor.size(), getirildi ? 2 : 0);
        if (getirildi) {
            QCOMPARE(yenileniyor.first().first().toBool(), true);
            QCOMPARE(yenileniyor.last().first().toBool(), false);
        }
    }

    void theDiscoveryRequestIsPlainHttp10WithItsTwoHeaders()
    {
        QVERIFY(httpsBaslat({QByteArrayLiteral("bulut.example.com"), 200, {}, false}));
        bulut().Yenile();
        QCOMPARE(https->istekler().size(), 1);
        const QJsonObject istek = https->istekler().first();
        QCOMPARE(istek[u"method"].toString(), QStringLiteral("GET"));
        QCOMPARE(istek[u"path"].toString(), QStringLiteral("/fb/vrd1.html"));
        QCOMPARE(istek[u"request_version"].toString(), QStringLiteral("HTTP/1.0"));
        const QJsonObject basliklar = istek[u"headers"].toObject();
        // HTTP header names are case-insensitive, so the look-up ignores case. A missing header
        // gives an empty string, which then fails the comparison.
        auto baslik = [&](const QString &ad) {
            for (auto it = basliklar.begin(); it != basliklar.end(); ++it)
                if (it.key().compare(ad, Qt::CaseInsensitive) == 0)
                    return it.value().toString();
            return QString();
        };
        QCOMPARE(baslik(QStringLiteral("User-Agent")), QStringLiteral("MSXM 5"));
        QCOMPARE(baslik(QStringLiteral("Accept")),
                 QStringLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
    }

    // A discovery page that fails keeps the server the settings had: tonight's failure must not
    // cost every later night. Status panel 3 and the day's log say it and name the server used; an
    // empty server stays empty, and the connect says so.
    void aFailedDiscoveryKeepsTheServer_data()
    {
        // A status of 0 is no HTTP code here; it tells the test to stop the page's server before
        // the refresh.
        QTest::addColumn<int>("durum");
        QTest::addColumn<QString>("konum");
        QTest::addColumn<bool>("yanlisAd");
        QTest::addColumn<QByteArray>("govde");
        QTest::addColumn<QString>("neden");
        // The failing pages carry kotu.example.com in their body, so a client that took the name
        // in spite of the failure would show it in the stored server.
        QTest::newRow("yönlendirme") << 302 << QStringLiteral("https://127.0.0.1/baska") << false << QByteArray("kotu.example.com") << "302";
        QTest::newRow("başka ada sertifika") << 200 << QString() << true << QByteArray("kotu.example.com") << "sertifika";
        QTest::newRow("bulunamadı") << 404 << QString() << false << QByteArray("kotu.example.com") << "404";
        QTest::newRow("ad olmayan gövde") << 200 << QString() << false << QByteArray("kotu.example.com/yol?x") << "sunucu adı yok";
        QTest::newRow("sunucu yok") << 0 << QString() << false << QByteArray() << "bağlantıyı kabul etmedi";
    }
    void aFailedDiscoveryKeepsTheServer()
    {
        QFETCH(int, durum);
        QFETCH(QString, konum);
        QFETCH(bool, yanlisAd);
        QFETCH(QByteArray, govde);
        QFETCH(QString, neden);
        if (durum) {
            QVERIFY(httpsBaslat({govde, durum, konum, yanlisAd}));
        } else {
            // Started first so that the settings get a real address and port, then stopped so that
            // the connection to it is refused.
            QVERIFY(httpsBaslat({QByteArrayLiteral("x.example.com"), 200, {}, false}));
            https->durdur(); // the page's address leads nowhere now
        }
        // The address starts with a digit, so the refresh does try the page, and yet it is a
        // server the later connect can really reach.
        ortam.ayarYaz(QStringLiteral("FtpSunucu"), QStringLiteral("127.0.0.1"));
        QSignalSpy maske(&bulut(), &BulutBaglantisi::maskelensin);

        bulut().Yenile();

        QCOMPARE(kayitliSunucu(), QStringLiteral("127.0.0.1"));
        QCOMPARE(maske.size(), 1);
        QCOMPARE(ortam.panel3.size(), 1);
        // Loaded from the installation's folder again, because the message must quote the page's
        // address as it stands in the settings.
        const QString sayfa = InstallSettings::load(ortam.klasor->yol()).BulutSayfa;
        QVERIFY2(ortam.panel3.last().startsWith(
                     QStringLiteral("Keşif sayfası okunamadı; kayıtlı bulut sunucusu kullanılıyor: "
                                    "127.0.0.1. "))
                     && ortam.panel3.last().contains(QStringLiteral(" Sayfa: ") + sayfa + QStringLiteral("; neden: "))
                     && ortam.panel3.last().contains(neden, Qt::CaseInsensitive),
                 qPrintable(ortam.panel3.last()));
        // The connect uses it, and the day's log gets the same words.
        QVERIFY(ftpBaslat());
        // ftpBaslat() has just stored localhost, which would skip discovery. Putting the address
        // back makes the connect try the page, fail, and still log in.
        ortam.ayarYaz(QStringLiteral("FtpSunucu"), QStringLiteral("127.0.0.1"));
        bulut().BulutBaglan();
        QVERIFY(bulut().acikMi());
        QCOMPARE(bulut().baglantiNotlari().filter(QStringLiteral("Keşif sayfası okunamadı")).size(), 1);

        // With no server at all there is nothing to keep: empty, and the connect says so.
        bulut().kapat();
        ortam.ayarYaz(QStringLiteral("FtpSunucu"), QString());
        // Emptied so that the last text read below can only come from the second connect.
        ortam.panel3.clear();
        bulut().BulutBaglan();
        QCOMPARE(kayitliSunucu(), QString());
        QVERIFY(!bulut().acikMi());
        QVERIFY2(ortam.panel3.last().startsWith(QStringLiteral("Bulut sunucusunun adı boş; keşif sayfasından da alınamadı")),
                 qPrintable(ortam.panel3.last()));
    }

    // With these settings abc1234_ and musteri give the user abc1234_musteri, and Pr3! and gizli
    // the password. The folder is made from the stored user without its prefix, hence
    // /web/musteri.
    void theLoginIsThePrefixesJoinedToTheStoredValues()
    {
        QVERIFY(ftpBaslat());
        QSignalSpy baglandi(&bulut(), &BulutBaglantisi::baglandi);

        bulut().BulutBaglan();

        QVERIFY(bulut().acikMi());
        QCOMPARE(bulut().host(), QStringLiteral("localhost"));
        QCOMPARE(baglandi.size(), 1);
        QCOMPARE(baglandi.first().first().toString(), QStringLiteral("localhost"));
        // The whole list is compared, so a successful connect may put nothing but the host on the
        // panel.
        QCOMPARE(ortam.panel3, QStringList{QStringLiteral("localhost")});
        QCOMPARE(ftpKomutlari(QStringLiteral("USER")), QStringList{QStringLiteral("USER abc1234_musteri")});
        QCOMPARE(ftpKomutlari(QStringLiteral("PASS")), QStringList{QStringLiteral("PASS Pr3!gizli")});
        QCOMPARE(ftpKomutlari(QStringLiteral("CWD")), QStringList{QStringLiteral("CWD /web/musteri")});
    }

    void uploadsReplaceAndReuseTheLogin()
    {
        QVERIFY(ftpBaslat());
        bulut().BulutBaglan();
        QVERIFY(bulut().acikMi());
        const QString ad = QStringLiteral("Muhasebe_14_12_2026vRD.DLL");
        const QString yol = yerelDosya(ad, QByteArray(300000, 'a'));
        bulut().dosyaGonder(yol, ad);
        // The second version is much shorter than the first 300000 bytes. An upload that appended,
        // or wrote over the start without cutting the rest, would leave some of the old bytes
        // behind it.
        yaz(yol, QByteArrayLiteral("ikinci, daha kısa"));
        bulut().dosyaGonder(yol, ad);

        QCOMPARE(oku(uzakKlasor() + u'/' + ad), QByteArrayLiteral("ikinci, daha kısa"));
        // One login for everything: the control connection is kept between the calls.
        QCOMPARE(ftpKomutlari(QStringLiteral("USER")).size(), 1);
        QCOMPARE(ftpKomutlari(QStringLiteral("STOR")).size(), 2);
        QVERIFY(ftpKomutlari(QStringLiteral("APPE")).isEmpty());
        // Together with the absence of APPE this shows that no upload was resumed. A REST 0 would
        // be harmless and is let through.
        QVERIFY(ftpKomutlari(QStringLiteral("REST")).filter(QRegularExpression(QStringLiteral("REST [1-9]"))).isEmpty());
        // The size is read back, after the binary type.
        const QStringList k = ftp->komutlar();
        // Walks back from the end to the last SIZE command. It ends at -1 if there was none, and 0
        // fails too, because a TYPE has to come before it.
        qsizetype size = k.size() - 1;
        while (size >= 0 && !k[size].startsWith(QLatin1String("SIZE ")))
            --size;
        QVERIFY2(size > 0, qPrintable(k.join(u'|')));
        // Only the last TYPE before the SIZE counts, as each one replaces the mode before it. In
        // ASCII mode a server may count line ends differently or refuse the question.
        QCOMPARE(k.mid(0, size).filter(QRegularExpression(QStringLiteral("^TYPE "))).last(), QStringLiteral("TYPE I"));
    }

    void aTruncatedUploadIsNeverCountedAsSent()
    {
        FtpSecenekler s;
        s.kes = true;
        QVERIFY(ftpBaslat(s));
        bulut().BulutBaglan();
        const QString ad = QStringLiteral("Stok_14_12_2026vRD.DLL");
        try {
            bulut().dosyaGonder(yerelDosya(ad, QByteArray(100000, 's')), ad);
            // QFAIL records the failure and returns without throwing Hata, so the handler below
            // cannot mistake it for the expected error.
            QFAIL("an upload cut in half passed");
        } catch (const Hata &h) {
            QVERIFY2(h.mesaj().contains(QStringLiteral("eksik gönderildi")), qPrintable(h.mesaj()));
            // The sizes the Turkish way, and what to do about a server that keeps half.
            QVERIFY2(h.mesaj().contains(QStringLiteral("yerel dosya 100.000 bayt")), qPrintable(h.mesaj()));
            QVERIFY2(h.mesaj().contains(QStringLiteral("kotası")), qPrintable(h.mesaj()));
        }
    }

    // A server without SIZE still tells the stored size in its listing, in either form.
    void withoutSizeTheListingChecksTheUpload_data()
    {
        // The first column decides which listing the client has to fall back on, the second
        // whether the server keeps the whole file.
        QTest::addColumn<bool>("mlsdYok");
        QTest::addColumn<bool>("kes");
        QTest::newRow("MLSD, tam") << false << false;
        QTest::newRow("LIST, tam") << true << false;
        QTest::newRow("LIST, yarıda kesilen") << true << true;
    }
    void withoutSizeTheListingChecksTheUpload()
    {
        QFETCH(bool, mlsdYok);
        QFETCH(bool, kes);
        FtpSecenekler s;
        s.sizeYok = true;
        s.mlsdYok = mlsdYok;
        s.kes = kes;
        QVERIFY(ftpBaslat(s));
        bulut().BulutBaglan();
        // The space in the name is deliberate work for the listing's reader: in a LIST line, where
        // blanks also part the columns, the name must still be found whole.
        const QString ad = QStringLiteral("Boyu Sorulmayan_14_12_2026vRD.DLL");
        const QString yol = yerelDosya(ad, QByteArray(70000, 'q'));
        if (kes) {
            QVERIFY_THROWS_EXCEPTION(Hata, bulut().dosyaGonder(yol, ad));
        } else {
            bulut().dosyaGonder(yol, ad);
            QCOMPARE(oku(uzakKlasor() + u'/' + ad), QByteArray(70000, 'q'));
        }
        // One listing is enough for the check: MLSD where the server has it, otherwise LIST. The
        // count is the same for the upload that was cut short.
        QCOMPARE(ftpKomutlari(mlsdYok ? QStringLiteral("LIST") : QStringLiteral("MLSD")).size(), 1);
    }

    // The restore fetches archives back: every byte, or an error, never a short file taken whole.
    void downloadsAreWholeOrRefused_data()
    {
        QTest::addColumn<bool>("sizeYok");
        QTest::addColumn<bool>("kes");
        QTest::newRow("SIZE ile") << false << false;
        QTest::newRow("SIZE yok, listeden") << true << false;
        QTest::newRow("yarıda kesilen") << false << true;
    }
    void downloadsAreWholeOrRefused()
    {
        QFETCH(bool, sizeYok);
        QFETCH(bool, kes);
        FtpSecenekler s;
        s.sizeYok = sizeYok;
        s.indirmeyiKes = kes;
        QVERIFY(ftpBaslat(s));
        const QString ad = QStringLiteral("Müşteri_14_12_2026vRD.DLL");
        QByteArray veri(300001, Qt::Uninitialized);
        // The values repeat every 251 bytes, a prime, so the pattern does not line up with
        // transfer blocks. A block of 1024 bytes lost or repeated shifts it by 20 places and shows
        // in the comparison.
        for (qsizetype i = 0; i < veri.size(); ++i)
            veri[i] = char(i * 7 % 251);
        yaz(uzakKlasor() + u'/' + ad, veri);
        bulut().BulutBaglan();
        QVERIFY(bulut().acikMi());
        QFile hedef(ortam.klasor->yol(QStringLiteral("indirilen")));
        // The download writes to an open descriptor and not to a path, so the file has to be
        // opened by the caller and stay open until dosyaAl() returns.
        QVERIFY(hedef.open(QIODevice::ReadWrite));
        if (kes) {
            try {
                bulut().dosyaAl(ad, hedef.handle());
                QFAIL("a download cut in half passed");
            } catch (const Hata &h) {
                // libcurl itself notices a transfer shorter than the size it was told; the check
                // after it catches one whose size was not told.
                QVERIFY2(h.mesaj().startsWith(ad + QStringLiteral(" buluttan")), qPrintable(h.mesaj()));
            }
            return;
        }
        bulut().dosyaAl(ad, hedef.handle());
        hedef.close();
        QCOMPARE(oku(hedef.fileName()), veri);
        // A file the server does not have must raise an error. Its target is the null device, so
        // no local file is left over from the attempt.
        QFile bos(QStringLiteral("/dev/null"));
        QVERIFY(bos.open(QIODevice::WriteOnly));
        QVERIFY_THROWS_EXCEPTION(Hata, bulut().dosyaAl(QStringLiteral("olmayan_14_12_2026vRD.DLL"), bos.handle()));
    }

    void theRemoteListShowsSizesAndDates_data()
    {
        QTest::addColumn<bool>("mlsdYok");
        QTest::newRow("MLSD") << false;
        QTest::newRow("LIST") << true;
    }
    void theRemoteListShowsSizesAndDates()
    {
        QFETCH(bool, mlsdYok);
        FtpSecenekler s;
        s.mlsdYok = mlsdYok;
        QVERIFY(ftpBaslat(s));
        // The sizes stand on both sides of the steps in the display: 1023 is still 0KB, 1024 is
        // the first 1KB, and 1048576 gives 1024KB.
        const std::pair<const char *, int> dosyalar[] = {
            {"bos.txt", 0}, {"bir.bin", 1}, {"az.bin", 1023}, {"tam.bin", 1024}, {"mega.bin", 1048576}};
        for (const auto &[ad, boy] : dosyalar)
            yaz(uzakKlasor() + u'/' + QLatin1String(ad), QByteArray(boy, 'x'));
        // Listed as "*.*" lists them: a folder with a dot, not one without, nor a hidden file.
        QDir(uzakKlasor()).mkdir(QStringLiteral("alt"));
        QDir(uzakKlasor()).mkdir(QStringLiteral("eski.yedekler"));
        yaz(uzakKlasor() + QStringLiteral("/.gizli.txt"), "x");
        // Midnight of a day long ago, so that the listing carries its year and no time of day.
        const QDateTime geceYarisi(QDate(2024, 3, 5), QTime(0, 0));
        // The time is set after the writing, which would otherwise replace it, and through an open
        // file, as setFileTime() requires.
        QFile gece(uzakKlasor() + QStringLiteral("/mega.bin"));
        QVERIFY(gece.open(QIODevice::ReadWrite));
        QVERIFY(gece.setFileTime(geceYarisi, QFileDevice::FileModificationTime));
        gece.close();

        // On a closed connection this one call connects, enters the folder and returns its
        // listing; on an open one it disconnects instead, as a later test shows.
        const QList<UzakGirdi> liste = bulut().baglanKomutu();

        QMap<QString, QString> boylar;
        for (const UzakGirdi &g : liste)
            boylar[g.ad] = FtpListesi::boyMetni(g.boy);
        // Sizes are cut down to whole kilobytes, and a size of zero is shown as a folder, so the
        // empty bos.txt reads "Klasör" like the real folder. Comparing the whole map also proves
        // that alt and .gizli.txt are not listed.
        const QMap<QString, QString> beklenen{{QStringLiteral("bos.txt"), QStringLiteral("Klasör")},
                                              {QStringLiteral("bir.bin"), QStringLiteral("0KB")},
                                              {QStringLiteral("az.bin"), QStringLiteral("0KB")},
                                              {QStringLiteral("tam.bin"), QStringLiteral("1KB")},
                                              {QStringLiteral("mega.bin"), QStringLiteral("1024KB")},
                                              {QStringLiteral("eski.yedekler"), QStringLiteral("Klasör")}};
        QCOMPARE(boylar, beklenen);
        for (const UzakGirdi &g : liste)
            if (g.ad == u"mega.bin")
                QCOMPARE(FtpListesi::tarihMetni(g), QLocale().toString(QDate(2024, 3, 5), QLocale::ShortFormat));
        QCOMPARE(ftpKomutlari(QStringLiteral("MLSD")).size(), mlsdYok ? 0 : 1);
    }

    void aCannedListingWithAHugeFileAndAMidnight()
    {
        FtpSecenekler s;
        s.mlsdYok = true;
        // One line in the Unix form and one in the DOS form. The first size does not fit in 32
        // bits: 5000000000 / 1024 is 4882812.5, shown as 4882812KB. In the second, 12:00AM is
        // midnight and the year 24 is 2024, so both lines give the same date without a time.
        s.hazirListe = "-rw-r--r--   1 owner    group    5000000000 Mar 05  2024 buyuk_05_03_2024vRD.DLL\r\n"
                       "03-05-24  12:00AM                 1024 gece.zip\r\n";
        QVERIFY(ftpBaslat(s));
        const QList<UzakGirdi> liste = bulut().baglanKomutu();
        QCOMPARE(liste.size(), 2);
        QCOMPARE(FtpListesi::boyMetni(liste[0].boy), QStringLiteral("4882812KB"));
        const QString tarih = QLocale().toString(QDate(2024, 3, 5), QLocale::ShortFormat);
        QCOMPARE(FtpListesi::tarihMetni(liste[0]), tarih);
        QCOMPARE(FtpListesi::tarihMetni(liste[1]), tarih);
    }

    // A new installation's row holds no port: FTP's own, 21, is tried, not port 0.
    void aRowWithoutAPortUsesFtpsOwn()
    {
        ortam.ayarYaz(QStringLiteral("FtpSunucu"), QStringLiteral("localhost"));
        // A null value, as opposed to 0. The connect is expected to fail, and the port is then
        // read from the message on the panel.
        ortam.ayarYaz(QStringLiteral("FtpPort"), QVariant());
        ortam.IdFTP1().BulutBaglan();
        QVERIFY(!ortam.IdFTP1().acikMi());
        QVERIFY2(!ortam.panel3.isEmpty() && ortam.panel3.last().contains(QStringLiteral("port 21")),
                 qPrintable(ortam.panel3.join(u'|')));
    }

    void aWrongPasswordGoesToPanel3AndTheListingFails()
    {
        QVERIFY(ftpBaslat());
        // The server was started with the right password, so changing the stored one afterwards
        // makes the login itself fail, with the connection already made.
        ortam.ayarYaz(QStringLiteral("FtpParola"), QStringLiteral("yanlis"));
        QSignalSpy kesildi(&bulut(), &BulutBaglantisi::kesildi);
        try {
            bulut().baglanKomutu();
            QFAIL("a listing without a connection passed");
        } catch (const Hata &h) {
            // The box says why the connect before it failed, and where to look.
            // What to do before the reason, which names the server and ends with its words.
            QVERIFY2(h.mesaj().startsWith(
                         QStringLiteral("Bulut klasörü listelenemedi, çünkü bulut sunucusuna "
                                        "bağlanılamadı; sorunu giderip Ayarlar penceresinde Bağlan'a yeniden "
                                        "basın. Nedeni: Bulut sunucusu (localhost:"))
                         && h.mesaj().contains(
                             QStringLiteral(") kullanıcı adını ya da parolayı kabul etmedi. Ayarlar "
                                            "penceresindeki bulut Kullanıcı ve Şifre alanlarını denetleyin. "
                                            "Sunucunun iletisi: 530")),
                     qPrintable(h.mesaj()));
        }
        QVERIFY(!bulut().acikMi());
        // The socket was open before the refusal: host, "Sonlandı", then the server's words.
        QCOMPARE(kesildi.size(), 1);
        QCOMPARE(ortam.panel3.size(), 3);
        QCOMPARE(ortam.panel3[1], QStringLiteral("Sonlandı"));
        QVERIFY2(ortam.panel3.last().contains(QStringLiteral("530")), qPrintable(ortam.panel3.last()));
    }

    void theCommandDisconnectsWhenConnected()
    {
        QVERIFY(ftpBaslat());
        bulut().BulutBaglan();
        QVERIFY(bulut().acikMi());
        QSignalSpy kesildi(&bulut(), &BulutBaglantisi::kesildi);

        // The same command that lists when closed now closes the connection, and its empty list
        // means there is nothing to show.
        QVERIFY(bulut().baglanKomutu().isEmpty());

        QVERIFY(!bulut().acikMi());
        QCOMPARE(kesildi.size(), 1);
        QCOMPARE(ortam.panel3.last(), QStringLiteral("Sonlandı"));
        // The server notes the QUIT in its own time, after the client has already gone on, so this
        // check waits for it instead of looking once.
        QTRY_VERIFY(!ftpKomutlari(QStringLiteral("QUIT")).isEmpty());
        // Closing a closed connection tells nobody anything.
        bulut().kapat();
        QCOMPARE(kesildi.size(), 1);
    }

    void aMissingRemoteFolderRaisesWithTheConnectionOpen()
    {
        QVERIFY(ftpBaslat());
        // Taken away after ftpBaslat() made it, so that the login still passes and the CWD is the
        // first thing to fail.
        QVERIFY(QDir(uzakKlasor()).removeRecursively());
        try {
            bulut().BulutBaglan();
            QFAIL("entering a missing folder passed");
        } catch (const Hata &h) {
            QVERIFY2(h.mesaj().contains(QStringLiteral("/web/musteri")), qPrintable(h.mesaj()));
        }
        // The login held, so the connection stays open although the call threw. A refused login is
        // the reverse: BulutBaglan() returns normally, the reason goes to panel 3, and acikMi() is
        // false.
        QVERIFY(bulut().acikMi());
    }

    void aSilentPeerNeverHangsTheProgram_data()
    {
        QTest::addColumn<bool>("sessiz");
        QTest::newRow("karşılamayan sunucu") << true;
        QTest::newRow("aktarımda takılan sunucu") << false;
    }
    void aSilentPeerNeverHangsTheProgram()
    {
        QFETCH(bool, sessiz);
        FtpSecenekler s;
        s.sessiz = sessiz;
        // -1 turns the stall off for the server that never greets. The other one stops taking data
        // after 65536 bytes.
        s.takilmaBayti = sessiz ? -1 : 64 * 1024;
        QVERIFY(ftpBaslat(s));
        bulut().BulutBaglan();
        if (sessiz) {
            QVERIFY(!bulut().acikMi());
            QVERIFY2(ortam.panel3.last().contains(QStringLiteral("zamanında")), qPrintable(ortam.panel3.last()));
            return;
        }
        QVERIFY(bulut().acikMi());
        const QString ad = QStringLiteral("Buyuk_14_12_2026vRD.DLL");
        // 8 << 20 is 8388608 bytes, far beyond the point where the server stops, so the upload is
        // still under way when the shortened time limit ends it.
        QVERIFY_THROWS_EXCEPTION(Hata, bulut().dosyaGonder(yerelDosya(ad, QByteArray(8 << 20, 'b')), ad));
        // The connection that stalled is closed; the next run connects afresh.
        QVERIFY(!bulut().acikMi());
    }

    // The day's road with the program's own connections: the archives reach the cloud folder whole,
    // the connection is closed at the end and the log goes out by mail.
    void aWholeDayThroughTheRealCloudAndMail()
    {
        const QString gun = QStringLiteral("14_12_2026");
        QVERIFY(ftpBaslat());
        SmtpSunucu smtp;
        QVERIFY2(smtp.calisiyor(), qPrintable(smtp.hata()));
        ortam.kurulumDegistir([&](InstallSettings &k) {
            k.PostaSunucu = QStringLiteral("localhost");
            k.PostaPort = smtp.port();
            k.PostaKullanici = QStringLiteral("yedek@orvel.example");
        });
        ortam.ayarYaz(QStringLiteral("EPosta"), QStringLiteral("patron@musteri.example"));
        QVERIFY(ortam.sunucuBaslat({QStringLiteral("Muhasebe"), QStringLiteral("Stok")}));
        ortam.sunucuyaYonelt();
        ortam.isEkle({QStringLiteral("Muhasebe"), QStringLiteral("Stok")});

        // The day advances through repeated calls. Two jobs are queued, and the results are looked
        // at after the third call, when the connection must be closed and the mail sent.
        for (int i = 0; i < 3; ++i)
            oturum().Yedekle();

        for (const QString &ad : {QStringLiteral("Muhasebe"), QStringLiteral("Stok")}) {
            const QString arsiv = ad + u'_' + gun + QStringLiteral("vRD.DLL");
            const QByteArray yerel = oku(ortam.yedekKlasoru() + gun + u'/' + arsiv);
            // oku() gives the same short marker for a missing file on either side, so without this
            // lower limit two missing archives would compare as equal.
            QVERIFY(yerel.size() > 100);
            QCOMPARE(oku(uzakKlasor() + u'/' + arsiv), yerel);
        }
        QVERIFY(!bulut().acikMi());
        QCOMPARE(ortam.panel3.last(), QStringLiteral("Sonlandı"));
        // One mail covers the day, not one for each database.
        QCOMPARE(smtp.mesajlar().size(), 1);
        QVERIFY(QString::fromUtf8(smtp.mesajlar().first().ham).contains(QStringLiteral(" BULUT Gönderim tamamlandı.")));
        QVERIFY(ortam.sahte->mesaj.hatalar.isEmpty());
    }

    void explicitTls_data()
    {
        // "zorunlu" must fail rather than log in unencrypted, "varsa" encrypts where it can and
        // otherwise goes on in clear, and "yok" does not ask for TLS and so is turned away by a
        // server that demands it.
        QTest::addColumn<QString>("kip");
        QTest::addColumn<bool>("sunucudaTls");
        QTest::addColumn<bool>("baglanir");
        QTest::newRow("zorunlu, sunucu sunuyor") << QStringLiteral("zorunlu") << true << true;
        QTest::newRow("zorunlu, sunucu sunmuyor") << QStringLiteral("zorunlu") << false << false;
        QTest::newRow("varsa, sunucu sunuyor") << QStringLiteral("varsa") << true << true;
        QTest::newRow("varsa, sunucu sunmuyor") << QStringLiteral("varsa") << false << true;
        QTest::newRow("yok, sunucu zorunlu tutuyor") << QStringLiteral("yok") << true << false;
    }
    void explicitTls()
    {
        QFETCH(QString, kip);
        QFETCH(bool, sunucudaTls);
        QFETCH(bool, baglanir);
        FtpSecenekler s;
        // Offering and demanding go together, so a login that skipped encryption cannot succeed on
        // a server with TLS.
        s.tls = s.tlsZorunlu = sunucudaTls;
        QVERIFY(ftpBaslat(s));
        ortam.kurulumDegistir([&](InstallSettings &k) { k.set(QStringLiteral("FtpTls"), kip); });

        bulut().BulutBaglan();

        QCOMPARE(bulut().acikMi(), baglanir);
        if (!baglanir)
            return;
        const QString ad = QStringLiteral("Sifreli_14_12_2026vRD.DLL");
        bulut().dosyaGonder(yerelDosya(ad, QByteArray(5000, 'z')), ad);
        QCOMPARE(oku(uzakKlasor() + u'/' + ad), QByteArray(5000, 'z'));
        // A "varsa" connection sends AUTH TLS once even to a server without it; the refusal is
        // what leads to the login in clear.
        QCOMPARE(ftp->komutlar().count(QStringLiteral("AUTH TLS")), kip == u"yok" ? 0 : 1);
        // A "varsa" login that went in clear is said where someone reads it.
        QCOMPARE(bulut().baglantiNotlari().filter(QStringLiteral("şifrelenmeden")).size(), kip == u"varsa" && !sunucudaTls ? 1 : 0);
    }

    // A line break in a value would end its command and send the rest as one of its own.
    void noControlCharacterReachesTheServer_data()
    {
        // The columns are the setting to spoil, the value with the line break in it, and the
        // field's label that the error has to name for the user.
        QTest::addColumn<QString>("alan");
        QTest::addColumn<QString>("deger");
        QTest::addColumn<QString>("mesajda");
        QTest::newRow("user, CR LF") << "FtpKullanici" << "musteri\r\nMKD /injU" << "Kullanıcı";
        QTest::newRow("password, LF") << "FtpParola" << "Pr3\nMKD /injP" << "Şifre";
        QTest::newRow("server, CR") << "FtpSunucu" << "localhost\rMKD /injS" << "Bulut Sunucu";
    }
    void noControlCharacterReachesTheServer()
    {
        QFETCH(QString, alan);
        QFETCH(QString, deger);
        QFETCH(QString, mesajda);
        QVERIFY(ftpBaslat());
        // Written after ftpBaslat(), which stores a server name of its own and would wipe out the
        // row that spoils that field.
        ortam.ayarYaz(alan, deger);
        try {
            bulut().BulutBaglan();
            QFAIL("connected");
        } catch (const Hata &h) {
            QVERIFY2(h.mesaj().contains(mesajda) && h.mesaj().contains(QStringLiteral("denetim karakteri")),
                     qPrintable(h.mesaj()));
        }
        QVERIFY(!bulut().acikMi());
        QVERIFY(ftpKomutlari(QStringLiteral("MKD")).isEmpty());
        // No USER line either: the value is refused before the login begins, not after a part of
        // it has been sent.
        QVERIFY(ftpKomutlari(QStringLiteral("USER")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBulut)
#include "tst_bulut.moc"
