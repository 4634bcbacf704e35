/*
 * Runs one prepared SQL statement through one of two back ends, chosen when it is built. If the
 * connection exposes a native link with an open sqlite3 handle, a SqliteStatement drives the
 * engine's C calls directly. Otherwise a QtStatement wraps a QSqlQuery. The public methods only
 * forward to that implementation. The expected order is bind values, exec, then next/value per
 * row, then finish. On SQLite, exec already steps to the first row and keeps it for the first
 * next(), and the first bind after a run resets the statement once.
 */
#include "platform/data/PreparedStatement.h"

#include "platform/data/Connection.h"
#include "platform/data/VariantKinds.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace zv::data {

// The interface both back ends implement; PreparedStatement owns exactly one through d_, set in
// its constructor.
class PreparedStatement::Impl {
public:
    virtual ~Impl() = default;
    virtual bool belongsTo(const Connection& c) const = 0;
    virtual void bind(int index, const QVariant& value) = 0;
    virtual void bind(const QString& name, const QVariant& value) = 0;
    virtual QSqlRecord record() const = 0;
    virtual bool exec() = 0;
    virtual bool next() = 0;
    virtual QVariant value(int column) const = 0;
    virtual int rowsAffected() const = 0;
    virtual QVariant lastInsertId() const = 0;
    virtual bool hasLastInsertId() const = 0;
    virtual QString errorText() const = 0;
    virtual void finish() = 0;
};

namespace {

// Prefers the database's own message and falls back to the driver's; when both are blank the
// result is an empty string.
QString queryError(const QSqlQuery& q)
{
    const QSqlError e = q.lastError();
    QString m = e.databaseText().trimmed();
    if (m.isEmpty())
        m = e.driverText().trimmed();
    return m;
}

class QtStatement final : public PreparedStatement::Impl {
public:
    QtStatement(Connection& c, const QString& sql) : query_(c.database()), driver_(c.database().driver())
    {
        // Forward-only lets Qt drop each row once it has been passed instead of keeping the whole
        // result.
        query_.setForwardOnly(true);
        if (!query_.prepare(sql))
            throw EDatabaseError(queryError(query_));
    }
    // Compares driver object identity, so a connection whose database now has a different driver
    // object no longer matches.
    bool belongsTo(const Connection& c) const override { return driver_ == c.database().driver(); }
    void bind(int index, const QVariant& value) override { query_.bindValue(index, value); }
    // Qt expects the marker name with its colon, so "id" is bound as ":id".
    void bind(const QString& name, const QVariant& value) override { query_.bindValue(u':' + name, value); }
    QSqlRecord record() const override { return query_.record(); }
    bool exec() override { return query_.exec(); }
    bool next() override { return query_.next(); }
    QVariant value(int column) const override { return query_.value(column); }
    int rowsAffected() const override { return query_.numRowsAffected(); }
    QVariant lastInsertId() const override { return query_.lastInsertId(); }
    // The driver pointer taken at construction may be null, which reads as no last-insert-id
    // support.
    bool hasLastInsertId() const override { return driver_ && driver_->hasFeature(QSqlDriver::LastInsertId); }
    QString errorText() const override { return queryError(query_); }
    void finish() override { query_.finish(); }

private:
    QSqlQuery query_;
    const QSqlDriver* driver_;
};

// As Qt's drivers take it: a null text, date or byte array is the database's NULL, not an empty value.
// An unsigned whole number past the signed 64-bit range goes as its text, never wrapped.
bool fitsInt64(const QVariant& v)
{
    // True for every type except unsigned 64-bit values above the signed maximum. For example, a
    // ULongLong of 9223372036854775808 gives false, so bind() skips the int64 path and the
    // switch's default binds it as its text.
    return (v.typeId() != QMetaType::ULongLong && v.typeId() != QMetaType::ULong) ||
           v.toULongLong() <= quint64(std::numeric_limits<qint64>::max());
}

// Looks inside the held value as well as at QVariant::isNull, so a variant holding a null QString,
// QByteArray, date, time or datetime also binds as SQL NULL.
bool isNullValue(const QVariant& v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDate:
        return v.toDate().isNull();
    case QMetaType::QTime:
        return v.toTime().isNull();
    case QMetaType::QDateTime:
        return v.toDateTime().isNull();
    default:
        return false;
    }
}

