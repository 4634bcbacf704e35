/*
 * Wraps the SQLite C API so that every failure becomes a SchemaError carrying a step label and
 * SQLite's own message. Connection owns the handle. Statement holds a reference to a Connection,
 * which must outlive it, and is prepared once. After each run() it is reset with its bindings
 * cleared so it can be bound again. next() leaves it mid-iteration until the caller calls reset().
 */
#include "db/Sqlite.h"

namespace zv::db::sqlite {

Connection::Connection(const QString& path, int flags)
{
    const QByteArray name = path.toUtf8();
    // sqlite3_open_v2 may hand back a handle even on failure, and that handle must still be
    // closed; a null handle means allocation failed.
    if (sqlite3_open_v2(name.constData(), &db_, flags, nullptr) != SQLITE_OK) {
        const QString reason = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("sin memoria");
        sqlite3_close(db_);
        db_ = nullptr;
        throw SchemaError(QStringLiteral("No se pudo abrir la base de datos %1: %2").arg(path, reason));
    }
    sqlite3_extended_result_codes(db_, 1);
}

Connection::~Connection()
{
    // sqlite3_close_v2 accepts null and defers the close while statements are still unfinalized.
    sqlite3_close_v2(db_);
}

void Connection::exec(const QByteArray& sql, const QString& step)
{
    char* err = nullptr;
    // sqlite3_exec runs each statement of the script in order and stops at the first error; err is
    // allocated by SQLite and released with sqlite3_free.
    if (sqlite3_exec(db_, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString reason = QString::fromUtf8(err ? err : sqlite3_errmsg(db_));
        sqlite3_free(err);
        throw SchemaError(QStringLiteral("%1: %2").arg(step, reason));
    }
}

void Connection::fail(const QString& step) const
{
    throw SchemaError(QStringLiteral("%1: %2").arg(step, QString::fromUtf8(sqlite3_errmsg(db_))));
}

Statement::Statement(Connection& db, const char* sql) : db_(db), sql_(sql)
{
    // A length of -1 reads the SQL up to its terminating NUL.
    if (sqlite3_prepare_v3(db.handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
        db.fail(QStringLiteral("Sentencia no válida (%1)").arg(QString::fromUtf8(sql).left(60)));
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

Statement& Statement::bind(int i, std::int64_t v)
{
    sqlite3_bind_int64(stmt_, i, v);
    return *this;
}

Statement& Statement::bind(int i, double v)
{
    sqlite3_bind_double(stmt_, i, v);
    return *this;
}

Statement& Statement::bind(int i, std::string_view v)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may point at a temporary, such as
    // the toStdString() result in createDatabase.
    sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bindNull(int i)
{
    sqlite3_bind_null(stmt_, i);
    return *this;
}

std::int64_t Statement::run()
{
    const int rc = sqlite3_step(stmt_);
    // SQLITE_ROW also counts as success; only the first row is stepped.
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        // The reset comes first because fail always throws.
        sqlite3_reset(stmt_);
        db_.fail(QStringLiteral("Error al ejecutar (%1)").arg(QString::fromUtf8(sql_).left(60)));
    }
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    // The row id is per connection, so a non-insert statement returns the id of the previous
    // insert.
    return db_.lastId();
}

bool Statement::next()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        db_.fail(QStringLiteral("Error al leer (%1)").arg(QString::fromUtf8(sql_).left(60)));
    return false;
}

QString Statement::text(int col) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    // Reading the byte count after sqlite3_column_text gives the UTF-8 length; SQL NULL yields a
    // null QString.
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, col)) : QString();
}

void Statement::reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

} // namespace zv::db::sqlite
