/*
 * Serves a server-side list a page at a time: statements built from a base select, a sort column,
 * find text and filters run through a Connection, and each result row is converted to typed values
 * by column type. Rows are cached as pages kept most recently used first, at most maxPages_ of
 * them; count_ caches the count, and countExact_ says whether a find stopped counting at a limit.
 * Each change of statement, order, find or filters emits aboutToChange, drops cached pages and
 * usually the count, then emits changed with the kind of change. locateKey turns a key into a row
 * position by counting the rows ordered before it.
 */
#include "platform/data/ServerListSource.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace zv::data {

namespace {

// Keys compare as integers when both convert, so 42 and the text "42" match; otherwise by string
// form. A null on either side never matches, not even another null.
bool sameKey(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return false;
    bool okA = false, okB = false;
    const qlonglong ia = a.toLongLong(&okA);
    const qlonglong ib = b.toLongLong(&okB);
    if (okA && okB)
        return ia == ib;
    return a.toString() == b.toString();
}

} // namespace

// Rejects blank column names, names repeated regardless of case, and a blank key column.
// setBaseSelect then checks the query and emits its first Reload while the source is still closed.
ServerListSource::ServerListSource(Connection& connection, QString baseSelect, QString keyColumn,
                                   QList<ListColumn> columns, QObject* parent)
    : QObject(parent), connection_(&connection), keyColumn_(std::move(keyColumn)),
      columns_(std::move(columns))
{
    for (qsizetype i = 0; i < columns_.size(); ++i) {
        if (columns_[i].name.trimmed().isEmpty())
            throw EServerListError(QStringLiteral("Una columna de la lista no tiene nombre"));
        for (qsizetype j = 0; j < i; ++j) {
            if (columns_[j].name.compare(columns_[i].name, Qt::CaseInsensitive) == 0)
                throw EServerListError(
                    QStringLiteral("La columna «%1» aparece dos veces en la lista").arg(columns_[i].name));
        }
    }
    if (keyColumn_.trimmed().isEmpty())
        throw EServerListError(QStringLiteral("La lista no tiene columna clave"));
    keyIndex_ = columnIndex(keyColumn_);
    // An unlisted key is still read, in the slot after the last listed column, so keyIndex_ equals
    // columns_.size() and every row carries one extra value.
    if (keyIndex_ < 0) {
        keyListed_ = false;
        keyIndex_ = int(columns_.size());
    } else {
        // A listed key takes the column's own spelling, so statements quote the column's name
        // rather than the name passed in.
        keyColumn_ = columns_[keyIndex_].name;
    }
    setBaseSelect(baseSelect);
}

