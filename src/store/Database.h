#pragma once
// The connection to "ZuzorAzuvir.mdb" in the working directory (ADOConnection1). Opened by the first
// query that needs it; never creates the file, its tables or columns.
#include <QObject>
#include <QSqlDatabase>
#include <QString>

class Database : public QObject {
    Q_OBJECT
public:
    static constexpr auto DosyaAdi = "ZuzorAzuvir.mdb";

    explicit Database(QObject *parent = nullptr);
    ~Database() override;

    // Opens the file when it is not open; raises with the file named when it is missing or
    // lacks a table or column. A failed open leaves the connection closed, so the next use retries.
    void ensureOpen();
    bool isOpen() const;
    void close();

    // Runs a statement with no result (values bound in order).
    void execute(const QString &sql, const QVariantList &values = {});
    QSqlDatabase &db();
    QString filePath() const; // the absolute path, for messages

signals:
    void connectComplete(); // emitted once each time an open succeeds

private:
    void checkSchema();
    QString connectionName_;
    QSqlDatabase db_;
};
