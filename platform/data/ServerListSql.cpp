// The statements a server-mode list sends: its columns over the base SELECT, the filters and find
// text as conditions with bound values, the order, and the count, page and full reads.
#include "platform/data/ServerListSource.h"

namespace zv::data {

namespace {

const QString TableAlias = QStringLiteral("zv_t");

} // namespace

QString ServerListSource::quoted(const QString& column) const
{
    return connection_->dialect().quoteIdentifier(column);
}

QString ServerListSource::selectList() const
{
    QStringList names;
    names.reserve(columns_.size() + 1);
    for (const auto& c : columns_)
        names << quoted(c.name);
    if (!keyListed_)
        names << quoted(keyColumn_);
    return names.join(QStringLiteral(", "));
}

QString ServerListSource::fromClause() const
{
    // The line break keeps a trailing comment in the base from swallowing the closing parenthesis.
    return QStringLiteral(" FROM (") + base_ + QStringLiteral("\n) AS ") + TableAlias;
}

QString ServerListSource::orderBy() const
{
    if (sortColumn_.isEmpty())
        return quoted(keyColumn_);
    const QString dir = sortOrder_ == Qt::DescendingOrder ? QStringLiteral(" DESC") : QString();
    return quoted(sortColumn_) + dir + QStringLiteral(", ") + quoted(keyColumn_) + dir;
}

ServerListSource::Where ServerListSource::where() const
{
    Where w;
    w.params = baseParams_;
    QStringList conditions;
    const Dialect& d = connection_->dialect();

    for (qsizetype i = 0; i < filters_.size(); ++i) {
        const ListFilter& f = filters_[i];
        const QString col = quoted(f.column);
        const QString p = QStringLiteral("zv_f%1").arg(i);
        if (f.kind == ListFilter::Kind::Equal) {
            if (f.value.isNull()) {
                conditions << col + QStringLiteral(" IS NULL");
            } else {
                conditions << col + QStringLiteral(" = :") + p;
                w.params.insert(p, f.value);
            }
        } else {
            if (!f.from.isNull()) {
                conditions << col + QStringLiteral(" >= :") + p + u'a';
                w.params.insert(p + u'a', f.from);
            }
            if (!f.to.isNull()) {
                conditions << col + QStringLiteral(" <= :") + p + u'b';
                w.params.insert(p + u'b', f.to);
            }
        }
    }

    if (findKeys_) {
        // The keys the find's one pass gave: integers read from the server, written as literals so
        // that any number of them fits the statement.
        QStringList keys;
        keys.reserve(findKeys_->size());
        for (qint64 k : *findKeys_)
            keys << QString::number(k);
        conditions << (keys.isEmpty()
                           ? QStringLiteral("1 = 0")
                           : quoted(keyColumn_) + QStringLiteral(" IN (") + keys.join(u',') + u')');
    } else if (!findText_.isEmpty()) {
        QStringList words;
        for (const QString& word : findText_.split(u' ', Qt::SkipEmptyParts)) {
            if (!words.contains(word, Qt::CaseInsensitive) && words.size() < MaxFindWords)
                words << word;
        }
        QList<int> findable;
        for (qsizetype i = 0; i < columns_.size(); ++i) {
            if (columns_[i].findable)
                findable << int(i);
        }
        if (findable.isEmpty()) {
            conditions << QStringLiteral("1 = 0");
        } else {
            // One parameter per use: drivers differ on binding one name twice.
            for (qsizetype wi = 0; wi < words.size(); ++wi) {
                const QString pattern = u'%' + d.escapeLike(words[wi]) + u'%';
                QStringList any;
                for (int ci : findable) {
                    const QString p = QStringLiteral("zv_w%1_%2").arg(wi).arg(ci);
                    any << quoted(columns_[ci].name) + QStringLiteral(" LIKE :") + p + d.likeEscapeClause();
                    w.params.insert(p, pattern);
                }
                conditions << u'(' + any.join(QStringLiteral(" OR ")) + u')';
            }
        }
    }

    if (!conditions.isEmpty())
        w.sql = QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return w;
}

ListStatement ServerListSource::countStatement(qint64 atMost) const
{
    const Where w = where();
    return {
        connection_->dialect().countRows(QStringLiteral("SELECT 1 AS zv_uno") + fromClause() + w.sql, atMost),
        w.params};
}

ListStatement ServerListSource::pageStatement(qint64 offset, qint64 count) const
{
    const Where w = where();
    const Dialect& d = connection_->dialect();
    QString select = QStringLiteral("SELECT ") + selectList() + fromClause() + w.sql;
    // A find that keeps few rows: walking an index in the list's order would read most of the
    // table to fill one page, so the server filters first and sorts what is left.
    if (!findText_.isEmpty() && count_ && countExact_ && *count_ < findCountLimit_)
        select = QStringLiteral("SELECT * FROM (") + d.fenced(select) + QStringLiteral(") AS zv_pocas");
    return {d.page(select, orderBy(), offset, count), w.params};
}

ListStatement ServerListSource::allStatement() const
{
    const Where w = where();
    return {QStringLiteral("SELECT ") + selectList() + fromClause() + w.sql + QStringLiteral(" ORDER BY ") +
                orderBy(),
            w.params};
}

} // namespace zv::data
