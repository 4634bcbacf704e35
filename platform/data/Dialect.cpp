#include "platform/data/Dialect.h"

#include <QDir>

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace zv::data {

namespace {

// "WITH (NOLOCK)" in any spelling and spacing, and the bare "(NOLOCK)" form.
const QRegularExpression& nolockPattern()
{
    static const QRegularExpression re(QStringLiteral(R"(\s*(?:\bWITH\s*)?\(\s*NOLOCK\s*\))"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// "SELECT [DISTINCT] TOP n" or "TOP (n)" at the start of a statement.
const QRegularExpression& topPattern()
{
    static const QRegularExpression re(
        QStringLiteral(R"(^(\s*SELECT\s+(?:DISTINCT\s+)?)TOP\s*(?:\(\s*(\d+)\s*\)|(\d+))\s+)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

QString escapeLikeChars(const QString& text, bool bracket)
{
    QString out;
    out.reserve(text.size() + 4);
    for (QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_' || (bracket && c == u'['))
            out += u'\\';
        out += c;
    }
    return out;
}

// Half a unit of the last of `decimals` decimals (four when 0): what a value read and rounded to
// them may differ from the stored one.
QString halfUnit(int decimals)
{
    const int d = decimals > 0 ? std::min(decimals, 4) : 4;
    return QStringLiteral("0.") + QString(d, u'0') + u'5';
}

// Applies `edit` to the parts of a statement outside its quoted string literals.
template <typename Edit> QString outsideLiterals(const QString& sql, Edit edit)
{
    if (!sql.contains(u'\'')) {
        QString s = sql;
        edit(s);
        return s;
    }
    QString out;
    const QStringList parts = sql.split(u'\'');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString part = parts[i];
        if (i % 2 == 0)
            edit(part);
        if (i > 0)
            out += u'\'';
        out += part;
    }
    return out;
}

class SqliteDialect final : public Dialect {
public:
    Engine engine() const override { return Engine::SQLite; }
    QString name() const override { return QStringLiteral("SQLite"); }

    QString prepare(const QString& sql) const override
    {
        QString s = outsideLiterals(sql, [](QString& part) { part.remove(nolockPattern()); });
        const auto m = topPattern().match(s);
        if (m.hasMatch()) {
            const QString n = m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
            s = m.captured(1) + s.mid(m.capturedEnd());
            while (s.endsWith(u';') || (s.size() && s.back().isSpace()))
                s.chop(1);
            s += QStringLiteral(" LIMIT ") + n;
        }
        return s;
    }

    IdentityInsert identityInsert(const QString& insertSql) const override
    {
        return {prepare(insertSql), QStringLiteral("SELECT last_insert_rowid()")};
    }

    QString page(const QString& select, const QString& orderBy, qint64 offset, qint64 count) const override
    {
        QString s = select;
        if (!orderBy.isEmpty())
            s += QStringLiteral(" ORDER BY ") + orderBy;
        return s + QStringLiteral(" LIMIT %1 OFFSET %2").arg(count).arg(offset);
    }

    QString fenced(const QString& select) const override { return select + QStringLiteral("\nLIMIT -1"); }

    QString countRows(const QString& select, qint64 atMost) const override
    {
        // The LIMIT (-1: none) also keeps SQLite from merging the SELECT into the count: merged, it
        // keeps every LEFT JOIN of a view even when no column of the joined table is needed.
        return QStringLiteral("SELECT COUNT(*) FROM (") + select +
               QStringLiteral("\nLIMIT %1)").arg(atMost < 0 ? -1 : atMost);
    }

    QString escapeLike(const QString& text) const override { return escapeLikeChars(text, false); }

    QString stillHolds(const QString& column, Comparison how, int size) const override
    {
        switch (how) {
        case Comparison::Number:
            return QStringLiteral("ABS(%1 - ?) < %2").arg(column, halfUnit(size));
        case Comparison::Moment:
            // Dates are text here: compared as moments, whatever spelling an earlier writer used.
            return QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', %1) = strftime('%Y-%m-%d %H:%M:%f', ?)")
                .arg(column);
        case Comparison::Text:
            if (size > 0)
                return QStringLiteral("substr(%1, 1, %2) = ?").arg(column).arg(size);
            return column + QStringLiteral(" = ?");
        case Comparison::Flag:
            return QStringLiteral("(%1 <> 0) = ?").arg(column);
        case Comparison::Guid:
            return QStringLiteral("upper(trim(%1, '{}')) = upper(trim(?, '{}'))").arg(column);
        default:
            return column + QStringLiteral(" = ?");
        }
    }

    // NUMERIC keeps a whole amount as an integer, and otherwise only 15 significant digits.
    bool holdsExactly(Currency amount) const override
    {
        constexpr qint64 exactDigits = 1000000000000000;
        return amount.raw() % Currency::Scale == 0 ||
               (amount.raw() < exactDigits && amount.raw() > -exactDigits);
    }

    QVariant toDb(const QVariant& value) const override
    {
        switch (value.typeId()) {
        case QMetaType::QDateTime:
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00.000"));
        default:
            return value;
        }
    }

    QString quoteIdentifier(const QString& name) const override
    {
        return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
    }

    QString databaseFrom(const QString& base, const QString& folder) const override
    {
        return base.trimmed().isEmpty() ? QString() : QDir(folder).filePath(base);
    }
    bool onServer() const override { return false; }
    QString target(const QString&, const QString& database) const override { return database; }
    bool lockPerStatement() const override { return true; }
};

class SqlServerDialect final : public Dialect {
public:
    Engine engine() const override { return Engine::SQLServer; }
    QString name() const override { return QStringLiteral("SQL Server"); }

    QString prepare(const QString& sql) const override { return sql; }

    IdentityInsert identityInsert(const QString& insertSql) const override
    {
        // SCOPE_IDENTITY must run in the same batch as the INSERT; NOCOUNT keeps the SELECT the
        // batch's first result.
        return {QStringLiteral("SET NOCOUNT ON; ") + insertSql +
                    QStringLiteral("; SELECT CAST(SCOPE_IDENTITY() AS bigint)"),
                QString()};
    }

    QString page(const QString& select, const QString& orderBy, qint64 offset, qint64 count) const override
    {
        // OFFSET ... FETCH needs an ORDER BY; without a column any stable order will do.
        return select + QStringLiteral(" ORDER BY ") +
               (orderBy.isEmpty() ? QStringLiteral("(SELECT NULL)") : orderBy) +
               QStringLiteral(" OFFSET %1 ROWS FETCH NEXT %2 ROWS ONLY").arg(offset).arg(count);
    }

    QString fenced(const QString& select) const override { return select + u'\n'; }

    QString countRows(const QString& select, qint64 atMost) const override
    {
        if (atMost < 0)
            return QStringLiteral("SELECT COUNT(*) FROM (") + select + QStringLiteral("\n) AS zv_cuenta");
        return QStringLiteral("SELECT COUNT(*) FROM (SELECT TOP (%1) 1 AS zv_uno FROM (").arg(atMost) +
               select + QStringLiteral("\n) AS zv_filas) AS zv_cuenta");
    }

    QString escapeLike(const QString& text) const override { return escapeLikeChars(text, true); }

    QString stillHolds(const QString& column, Comparison how, int size) const override
    {
        switch (how) {
        case Comparison::Number:
            return QStringLiteral("ABS(%1 - ?) < %2").arg(column, halfUnit(size));
        case Comparison::Moment:
            // A datetime column keeps 1/300 s: both sides to the millisecond the layer reads.
            return QStringLiteral("CAST(%1 AS datetime2(3)) = CAST(? AS datetime2(3))").arg(column);
        case Comparison::Text:
            if (size > 0)
                return QStringLiteral("LEFT(%1, %2) = ?").arg(column).arg(size);
            return column + QStringLiteral(" = ?");
        case Comparison::LongText:
            // The cast lets an old ntext or text column be compared as nvarchar(max) is.
            return QStringLiteral("CAST(%1 AS nvarchar(max)) = ?").arg(column);
        case Comparison::Binary:
            return QStringLiteral("CAST(%1 AS varbinary(max)) = ?").arg(column);
        case Comparison::Guid:
            return QStringLiteral("UPPER(REPLACE(REPLACE(CAST(%1 AS nvarchar(38)), '{', ''), '}', '')) = "
                                  "UPPER(REPLACE(REPLACE(CAST(? AS nvarchar(38)), '{', ''), '}', ''))")
                .arg(column);
        default:
            return column + QStringLiteral(" = ?");
        }
    }

    // money is the same 64-bit count of ten-thousandths.
    bool holdsExactly(Currency) const override { return true; }

    QVariant toDb(const QVariant& value) const override { return value; }

    QString quoteIdentifier(const QString& name) const override
    {
        return u'[' + QString(name).replace(u']', QStringLiteral("]]")) + u']';
    }

    QString databaseFrom(const QString& base, const QString&) const override { return base; }
    bool onServer() const override { return true; }
    QString target(const QString& server, const QString&) const override { return server; }
    bool lockPerStatement() const override { return false; }
};

} // namespace

std::unique_ptr<Dialect> Dialect::forEngine(Engine engine)
{
    if (engine == Engine::SQLServer)
        return std::make_unique<SqlServerDialect>();
    return std::make_unique<SqliteDialect>();
}

} // namespace zv::data
