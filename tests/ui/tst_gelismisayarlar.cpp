// The installation settings' window: what it shows of the folder's file, what saving writes (and
// keeps), the secrets' masks, a refused value, the test mail with the form's values, the autostart
// entry, the keyboard; with ZUZOR_EKRAN_GORUNTUSU set, its picture for the guide.
#include "CalismaKlasoru.h"

#include "app/Stil.h"
#include "dialogs/GelismisAyarlar.h"
#include "dialogs/MaskeliAlan.h"
#include "platform/OtomatikBaslatma.h"
#include "store/InstallSettings.h"
#include "store/ParolaKoruma.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

namespace {
const QString PostaGizli = QStringLiteral("Posta.Gizli-1");
const QString ArsivGizli = QStringLiteral("Arsiv.Gizli-2");
const QString OnekGizli = QStringLiteral("Onek.Gizli-3");

// As an earlier installation left the folder, with the keys the window does not show.
InstallSettings ornek()
{
    InstallSettings s;
    const std::pair<const char *, QString> degerler[] = {
        {"BulutSayfa", QStringLiteral("https://bulut.ornek.example/fb/vrd1.html")},
        {"FtpKullaniciOnek", QStringLiteral("abc1234_")},
        {"FtpParolaOnek", OnekGizli},
        {"PostaSunucu", QStringLiteral("smtp.ornek.example")},
        {"PostaKullanici", QStringLiteral("yedek@ornek.example")},
        {"PostaParola", PostaGizli},
        {"PostaPort", QStringLiteral("2525")},
        {"OdbcSurucu", QStringLiteral("FreeTDS 1.3")},
        {"GuvenilirCA", QStringLiteral("/etc/zuzor/ca.pem")},
        {"FtpTls", QStringLiteral("varsa")},
        {"KapatKomutu", QStringLiteral("systemctl hibernate")},
        {"HataPostasi", QStringLiteral("0")},
        {"SaklamaGunu", QStringLiteral("30")},
        {"ArsivParolasi", ArsivGizli},
        {"Dogrula", QStringLiteral("1")},
        {"DenemeGunleri", QStringLiteral("Pazar")},
        {"YedekDosyasiKlasoru", QStringLiteral("/var/backups/zuzor")},
    };
    for (const auto &[anahtar, deger] : degerler)
        s.set(QLatin1String(anahtar), deger);
    return s;
}

const QStringList Gosterilmeyenler{QStringLiteral("BulutSayfa"),         QStringLiteral("FtpKullaniciOnek"),
                                   QStringLiteral("FtpParolaOnek"),      QStringLiteral("OdbcSurucu"),
                                   QStringLiteral("GuvenilirCA"),        QStringLiteral("KapatKomutu"),
                                   QStringLiteral("YedekDosyasiKlasoru")};
} // namespace

class TestGelismisAyarlar : public QObject {
    Q_OBJECT

    std::unique_ptr<CalismaKlasoru> klasor_;
    std::unique_ptr<GelismisAyarlar> pencere_;
    QList<InstallSettings> gonderilen_; // what the test mail was asked to send with
    QString cevap_;                     // its answer

    void ac()
    {
        pencere_ = std::make_unique<GelismisAyarlar>(klasor_->yol(), [this](const InstallSettings &s) {
            gonderilen_ << s;
            return cevap_;
        });
        pencere_->show();
        QApplication::setActiveWindow(pencere_.get());
        QVERIFY(QTest::qWaitForWindowActive(pencere_.get()));
    }
    template <typename T = QLineEdit>
    T *bul(const QString &ad) const
    {
        T *w = pencere_->findChild<T *>(ad);
        if (!w)
            qFatal("no %s", qPrintable(ad));
        return w;
    }
    void tikla(const QString &dugme) const { QTest::mouseClick(bul<QPushButton>(dugme), Qt::LeftButton); }
    QString metin(const QString &etiket) const { return bul<QLabel>(etiket)->text(); }
    QByteArray dosya() const { return klasor_->oku(QLatin1String(InstallSettings::DosyaAdi)); }
    InstallSettings kayitli() const { return InstallSettings::load(klasor_->yol()); }

