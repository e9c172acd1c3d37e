#pragma once
// A fresh working folder for one test: a temporary directory made current, with its own
// configuration folder (so the password key is the test's own), restored when it goes.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class CalismaKlasoru {
public:
    // With a database made as the setup tool makes it, unless told otherwise.
    explicit CalismaKlasoru(bool veritabaniIle = true);
    ~CalismaKlasoru();
    CalismaKlasoru(const CalismaKlasoru &) = delete;
    CalismaKlasoru &operator=(const CalismaKlasoru &) = delete;

    QString yol(const QString &ad = {}) const; // absolute path inside the folder
    QString veritabani() const { return yol(QStringLiteral("ZuzorAzuvir.mdb")); }
    // Runs SQL on the database through a separate connection, as another program would.
    QList<QVariantList> sorgu(const QString &sql) const;
    void calistir(const QString &sql) const;
    QByteArray oku(const QString &ad) const;

private:
    QTemporaryDir dir_;
    QString eskiKlasor_;
    QByteArray eskiConfig_;
};