class SqliteStatement final : public PreparedStatement::Impl {
public:
    SqliteStatement(const std::shared_ptr<detail::NativeLink>& link, const QString& sql) : link_(link)
    {
        const QByteArray text = sql.toUtf8();
        // The byte length is passed explicitly, so the text needs no terminating zero. The
        // persistent flag tells the engine this statement will be reused many times.
        if (sqlite3_prepare_v3(link_->db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &st_,
                               nullptr) != SQLITE_OK) {
            const QString reason = QString::fromUtf8(sqlite3_errmsg(link_->db));
            // Finalizing is still called when preparation failed; st_ may be null there, which the
            // engine ignores.
            sqlite3_finalize(st_);
            throw EDatabaseError(reason);
        }
        // Registered on the shared link; the destructor removes it again, but only while the link
        // is alive.
        link_->statements.push_back(st_);
        // SQLite numbers parameters from 1; they are stored from 0. Unnamed "?" and "$" or "?NNN"
        // names are skipped. ":a" and "@A" are distinct parameters that both land under "a", which
        // is why a name maps to a list.
        for (int i = 1; i <= sqlite3_bind_parameter_count(st_); ++i)
            if (const char* n = sqlite3_bind_parameter_name(st_, i); n && (n[0] == ':' || n[0] == '@'))
                names_[QString::fromUtf8(n + 1).toLower()].push_back(i - 1);
    }
    ~SqliteStatement() override
    {
        if (!alive())
            return;
        auto& all = link_->statements;
        all.erase(std::remove(all.begin(), all.end(), st_), all.end());
        sqlite3_finalize(st_);
    }

    bool belongsTo(const Connection& c) const override { return alive() && c.nativeLink() == link_; }

