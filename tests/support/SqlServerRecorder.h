#pragma once
// A stand-in for the ODBC driver that records what the module would send to SQL Server.
//
// install() registers it under the name "QODBC", so a Connection opened for SQL Server talks to it.
// It prepares and "runs" every statement without a server: each statement is recorded as the ODBC
// driver receives it (Qt has already turned named parameters into '?'), writes report one row
// touched, and an INSERT that reads its identity back gets a fresh key. A SELECT returns what the
// responder gives for it, or nothing.
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace zv::test {

struct RecordedStatement {
    QString sent;    // as the ODBC driver receives it: positional '?' markers
    QString written; // as the module wrote it, before Qt replaced its named parameters
};

class SqlServerRecorder {
public:
    static void install();

    // Statements prepared or run since the last take, in order.
    static QList<RecordedStatement> take();

    // The result of a statement, from its text as written and its bound values in order; false
    // leaves it without rows.
    using Responder = std::function<bool(const QString& written, const QVariantList& values,
                                         QStringList& columns, QList<QVariantList>& rows)>;
    static void setResponder(Responder responder);
    // The columns the driver reports for a table.
    static void setTable(const QString& table, const QSqlRecord& columns);
};

// A statement as SQL Server receives it from the ODBC driver: each '?' outside string literals and
// comments becomes @P1, @P2, ... in order.
QString asServerReceivesIt(const QString& sent);

} // namespace zv::test