int ServerListSource::columnIndex(const QString& name) const
{
    for (qsizetype i = 0; i < columns_.size(); ++i) {
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// One of a column's bool flags is checked through a member pointer, so sorting and filtering share
// the check; what names the action in the error message.
int ServerListSource::checkColumn(const QString& name, bool ListColumn::*allowed, const char* what) const
{
    const int i = columnIndex(name);
    if (i < 0 || !(columns_[i].*allowed))
        throw EServerListError(
            QStringLiteral("No se puede %1 la lista por la columna «%2»").arg(QString::fromUtf8(what), name));
    return i;
}

void ServerListSource::setBaseSelect(const QString& baseSelect, const QVariantMap& params)
{
    // Trailing semicolons and spaces go, so "SELECT x ; ;" becomes "SELECT x".
    QString base = baseSelect.trimmed();
    while (base.endsWith(u';'))
        base = base.chopped(1).trimmed();
    if (base.isEmpty())
        throw EServerListError(QStringLiteral("La lista no tiene consulta"));
    // The zv_ prefix, with or without a colon, is refused because statements here add zv_
    // parameters such as zv_key and zv_v1 to the parameter maps they run.
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (it.key().startsWith(QStringLiteral("zv_"), Qt::CaseInsensitive) ||
            it.key().startsWith(QStringLiteral(":zv_"), Qt::CaseInsensitive))
            throw EServerListError(
                QStringLiteral("El parámetro «%1» de la lista usa un prefijo reservado").arg(it.key()));
    }
    emit aboutToChange();
    base_ = base;
    baseParams_ = params;
    invalidate();
    emit changed(ListChange::Reload);
}

void ServerListSource::open()
{
    if (open_)
        return;
    emit aboutToChange();
    open_ = true;
    invalidate();
    // If the count throws, the source closes again and still emits changed before rethrowing, so a
    // listener that began a reset on aboutToChange gets its matching changed.
    try {
        // Counting at once makes a wrong statement or an unreachable server fail here, not later in a paint.
        rowCount();
    } catch (...) {
        open_ = false;
        invalidate();
        emit changed(ListChange::Reload);
        throw;
    }
    emit changed(ListChange::Reload);
}

void ServerListSource::close()
{
    if (!open_)
        return;
    emit aboutToChange();
    open_ = false;
    invalidate();
    emit changed(ListChange::Reload);
}

void ServerListSource::setSort(const QString& column, Qt::SortOrder order)
{
    QString name;
    if (!column.isEmpty())
        name = columns_[checkColumn(column, &ListColumn::sortable, "ordenar")].name;
    emit aboutToChange();
    sortColumn_ = name;
    sortOrder_ = order;
    // Reordering the same rows keeps their number, so only pages are dropped and the count stays.
    invalidate(true);
    emit changed(ListChange::Order);
}

void ServerListSource::setFindText(const QString& text)
{
    const QString simplified = text.simplified();
    // Text is compared after simplifying whitespace, so "  a   b " after "a b" changes nothing and
    // emits nothing.
    if (simplified == findText_)
        return;
    emit aboutToChange();
    findText_ = simplified;
    invalidate();
    emit changed(ListChange::Filter);
}

void ServerListSource::setFindColumns(const QStringList& names)
{
    // Every column's findable flag is replaced: named columns become findable, all others stop
    // being. An unknown name throws before any flag changes.
    QList<bool> findable(columns_.size(), false);
    for (const QString& name : names) {
        const int i = columnIndex(name);
        if (i < 0)
            throw EServerListError(
                QStringLiteral("No se puede buscar en la columna «%1» de la lista").arg(name));
        findable[i] = true;
    }
    if (findText_.isEmpty()) {
        // Nothing is found yet, so the rows stay as they are.
        for (qsizetype i = 0; i < columns_.size(); ++i)
            columns_[i].findable = findable[i];
        return;
    }
    emit aboutToChange();
    for (qsizetype i = 0; i < columns_.size(); ++i)
        columns_[i].findable = findable[i];
    invalidate();
    emit changed(ListChange::Filter);
}

std::unique_ptr<ServerListSource> ServerListSource::clone(QObject* parent) const
{
    QList<ListColumn> columns = columns_;
    auto copy =
        std::make_unique<ServerListSource>(*connection_, base_, keyColumn_, std::move(columns), parent);
    copy->baseParams_ = baseParams_;
    copy->sortColumn_ = sortColumn_;
    copy->sortOrder_ = sortOrder_;
    copy->pageSize_ = pageSize_;
    copy->maxPages_ = maxPages_;
    copy->findCountLimit_ = findCountLimit_;
    // Open on the same rows, it takes the count already made instead of asking the server again.
    if (open_ && findText_.isEmpty() && filters_.isEmpty()) {
        // Only with no find and no filters does the copy hold the same rows, so only then is the
        // count reused.
        copy->open_ = true;
        copy->count_ = count_;
        copy->countExact_ = countExact_;
    }
    return copy;
}

void ServerListSource::setFilters(const QList<ListFilter>& filters)
{
    QList<ListFilter> checked = filters;
    // Each filter's column must be filterable and takes the column's own spelling; one bad column
    // throws before anything changes.
    for (auto& f : checked)
        f.column = columns_[checkColumn(f.column, &ListColumn::filterable, "filtrar")].name;
    emit aboutToChange();
    filters_ = checked;
    invalidate();
    emit changed(ListChange::Filter);
}

void ServerListSource::refresh()
{
    emit aboutToChange();
    invalidate();
    emit changed(ListChange::Reload);
}

void ServerListSource::setPageSize(int rows)
{
    // Page numbers depend on the page size, so every cached page is dropped; a size below 1
    // becomes 1.
    pageSize_ = std::max(1, rows);
    pages_.clear();
}

void ServerListSource::setMaxPages(int pages)
{
    maxPages_ = std::max(1, pages);
    // Pages are kept most recently used first, so trimming from the back drops the least recently
    // used.
    while (int(pages_.size()) > maxPages_)
        pages_.pop_back();
}

void ServerListSource::invalidate(bool keepCount)
{
    // Without keepCount the count and the find's key list go too, so the next rowCount asks the
    // server again.
    if (!keepCount) {
        count_.reset();
        findKeys_.reset();
    }
    pages_.clear();
}

QSqlQuery ServerListSource::run(const ListStatement& st)
{
    ++statementsRun_;
    return connection_->exec(st.sql, st.params);
}

ServerListSource::Row ServerListSource::readRow(const QSqlQuery& q, bool storedDates) const
{
    // A value past the listed columns is the unlisted key, copied as it comes. Nulls stay null.
    // Decimals round to four places: 1.234567 becomes 1.2346. storedDates keeps date-times as the
    // driver returned them instead of converting them with listDateTime.
    const int n = int(columns_.size()) + (keyListed_ ? 0 : 1);
    Row r(n);
    for (int i = 0; i < n; ++i) {
        const QVariant v = q.value(i);
        if (i >= columns_.size()) {
            r[i] = v;
            continue;
        }
        switch (columns_[i].type) {
        case ListColumnType::Integer:
            r[i] = v.isNull() ? QVariant() : QVariant(v.toLongLong());
            break;
        case ListColumnType::Text:
        case ListColumnType::Memo:
            r[i] = v.isNull() ? QVariant() : QVariant(v.toString());
            break;
        case ListColumnType::DateTime:
            r[i] = v.isNull() ? QVariant() : storedDates ? v : listDateTime(v);
            break;
        case ListColumnType::Boolean:
            r[i] = v.isNull() ? QVariant() : QVariant(v.toBool());
            break;
        case ListColumnType::Decimal:
            r[i] = v.isNull() ? QVariant() : QVariant(std::round(v.toDouble() * 10000.0) / 10000.0);
            break;
        }
    }
    return r;
}

qint64 ServerListSource::rowCount()
{
    // A closed source counts 0. With find text, countFindByKeys is tried first, then a count
    // capped at findCountLimit_; a count equal to that limit is only a lower bound, one below it
    // is exact.
    if (!open_)
        return 0;
    if (!count_ && !findText_.isEmpty() && countFindByKeys())
        return *count_;
    if (!count_) {
        const qint64 limit = findText_.isEmpty() ? -1 : findCountLimit_;
        QSqlQuery q = run(countStatement(limit));
        count_ = q.next() ? q.value(0).toLongLong() : 0;
        countExact_ = limit < 0 || *count_ < limit;
    }
    return *count_;
}

// A find's first pass reads the keys of its rows, stopping past FindKeysLimit: a text many rows hold
// stops early and goes on as any find; one few rows hold was read in full, once, and its pages come by
// key without reading the table again.
bool ServerListSource::countFindByKeys()
{
    // Only a listed integer key can be gathered as a list of keys.
    const bool integerKey = keyListed_ ? columns_[keyIndex_].type == ListColumnType::Integer : false;
    if (!integerKey)
        return false;
    // Never more than the count would stop at.
    const qint64 cap = std::min<qint64>(FindKeysLimit, findCountLimit_ - 1);
    if (cap < 1)
        return false;
    const Where w = where();
    QSqlQuery q =
        run({QStringLiteral("SELECT TOP %1 ").arg(cap + 1) + quoted(keyColumn_) + fromClause() + w.sql,
             w.params});
    QList<qint64> keys;
    while (q.next()) {
        bool ok = false;
        const qint64 k = q.value(0).toLongLong(&ok);
        // A row beyond cap, or a key that is not an integer, abandons the list, and rowCount falls
        // back to the capped count.
        if (!ok || keys.size() >= cap)
            return false;
        keys << k;
    }
    count_ = keys.size();
    countExact_ = true;
    findKeys_ = std::move(keys);
    return true;
}

qint64 ServerListSource::countExactly()
{
    if (!open_)
        return 0;
    // The full count runs only when none is cached or the cached one is a lower bound.
    if (!count_ || !countExact_) {
        QSqlQuery q = run(countStatement());
        count_ = q.next() ? q.value(0).toLongLong() : 0;
        countExact_ = true;
    }
    return *count_;
}

bool ServerListSource::covers(qint64 index)
{
    if (index < 0)
        return false;
    if (index < rowCount())
        return true;
    // An index past a lower-bound count triggers an exact count, so rows beyond a find's first
    // count stay reachable.
    return !countExact_ && index < countExactly();
}

const ServerListSource::Row& ServerListSource::row(qint64 index)
{
    if (!covers(index))
        throw EServerListError(QStringLiteral("La fila %1 está fuera de la lista").arg(index));
    // Index 250 with pageSize_ 100 is page 2, row 50 in it; a missing page is loaded with one
    // statement.
    const qint64 number = index / pageSize_;
    auto it = std::find_if(pages_.begin(), pages_.end(), [&](const Page& p) { return p.number == number; });
    if (it == pages_.end()) {
        Page page{number, {}};
        page.rows.reserve(pageSize_);
        QSqlQuery q = run(pageStatement(number * pageSize_, pageSize_));
        while (q.next())
            page.rows.push_back(readRow(q));
        // Loaded and hit pages move to the front and the back is trimmed to maxPages_, so the
        // returned reference points into a page a later load, trim or clear can destroy.
        pages_.push_front(std::move(page));
        while (int(pages_.size()) > maxPages_)
            pages_.pop_back();
        it = pages_.begin();
    } else if (it != pages_.begin()) {
        pages_.splice(pages_.begin(), pages_, it);
        it = pages_.begin();
    }
    const qint64 inPage = index - number * pageSize_;
    if (inPage >= it->rows.size()) {
        // Rows deleted by someone else since the count: the tail of the list reads as empty rows
        // until the next refresh.
        const int n = int(columns_.size()) + (keyListed_ ? 0 : 1);
        it->rows.resize(inPage + 1, Row(n));
        return it->rows[inPage];
    }
    return it->rows[inPage];
}

qint64 ServerListSource::locateKey(const QVariant& wanted)
{
    if (!open_ || wanted.isNull() || !wanted.isValid())
        return -1;
    // The key's row must first pass the current filters; its position is then the number of rows
    // ordered before it.
    const Where w = where();
    const QString keyCol = quoted(keyColumn_);
    const QString and_ = w.sql.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");

    QVariantMap params = w.params;
    params.insert(QStringLiteral("zv_key"), wanted);
    QString before;
    if (sortColumn_.isEmpty()) {
        QSqlQuery q = run({QStringLiteral("SELECT ") + keyCol + fromClause() + w.sql + and_ + keyCol +
                               QStringLiteral(" = :zv_key"),
                           params});
        if (!q.next())
            return -1;
        // Without a sort column the rows before are those with a smaller key.
        before = keyCol + QStringLiteral(" < :zv_key");
    } else {
        // Where the row stands is the number of rows ordered before it. Both engines put nulls
        // first in ascending order and last in descending order.
        const QString sortCol = quoted(sortColumn_);
        QVariant value;
        {
            QSqlQuery q = run({QStringLiteral("SELECT ") + sortCol + fromClause() + w.sql + and_ + keyCol +
                                   QStringLiteral(" = :zv_key"),
                               params});
            if (!q.next())
                return -1;
            value = q.value(0);
        }
        const bool desc = sortOrder_ == Qt::DescendingOrder;
        // Ties on the sort value are broken by the key in the same direction as the sort.
        const QString keyCmp = keyCol + (desc ? QStringLiteral(" > :zv_key") : QStringLiteral(" < :zv_key"));
        // Ascending, only other nulls with smaller keys come first; descending, every non-null row
        // and the nulls with larger keys do.
        if (value.isNull()) {
            before = desc ? u'(' + sortCol + QStringLiteral(" IS NOT NULL OR ") + keyCmp + u')'
                          : u'(' + sortCol + QStringLiteral(" IS NULL AND ") + keyCmp + u')';
        } else {
            // The one value is bound under two names, one for each placeholder in the statement.
            params.insert(QStringLiteral("zv_v1"), value);
            params.insert(QStringLiteral("zv_v2"), value);
            const QString cmp = desc ? QStringLiteral(" > :zv_v1") : QStringLiteral(" < :zv_v1");
            const QString ties = sortCol + QStringLiteral(" = :zv_v2 AND ") + keyCmp;
            // Ascending puts nulls before any value, so they count among the rows before.
            before = desc ? u'(' + sortCol + cmp + QStringLiteral(" OR (") + ties + QStringLiteral("))")
                          : u'(' + sortCol + QStringLiteral(" IS NULL OR ") + sortCol + cmp +
                                QStringLiteral(" OR (") + ties + QStringLiteral("))");
        }
    }
    qint64 index = 0;
    {
        QSqlQuery q = run({connection_->dialect().countRows(QStringLiteral("SELECT 1 AS zv_uno") +
                                                            fromClause() + w.sql + and_ + before),
                           params});
        index = q.next() ? q.value(0).toLongLong() : 0;
    }
    // A value that does not compare back as it sorted (a collation, a driver's rounding) would put
    // the row elsewhere: check, and walk the keys when it does not match.
    if (covers(index) && sameKey(key(index), wanted))
        return index;
    return scanForKey(wanted);
}

qint64 ServerListSource::locateStartingWith(const QString& column, const QString& text)
{
    const int c = columnIndex(column);
    // Returns -1 for a closed source, an unknown column, empty text or no match. The text's LIKE
    // characters are escaped and % is appended, the first match in list order is taken, and its
    // key is placed as any key.
    if (!open_ || c < 0 || text.isEmpty())
        return -1;
    const Where w = where();
    QVariantMap params = w.params;
    params.insert(QStringLiteral("zv_inicio"), connection_->dialect().escapeLike(text) + u'%');
    const QString and_ = w.sql.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
    QVariant key;
    {
        QSqlQuery q =
            run({QStringLiteral("SELECT TOP 1 ") + quoted(keyColumn_) + fromClause() + w.sql + and_ +
                     quoted(columns_[c].name) + QStringLiteral(" LIKE :zv_inicio") +
                     connection_->dialect().likeEscapeClause() + QStringLiteral(" ORDER BY ") + orderBy(),
                 params});
        if (!q.next())
            return -1;
        key = q.value(0);
    }
    return locateKey(key);
}

// Reads every key in list order and returns the position of the first match, one pass over the
// whole filtered list.
qint64 ServerListSource::scanForKey(const QVariant& key)
{
    const Where w = where();
    QSqlQuery q = run({QStringLiteral("SELECT ") + quoted(keyColumn_) + fromClause() + w.sql +
                           QStringLiteral(" ORDER BY ") + orderBy(),
                       w.params});
    for (qint64 i = 0; q.next(); ++i) {
        if (sameKey(q.value(0), key))
            return i;
    }
    return -1;
}

void ServerListSource::fetchAll(const std::function<bool(const Row&)>& onRow)
{
    fetchAll(onRow, false);
}

void ServerListSource::fetchAllStored(const std::function<bool(const Row&)>& onRow)
{
    fetchAll(onRow, true);
}

// Streams every row through onRow in one statement, outside the page cache; onRow returning false
// stops early. A closed source delivers no row.
void ServerListSource::fetchAll(const std::function<bool(const Row&)>& onRow, bool storedDates)
{
    if (!open_)
        return;
    QSqlQuery q = run(allStatement());
    while (q.next()) {
        if (!onRow(readRow(q, storedDates)))
            break;
    }
}

} // namespace zv::data