    void bind(int index, const QVariant& v) override
    {
        if (!alive())
            return;
        if (!pending_) {
            // A result still open from the last run holds the engine's read; a new run starts afresh.
            sqlite3_reset(st_);
            pending_ = true;
        }
        // The caller's index is 0-based, and SQLite's is 1-based.
        const int i = index + 1;
        if (isNullValue(v)) {
            sqlite3_bind_null(st_, i);
            return;
        }
        // Every integer kind that fits 64 bits goes as an engine integer.
        if (isInteger(v) && fitsInt64(v)) {
            sqlite3_bind_int64(st_, i, v.toLongLong());
            return;
        }
        switch (v.typeId()) {
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            sqlite3_bind_int64(st_, i, v.toLongLong());
            break;
        case QMetaType::Bool:
            sqlite3_bind_int(st_, i, v.toBool() ? 1 : 0);
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(st_, i, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            // SQLITE_TRANSIENT makes the engine copy the bytes, because b is destroyed when this
            // case ends.
            sqlite3_bind_blob64(st_, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QString: {
            const QString* s = static_cast<const QString*>(v.constData());
            bindText(i, *s);
            break;
        }
        default:
            // Dates and the rest arrive as the dialect stores them; anything else as its text.
            bindText(i, v.toString());
            break;
        }
    }

    void bind(const QString& name, const QVariant& v) override
    {
        // Names are matched lower-cased. A name the SQL never uses is ignored silently.
        const auto it = names_.constFind(name.toLower());
        if (it == names_.constEnd())
            return;
        // Each index goes through bind(int), so the reset before a new run still happens only
        // once.
        for (int i : *it)
            bind(i, v);
    }

    // As Qt's driver names the types: by the declared type of the column, else by the first row's value.
    QSqlRecord record() const override
    {
        QSqlRecord r;
        // A statement whose link has closed reports no columns at all.
        if (!alive())
            return r;
        for (int i = 0; i < sqlite3_column_count(st_); ++i) {
            const QString name = QString::fromUtf8(sqlite3_column_name(st_, i)).remove(u'"');
            const char* declared = sqlite3_column_decltype(st_, i);
            QMetaType type;
            // The declared type is matched lower-cased and whole, except for the numeric prefix.
            // For example, "NUMERIC(12,2)" gives double, "INTEGER" gives int, and "BIGINT" or
            // "VARCHAR(40)" gives QString.
            if (declared && *declared) {
                const QString t = QString::fromUtf8(declared).toLower();
                if (t == u"integer" || t == u"int")
                    type = QMetaType::fromType<int>();
                else if (t == u"double" || t == u"float" || t == u"real" || t.startsWith(u"numeric"))
                    type = QMetaType::fromType<double>();
                else if (t == u"blob")
                    type = QMetaType::fromType<QByteArray>();
                else if (t == u"boolean" || t == u"bool")
                    type = QMetaType::fromType<bool>();
                else
                    type = QMetaType::fromType<QString>();
            } else if (hasRow_ || firstRow_) {
                switch (sqlite3_column_type(st_, i)) {
                case SQLITE_INTEGER:
                    type = QMetaType::fromType<int>();
                    break;
                case SQLITE_FLOAT:
                    type = QMetaType::fromType<double>();
                    break;
                case SQLITE_BLOB:
                    type = QMetaType::fromType<QByteArray>();
                    break;
                case SQLITE_TEXT:
                    type = QMetaType::fromType<QString>();
                    break;
                default:
                    break;
                }
            }
            r.append(QSqlField(name, type));
        }
        return r;
    }

    bool exec() override
    {
        error_.clear();
        if (!alive()) {
            error_ = QStringLiteral("La conexión con la base de datos se cerró");
            return false;
        }
        // If values were bound since the last run, the reset already happened in bind(). Otherwise
        // it happens here, so a rerun with the same bindings starts from the beginning.
        if (!pending_)
            sqlite3_reset(st_);
        // The run clears all state from the previous result before stepping.
        pending_ = false;
        hasRow_ = false;
        changes_ = 0;
        lastId_ = 0;
        // Only one step is taken here. A row keeps the read open until next() reaches the end or
        // finish() is called.
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) {
            firstRow_ = true;
        } else if (rc == SQLITE_DONE) {
            firstRow_ = false;
            // Counts and rowid are read right after completion, before any other statement on the
            // handle can change them. A statement that returns rows leaves both at 0.
            changes_ = sqlite3_changes(link_->db);
            lastId_ = sqlite3_last_insert_rowid(link_->db);
            sqlite3_reset(st_);
        } else {
            // The message is taken before the reset, which may otherwise replace it.
            error_ = QString::fromUtf8(sqlite3_errmsg(link_->db));
            sqlite3_reset(st_);
            return false;
        }
        return true;
    }

    bool next() override
    {
        if (!alive())
            return false;
        // The first next() after exec hands out the row exec already stepped to, without stepping
        // again.
        if (firstRow_) {
            firstRow_ = false;
            hasRow_ = true;
            return true;
        }
        // After the end, or before any run, next() stays false without touching the engine.
        if (!hasRow_)
            return false;
        const int rc = sqlite3_step(st_);
        hasRow_ = rc == SQLITE_ROW;
        if (!hasRow_) {
            if (rc != SQLITE_DONE)
                error_ = QString::fromUtf8(sqlite3_errmsg(link_->db));
            sqlite3_reset(st_);
        }
        return hasRow_;
    }

    QVariant value(int column) const override
    {
        // Outside a row, or for a column out of range, the result is a null variant.
        if (!(hasRow_ || firstRow_) || column < 0 || column >= sqlite3_column_count(st_))
            return {};
        switch (sqlite3_column_type(st_, column)) {
        case SQLITE_INTEGER:
            // Integers always come back as qlonglong, whatever type record() names for the column.
            return QVariant(qlonglong(sqlite3_column_int64(st_, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(st_, column));
        case SQLITE_NULL:
            return {};
        case SQLITE_BLOB: {
            const void* p = sqlite3_column_blob(st_, column);
            return QVariant(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(st_, column)));
        }
        // Text is read with its byte length, so embedded zero bytes are kept.
        default: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, column));
            return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(st_, column)));
        }
        }
    }

    int rowsAffected() const override { return changes_; }
    // A rowid of 0, which includes any run that inserted nothing, reads as null.
    QVariant lastInsertId() const override { return lastId_ ? QVariant(qlonglong(lastId_)) : QVariant(); }
    // Always true on SQLite, so an identity insert in the schema adapter reads the key from
    // lastInsertId instead of preparing a follow-up statement.
    bool hasLastInsertId() const override { return true; }
    QString errorText() const override { return error_; }

    void finish() override
    {
        if (alive())
            sqlite3_reset(st_);
        // The row flags are cleared even when the link has closed, so next() and value() stop
        // returning data.
        firstRow_ = hasRow_ = false;
    }

