#pragma once
#include "db/Schema.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <cstdint>
#include <string_view>

namespace zv::db::sqlite {

// Owns one sqlite3 connection; every failure becomes a SchemaError naming the step.
class Connection {
public:
    Connection(const QString& path, int flags);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return db_; }
    void exec(const QByteArray& sql, const QString& step);
    [[noreturn]] void fail(const QString& step) const;
    std::int64_t lastId() const { return sqlite3_last_insert_rowid(db_); }

private:
    sqlite3* db_ = nullptr;
};

// A prepared statement, reset after each step so it can be reused with new values.
class Statement {
public:
    Statement(Connection& db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int i, std::int64_t v);
    Statement& bind(int i, int v) { return bind(i, static_cast<std::int64_t>(v)); }
    Statement& bind(int i, double v);
    Statement& bind(int i, std::string_view v);
    Statement& bind(int i, const char* v) { return bind(i, std::string_view(v)); }
    Statement& bind(int i, const std::string& v) { return bind(i, std::string_view(v)); }
    Statement& bindNull(int i);

    // Runs a statement that returns no rows; returns the new row id.
    std::int64_t run();
    // Steps once; true while a row is there.
    bool next();
    std::int64_t int64(int col) const { return sqlite3_column_int64(stmt_, col); }
    QString text(int col) const;
    double real(int col) const { return sqlite3_column_double(stmt_, col); }
    bool isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
    void reset();

private:
    Connection& db_;
    sqlite3_stmt* stmt_ = nullptr;
    const char* sql_;
};

} // namespace zv::db::sqlite
