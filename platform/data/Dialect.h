#pragma once
#include "platform/data/Currency.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace zv::data {

enum class Engine { SQLite, SQLServer };

// The little that differs between the two engines. Statements are written once, in the server's
// form; the rest of the code asks the dialect and never which engine it talks to.
class Dialect {
public:
    virtual ~Dialect() = default;
    static std::unique_ptr<Dialect> forEngine(Engine engine);

    virtual Engine engine() const = 0;
    virtual QString name() const = 0;

    // A statement as written for the server, made ready for this engine (table hints, TOP).
    virtual QString prepare(const QString& sql) const = 0;

    // How an INSERT hands back the identity it created: either in the same batch (`statement`
    // returns one row with the id) or by a second statement run right after on the same connection.
    struct IdentityInsert {
        QString statement;
        QString followUp;
    };
    virtual IdentityInsert identityInsert(const QString& insertSql) const = 0;

    // One page of an ordered SELECT. `orderBy` is the column list without the ORDER BY words; the
    // caller has checked every column against its own list.
    virtual QString page(const QString& select, const QString& orderBy, qint64 offset,
                         qint64 count) const = 0;

    // A SELECT to be run as it stands inside a larger query, with no merging into the query around
    // it: for a filter that keeps few rows, filtering first and sorting the few beats walking an
    // index in order.
    virtual QString fenced(const QString& select) const = 0;

    // The number of rows a SELECT gives, as a one-value statement; with `atMost` >= 0 the count
    // stops there, so the server can stop reading once it has found that many.
    virtual QString countRows(const QString& select, qint64 atMost = -1) const = 0;

    // LIKE patterns from user text: the text found literally, with the escape clause to append.
    virtual QString escapeLike(const QString& text) const = 0;
    QString likeEscapeClause() const { return QStringLiteral(" ESCAPE '\\'"); }

    // How a column is compared with the value it was read with, in the WHERE of an UPDATE or DELETE.
    enum class Comparison {
        Exact,    // keys and whole numbers
        Text,     // texts, compared on the characters the field reads (`size`, 0 for all)
        Number,   // money and decimals: within half a unit of the `size` decimals kept (1 to 4; 0: four)
        Moment,   // dates and times, to the millisecond
        LongText, // memos and rich texts, whatever the column's text type
        Binary,   // blobs
        Flag,     // Booleans: any non-zero value reads as true
        Guid      // GUIDs, with or without braces, in either case
    };
    // A condition with one '?' for the value read: true while nobody changed the column. It holds
    // for the value as the layer read and normalised it, so a column never reads as changed by the
    // way it is stored.
    virtual QString stillHolds(const QString& column, Comparison how, int size = 0) const = 0;

    // Whether a money or decimal column keeps this amount to the last ten-thousandth.
    virtual bool holdsExactly(Currency amount) const = 0;

    // Values as the engine stores them (dates as text on SQLite).
    virtual QVariant toDb(const QVariant& value) const = 0;

    virtual QString quoteIdentifier(const QString& name) const = 0;

    // How the connection data's database reads for this engine: a file, taken from `folder` when
    // relative (empty stays empty), or the server's own database name.
    virtual QString databaseFrom(const QString& base, const QString& folder) const = 0;
    // Whether the engine is reached on a server, with a user, a password and driver options.
    virtual bool onServer() const = 0;
    // Whether a statement outside a transaction takes and lets go of the database's lock by itself (a
    // file database): several reads in a row then cost less inside one transaction.
    virtual bool lockPerStatement() const = 0;
    // What a connection message names: the file of an embedded database, or the server.
    virtual QString target(const QString& server, const QString& database) const = 0;
};

} // namespace zv::data