private:
    // Closed underneath, Qt could not close a handle with this statement on it and let go of it: the
    // statement does nothing more, and the connection finalizes it and closes that handle.
    bool alive() const { return link_->db && link_->driver && link_->driver->isOpen(); }

    void bindText(int i, const QString& s)
    {
        const QByteArray u = s.toUtf8();
        sqlite3_bind_text64(st_, i, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    }

    std::shared_ptr<detail::NativeLink> link_;
    sqlite3_stmt* st_ = nullptr;
    bool pending_ = false; // bound since the last run, so already reset
    // Set by exec when it stepped to a row that next() has not handed out yet.
    bool firstRow_ = false;
    // A row is current and value() can read it.
    bool hasRow_ = false;
    int changes_ = 0;
    sqlite3_int64 lastId_ = 0;
    QString error_;
    QHash<QString, QList<int>> names_; // marker name, lower-case -> indexes from 0
};

} // namespace

// The connection is opened first, because the choice of back end reads its native link.
PreparedStatement::PreparedStatement(Connection& c, const QString& sql)
{
    c.ensureOpen();
    if (const auto& link = c.nativeLink(); link && link->db)
        d_ = std::make_unique<SqliteStatement>(link, sql);
    else
        d_ = std::make_unique<QtStatement>(c, sql);
}

// Defined here, where the Impl classes are complete, so that unique_ptr can destroy them.
PreparedStatement::~PreparedStatement() = default;

// This and every method below forward to d_, which the constructor always sets or else throws.
bool PreparedStatement::belongsTo(const Connection& c) const
{
    return d_->belongsTo(c);
}

void PreparedStatement::bind(int index, const QVariant& value)
{
    d_->bind(index, value);
}

void PreparedStatement::bind(const QString& name, const QVariant& value)
{
    d_->bind(name, value);
}

QSqlRecord PreparedStatement::record() const
{
    return d_->record();
}

bool PreparedStatement::exec()
{
    return d_->exec();
}

bool PreparedStatement::next()
{
    return d_->next();
}

QVariant PreparedStatement::value(int column) const
{
    return d_->value(column);
}

int PreparedStatement::rowsAffected() const
{
    return d_->rowsAffected();
}

QVariant PreparedStatement::lastInsertId() const
{
    return d_->lastInsertId();
}

bool PreparedStatement::hasLastInsertId() const
{
    return d_->hasLastInsertId();
}

QString PreparedStatement::errorText() const
{
    return d_->errorText();
}

void PreparedStatement::finish()
{
    d_->finish();
}

} // namespace zv::data
