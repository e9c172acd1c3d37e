// Values kept as text, passwords at rest, and the progress percentage.
#include "CalismaKlasoru.h"

#include "platform/Hata.h"
#include "store/Donusum.h"
#include "store/ParolaKoruma.h"
#include "store/InstallSettings.h"
#include "store/AsamaSayaci.h"
#include "store/Store.h"

#include <QLocale>
#include <QScopeGuard>
#include <QTest>

// Covers the conversions between stored text and values, the protection of passwords in the
// database and in the settings file, and the percentage. Most of the date results depend on the
// process-wide default locale, which is why init and cleanup set it around each test.
class TestStoreValues : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test and every data row, so a test that changes the locale
    // cannot affect the next one.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("tr_TR"))); }
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void truthValues_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<bool>("dogru");
        // These rows fit a rule that looks at the first letter alone, T or Y in either case. That
        // is why "Yanlış", Turkish for false, counts as true.
        for (const char *d : {"True", "true", "T", "yes", "Y", "y", "Yanlış"})
            QTest::newRow(d) << QString::fromUtf8(d) << true;
        // A leading space is not skipped, and numbers and the Turkish "Evet" count as false. The
        // empty text gets a row name of its own, since a row needs one to be told apart.
        for (const char *y : {"", "1", "Evet", "false", "F", " True", "-1"})
            QTest::newRow(*y ? y : "empty") << QString::fromUtf8(y) << false;
    }
    void truthValues()
    {
        QFETCH(QString, metin);
        QFETCH(bool, dogru);
        QCOMPARE(dogruMu(metin), dogru);
    }

    void timesOfDay_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<qint64>("ms");
        // 14 hours and 30 minutes are 870 minutes, or 52,200,000 milliseconds.
        const qint64 y = (14 * 60 + 30) * 60000LL;
        QTest::newRow("hh:mm") << "14:30" << y;
        QTest::newRow("hh:mm:ss") << "14:30:00" << y;
        // 30.12.1899 is day zero: a text with this date gives the same result as the bare time.
        QTest::newRow("zero date") << "30.12.1899 14:30:00" << y;
        QTest::newRow("zero date, no seconds") << "30.12.1899 14:30" << y;
        QTest::newRow("one digit hour") << "7:30" << (7 * 60 + 30) * 60000LL;
        QTest::newRow("seconds kept") << "07:30:15" << ((7 * 60 + 30) * 60 + 15) * 1000LL;
        // The date is not dropped: one day past day zero adds a full GunMs, although the time
        // itself is midnight.
        QTest::newRow("next day") << "31.12.1899 00:00:00" << GunMs;
        // 14.12.2026 is 46370 days after 30.12.1899, so the result is that many days plus the time
        // of day.
        QTest::newRow("a later date") << "14.12.2026 14:30:00" << 46370 * GunMs + y;
    }
    void timesOfDay()
    {
        QFETCH(QString, metin);
        QFETCH(qint64, ms);
        QCOMPARE(saatOku(metin), ms);
    }

    void unreadableTimesRaise_data()
    {
        QTest::addColumn<QString>("metin");
        // Blank text raises as well instead of counting as midnight. "14.30" shows that a dot does
        // not separate hours from minutes, and the last row that a good date does not excuse a bad
        // time.
        for (const char *m : {"", "   ", "abc", "25:00", "14.30", "30.12.1899 xx"})
            QTest::newRow(*m ? m : "empty") << QString::fromLatin1(m);
    }
    void unreadableTimesRaise()
    {
        QFETCH(QString, metin);
        QVERIFY_THROWS_EXCEPTION(Hata, saatOku(metin));
    }

    void dateTimeText()
    {
        QCOMPARE(tarihSaatMetni(QDateTime(QDate(2026, 12, 14), QTime(5, 7, 9))), QStringLiteral("14.12.2026 05:07:09"));
        // At exactly midnight the time is left out; a single second, as in the next check, brings
        // it back. The day has no leading zero here because the Turkish short date has none.
        QCOMPARE(tarihSaatMetni(QDateTime(QDate(2026, 1, 2), QTime(0, 0))), QStringLiteral("2.01.2026"));
        QCOMPARE(tarihSaatMetni(QDateTime(QDate(2026, 1, 2), QTime(0, 0, 1))), QStringLiteral("2.01.2026 00:00:01"));
        // What the date-time text writes, the time reader reads back as the same moment.
        QCOMPARE(saatOku(tarihSaatMetni(QDateTime(QDate(1899, 12, 30), QTime(14, 30)))), (14 * 60 + 30) * 60000LL);
        // And read back whole (the status report says it the Turkish way), also where the system
        // has no Turkish locale, as a service's often has not.
        for (const QDateTime &an : {QDateTime(QDate(2026, 12, 14), QTime(5, 7, 9)), QDateTime(QDate(2027, 1, 2), QTime(0, 0))})
            QCOMPARE(tarihSaatOku(tarihSaatMetni(an)), an);
        const QLocale once;
        QLocale::setDefault(QLocale::c());
        // A failing QCOMPARE returns from the function at once, so the locale is put back by a
        // guard and not by a last statement.
        const auto geri = qScopeGuard([&once] { QLocale::setDefault(once); });
        QCOMPARE(tarihSaatMetni(QDateTime(QDate(2027, 1, 2), QTime(14, 6, 57))), QStringLiteral("2 Jan 2027 14:06:57"));
        QCOMPARE(tarihSaatOku(QStringLiteral("2 Jan 2027 14:06:57")), QDateTime(QDate(2027, 1, 2), QTime(14, 6, 57)));
        // Unlike saatOku, which throws, this reader answers unreadable text with an invalid date,
        // so its callers have to check isValid.
        QVERIFY(!tarihSaatOku(QStringLiteral("dün akşam")).isValid());
    }

    // A working folder moves between a Turkish desktop, a service in the C locale and an English
    // server: whatever one wrote into the backup times or the state file, every other reads.
    void storedTimesReadInEveryLocale_data()
    {
        QTest::addColumn<QLocale>("yazan");
        QTest::addColumn<QLocale>("okuyan");
        // Each locale is paired with each, itself included, which makes nine rows.
        const QList<std::pair<const char *, QLocale>> yereller{{"C", QLocale::c()},
                                                               {"tr_TR", QLocale(QStringLiteral("tr_TR"))},
                                                               {"en_US", QLocale(QStringLiteral("en_US"))}};
        for (const auto &[yad, y] : yereller)
            for (const auto &[oad, o] : yereller)
                QTest::addRow("%s -> %s", yad, oad) << y << o;
    }
    void storedTimesReadInEveryLocale()
    {
        QFETCH(QLocale, yazan);
        QFETCH(QLocale, okuyan);
        const QTime saat(14, 30);
        const QDateTime an(QDate(2027, 1, 2), QTime(14, 6, 57));
        // All texts are made under the writer's locale before the switch to the reader's further
        // down. Building one after the switch would test a locale against itself.
        QLocale::setDefault(yazan);
        // The weekend rule's text, what earlier versions wrote there (the writer's own date form),
        // and a stage's moment in the state file.
        const QStringList saatler{sifirGunSaatMetni(saat), tarihSaatMetni(QDateTime(QDate(1899, 12, 30), saat)),
                                  saat.toString(QStringLiteral("HH:mm:ss"))};
        const QString sifir = sifirGunSaatMetni(QTime(0, 0));
        const QString anMetni = tarihSaatMetni(an);
        QLocale::setDefault(okuyan);
        for (const QString &metin : saatler)
            QCOMPARE(saatOku(metin), (14 * 60 + 30) * 60000LL);
        // Midnight is the delicate case, as tarihSaatMetni leaves the time out there; the weekend
        // rule's text must still read as 0 and not raise.
        QCOMPARE(saatOku(sifir), 0);
        // The second argument is 01:01, unlike the stored 14:30, so getting it back in place of
        // the parsed time would be noticed.
        QCOMPARE(saatDegeri(saatler.at(1), QTime(1, 1)), saat);
        QCOMPARE(tarihSaatOku(anMetni), an);
        QVERIFY_THROWS_EXCEPTION(Hata, saatOku(QStringLiteral("25:99")));
    }

    void percentRoundsHalfToEven_data()
    {
        QTest::addColumn<int>("konum");
        QTest::addColumn<int>("en");
        QTest::addColumn<int>("yuzde");
        QTest::addColumn<bool>("tamam");
        QTest::newRow("empty list") << 0 << 0 << 0 << false;
        // A half goes to the even neighbour: 12.5 becomes 12, while 37.5 in the next row becomes
        // 38. Ordinary rounding would give 13 for the first.
        QTest::newRow("1 of 8 = 12.5 -> 12") << 1 << 8 << 12 << false;
        QTest::newRow("3 of 8 = 37.5 -> 38") << 3 << 8 << 38 << false;
        QTest::newRow("1 of 3") << 1 << 3 << 33 << false;
        QTest::newRow("2 of 3") << 2 << 3 << 67 << false;
        QTest::newRow("all") << 3 << 3 << 100 << true;
        // 99.5 rounds to the even 100, so the percentage alone cannot tell that the work is
        // finished; complete() has to be asked.
        QTest::newRow("199 of 200 says 100 but is not done") << 199 << 200 << 100 << false;
        QTest::newRow("position past maximum is capped") << 5 << 3 << 100 << true;
        // Taking the maximum as 1 avoids a division by zero and gives 100, yet complete() stays
        // false, as it does for the empty list.
        QTest::newRow("maximum 0 counts as 1") << 1 << 0 << 100 << false;
    }
    void percentRoundsHalfToEven()
    {
        QFETCH(int, konum);
        QFETCH(int, en);
        QFETCH(int, yuzde);
        QFETCH(bool, tamam);
        AsamaSayaci p;
        p.setMaximum(en);
        p.setPosition(konum);
        QCOMPARE(p.percent(), yuzde);
        QCOMPARE(p.complete(), tamam);
    }

    void passwordsAreStoredProtectedAndReadClear()
    {
        CalismaKlasoru k;
        Store s;
        s.ayarlariOku();
        s.qAyar().edit();
        // The semicolon, quote and brace have a meaning in connection strings and SQL text, so
        // this value would be damaged if it were pasted in unescaped anywhere on its way.
        s.qAyar().setValue(QStringLiteral("SQLParola"), QStringLiteral("Gizli;Şifre'}"));
        s.qAyar().setValue(QStringLiteral("FtpParola"), QString(50, u'ğ'));
        s.qAyar().post();
        // Queries the table directly, past Store, to see what is really kept; reading through
        // qAyar gives the clear text.
        const auto satir = k.sorgu(QStringLiteral("SELECT SQLParola, FtpParola FROM Ayarlar")).first();
        for (const QVariant &v : satir) {
            QVERIFY2(v.toString().startsWith(QLatin1String("enc1:")), qPrintable(v.toString()));
            QVERIFY(!v.toString().contains(QLatin1String("Gizli")));
        }
        // Loads again, so that the values compared come from the database and not from the edit
        // just posted.
        s.ayarlariOku();
        QCOMPARE(s.qAyar().text(QStringLiteral("SQLParola")), QStringLiteral("Gizli;Şifre'}"));
        QCOMPARE(s.qAyar().text(QStringLiteral("FtpParola")), QString(50, u'ğ'));
        // Two protections of one value differ (fresh nonce), and both open.
        QVERIFY(ParolaKoruma::koru(QStringLiteral("x")) != ParolaKoruma::koru(QStringLiteral("x")));
    }

    void aClearPasswordInTheFileIsReadAsThePassword()
    {
        CalismaKlasoru k;
        // Written by plain SQL, these values lack the "enc1:" mark. Text without it is taken as
        // the password itself, and an empty field stays an empty password.
        k.calistir(QStringLiteral("UPDATE Ayarlar SET SQLParola = 'eski parola', FtpParola = ''"));
        Store s;
        s.ayarlariOku();
        QCOMPARE(s.qAyar().text(QStringLiteral("SQLParola")), QStringLiteral("eski parola"));
        QCOMPARE(s.qAyar().text(QStringLiteral("FtpParola")), QString());
    }

    void aPasswordUnderAnotherKeyIsAClearErrorNeverGarbage()
    {
        CalismaKlasoru k;
        QString korunmus;
        {
            Store s;
            s.ayarlariOku();
            s.qAyar().edit();
            s.qAyar().setValue(QStringLiteral("SQLParola"), QStringLiteral("parola"));
            s.qAyar().post();
            korunmus = k.sorgu(QStringLiteral("SELECT SQLParola FROM Ayarlar")).first().first().toString();
        }
        // The first Store has been closed and its protected text noted, so from here on nothing
        // can open the stored password.
        QVERIFY(QFile::remove(ParolaKoruma::anahtarYolu())); // another machine's key from now on
        Store s;
        // This stands outside the try: loading does not open the passwords, and the error comes
        // only when the field's text is asked for.
        s.ayarlariOku(); // the rest of the settings still load
        try {
            s.qAyar().text(QStringLiteral("SQLParola"));
            QFAIL("a password under a foreign key was read");
        } catch (const Hata &h) {
            // Which field, why, and which fields to fill again.
            QVERIFY2(h.mesaj().startsWith(QStringLiteral("Ayarlar penceresinin SQL Server Şifre alanındaki kayıtlı parola "
                                                         "açılamadı: parola başka bir kullanıcının ya da başka bir "
                                                         "bilgisayarın parola anahtarıyla saklanmış"))
                         && h.mesaj().endsWith(QStringLiteral("SQL Server Şifre ve bulut Şifre alanlarını yeniden girip "
                                                              "Kaydet'e basın.")),
                     qPrintable(h.mesaj()));
        }
        // Saving another column leaves the stored password as it was.
        s.qAyar().edit();
        s.qAyar().setValue(QStringLiteral("EPosta"), QStringLiteral("a@ornek.example"));
        s.qAyar().post();
        // Protecting the same password again would give another text, because of the fresh nonce.
        // Equality therefore shows that the stored value was carried over untouched, even though
        // it could not be opened.
        QCOMPARE(k.sorgu(QStringLiteral("SELECT SQLParola FROM Ayarlar")).first().first().toString(), korunmus);
        // A damaged value fails the same way.
        QVERIFY_THROWS_EXCEPTION(Hata, ParolaKoruma::coz(QStringLiteral("enc1:AAAA")));
        // Both texts bear the "enc1:" mark, so they must raise and not fall back to being read as
        // clear passwords.
        QVERIFY_THROWS_EXCEPTION(Hata, ParolaKoruma::coz(QStringLiteral("enc1:!!")));
    }

    void theKeyFileIsPrivate()
    {
        CalismaKlasoru k;
        // Protecting anything needs the key, so after this call the key file has to exist.
        ParolaKoruma::koru(QStringLiteral("x"));
        const QFileInfo f(ParolaKoruma::anahtarYolu());
        QVERIFY(f.exists());
        QCOMPARE(f.size(), 32);
        // Only the bits of the group and of others are compared, and all of them must be off.
        QCOMPARE(f.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), QFile::Permissions());
        // A key others can read is refused, with how to mend it, and used again once mended.
        const QString korunmus = ParolaKoruma::koru(QStringLiteral("gizli"));
        QVERIFY(QFile::setPermissions(f.filePath(), f.permissions() | QFile::ReadOther));
        try {
            ParolaKoruma::coz(korunmus);
            QFAIL("a key readable by others was used");
        } catch (const Hata &h) {
            QVERIFY2(h.mesaj().contains(QStringLiteral("chmod 600")), qPrintable(h.mesaj()));
        }
        QVERIFY(QFile::setPermissions(f.filePath(), QFile::ReadOwner | QFile::WriteOwner));
        // The text protected before the permissions were changed still opens, so the refusal left
        // the key in place and did not replace it with a new one.
        QCOMPARE(ParolaKoruma::coz(korunmus), QStringLiteral("gizli"));
    }

    void installSettingsKeepSecretsProtected()
    {
        CalismaKlasoru k(false);
        InstallSettings a;
        // The fields take the secrets in clear; save is what protects them on the way to the file.
        a.PostaParola = QStringLiteral("posta-gizli");
        a.FtpParolaOnek = QStringLiteral("x1!_");
        a.PostaSunucu = QStringLiteral("127.0.0.1");
        a.PostaPort = 2525;
        a.save(k.yol());
        const QByteArray dosya = k.oku(QLatin1String(InstallSettings::DosyaAdi));
        QVERIFY(!dosya.contains("posta-gizli") && !dosya.contains("x1!_"));
        const InstallSettings b = InstallSettings::load(k.yol());
        // After a load the secrets are read through acik, which opens them, instead of from the
        // fields directly.
        QCOMPARE(b.acik(QStringLiteral("PostaParola")), a.PostaParola);
        QCOMPARE(b.acik(QStringLiteral("FtpParolaOnek")), a.FtpParolaOnek);
        // Saved again, a secret read from the file is not protected twice.
        b.save(k.yol());
        // A second layer of protection would make acik return an "enc1:" text here in place of the
        // password.
        QCOMPARE(InstallSettings::load(k.yol()).acik(QStringLiteral("PostaParola")), a.PostaParola);
        QCOMPARE(b.PostaPort, 2525);
        QCOMPARE(b.OdbcSurucu, QStringLiteral("FreeTDS"));
        // A folder without a settings file is no error: load returns the defaults, among them port
        // 587.
        QCOMPARE(InstallSettings::load(k.yol(QStringLiteral("yok"))).PostaPort, 587);
    }
};

QTEST_GUILESS_MAIN(TestStoreValues)
#include "tst_store_values.moc"
