#pragma once
// Texts that go to SQL Server: the ODBC connection string and values quoted inside statements.
#include <QString>

struct SqlGiris {
    QString surucu = QStringLiteral("FreeTDS"); // the ODBC driver's name (an installation setting)
    QString sunucu;    // SQLSunucu: host, host,port or host\INSTANCE
    QString kullanici; // SQLKullanici
    QString parola;    // SQLParola, clear
};

// "DRIVER={..};UID=..;PWD=..;SERVER=..;TDS_Version=7.4;" — login, password and server in that order.
// Every value stays one value: a value that needs it is enclosed in braces, and a value the
// driver could not read back whole is refused with a Turkish error rather than sent. The text holds
// the password: its owner wipes it (gizliSil) once the connection is made.
QString baglantiMetni(const SqlGiris &giris);
// One value as the connection string carries it (see the .cpp for the driver's reading).
QString baglantiDegeri(const QString &ad, const QString &deger);

// [name] with every ] doubled: a database name as an identifier.
QString koseliAd(const QString &ad);
// N'text' with every ' doubled: a text as a Unicode string literal.
QString metinSabiti(const QString &metin);
