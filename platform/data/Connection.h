#pragma once
#include "platform/data/Dialect.h"
#include "platform/os/Error.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace zv::data {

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

private:
    QSqlQuery prepareAndRun(const QString& sql, const QVariantMap& params);
    void checkSchema();
    bool linkLost() const;
    [[noreturn]] void lost(const QString& reason);
    [[noreturn]] void fail(const QString& what, const QString& driverText) const;

    QString name_;
    ConnectionParams params_;
    std::unique_ptr<Dialect> dialect_;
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

} // namespace zv::data
