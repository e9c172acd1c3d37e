// Wiping a secret once it has been sent: the bytes of a buffer the value owns become zeros in place
// (no copy of the secret is made on the way), while a buffer shared with another owner or a
// constant is left as it is and only let go.
#include "platform/GizliSil.h"

#include <QtTest>

class TestGizliSil : public QObject {
    Q_OBJECT

private slots:
    void kendiTamponuYerindeSilinir();
    void paylasilanTamponaDokunulmaz();
};

void TestGizliSil::kendiTamponuYerindeSilinir()
{
    QByteArray bayt = QByteArrayLiteral("PWD={Gizli;Parola};").toUpper(); // a buffer of its own
    const char *baytYeri = bayt.constData();
    const qsizetype baytBoyu = bayt.size();
    gizliSil(bayt);
    QVERIFY(bayt.isEmpty());
    QCOMPARE(bayt.constData(), baytYeri);
    QCOMPARE(QByteArray(baytYeri, baytBoyu), QByteArray(baytBoyu, '\0'));

    QString metin = QStringLiteral("DRIVER={FreeTDS};UID=sa;PWD=") + QStringLiteral("Şifre ğüşıöç");
    const QChar *metinYeri = metin.constData();
    const qsizetype metinBoyu = metin.size();
    gizliSil(metin);
    QVERIFY(metin.isEmpty());
    QCOMPARE(metin.constData(), metinYeri);
    QCOMPARE(QString(metinYeri, metinBoyu), QString(metinBoyu, QChar(0)));
}

void TestGizliSil::paylasilanTamponaDokunulmaz()
{
    const QByteArray baytAsli = QByteArray("Gizli.Parola-1").repeated(2);
    QByteArray baytKopya = baytAsli;
    gizliSil(baytKopya);
    QVERIFY(baytKopya.isEmpty());
    QCOMPARE(baytAsli, QByteArray("Gizli.Parola-1Gizli.Parola-1"));

    const QString metinAsli = QString::fromUtf8("Şifre").repeated(2);
    QString metinKopya = metinAsli;
    gizliSil(metinKopya);
    QVERIFY(metinKopya.isEmpty());
    QCOMPARE(metinAsli, QStringLiteral("ŞifreŞifre"));

    // Read-only data: writing to it would end the test with a crash.
    QString sabit = QStringLiteral("sabit parola");
    QByteArray hamVeri = QByteArray::fromRawData("ham parola", 10);
    gizliSil(sabit);
    gizliSil(hamVeri);
    QVERIFY(sabit.isEmpty() && hamVeri.isEmpty());
}

QTEST_GUILESS_MAIN(TestGizliSil)
#include "tst_gizlisil.moc"
