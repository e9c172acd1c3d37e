#pragma once
// A statement refused the way SQL Server refuses it: number, state, class and text of its ERROR token.
#include <QString>

struct SqlHatasi {
    int numara;
    int durum;
    int sinif;
    QString metin;

    static SqlHatasi sozdizimi(const QString &yakin)
    {
        return {102, 1, 15, QStringLiteral("Incorrect syntax near '%1'.").arg(yakin)};
    }
    static SqlHatasi desteklenmiyor(const QString &komut)
    {
        return {50000, 1, 16, QStringLiteral("tdsstandin cannot answer this statement: %1").arg(komut.left(200))};
    }
};
