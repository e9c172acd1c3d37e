#pragma once
// The two tables of "ZuzorAzuvir.mdb": every column with its type and width, in declaration order.
#include <QList>
#include <QString>
#include <QStringList>

enum class ColumnType {
    AutoNumber, // 32-bit key assigned by the database
    Text,       // width in characters
    LongInt,    // 32-bit signed
    YesNo,
    Currency,   // held as ten-thousandths in a 64-bit integer: 4 decimals, exact
    DateTime,   // local date and time to the second
};

struct Column {
    QString name;
    ColumnType type;
    int width = 0;      // Text only: the most characters a value may have
    bool secret = false; // stored protected, held clear in memory
    // What the user finds it by in the table's window ("Log E-Posta"), for messages; empty when no
    // window shows it. And, for a text too long, what to do instead, when there is better advice
    // than a shorter value.
    QString label = {};
    QString tooLongAdvice = {};
    // For a name the program sends to a server and writes on lines (a database's): what to do about
    // a stored value holding a control character (U+0000 to U+001F, U+007F), which the row is then
    // refused for where it is read. Empty: any text.
    QString controlAdvice = {};
};

struct Table {
    QString name;
    QString key;
    QList<Column> columns;
    QString window = {};   // the window that edits the labelled columns ("Ayarlar")
    QString userName = {}; // what the user calls its rows ("yedekleme listesi"), for messages
    QString rowName = {};  // the column that names a row for the user ("Aciklama"), for messages

    int indexOf(const QString &columnName) const; // -1 when the table has no such column
    const Column &column(const QString &columnName) const; // raises when missing
    QStringList createStatements() const;     // what the setup tool runs
};

// The settings record Ayar: the one row of the table Ayarlar.
const Table &Ayar();
// The job record Islem: one row of the table Islemler per database.
const Table &Islem();

// Room the protected form of a secret needs in the file; the clear value keeps its own width.
constexpr int SecretStoredWidth = 255;
