#pragma once
#include "platform/data/Connection.h"
#include "platform/data/StoredDateTime.h"
#include "platform/os/Error.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <list>
#include <memory>
#include <optional>

namespace zv::data {

ZV_DECLARE_EXCEPTION(EServerListError, zv::Exception);

// How a list column's values are read and shown.
enum class ListColumnType { Integer, Text, Memo, DateTime, Boolean, Decimal };

// One column of a server-mode list. Only these columns are ever named in the SQL the list builds,
// so they are also the whitelist for sorting, filtering and finding.
struct ListColumn {
    QString name;
    ListColumnType type = ListColumnType::Text;
    QString caption;       // empty: the name
    QString displayFormat; // empty: the type's default text
    bool sortable = true;
    bool filterable = true;
    bool findable = false; // searched by the find text

    QString title() const { return caption.isEmpty() ? name : caption; }
};

// A condition on one column, with its values bound as parameters. An equality with a null value
// matches nulls; a range is inclusive and an invalid end leaves that side open.
struct ListFilter {
    enum class Kind { Equal, Range };
    QString column;
    Kind kind = Kind::Equal;
    QVariant value;
    QVariant from;
    QVariant to;

    static ListFilter equal(const QString& column, const QVariant& value)
    {
        return {column, Kind::Equal, value, {}, {}};
    }
    static ListFilter range(const QString& column, const QVariant& from, const QVariant& to)
    {
        return {column, Kind::Range, {}, from, to};
    }
};

// What a change of the list did: rows read again (the same rows, maybe changed by others), the same
// rows in another order, or another set of rows.
enum class ListChange { Reload, Order, Filter };

// One statement the list sends: SQL in the server's form and its bound values.
struct ListStatement {
    QString sql;
    QVariantMap params;
};

// A list of any size read from a view or SELECT page by page: the server counts, sorts, filters and
// pages, and only a few pages are held here at a time.
//
// The base SELECT must not carry ORDER BY; it is wrapped as a derived table. The find text is split
// on blanks and every word has to appear in at least one findable column (case as the server's LIKE
// compares it); wildcards and quotes in it are found literally.
class ServerListSource : public QObject {
    Q_OBJECT
public:
    using Row = QVector<QVariant>;

    ServerListSource(Connection& connection, QString baseSelect, QString keyColumn, QList<ListColumn> columns,
                     QObject* parent = nullptr);

    static constexpr int DefaultPageSize = 200;
    static constexpr int DefaultMaxPages = 5;
    // More words than this in a find text are dropped, to keep the statement within the server's
    // parameter limit.
    static constexpr int MaxFindWords = 16;

    const QList<ListColumn>& columns() const { return columns_; }
    int columnIndex(const QString& name) const; // case-insensitive; -1 when not a list column
    const QString& keyColumn() const { return keyColumn_; }
    int keyIndex() const { return keyIndex_; }

    // Reads from now on through another connection (a data module sharing its connection); the
    // list is not reloaded by this.
    void setConnection(Connection& connection) { connection_ = &connection; }
    Connection& connection() const { return *connection_; }

    // Replaces the SELECT and its own parameters; the list reloads when open.
    void setBaseSelect(const QString& baseSelect, const QVariantMap& params = {});
    const QString& baseSelect() const { return base_; }

    void open();
    void close();
    bool isOpen() const { return open_; }

    // Sorting by a list column that allows it; throws EServerListError for any other name. The key
    // always breaks ties, so the order is stable. An empty column sorts by the key alone.
    void setSort(const QString& column, Qt::SortOrder order = Qt::AscendingOrder);
    const QString& sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

    void setFindText(const QString& text);
    const QString& findText() const { return findText_; }
    // The columns the find text searches, from now on; throws EServerListError for a name that is not
    // a list column.
    void setFindColumns(const QStringList& names);

    // Another list over the same SELECT, parameters, columns and order, without find text or filters,
    // open when this one is: a screen that narrows or sorts its copy leaves this list as it is.
    std::unique_ptr<ServerListSource> clone(QObject* parent = nullptr) const;

