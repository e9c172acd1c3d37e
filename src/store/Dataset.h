#pragma once
// A cached, client-side view of one table's query with one current row (qAyar, qIslem):
// re-query, walk, insert, edit, set, commit (post), cancel and delete, each commit written at once.
#include "store/Schema.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QVariant>

class Database;

class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Closed, Browse, Insert, Edit };

    Dataset(Database &db, const Table &table, QObject *parent = nullptr);

    const Table &table() const { return table_; }
    State state() const { return state_; }
    bool isOpen() const { return state_ != State::Closed; }

    // Setting the statement closes the view (a pending insert or edit is lost).
    void setSql(const QString &sql);
    const QString &sql() const { return sql_; }
    void open();    // runs the statement, reads every row, current row = first
    void close();
    void requery(); // close and open again

    void first();
    void next();
    bool eof() const;
    int recNo() const;       // 1-based; 0 when empty
    int recordCount() const;
    void moveTo(int row);    // 0-based, clamped

    void insert();
    void edit();             // on an empty view this starts a new row
    void setValue(const QString &column, const QVariant &value);
    void post();             // writes the pending row; refused rows stay pending
    void cancel();
    void remove();           // deletes the current row from the file at once

    // The current row's value (the pending one while inserting or editing). Empty view: empty text,
    // 0, false. Typed: QString, int, bool, qlonglong (Currency, ten-thousandths), QDateTime.
    QVariant value(const QString &column) const;
    QString text(const QString &column) const { return value(column).toString(); }
    // A cached row's value by position, for the grid.
    QVariant cell(int row, int column) const;
    // Why the current row cannot be used whole (a secret this key cannot open, a name holding a
    // control character), as value() raises it for the column concerned; empty when it can. A
    // caller walking the rows skips such a row with this message instead of failing on it.
    QString rowError() const;
    // The same for a cached row by position.
    QString rowError(int row) const;
    // One column of the row whose key is `key`, written to the file at once and into the cached
    // row, without moving the current row and without touching an insert or edit under way (of
    // this row too: its other columns stay pending). Raises as post() does.
    void writeByKey(const QVariant &key, const QString &column, const QVariant &value);

signals:
    void reset();                 // all rows replaced (open, close)
    void rowChanged(int row);     // values of a cached row changed
    void rowInserted(int row);
    void rowRemoved(int row);
    void currentChanged(int row); // -1 when there is none

private:
    struct Row {
        QList<QVariant> values; // in the table's column order, clear values
        QSet<int> unreadable;   // secret columns whose stored form could not be opened
        QString unreadableReason;
    };

    void requireOpen() const;
    void checkBrowse();
    Row readRow(const class QSqlRecord &record, int position) const;
    void refuseControls(Row &row, int position) const;
    QVariant coerce(const Column &c, const QVariant &v) const;
    void validate(const Row &row) const;
    QVariant toStorage(const Column &c, const QVariant &v) const;
    QVariant fromStorage(const Column &c, const QVariant &v) const;
    void postInsert();
    void postEdit();
    void setCurrent(int row);
    const Row *currentRow() const;

    Database &db_;
    const Table &table_;
    QString sql_;
    State state_ = State::Closed;
    QList<Row> rows_;
    int current_ = -1;
    bool eof_ = true;
    Row pending_;
    QSet<int> modified_;
};
