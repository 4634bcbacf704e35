#pragma once
#include "platform/data/Dialect.h"
#include "platform/os/Error.h"

#include <QPointer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zv::data {

namespace detail {
// The engine's handle of an open SQLite connection, shared with the statements prepared on it by hand.
// The connection finalizes them before it closes (the engine will not close with one left) and clears
// `db`, so a statement kept longer knows it is gone.
struct NativeLink {
    sqlite3* db = nullptr;
    QPointer<QSqlDriver> driver; // Qt's side of the same handle
    std::vector<sqlite3_stmt*> statements;
};
} // namespace detail

ZV_DECLARE_EXCEPTION(EDatabaseError, zv::Exception);
// The link to the server is gone; an open transaction went with it (the server rolls it back).
ZV_DECLARE_EXCEPTION(ELostConnection, EDatabaseError);

// Where and how to connect. For SQLite `database` is the file path.
struct ConnectionParams {
    Engine engine = Engine::SQLite;
    QString server;
    QString database;
    QString user;
    QString password;
    QString odbcDriver; // empty: DefaultOdbcDriver
    bool encrypt = true;

    static inline const QString DefaultOdbcDriver = QStringLiteral("ODBC Driver 18 for SQL Server");

    // What a message may name: the server and database, or the file. Never the password.
    QString describe() const;
    // The ODBC connection string for SQL Server, password included: never log or show it.
    QString odbcConnectionString() const;
};

// One database connection with explicit transactions: no nesting, nothing started on its own, and an
// open transaction rolled back on close. After a failed open the next use tries once more. A link lost
// underneath is found when a statement fails and a probe fails too: the connection then forgets its
// transaction, closes, raises ELostConnection, and the next access connects again by itself.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setParams(const ConnectionParams& params);
    const ConnectionParams& params() const { return params_; }

    // Opens with the current parameters; throws EDatabaseError naming the server or file.
    void open();
    void open(const ConnectionParams& params);
    bool isOpen() const;
    // Opens when closed: the on-demand connect before first use.
    void ensureOpen();
    void close();

    bool inTransaction() const { return inTransaction_; }
    void startTransaction();
    void commit();
    void rollback();

    // Runs a statement written in the server's form, with named parameters (":name") bound.
    QSqlQuery exec(const QString& sql, const QVariantMap& params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantMap& params = {});
    // Runs an INSERT and returns the identity it created.
    qint64 insert(const QString& sql, const QVariantMap& params = {});
    // Number of rows the last statement run through exec() touched.
    int lastRowsAffected() const { return lastRowsAffected_; }

    // After a statement failed: when the link is gone, closes and raises ELostConnection with `reason`;
    // otherwise returns, and the caller reports its own error.
    void throwIfLost(const QString& reason);

    const Dialect& dialect() const { return *dialect_; }
    QSqlDatabase database() const;
    // The SQLite handle while open; null on other engines.
    const std::shared_ptr<detail::NativeLink>& nativeLink() const { return native_; }

private:
    QSqlQuery prepareAndRun(const QString& sql, const QVariantMap& params);
    void releaseNative();
    void checkSchema();
    bool linkLost() const;
    [[noreturn]] void lost(const QString& reason);
    [[noreturn]] void fail(const QString& what, const QString& driverText) const;

    QString name_;
    ConnectionParams params_;
    std::unique_ptr<Dialect> dialect_;
    std::shared_ptr<detail::NativeLink> native_;
    bool inTransaction_ = false;
    int lastRowsAffected_ = 0;
};

// Rolls back on scope exit unless committed: the try/finally of a unit of work.
class Transaction {
public:
    explicit Transaction(Connection& c) : c_(c) { c_.startTransaction(); }
    ~Transaction()
    {
        if (!done_ && c_.inTransaction()) {
            try {
                c_.rollback();
            } catch (...) {
            }
        }
    }
    void commit()
    {
        c_.commit();
        done_ = true;
    }

private:
    Connection& c_;
    bool done_ = false;
};

// Several reads under one transaction, ended on scope exit, when the connection has none open and the
// engine takes its lock per statement: a file database then locks once for all of them. Inside a
// transaction, or on a server, it does nothing.
class ReadTransaction {
public:
    explicit ReadTransaction(Connection& c);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Connection* started_ = nullptr;
};

} // namespace zv::data
