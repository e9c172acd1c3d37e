#pragma once
// What the local test servers (tests/support/sunucular/*.py) have in common: started with
// /usr/bin/python3 for one test, listening on 127.0.0.1 on a port of their own choosing, keeping a
// JSON log of what they received, stopped again when the fixture goes (or the test dies).
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class YerelSunucu {
public:
    virtual ~YerelSunucu();
    YerelSunucu(const YerelSunucu &) = delete;
    YerelSunucu &operator=(const YerelSunucu &) = delete;

    // Whether the server is up; if not, hata() says why. Check it first: QVERIFY2(s.calisiyor(), ...).
    bool calisiyor() const { return port_ != 0; }
    QString hata() const { return hata_; }
    quint16 port() const { return port_; }

    void durdur();

    // The server's log so far, one JSON object per line it wrote.
    QList<QJsonObject> gunluk() const;
    // FTP and SMTP: the commands received, in order, as "CMD arg" ("CMD" alone without one).
    // Passwords are there in clear: the tests check what a client made of its settings.
    QStringList komutlar() const;

    // tests/support/sunucular/ under ZUZOR_SOURCE_DIR, which CTest sets for every test.
    static QString betikKlasoru();

protected:
    YerelSunucu() = default;
    // Runs the script with arg plus --port-file and --log, and waits for its port.
    void baslat(const QString &betik, const QStringList &arg);
    // A path in the server's own temporary folder, which lives as long as the fixture.
    QString dosya(const QString &ad) const { return klasor_.filePath(ad); }
    void hataVer(const QString &neden) { hata_ = neden; }

private:
    bool portuBekle(const QString &betik);

    QTemporaryDir klasor_;
    QProcess surec_;
    quint16 port_ = 0;
    QString hata_;
};