    // Keys typed where the caret is; Turkish letters as their text, which keyClicks cannot send.
    static void tusla(QWidget *w, const QString &metin)
    {
        for (const QChar c : metin)
            QTest::sendKeyEvent(QTest::KeyAction::Click, w, Qt::Key_unknown, c, Qt::NoModifier);
    }
    static void yaz(QLineEdit *e, const QString &metin)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        tusla(e, metin);
    }
    static void yapistir(QLineEdit *e, const QString &metin)
    {
        QGuiApplication::clipboard()->setText(metin);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    }
    // The focused editor by its name (a spin box's focus is its inner line edit).
    static QString odaktaki()
    {
        for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
                return w->objectName();
        return {};
    }

private slots:
    void init()
    {
        klasor_ = std::make_unique<CalismaKlasoru>(false);
        ornek().save(klasor_->yol());
        gonderilen_.clear();
        cevap_.clear();
        ac();
    }
    void cleanup()
    {
        pencere_.reset();
        klasor_.reset();
        qApp->setStyleSheet(QString());
    }

    void theStoredValuesAreShownTheSecretsOnlyAsMasks()
    {
        QCOMPARE(pencere_->windowTitle(), QStringLiteral("Gelişmiş Ayarlar"));
        QCOMPARE(bul(QStringLiteral("PostaSunucu"))->text(), QStringLiteral("smtp.ornek.example"));
        QCOMPARE(bul<QSpinBox>(QStringLiteral("PostaPort"))->value(), 2525);
        QCOMPARE(bul(QStringLiteral("PostaKullanici"))->text(), QStringLiteral("yedek@ornek.example"));
        // Each encryption choice says what it means; the file's value is the item's data.
        const auto *tls = bul<QComboBox>(QStringLiteral("FtpTls"));
        QCOMPARE(tls->currentText(), QStringLiteral("Sunucu destekliyorsa şifreli"));
        QCOMPARE(tls->currentData().toString(), QStringLiteral("varsa"));
        QStringList secenekler;
        for (int i = 0; i < tls->count(); ++i)
            secenekler << tls->itemText(i) + u'=' + tls->itemData(i).toString();
        QCOMPARE(secenekler,
                 (QStringList{QStringLiteral("Her zaman şifreli (önerilen)=zorunlu"),
                              QStringLiteral("Sunucu destekliyorsa şifreli=varsa"),
                              QStringLiteral("Şifresiz (önerilmez)=yok")}));
        QVERIFY2(!tls->toolTip().contains(QStringLiteral("varsayılan")), qPrintable(tls->toolTip()));
        QCOMPARE(bul<QSpinBox>(QStringLiteral("SaklamaGunu"))->value(), 30);
        QVERIFY(bul<QCheckBox>(QStringLiteral("Dogrula"))->isChecked());
        QCOMPARE(bul(QStringLiteral("DenemeGunleri"))->text(), QStringLiteral("Pazar"));
        QVERIFY(!bul<QCheckBox>(QStringLiteral("HataPostasi"))->isChecked());
        QVERIFY(!bul<QCheckBox>(QStringLiteral("OtomatikBaslatma"))->isChecked());
        const QString stored = kayitli().PostaParola;
        for (const QString &ad : {QStringLiteral("PostaParola"), QStringLiteral("ArsivParolasi")}) {
            auto *alan = bul<MaskeliAlan>(ad);
            QVERIFY(alan->herZamanGizli());
            QCOMPARE(alan->echoMode(), QLineEdit::Password);
            QVERIFY(!alan->text().isEmpty());
            for (const QString &gizli : {PostaGizli, ArsivGizli, stored})
                QVERIFY2(!alan->text().contains(gizli), qPrintable(ad));
        }

        // Nothing stored: an empty editor, and a fresh folder shows the defaults.
        pencere_.reset();
        klasor_ = std::make_unique<CalismaKlasoru>(false);
        ac();
        QCOMPARE(bul<QSpinBox>(QStringLiteral("PostaPort"))->value(), 587);
        QCOMPARE(bul<QComboBox>(QStringLiteral("FtpTls"))->currentText(), QStringLiteral("Şifresiz (önerilmez)"));
        QVERIFY(bul<QCheckBox>(QStringLiteral("HataPostasi"))->isChecked());
        QVERIFY(bul(QStringLiteral("PostaParola"))->text().isEmpty());
        QVERIFY(bul(QStringLiteral("ArsivParolasi"))->text().isEmpty());
    }

    void savingWritesTheFormKeepsTheRestAndHidesTheSecrets()
    {
        const InstallSettings once = kayitli();
        yaz(bul(QStringLiteral("PostaSunucu")), QStringLiteral("posta.müşteri.example"));
        bul<QSpinBox>(QStringLiteral("PostaPort"))->setValue(465);
        yaz(bul(QStringLiteral("PostaKullanici")), QStringLiteral("gönderen@müşteri.example"));
        yaz(bul(QStringLiteral("PostaParola")), QStringLiteral("Yeni.Posta-7"));
        bul<QComboBox>(QStringLiteral("FtpTls"))->setCurrentText(QStringLiteral("Her zaman şifreli (önerilen)"));
        bul<QSpinBox>(QStringLiteral("SaklamaGunu"))->setValue(0);
        yaz(bul(QStringLiteral("ArsivParolasi")), QStringLiteral("Yeni.Arsiv-8"));
        bul<QCheckBox>(QStringLiteral("Dogrula"))->setChecked(false);
        yaz(bul(QStringLiteral("DenemeGunleri")), QStringLiteral("Çarşamba,Pazar"));
        bul<QCheckBox>(QStringLiteral("HataPostasi"))->setChecked(true);
        tikla(QStringLiteral("Kaydet"));
        QCOMPARE(pencere_->result(), int(QDialog::Accepted));
        QVERIFY(!pencere_->isVisible());

        const InstallSettings s = kayitli();
        QCOMPARE(s.PostaSunucu, QStringLiteral("posta.müşteri.example"));
        QCOMPARE(s.PostaPort, 465);
        QCOMPARE(s.PostaKullanici, QStringLiteral("gönderen@müşteri.example"));
        QCOMPARE(s.acik(QStringLiteral("PostaParola")), QStringLiteral("Yeni.Posta-7"));
        QCOMPARE(s.FtpTls, FtpTlsKipi::Zorunlu);
        QCOMPARE(s.SaklamaGunu, 0);
        QCOMPARE(s.acik(QStringLiteral("ArsivParolasi")), QStringLiteral("Yeni.Arsiv-8"));
        QCOMPARE(s.Dogrula, false);
        QCOMPARE(s.DenemeGunleri, QStringLiteral("Çarşamba,Pazar"));
        QCOMPARE(s.HataPostasi, true);
        for (const QString &anahtar : Gosterilmeyenler)
            QCOMPARE(s.get(anahtar), once.get(anahtar));
        const QByteArray ham = dosya();
        for (const QString &gizli :
             {QStringLiteral("Yeni.Posta-7"), QStringLiteral("Yeni.Arsiv-8"), PostaGizli, ArsivGizli, OnekGizli}) {
            QVERIFY2(!ham.contains(gizli.toUtf8()), qPrintable(gizli));
        }
        QVERIFY(ParolaKoruma::korunmusMu(s.PostaParola));
        QVERIFY(ParolaKoruma::korunmusMu(s.ArsivParolasi));
    }

    // Whatever the first edit of a mask, the value saved is what was typed, never a mask character.
    void aSecretKeepsItsStoredFormUntilEdited_data()
    {
        QTest::addColumn<QString>("anahtar");
        QTest::addColumn<QString>("duzenleme");
        QTest::addColumn<QString>("beklenen"); // clear; "=" for the stored form unchanged
        for (const QString &anahtar : {QStringLiteral("PostaParola"), QStringLiteral("ArsivParolasi")}) {
            const QByteArray a = anahtar.toLatin1();
            QTest::newRow(a + " dokunulmadı") << anahtar << QString() << QStringLiteral("=");
            QTest::newRow(a + " bir geri silme") << anahtar << QStringLiteral("geri") << QString();
            QTest::newRow(a + " tümü silindi") << anahtar << QStringLiteral("sil") << QString();
            QTest::newRow(a + " sonuna yazıldı") << anahtar << QStringLiteral("son") << QStringLiteral("ekğ");
            QTest::newRow(a + " başına yazıldı") << anahtar << QStringLiteral("bas") << QStringLiteral("ekğ");
            QTest::newRow(a + " yapıştırıldı") << anahtar << QStringLiteral("yapistir") << QStringLiteral("ek\tğ");
        }
    }
    void aSecretKeepsItsStoredFormUntilEdited()
    {
        QFETCH(QString, anahtar);
        QFETCH(QString, duzenleme);
        QFETCH(QString, beklenen);
        const InstallSettings once = kayitli();
        auto *alan = bul(anahtar);
        alan->setFocus();
        if (duzenleme == u"geri") {
            alan->end(false);
            QTest::keyClick(alan, Qt::Key_Backspace);
        } else if (duzenleme == u"sil") {
            alan->selectAll();
            QTest::keyClick(alan, Qt::Key_Delete);
        } else if (duzenleme == u"son" || duzenleme == u"bas") {
            QTest::keyClick(alan, duzenleme == u"son" ? Qt::Key_End : Qt::Key_Home);
            tusla(alan, beklenen);
        } else if (duzenleme == u"yapistir") {
            QGuiApplication::clipboard()->setText(beklenen);
            alan->end(false);
            QTest::keyClick(alan, Qt::Key_V, Qt::ControlModifier);
        }
        // Another key of the same editor goes on from there.
        if (!beklenen.isEmpty() && beklenen != u"=") {
            QTest::keyClick(alan, Qt::Key_End);
            tusla(alan, QStringLiteral("!"));
            beklenen += u'!';
        }
        tikla(QStringLiteral("Kaydet"));
        QCOMPARE(pencere_->result(), int(QDialog::Accepted));
        const InstallSettings s = kayitli();
        if (beklenen == u"=")
            QCOMPARE(s.get(anahtar), once.get(anahtar));
        else
            QCOMPARE(s.acik(anahtar), beklenen);
        // The other secret, untouched, as stored.
        const QString obur = anahtar == u"PostaParola" ? QStringLiteral("ArsivParolasi")
                                                       : QStringLiteral("PostaParola");
        QCOMPARE(s.get(obur), once.get(obur));
    }

    // A value the settings refuse (the editors let only a pasted control character through) is shown
    // by the fields, with its editor focused; nothing is written, not even the autostart entry.
    void aRefusedValueIsShownInPlaceAndNothingIsWritten_data()
    {
        QTest::addColumn<QString>("anahtar");
        QTest::addColumn<QString>("deger");
        QTest::newRow("sunucuda satır sonu") << QStringLiteral("PostaSunucu") << QStringLiteral("smtp\n.example");
        QTest::newRow("kullanıcıda satır başı") << QStringLiteral("PostaKullanici") << QStringLiteral("yedek\r@x");
        QTest::newRow("posta parolasında satır sonu") << QStringLiteral("PostaParola") << QStringLiteral("a\nb");
        QTest::newRow("arşiv parolasında ESC") << QStringLiteral("ArsivParolasi") << QStringLiteral("a\x1b b");
    }
    void aRefusedValueIsShownInPlaceAndNothingIsWritten()
    {
        QFETCH(QString, anahtar);
        QFETCH(QString, deger);
        const QByteArray once = dosya();
        bul<QSpinBox>(QStringLiteral("SaklamaGunu"))->setValue(7);
        bul<QCheckBox>(QStringLiteral("OtomatikBaslatma"))->setChecked(true);
        yapistir(bul(anahtar), deger);
        QCOMPARE(bul(anahtar)->text(), deger);
        bul<QSpinBox>(QStringLiteral("PostaPort"))->setFocus();

        tikla(QStringLiteral("Kaydet"));
        QVERIFY(pencere_->isVisible());
        QCOMPARE(pencere_->result(), int(QDialog::Rejected));
        const QString hata = metin(QStringLiteral("HataMetni"));
        // The field by its label in this window; the key is the setup tool's word.
        QVERIFY2(hata.startsWith(QStringLiteral("Gelişmiş Ayarlar › ")) && !hata.contains(anahtar)
                     && hata.contains(QStringLiteral("denetim karakteri")),
                 qPrintable(hata));
        auto *etiket = bul<QLabel>(QStringLiteral("HataMetni"));
        QVERIFY(etiket->isVisible());
        QVERIFY(etiket->heightForWidth(etiket->width()) <= etiket->height());
        QCOMPARE(odaktaki(), anahtar);
        QCOMPARE(dosya(), once);
        QVERIFY(!QFile::exists(OtomatikBaslatma::dosyaYolu()));

        // Nor is it sent: the reason stands by the test button.
        tikla(QStringLiteral("DenemePostasi"));
        QVERIFY(gonderilen_.isEmpty());
        QVERIFY(metin(QStringLiteral("DenemeSonucu")).startsWith(QStringLiteral("Gelişmiş Ayarlar › ")));

        // Put right, the same window saves.
        yaz(bul(anahtar), QStringLiteral("duzeltildi"));
        tikla(QStringLiteral("Kaydet"));
        QCOMPARE(pencere_->result(), int(QDialog::Accepted));
        QCOMPARE(kayitli().acik(anahtar), QStringLiteral("duzeltildi"));
        QCOMPARE(kayitli().SaklamaGunu, 7);
    }

    void theTestMailTakesTheFormsUnsavedValues_data()
    {
        QTest::addColumn<QString>("cevap");
        QTest::addColumn<QString>("gorunen");
        QTest::newRow("gitti") << QString() << QStringLiteral("Deneme e-postası gönderildi");
        const QString hata = QStringLiteral("E-posta gönderilemedi: smtp.yeni.example:2526 bağlantıyı reddetti.");
        QTest::newRow("gitmedi") << hata << hata;
    }
    void theTestMailTakesTheFormsUnsavedValues()
    {
        QFETCH(QString, cevap);
        QFETCH(QString, gorunen);
        cevap_ = cevap;
        const QByteArray once = dosya();
        yaz(bul(QStringLiteral("PostaSunucu")), QStringLiteral("smtp.yeni.example"));
        bul<QSpinBox>(QStringLiteral("PostaPort"))->setValue(2526);
        yaz(bul(QStringLiteral("ArsivParolasi")), QStringLiteral("kaydedilmedi"));

        tikla(QStringLiteral("DenemePostasi"));
        QCOMPARE(gonderilen_.size(), 1);
        const InstallSettings &s = gonderilen_.first();
        QCOMPARE(s.PostaSunucu, QStringLiteral("smtp.yeni.example"));
        QCOMPARE(s.PostaPort, 2526);
        QCOMPARE(s.PostaKullanici, QStringLiteral("yedek@ornek.example"));
        QCOMPARE(s.acik(QStringLiteral("PostaParola")), PostaGizli);
        QCOMPARE(s.acik(QStringLiteral("ArsivParolasi")), QStringLiteral("kaydedilmedi"));
        QCOMPARE(s.BulutSayfa, ornek().BulutSayfa);

        QVERIFY(pencere_->isVisible());
        QVERIFY2(metin(QStringLiteral("DenemeSonucu")).startsWith(gorunen),
                 qPrintable(metin(QStringLiteral("DenemeSonucu"))));
        QCOMPARE(dosya(), once);
    }

    void theAutostartEntryIsWrittenAndRemoved()
    {
        const QString girdi = OtomatikBaslatma::dosyaYolu();
        QVERIFY(girdi.startsWith(klasor_->yol(QStringLiteral(".config/"))));
        bul<QCheckBox>(QStringLiteral("OtomatikBaslatma"))->setChecked(true);
        tikla(QStringLiteral("Kaydet"));
        QCOMPARE(pencere_->result(), int(QDialog::Accepted));
        QFile f(girdi);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString metin = QString::fromUtf8(f.readAll());
        QVERIFY2(metin.contains(QStringLiteral("--tepside --klasor ")
                                + OtomatikBaslatma::execArgumani(QDir(klasor_->yol()).absolutePath())),
                 qPrintable(metin));
        f.close();

        ac();
        QVERIFY(bul<QCheckBox>(QStringLiteral("OtomatikBaslatma"))->isChecked());
        bul<QCheckBox>(QStringLiteral("OtomatikBaslatma"))->setChecked(false);
        tikla(QStringLiteral("Kaydet"));
        QVERIFY(!QFile::exists(girdi));
    }

    void theTabOrderRunsTopToBottom()
    {
        bul(QStringLiteral("PostaSunucu"))->setFocus();
        QStringList sira{odaktaki()};
        for (int i = 0; i < 14; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            sira << odaktaki();
        }
        QCOMPARE(sira,
                 (QStringList{QStringLiteral("PostaSunucu"), QStringLiteral("PostaPort"),
                              QStringLiteral("PostaKullanici"), QStringLiteral("PostaParola"),
                              QStringLiteral("DenemePostasi"), QStringLiteral("FtpTls"), QStringLiteral("SaklamaGunu"),
                              QStringLiteral("ArsivParolasi"), QStringLiteral("Dogrula"), QStringLiteral("DenemeGunleri"),
                              QStringLiteral("HataPostasi"), QStringLiteral("OtomatikBaslatma"), QStringLiteral("Vazgec"), QStringLiteral("Kaydet"),
                              QStringLiteral("PostaSunucu")}));
    }

    void enterSavesButOnAButton_data()
    {
        QTest::addColumn<QString>("odak");
        QTest::addColumn<QString>("sonuc");
        for (const char *ad : {"PostaSunucu", "PostaPort", "PostaParola", "FtpTls", "SaklamaGunu", "Dogrula",
                               "OtomatikBaslatma", "Kaydet"})
            QTest::newRow(ad) << QString::fromLatin1(ad) << QStringLiteral("kaydet");
        QTest::newRow("DenemePostasi") << QStringLiteral("DenemePostasi") << QStringLiteral("gönder");
        QTest::newRow("Vazgec") << QStringLiteral("Vazgec") << QStringLiteral("vazgeç");
    }
    void enterSavesButOnAButton()
    {
        QFETCH(QString, odak);
        QFETCH(QString, sonuc);
        const QByteArray once = dosya();
        yaz(bul(QStringLiteral("PostaKullanici")), QStringLiteral("enter@ornek.example"));
        pencere_->findChild<QWidget *>(odak)->setFocus();
        QCOMPARE(odaktaki(), odak);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(gonderilen_.size(), sonuc == u"gönder" ? 1 : 0);
        QCOMPARE(pencere_->isVisible(), sonuc == u"gönder");
        QCOMPARE(pencere_->result(), int(sonuc == u"kaydet" ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(kayitli().PostaKullanici == u"enter@ornek.example", sonuc == u"kaydet");
        if (sonuc != u"kaydet")
            QCOMPARE(dosya(), once);
    }

    // The program's style sheet, the widest texts: every label, switch and button shows its whole text.
    void aDrillDayThatIsNoWeekdayIsRefusedInPlace()
    {
        const QByteArray once = dosya();
        yaz(bul(QStringLiteral("DenemeGunleri")), QStringLiteral("Pazar,Pazr"));
        tikla(QStringLiteral("Kaydet"));
        QVERIFY(pencere_->isVisible());
        const QString hata = metin(QStringLiteral("HataMetni"));
        QVERIFY2(hata.startsWith(QStringLiteral("Gelişmiş Ayarlar › Geri yükleme denemesi Türkçe gün adları")),
                 qPrintable(hata));
        QCOMPARE(odaktaki(), QStringLiteral("DenemeGunleri"));
        QCOMPARE(dosya(), once);
    }

    void theTextsFitUnderTheProgramsStyle()
    {
        pencere_.reset();
        StilUygula(QStringLiteral("Carbon"));
        ac();
        cevap_ = QStringLiteral("E-posta gönderilemedi: smtp.ornek.example:2525 sunucusuna bağlanılamadı "
                                "(Connection refused).");
        tikla(QStringLiteral("DenemePostasi"));
        const QRect alan = pencere_->rect();
        for (QWidget *w : pencere_->findChildren<QWidget *>()) {
            if (!w->isVisible() || !(qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w)))
                continue;
            const QString ad = w->objectName().isEmpty() ? w->property("text").toString() : w->objectName();
            const QRect yer(w->mapTo(pencere_.get(), QPoint()), w->size());
            QVERIFY2(alan.contains(yer), qPrintable(ad));
            auto *etiket = qobject_cast<QLabel *>(w);
            if (etiket && etiket->wordWrap())
                QVERIFY2(etiket->heightForWidth(etiket->width()) <= etiket->height(), qPrintable(ad));
            else
                QVERIFY2(w->sizeHint().width() <= w->width(), qPrintable(ad));
        }
    }

    void screenshotForTheGuide()
    {
        const QString hedef = qEnvironmentVariable("ZUZOR_EKRAN_GORUNTUSU");
        if (hedef.isEmpty())
            QSKIP("ZUZOR_EKRAN_GORUNTUSU names no folder");
        pencere_.reset();
        StilUygula(QStringLiteral("Carbon"));
        InstallSettings s = ornek();
        s.set(QStringLiteral("FtpTls"), QStringLiteral("zorunlu"));
        s.set(QStringLiteral("PostaPort"), QStringLiteral("587"));
        s.set(QStringLiteral("HataPostasi"), QStringLiteral("1"));
        s.set(QStringLiteral("Dogrula"), QStringLiteral("0"));
        s.save(klasor_->yol());
        ac();
        tikla(QStringLiteral("DenemePostasi"));
        bul(QStringLiteral("PostaSunucu"))->setFocus();
        QVERIFY(pencere_->grab().save(QDir(hedef).filePath(QStringLiteral("gelismis-ayarlar.png"))));
    }
};

QTEST_MAIN(TestGelismisAyarlar)
#include "tst_gelismisayarlar.moc"
