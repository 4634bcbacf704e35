/*
 * Answers every statement for the QODBC driver name without a server: each prepare or direct reset
 * appends the statement to one process-wide State, and each execution builds an in-memory Answer
 * that the result object then serves by row index. State lives until the process ends and is
 * shared by every connection and result, so recorded statements, the responder, table records and
 * the key counter carry across tests until take() or the setters replace them. A run picks its
 * answer in order: text reading SCOPE_IDENTITY() gets the next key, otherwise the responder fills
 * columns and rows, otherwise nothing.
 */
#include "tests/support/SqlServerRecorder.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlDriverCreator>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

namespace zv::test {

namespace {

// Values are indexed by position, so a row shorter than columns yields invalid QVariants for its
// missing cells.
struct Answer {
    QStringList columns;
    QList<QVariantList> rows;
};

struct State {
    QList<RecordedStatement> recorded;
    SqlServerRecorder::Responder responder;
    QHash<QString, QSqlRecord> tables;
    // Pre-incremented before use, so the first identity handed out in a process is 1001.
    qint64 nextKey = 1000;
};

State& state()
{
    static State s;
    return s;
}

class RecorderResult final : public QSqlResult {
public:
    explicit RecorderResult(const QSqlDriver* driver) : QSqlResult(driver) {}

protected:
    // Recording happens here and not in exec(), so a statement prepared once and executed three
    // times appears once in take().
    bool prepare(const QString& sent) override
    {
        // lastQuery() still holds the text as written, with its named parameters.
        sent_ = sent;
        written_ = lastQuery();
        state().recorded.append({sent_, written_});
        return true;
    }

    bool exec() override { return run(); }

    // Runs a statement given directly, without prepare; it has no named parameters to keep, so
    // both texts are the same.
    bool reset(const QString& sql) override
    {
        sent_ = sql;
        written_ = sql;
        state().recorded.append({sent_, written_});
        return run();
    }

    QVariant data(int column) override
    {
        // Before the first row at() is negative, rows.value() gives an empty list and every column
        // reads as an invalid QVariant.
        const QVariantList& row = answer_.rows.value(at());
        return row.value(column);
    }
    bool isNull(int column) override { return data(column).isNull(); }
    // Rejecting positions past the end is what stops QSqlQuery::next(): with two rows, fetch(2)
    // returns false.
    bool fetch(int i) override
    {
        if (i < 0 || i >= answer_.rows.size())
            return false;
        setAt(i);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(int(answer_.rows.size()) - 1); }
    int size() override { return int(answer_.rows.size()); }
    // Every statement that is not a SELECT reports one row touched, whatever its text.
    int numRowsAffected() override { return isSelect() ? -1 : 1; }

    // Field types come from the first row's values; with no rows each field has an invalid type.
    QSqlRecord record() const override
    {
        QSqlRecord r;
        for (qsizetype c = 0; c < answer_.columns.size(); ++c) {
            const QVariant sample = answer_.rows.isEmpty() ? QVariant() : answer_.rows.first().value(c);
            r.append(QSqlField(answer_.columns[c], sample.metaType()));
        }
        return r;
    }

private:
    bool run()
    {
        answer_ = {};
        if (sent_.contains(QLatin1String("SCOPE_IDENTITY()"), Qt::CaseInsensitive))
            answer_ = {{QStringLiteral("id")}, {{QVariant(++state().nextKey)}}};
        else if (state().responder &&
                 !state().responder(written_, boundValues(), answer_.columns, answer_.rows))
            answer_ = {};
        // Trimmed and uppercased, so "  select" counts; other statements are selects only when the
        // responder gave columns.
        const QString start = sent_.trimmed().left(6).toUpper();
        setSelect(start == QLatin1String("SELECT") || !answer_.columns.isEmpty());
        // Positioned before row 0 so the first next() lands on it.
        setAt(QSql::BeforeFirstRow);
        setActive(true);
        return true;
    }

    QString sent_, written_;
    Answer answer_;
};

class RecorderDriver final : public QSqlDriver {
public:
    // Named placeholders are not listed, so Qt rewrites them into '?' before prepare(), which is
    // why sent holds positional markers.
    bool hasFeature(DriverFeature f) const override
    {
        switch (f) {
        case Transactions:
        case BLOB:
        case Unicode:
        case PreparedQueries:
        case PositionalPlaceholders:
        case FinishQuery:
        case MultipleResultSets:
            return true;
        default:
            return false;
        }
    }
    // Ignores every connection argument and always opens.
    bool open(const QString&, const QString&, const QString&, const QString&, int, const QString&) override
    {
        setOpen(true);
        setOpenError(false);
        return true;
    }
    void close() override { setOpen(false); }
    QSqlResult* createResult() const override { return new RecorderResult(this); }
    bool beginTransaction() override { return true; }
    bool commitTransaction() override { return true; }
    bool rollbackTransaction() override { return true; }
    QSqlRecord record(const QString& table) const override { return state().tables.value(table); }
};

} // namespace

void SqlServerRecorder::install()
{
    // Connections added after this call with the QODBC driver name get a RecorderDriver.
    QSqlDatabase::registerSqlDriver(QStringLiteral("QODBC"), new QSqlDriverCreator<RecorderDriver>);
}

QList<RecordedStatement> SqlServerRecorder::take()
{
    // Hands back the list and empties it in one step, so the next take sees only later statements.
    return std::exchange(state().recorded, {});
}

void SqlServerRecorder::setResponder(Responder responder)
{
    state().responder = std::move(responder);
}

void SqlServerRecorder::setTable(const QString& table, const QSqlRecord& columns)
{
    state().tables.insert(table, columns);
}

// Example: "a = ? AND b = '?' -- ?\n AND c = ?" becomes "a = @P1 AND b = '?' -- ?\n AND c = @P2".
// A doubled quote inside a literal closes and reopens it, so the literal state stays correct.
QString asServerReceivesIt(const QString& sent)
{
    QString out;
    out.reserve(sent.size() + 16);
    int n = 0;
    bool literal = false, lineComment = false;
    for (qsizetype i = 0; i < sent.size(); ++i) {
        const QChar c = sent[i];
        if (lineComment) {
            // The newline ending a comment is copied and clears the comment state.
            lineComment = c != u'\n';
        } else if (literal) {
            literal = c != u'\'';
        } else if (c == u'\'') {
            literal = true;
        } else if (c == u'-' && i + 1 < sent.size() && sent[i + 1] == u'-') {
            lineComment = true;
        } else if (c == u'?') {
            // The continue keeps the '?' itself out of the output.
            out += QStringLiteral("@P%1").arg(++n);
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace zv::test