    // Throws EServerListError for a column that is not a filterable list column.
    void setFilters(const QList<ListFilter>& filters);
    const QList<ListFilter>& filters() const { return filters_; }

    // Drops the cached count and pages, so the next read sees the server's current rows.
    void refresh();

    // Rows under the current filter; 0 when closed. With a find text the count stops at the find
    // count limit, since counting every match means reading every row: the result is then a lower
    // bound until countExactly() runs (reading a row past it runs it too).
    qint64 rowCount();
    bool isCountExact() const { return !count_ || countExact_; }
    qint64 countExactly();
    void setFindCountLimit(qint64 rows) { findCountLimit_ = std::max<qint64>(1, rows); }
    static constexpr qint64 DefaultFindCountLimit = 10000;
    // A find that keeps at most this many rows reads the table once: the keys of its rows come back
    // with the count, and the pages fetch those rows by key.
    static constexpr int FindKeysLimit = 1000;
    const Row& row(qint64 index);
    QVariant value(qint64 index, int column) { return row(index).value(column); }
    QVariant key(qint64 index) { return value(index, keyIndex_); }

    // Position of the row with this key under the current order and filter; -1 when it is not there.
    qint64 locateKey(const QVariant& key);
    // Position of the first row, in the list's order, whose `column` starts with `text` (case as the
    // server's LIKE compares it); -1 when none does.
    qint64 locateStartingWith(const QString& column, const QString& text);

    // Every row under the current order and filter, once each, in order. The callback returns false
    // to stop. It must not run statements on this connection: the rows come from one open result.
    void fetchAll(const std::function<bool(const Row&)>& onRow);
    // The same with date-time values as the server hands them over (text on SQLite), for a reader of
    // every row that converts them itself: a local date-time costs a time-zone look-up per value.
    void fetchAllStored(const std::function<bool(const Row&)>& onRow);

    void setPageSize(int rows);
    void setMaxPages(int pages);
    int pageSize() const { return pageSize_; }
    int cachedPages() const { return int(pages_.size()); }
    // Statements sent since construction, for tests and benchmarks.
    int statementsRun() const { return statementsRun_; }

    // The statements as they are sent (before the dialect's hint removal), for tests and tracing.
    ListStatement countStatement(qint64 atMost = -1) const;
    ListStatement pageStatement(qint64 offset, qint64 count) const;
    ListStatement allStatement() const;

signals:
    // Around any change of what the list shows (SQL, order, filter, refresh, open, close).
    void aboutToChange();
    void changed(zv::data::ListChange what);

private:
    struct Page {
        qint64 number = 0;
        QVector<Row> rows;
    };
    struct Where {
        QString sql; // " WHERE ..." or empty
        QVariantMap params;
    };

    Where where() const;
    QString selectList() const;
    QString fromClause() const;
    QString orderBy() const;
    QString quoted(const QString& column) const;
    int checkColumn(const QString& name, bool ListColumn::*allowed, const char* what) const;
    QSqlQuery run(const ListStatement& st);
    Row readRow(const QSqlQuery& q, bool storedDates = false) const;
    void fetchAll(const std::function<bool(const Row&)>& onRow, bool storedDates);
    void invalidate(bool keepCount = false);
    bool countFindByKeys();
    qint64 scanForKey(const QVariant& key);
    bool covers(qint64 index);

    Connection* connection_;
    QString base_;
    QVariantMap baseParams_;
    QString keyColumn_;
    QList<ListColumn> columns_;
    int keyIndex_ = -1;
    bool keyListed_ = true;

    bool open_ = false;
    QString sortColumn_;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    QString findText_;
    QList<ListFilter> filters_;

    int pageSize_ = DefaultPageSize;
    int maxPages_ = DefaultMaxPages;
    std::optional<qint64> count_;
    std::optional<QList<qint64>> findKeys_; // the rows of a find that keeps few, while count_ holds
    bool countExact_ = true;
    qint64 findCountLimit_ = DefaultFindCountLimit;
    std::list<Page> pages_; // most recently used first
    int statementsRun_ = 0;
};

} // namespace zv::data
