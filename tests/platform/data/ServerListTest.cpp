/*
 * Tests a paging list source over a database query, and the Qt item model built on it, against a
 * temporary SQLite file holding 5000 generated shipment rows; the last test instead checks SQL
 * text built for SQL Server without opening any connection. The fixture writes the rows and keeps
 * them in rows_ as a reference, from which each test builds its expected answer: expectedOrder for
 * sorts and plain loops for finds and filters. Each test gets a source from makeSource, which sets
 * pages of 100 rows and at most three cached pages. It then checks keys, counts, statementsRun and
 * signals after sorts, finds, filters, refreshes and direct writes through connection_. Tests that
 * change the table call rebuild between cases so each case starts from the same rows.
 */
#include "platform/data/ServerListModel.h"
#include "platform/data/ServerListSource.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <set>

using namespace zv::data;

namespace {

// Row count of the fixture; with pages of 100 it makes 50 pages, the bound the paging test puts on
// statements run during a full walk.
constexpr int Rows = 5000;

// One row of the list as the fixture wrote it, to check the server's answers against.
struct Envio {
    qint64 id;
    // Null on every fiftieth row (ids 50, 100, ...), so sorts and locates meet nulls. Otherwise it
    // is (id * 7919) % Rows + 1: for example id 17 gives 134623 % 5000 + 1 = 4624, so folio order
    // differs from key order.
    std::optional<qint64> folio;
    // Stored in the fixed-width yyyy-MM-dd HH:mm:ss.zzz form, so comparing these strings orders
    // them as dates; expectedOrder and the range filter reference both rely on that.
    QString fecha;
    QString conductor;
    QString placas;
    // Null on every third row; otherwise "nota k" with k = id % 13.
    std::optional<QString> notas;
    // 0 on every fourth row and 1 otherwise; it is stored as an integer, yet the tests expect it
    // back from the source as a bool.
    qint64 activo;
};

// Texts with the characters LIKE and SQL treat specially, each on one row only.
const std::pair<int, const char*> SpecialConductors[] = {
    {17, "O'Brien"}, {33, "Oferta 50% menos"}, {44, "ana_bel"},    {55, "x--y"},
    {66, "[abc]"},   {77, "barra\\inversa"},   {88, "PEÑA NÚÑEZ"}, {99, "José Ángel"},
};

// Gives the special text for the eight listed ids and otherwise one of ten names chosen by id %
// 10, so "Ana Ruiz" falls on ids 10, 20, and so on. No special id is a multiple of ten, so exactly
// Rows / 10 rows contain "ruiz", the count the find tests expect.
QString conductorFor(int i)
{
    for (const auto& [row, text] : SpecialConductors) {
        if (row == i)
            return QString::fromUtf8(text);
    }
    // These names are plain ASCII, so fromLatin1 reads them correctly; the special texts with Ñ
    // and accents go through fromUtf8 instead.
    static const char* names[] = {"Ana Ruiz",    "Bruno Paz",   "Carla Soto", "Diego Luna", "Elena Mora",
                                  "Fabian Rios", "Gloria Vega", "Hugo Leon",  "Ines Cruz",  "Jorge Sosa"};
    return QString::fromLatin1(names[i % 10]);
}

// Builds ids 1..Rows in key order, so rows_[i] has id i + 1, and the source's unsorted index i is
// expected to hold key i + 1.
std::vector<Envio> makeRows()
{
    std::vector<Envio> rows;
    rows.reserve(Rows);
    const QDateTime base(QDate(2026, 1, 1), QTime(8, 0));
    for (int i = 1; i <= Rows; ++i) {
        Envio e;
        e.id = i;
        if (i % 50 != 0)
            e.folio = (qint64(i) * 7919) % Rows + 1;
        // Many rows share a date, so the key's tie-break decides their order.
        e.fecha = base.addDays(i % 97).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        e.conductor = conductorFor(i);
        // Zero-padded to five digits, so id 17 gives PL-00017. Text order of Placas therefore
        // equals key order, and a prefix such as PL-0001 picks exactly ids 10 to 19.
        e.placas = QStringLiteral("PL-%1").arg(i, 5, 10, QLatin1Char('0'));
        if (i % 3 != 0)
            e.notas = QStringLiteral("nota %1").arg(i % 13);
        e.activo = i % 4 == 0 ? 0 : 1;
        rows.push_back(e);
    }
    return rows;
}

// Turns any SQLite result other than OK, DONE or ROW into a std::runtime_error carrying the
// connection's message. DONE and ROW pass so the same helper can wrap sqlite3_step.
void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// Runs one or more semicolon-separated statements without reading any results, throwing through
// check on failure.
void execRaw(sqlite3* db, const char* sql)
{
    check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db);
}

// Gives each test a fresh file, the reference rows and an open connection_. SetUp builds them once
// per test, and tests that write to the table call rebuild again between cases.
class ServerListTest : public ::testing::Test {
protected:
    void SetUp() override { rebuild(); }

    // A new database file with the fixture's rows, and the connection opened on it.
    void rebuild()
    {
        // Releases the connection to the previous file before dir_ is replaced, since replacing it
        // deletes the old temporary directory together with that file.
        connection_.close();
        rows_ = makeRows();
        // A new QTemporaryDir on each rebuild gives a file that no earlier case has written to.
        dir_ = std::make_unique<QTemporaryDir>();
        path_ = dir_->filePath(QStringLiteral("lista.sqlite"));
        sqlite3* db = nullptr;
        check(sqlite3_open(path_.toUtf8().constData(), &db), db);
        // A view is placed over the table so the sources read through a query. BEGIN opens a
        // single transaction that the COMMIT below closes after all 5000 inserts.
        execRaw(
            db,
            "CREATE TABLE config (id_config INTEGER PRIMARY KEY, Valor TEXT);"
            "CREATE TABLE Envios (id_envio INTEGER PRIMARY KEY, Folio INTEGER, Fecha TEXT, Conductor TEXT,"
            " Placas TEXT, Notas TEXT, Activo INTEGER, Destinatario TEXT);"
            "CREATE VIEW vw_envios AS SELECT id_envio, Folio, Fecha, Conductor, Placas, Notas, Activo,"
            " Destinatario FROM Envios;"
            "BEGIN;");
        sqlite3_stmt* st = nullptr;
        check(sqlite3_prepare_v2(db, "INSERT INTO Envios VALUES (?, ?, ?, ?, ?, ?, ?, ?)", -1, &st, nullptr),
              db);
        for (const auto& e : rows_) {
            sqlite3_bind_int64(st, 1, e.id);
            // A missing folio is stored as SQL NULL rather than 0, so null ordering and the null
            // filter can be checked.
            e.folio ? sqlite3_bind_int64(st, 2, *e.folio) : sqlite3_bind_null(st, 2);
            const QByteArray fecha = e.fecha.toUtf8(), conductor = e.conductor.toUtf8(),
                             placas = e.placas.toUtf8();
            // These buffers die at the end of the iteration, which is why each text bind below
            // uses SQLITE_TRANSIENT so SQLite copies the bytes.
            const QByteArray notas = e.notas.value_or(QString()).toUtf8();
            sqlite3_bind_text(st, 3, fecha.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 4, conductor.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 5, placas.constData(), -1, SQLITE_TRANSIENT);
            e.notas ? sqlite3_bind_text(st, 6, notas.constData(), -1, SQLITE_TRANSIENT)
                    : sqlite3_bind_null(st, 6);
            sqlite3_bind_int64(st, 7, e.activo);
            // Every row gets the same multi-line text in Destinatario, a Memo column the tests
            // expect to be refused for sorting and filtering. A string literal outlives the
            // statement, so SQLITE_STATIC is enough here.
            sqlite3_bind_text(st, 8, "Calle 1\r\nCiudad", -1, SQLITE_STATIC);
            check(sqlite3_step(st), db);
            // Reset lets the one prepared statement run again for the next row; the next
            // iteration's binds replace every parameter.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        execRaw(db, "COMMIT;");
        sqlite3_close(db);

        // Only the database path is set, so the other parameters keep their defaults; connection_
        // then serves both the sources and the tests' direct writes.
        ConnectionParams p;
        p.database = path_;
        connection_.open(p);
    }

    // Eight columns in table order, with the key id_envio first. Destinatario is the only column
    // whose first two flags are false, and the tests expect it to be refused for sorting and
    // filtering. The last flag is true on Conductor, Placas and Notas, the three texts that
    // FindsTextLiterally's reference searches. Conductor's header is given as Chofer, which the
    // model shows.
    static QList<ListColumn> columns()
    {
        return {
            {QStringLiteral("id_envio"), ListColumnType::Integer, {}, {}, true, true, false},
            {QStringLiteral("Folio"), ListColumnType::Integer, {}, {}, true, true, false},
            {QStringLiteral("Fecha"), ListColumnType::DateTime, {}, {}, true, true, false},
            {QStringLiteral("Conductor"),
             ListColumnType::Text,
             QStringLiteral("Chofer"),
             {},
             true,
             true,
             true},
            {QStringLiteral("Placas"), ListColumnType::Text, {}, {}, true, true, true},
            {QStringLiteral("Notas"), ListColumnType::Text, {}, {}, true, true, true},
            {QStringLiteral("Activo"), ListColumnType::Boolean, {}, {}, true, true, false},
            {QStringLiteral("Destinatario"), ListColumnType::Memo, {}, {}, false, false, false},
        };
    }

    // Opens a source on the given SQL, keyed by id_envio, with pages of 100 rows and at most three
    // pages cached. A walk over all rows therefore needs 50 page reads while cachedPages stays at
    // 3 or below.
    std::unique_ptr<ServerListSource>
    makeSource(const QString& sql = QStringLiteral("select * from vw_envios with (nolock)"))
    {
        auto s = std::make_unique<ServerListSource>(connection_, sql, QStringLiteral("id_envio"), columns());
        s->setPageSize(100);
        s->setMaxPages(3);
        s->open();
        return s;
    }

    // Collects every key in the source's current order through fetchAll; returning true from the
    // callback asks for the next row.
    static std::vector<qint64> keysOf(ServerListSource& s)
    {
        std::vector<qint64> keys;
        s.fetchAll([&](const ServerListSource::Row& r) {
            keys.push_back(r.at(s.keyIndex()).toLongLong());
            return true;
        });
        return keys;
    }

    // The order the list must give: the column's order with nulls lowest, ties by key, both reversed
    // for a descending sort.
    template <typename Proj>
    std::vector<qint64> expectedOrder(Proj proj, bool desc,
                                      const std::function<bool(const Envio&)>& keep = {})
    {
        // Pointers to the reference rows that keep accepts; an empty keep keeps all of them.
        std::vector<const Envio*> v;
        for (const auto& e : rows_) {
            if (!keep || keep(e))
                v.push_back(&e);
        }
        // Compares projected values first, where an empty optional is less than any value, so
        // nulls come first ascending and last descending. Equal values fall back to the key, so
        // the order is fully determined. For example, a Folio ascending sort starts with ids 50,
        // 100, 150 in key order.
        std::stable_sort(v.begin(), v.end(), [&](const Envio* a, const Envio* b) {
            const auto pa = proj(*a), pb = proj(*b);
            if (pa != pb)
                return desc ? pb < pa : pa < pb;
            return desc ? b->id < a->id : a->id < b->id;
        });
        std::vector<qint64> keys;
        for (const Envio* e : v)
            keys.push_back(e->id);
        return keys;
    }

    // Owns the temporary directory holding path_; replacing it removes the previous file.
    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
    // Reference copy of the file as rebuild wrote it; tests that write through connection_ leave
    // it unchanged.
    std::vector<Envio> rows_;
    // Shared by every source a test makes; rebuild closes it and reopens it on the new file.
    Connection connection_;
};

// Walks page edges (99/100, 199/200, 4899/4900) in both directions under the default key order,
// then does a full walk. Fifty pages of 100 allow the walk at most 50 statements. After it, the
// last three pages are the three cached, so reading back rows 4999 to 4700 runs none.
TEST_F(ServerListTest, PagesAtTheirBoundariesWithABoundedCache)
{
    auto s = makeSource();
    ASSERT_EQ(s->rowCount(), Rows);
    for (qint64 i : {0, 99, 100, 101, 199, 200, 299, 300, 4899, 4900, 4999, 150, 0}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s->key(i).toLongLong(), i + 1);
        EXPECT_LE(s->cachedPages(), 3);
    }
    // A walk over the whole list reads every page once and never holds more than three.
    const int before = s->statementsRun();
    for (qint64 i = 0; i < Rows; ++i) {
        ASSERT_EQ(s->key(i).toLongLong(), i + 1);
        ASSERT_LE(s->cachedPages(), 3);
    }
    EXPECT_LE(s->statementsRun() - before, Rows / 100);
    // Going back over the last pages reads nothing more.
    const int cached = s->statementsRun();
    for (qint64 i = Rows - 1; i >= Rows - 300; --i)
        s->key(i);
    EXPECT_EQ(s->statementsRun(), cached);

    // Indexes outside 0..Rows-1 raise the source's own error instead of reading anything.
    EXPECT_THROW(s->row(Rows), EServerListError);
    EXPECT_THROW(s->row(-1), EServerListError);

    // Index 16 holds id 17, the O'Brien row. Its folio is 4624 by makeRows and its date is 17 days
    // after the base, 2026-01-18 08:00. Column 6 must come back typed bool even though it is
    // stored as an integer.
    const auto& r = s->row(16); // id 17
    EXPECT_EQ(r.at(1).toLongLong(), rows_[16].folio.value());
    EXPECT_EQ(r.at(2).toDateTime(), QDateTime(QDate(2026, 1, 18), QTime(8, 0)));
    EXPECT_EQ(r.at(3).toString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(r.at(6).typeId(), QMetaType::Bool);
    EXPECT_TRUE(s->row(2).at(5).isNull()); // id 3 has no note
}

TEST_F(ServerListTest, SortsByEveryAllowedColumnWithAStableTieBreak)
{
    auto s = makeSource();
    using F = std::function<std::vector<qint64>(bool)>;
    // Names are given as the columns are spelled, except conductor in lower case, which the source
    // is expected to match to Conductor.
    const std::vector<std::pair<QString, F>> cases = {
        {QStringLiteral("id_envio"),
         [&](bool d) { return expectedOrder([](const Envio& e) { return e.id; }, d); }},
        {QStringLiteral("Folio"),
         [&](bool d) { return expectedOrder([](const Envio& e) { return e.folio; }, d); }},
        {QStringLiteral("Fecha"),
         [&](bool d) { return expectedOrder([](const Envio& e) { return e.fecha; }, d); }},
        {QStringLiteral("conductor"),
         [&](bool d) { return expectedOrder([](const Envio& e) { return e.conductor; }, d); }},
        {QStringLiteral("Placas"),
         [&](bool d) { return expectedOrder([](const Envio& e) { return e.placas; }, d); }},
        {QStringLiteral("Notas"),
         [&](bool d) { return expectedOrder([](const Envio& e) { return e.notas; }, d); }},
        {QStringLiteral("Activo"),
         [&](bool d) { return expectedOrder([](const Envio& e) { return e.activo; }, d); }},
    };
    for (const auto& [column, expected] : cases) {
        for (bool desc : {false, true}) {
            SCOPED_TRACE(column.toStdString() + (desc ? " desc" : " asc"));
            // The same source serves every case; each setSort replaces the previous order, and the
            // full fetch and the sampled page reads must both follow it.
            s->setSort(column, desc ? Qt::DescendingOrder : Qt::AscendingOrder);
            const auto want = expected(desc);
            ASSERT_EQ(keysOf(*s), want);
            // Pages read the same order as the full fetch, across page boundaries.
            for (qint64 i : {0, 99, 100, 2500, 4999})
                EXPECT_EQ(s->key(i).toLongLong(), want[i]);
        }
    }
}

// Each bad name is a column not allowed to sort, an unknown name, or a name carrying extra SQL
// text. setSort and setFilters must refuse it with an error that names the text, before any
// statement runs or aboutToChange is emitted. The earlier Fecha descending sort must survive
// untouched.
TEST_F(ServerListTest, RefusesToSortOrFilterOutsideItsColumnsWithoutRunningSql)
{
    auto s = makeSource();
    s->setSort(QStringLiteral("Fecha"), Qt::DescendingOrder);
    const int ran = s->statementsRun();
    QSignalSpy changes(s.get(), &ServerListSource::aboutToChange);
    for (const char* bad :
         {"Destinatario", "NoExiste", "Fecha; DROP TABLE Envios", "Fecha DESC", "\"Fecha\""}) {
        SCOPED_TRACE(bad);
        try {
            // Uses setSort's default order argument; the name alone decides the refusal.
            s->setSort(QString::fromUtf8(bad));
            ADD_FAILURE() << "se aceptó la columna";
        } catch (const EServerListError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(bad))) << e.message().toStdString();
        }
        EXPECT_THROW(s->setFilters({ListFilter::equal(QString::fromUtf8(bad), 1)}), EServerListError);
    }
    EXPECT_EQ(s->statementsRun(), ran);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(s->sortColumn(), QStringLiteral("Fecha"));
    EXPECT_EQ(s->sortOrder(), Qt::DescendingOrder);
    EXPECT_TRUE(s->filters().isEmpty());
}

// Each special text must be found only on its own row, so characters that LIKE or SQL treat
// specially match as themselves. Letter case is ignored, including Ñ/ñ and É/é, but accents still
// count, so "jose" finds nothing.
TEST_F(ServerListTest, FindsTextLiterally)
{
    auto s = makeSource();
    // Reference for several words: a row qualifies when every word appears, ignoring case, in at
    // least one of Conductor, Placas or Notas, with a null note counting as empty.
    const auto matching = [&](const QStringList& words) {
        std::set<qint64> keys;
        for (const auto& e : rows_) {
            const QStringList texts = {e.conductor, e.placas, e.notas.value_or(QString())};
            const bool all = std::all_of(words.begin(), words.end(), [&](const QString& w) {
                return std::any_of(texts.begin(), texts.end(),
                                   [&](const QString& t) { return t.contains(w, Qt::CaseInsensitive); });
            });
            if (all)
                keys.insert(e.id);
        }
        return keys;
    };
    struct Case {
        const char* text;
        std::set<qint64> expected;
    };
    const Case cases[] = {
        {"O'Brien", {17}},
        {"'", {17}},
        {"50%", {33}},
        {"%", {33}},
        {"_", {44}},
        {"ana_bel", {44}},
        {"x--y", {55}},
        {"--", {55}},
        {"[abc]", {66}},
        {"[", {66}},
        {"\\", {77}},
        {"barra\\inv", {77}},
        {"o'brien", {17}},
        {"nada así", {}},
        {"' OR 1=1 --", {}},
        // Every letter folds as on the server's case-insensitive collation; accents still count.
        {"ñ", {88}},
        {"peña", {88}},
        {"núñez", {88}},
        {"é", {99}},
        {"JOSÉ ángel", {99}},
        {"jose", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        s->setFindText(QString::fromUtf8(c.text));
        const auto keys = keysOf(*s);
        EXPECT_EQ(std::set<qint64>(keys.begin(), keys.end()), c.expected);
        // The count must agree with the fetched rows, so a find narrows rowCount too.
        EXPECT_EQ(s->rowCount(), qint64(c.expected.size()));
    }
    // Several words: each has to appear, in any findable column.
    for (const char* text : {"ana PL-0001", "  nota   ruiz ", "Sosa nota PL-04", "ruiz ana ana"}) {
        SCOPED_TRACE(text);
        s->setFindText(QString::fromUtf8(text));
        const auto keys = keysOf(*s);
        // simplified() drops the extra spaces so the reference splits into the same words the
        // source sees; a repeated word, as in "ruiz ana ana", changes nothing.
        const auto want = matching(QString::fromUtf8(text).simplified().split(u' '));
        EXPECT_FALSE(want.empty());
        EXPECT_EQ(std::set<qint64>(keys.begin(), keys.end()), want);
        EXPECT_EQ(s->rowCount(), qint64(want.size()));
    }
    // An empty find text lifts the narrowing and brings back the full count.
    s->setFindText({});
    EXPECT_EQ(s->rowCount(), Rows);
}

// Filters combine with each other and with the find text by AND, under a Fecha descending sort.
// Each case's keep picks the expected rows from the reference, which must come back in
// expectedOrder, and the last one is read by key() to reach the final page.
TEST_F(ServerListTest, FiltersAreBoundAndCombineWithTheFindText)
{
    auto s = makeSource();
    const QDateTime from(QDate(2026, 1, 10), QTime(0, 0)), to(QDate(2026, 1, 20), QTime(23, 59));
    // Compares in the fixture's fixed-width text form, where string order is date order. With
    // every row at 08:00, the range keeps rows whose id % 97 is 9 to 19.
    const auto inRange = [&](const Envio& e) {
        const QString f = e.fecha;
        return f >= from.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) &&
               f <= to.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    };
    struct Case {
        const char* name;
        QList<ListFilter> filters;
        QString find;
        std::function<bool(const Envio&)> keep;
    };
    const std::vector<Case> cases = {
        {"igual",
         {ListFilter::equal(QStringLiteral("Activo"), 0)},
         {},
         [](const Envio& e) { return e.activo == 0; }},
        {"nulo",
         {ListFilter::equal(QStringLiteral("Notas"), QVariant())},
         {},
         [](const Envio& e) { return !e.notas; }},
        {"rango de fechas", {ListFilter::range(QStringLiteral("Fecha"), from, to)}, {}, inRange},
        {"rango abierto",
         {ListFilter::range(QStringLiteral("Folio"), 4990, QVariant())},
         {},
         [](const Envio& e) { return e.folio && *e.folio >= 4990; }},
        {"texto con comilla",
         {ListFilter::equal(QStringLiteral("Conductor"), QStringLiteral("O'Brien"))},
         {},
         [](const Envio& e) { return e.id == 17; }},
        {"con busqueda",
         {ListFilter::equal(QStringLiteral("Activo"), 1),
          ListFilter::range(QStringLiteral("Fecha"), from, to)},
         QStringLiteral("ruiz"),
         [&](const Envio& e) {
             // Only Ana Ruiz contains "ruiz", so the find keeps multiples of 10. Id 10 passes the
             // rest (10 % 4 = 2 and 10 % 97 = 10), so the case is not empty.
             return e.activo == 1 && inRange(e) && e.conductor == QStringLiteral("Ana Ruiz");
         }},
    };
    s->setSort(QStringLiteral("Fecha"), Qt::DescendingOrder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets filters and find text together, so nothing from the previous case carries
        // over.
        s->setFilters(c.filters);
        s->setFindText(c.find);
        const auto want = expectedOrder([](const Envio& e) { return e.fecha; }, true, c.keep);
        // Guards against a case that would pass vacuously on an empty result.
        EXPECT_FALSE(want.empty());
        EXPECT_EQ(s->rowCount(), qint64(want.size()));
        EXPECT_EQ(keysOf(*s), want);
        EXPECT_EQ(s->key(qint64(want.size()) - 1).toLongLong(), want.back());
    }
}

// For each order and find, locateKey must return the index that the full fetch shows. It is
// checked at the first row, the last, the middle and a third of the way in, with at most three
// statements each, so no walk over the keys is allowed.
TEST_F(ServerListTest, LocatesAKeyUnderEveryOrderAndFilter)
{
    auto s = makeSource();
    struct Case {
        const char* sort;
        Qt::SortOrder order;
        QString find;
    };
    const Case cases[] = {
        {"", Qt::AscendingOrder, {}},
        {"Fecha", Qt::DescendingOrder, {}},
        {"Folio", Qt::AscendingOrder, {}},
        {"Folio", Qt::DescendingOrder, {}},
        {"Notas", Qt::AscendingOrder, {}},
        {"Notas", Qt::DescendingOrder, QStringLiteral("ruiz")},
        {"Conductor", Qt::AscendingOrder, QStringLiteral("PL-01")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sort) + (c.order == Qt::DescendingOrder ? " desc " : " asc ") +
                     c.find.toStdString());
        s->setSort(QString::fromUtf8(c.sort), c.order);
        s->setFindText(c.find);
        const auto keys = keysOf(*s);
        ASSERT_FALSE(keys.empty());
        // First, last, a row with a null folio or note, and some in between.
        for (size_t i : {size_t(0), keys.size() - 1, keys.size() / 2, keys.size() / 3}) {
            // Reads the count first so any counting statement has already run and is not charged
            // to locateKey.
            s->rowCount();
            const int ran = s->statementsRun();
            EXPECT_EQ(s->locateKey(keys[i]), qint64(i)) << "clave " << keys[i];
            // The row's value, the count before it and its page: no walk over the keys.
            EXPECT_LE(s->statementsRun() - ran, 3);
        }
        // Key 50 has a null folio and key 3 a null note, so locating them meets null values. Under
        // a find they may be absent, and then -1 is expected.
        for (qint64 k : {50, 51, 3}) {
            const auto it = std::find(keys.begin(), keys.end(), k);
            EXPECT_EQ(s->locateKey(k), it == keys.end() ? -1 : qint64(it - keys.begin())) << "clave " << k;
        }
        // A key beyond every id is not in the list at all.
        EXPECT_EQ(s->locateKey(Rows + 10), -1);
    }
    // A null key locates nothing rather than matching a null value.
    EXPECT_EQ(s->locateKey(QVariant()), -1);
}

// Under a sort with many ties on Fecha, fetchAll must give each of the 5000 keys exactly once and
// keep the cache bound. Returning false stops it early, and a closed source calls the callback
// zero times and reports no rows.
TEST_F(ServerListTest, FetchAllGivesEveryRowOnceAndCanStop)
{
    auto s = makeSource();
    s->setSort(QStringLiteral("Fecha"), Qt::DescendingOrder);
    const auto keys = keysOf(*s);
    EXPECT_EQ(keys.size(), size_t(Rows));
    EXPECT_EQ(std::set<qint64>(keys.begin(), keys.end()).size(), size_t(Rows));
    EXPECT_LE(s->cachedPages(), 3);

    int seen = 0;
    s->fetchAll([&](const ServerListSource::Row& r) {
        EXPECT_EQ(r.size(), columns().size());
        // False comes back on the tenth row, so exactly ten rows are seen.
        return ++seen < 10;
    });
    EXPECT_EQ(seen, 10);

    s->close();
    seen = 0;
    s->fetchAll([&](const ServerListSource::Row&) { return ++seen > 0; });
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(s->rowCount(), 0);
}

// For each order, rows are inserted and deleted behind the source's back. refresh must then move
// the focused row to where its key now stands and emit focusedRowChanged once. After that the
// focused row itself is deleted, and the row that takes its place gets the focus.
TEST_F(ServerListTest, ModelKeepsTheFocusedKeyAcrossRefreshInsertsAndDeletes)
{
    struct Case {
        const char* sort;
        Qt::SortOrder order;
        qint64 focus;
    };
    const Case cases[] = {
        {"", Qt::AscendingOrder, 2500},
        {"Fecha", Qt::DescendingOrder, 1234},
        {"Folio", Qt::AscendingOrder, 100}, // a null folio
        {"Conductor", Qt::AscendingOrder, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sort);
        // Each case starts from an untouched file, because the previous case deleted rows,
        // including its focused one.
        rebuild();
        auto s = makeSource();
        ServerListModel model(s.get());
        model.sort(s->columnIndex(QString::fromUtf8(c.sort)), c.order);
        model.setFocusedKey(c.focus);
        const int before = model.focusedRow();
        ASSERT_GE(before, 0);
        ASSERT_EQ(model.keyAt(before).toLongLong(), c.focus);

        // Rows that sort before the focused one come and go behind the list's back.
        connection_.exec(
            QStringLiteral("INSERT INTO Envios (id_envio, Folio, Fecha, Conductor, Placas, Activo) VALUES "
                           "(0, NULL, '2027-01-01 00:00:00.000', 'AAA', 'PL-0', 1), (-1, -5, '2027-01-01 "
                           "00:00:00.000', 'AAB', 'PL-1', 1),"
                           "(-2, NULL, '2027-02-01 00:00:00.000', 'AAC', 'PL-2', 1)"));
        // Three positive keys from the front of the current order, skipping the focus, are
        // deleted, so the total is back to Rows after the three inserts.
        const auto firstKeys = keysOf(*s);
        std::vector<qint64> gone;
        for (size_t i = 0; i < firstKeys.size() && gone.size() < 3; ++i) {
            if (firstKeys[i] != c.focus && firstKeys[i] > 0)
                gone.push_back(firstKeys[i]);
        }
        for (qint64 k : gone)
            connection_.exec(QStringLiteral("DELETE FROM Envios WHERE id_envio = :id"),
                             {{QStringLiteral("id"), k}});

        QSignalSpy focus(&model, &ServerListModel::focusedRowChanged);
        model.refresh();
        const auto keys = keysOf(*s);
        // Expected index of the focused key in the order after the writes.
        const auto at = std::find(keys.begin(), keys.end(), c.focus) - keys.begin();
        EXPECT_EQ(model.rowCount(), Rows);
        EXPECT_EQ(model.focusedRow(), at);
        EXPECT_EQ(model.keyAt(model.focusedRow()).toLongLong(), c.focus);
        ASSERT_EQ(focus.count(), 1);
        EXPECT_EQ(focus.at(0).at(0).toInt(), at);

        // The focused row itself deleted: the row now at its place takes the focus.
        const int place = model.focusedRow();
        connection_.exec(QStringLiteral("DELETE FROM Envios WHERE id_envio = :id"),
                         {{QStringLiteral("id"), c.focus}});
        model.refresh();
        EXPECT_EQ(model.focusedRow(), place);
        EXPECT_EQ(model.focusedKey().toLongLong(), keysOf(*s)[place]);
    }
}

// Checks what the model shows for the fixture's rows: headers, display text for dates, nulls and
// booleans, alignment and read-only flags. It also checks that scattered reads stay within three
// cached pages, then exercises sorting, finding and filtering through the model, including a
// refused filter.
TEST_F(ServerListTest, ModelShowsRowsAndHeadersWithinAFewPages)
{
    auto s = makeSource();
    ServerListModel model(s.get());
    EXPECT_EQ(model.rowCount(), Rows);
    EXPECT_EQ(model.columnCount(), 8);
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Chofer"));
    EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), QStringLiteral("Placas"));

    // Row 16 is id 17, dated 2026-01-18 08:00; DisplayRole gives formatted text while EditRole
    // gives the QDateTime itself.
    const QModelIndex fecha = model.index(16, 2);
    EXPECT_EQ(model.data(fecha).toString(), QStringLiteral("18-ene-2026 08:00 a.m."));
    EXPECT_EQ(model.data(fecha, Qt::EditRole).toDateTime(), QDateTime(QDate(2026, 1, 18), QTime(8, 0)));
    EXPECT_EQ(model.data(model.index(16, 3)).toString(), QStringLiteral("O'Brien"));
    // Id 3 has a null note, shown as empty text; id 4 has Activo 0, shown as No.
    EXPECT_EQ(model.data(model.index(2, 5)).toString(), QString());
    EXPECT_EQ(model.data(model.index(3, 6)).toString(), QStringLiteral("No"));
    // Row 4321 holds id 4322 under the default order; valueAt is expected to find the column by
    // name regardless of case.
    EXPECT_EQ(model.data(model.index(4321, 0), ServerListModel::KeyRole).toLongLong(), 4322);
    EXPECT_EQ(model.valueAt(4321, QStringLiteral("placas")).toString(), QStringLiteral("PL-04322"));
    EXPECT_TRUE(model.data(model.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);

    // Every 37th row touches all 50 pages, so the cache bound is checked under a scattered read.
    for (int r = 0; r < Rows; r += 37)
        model.data(model.index(r, 3));
    EXPECT_LE(s->cachedPages(), 3);

    // Sorting goes to the server and keeps the count; a column that may not be sorted is left alone.
    // A new order starts at the first row.
    model.setFocusedKey(4322);
    EXPECT_EQ(model.focusedRow(), 4321);
    const int ran = s->statementsRun();
    QSignalSpy focus(&model, &ServerListModel::focusedRowChanged);
    // The sort keeps the row count, so only the first page's statement is expected to run. Folio
    // descending starts with 5000, the largest folio makeRows can give.
    model.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(s->statementsRun(), ran + 1); // the first page, no count
    EXPECT_EQ(s->sortColumn(), QStringLiteral("Folio"));
    EXPECT_EQ(model.focusedRow(), 0);
    ASSERT_EQ(focus.count(), 1);
    EXPECT_EQ(focus.at(0).at(0).toInt(), 0);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("5000"));
    // Column 7 is Destinatario, which may not be sorted, so the Folio sort stays.
    model.sort(7, Qt::AscendingOrder);
    EXPECT_EQ(s->sortColumn(), QStringLiteral("Folio"));

    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // Id 33 is the only row containing "50%"; the find resets the model once and moves the focus
    // to its row 0.
    model.setFindText(QStringLiteral("50%"));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.keyAt(0).toLongLong(), 33);
    EXPECT_EQ(model.focusedRow(), 0);
    // Id 33 has Activo 1 (33 % 4 = 1), so with the find still in force this filter leaves no rows
    // and no focused row.
    model.setFilters({ListFilter::equal(QStringLiteral("Activo"), 0)});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.focusedRow(), -1);

    QSignalSpy errors(&model, &ServerListModel::errorOccurred);
    // The model is expected to catch the refused filter and report it through errorOccurred, since
    // an exception escaping here would fail the test.
    model.setFilters({ListFilter::equal(QStringLiteral("Destinatario"), 1)});
    EXPECT_EQ(errors.count(), 1);
}

// Qt's model tester watches every change a grid sees (it stops the program at the first breach of the
// item-model contract); the model always shows what the list holds.
TEST_F(ServerListTest, ModelKeepsTheItemModelContractThroughSortsFindsFiltersAndRefreshes)
{
    // A find limit of 50 makes the "ruiz" step leave 450 of its 500 rows for fetchMore.
    auto s = makeSource();
    s->setFindCountLimit(50);
    ServerListModel model(s.get());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The tester would fetch the rest of a find from inside its own handling of the reset, before it has
    // taken the reset as done; the step below fetches it as a view does.
    tester.setUseFetchMore(false);
    // Each step changes the model or the source directly; after each one, the model's count must
    // equal the source's, or zero when the source is closed.
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"sort by a column", [&] { model.sort(1, Qt::DescendingOrder); }},
        {"a column that may not be sorted", [&] { model.sort(7); }},
        {"find text past its count limit", [&] { model.setFindText(QStringLiteral("ruiz")); }},
        {"the rest of the find",
         [&] {
             ASSERT_TRUE(model.canFetchMore({}));
             model.fetchMore({});
             // The find matches Rows / 10 rows, all of them present once fetchMore has counted the
             // rest.
             EXPECT_EQ(model.rowCount(), Rows / 10);
         }},
        {"focus a row and read again",
         [&] {
             model.setFocusedRow(400);
             model.refresh();
         }},
        {"filters", [&] { model.setFilters({ListFilter::equal(QStringLiteral("Activo"), 0)}); }},
        {"a refused filter",
         [&] { model.setFilters({ListFilter::equal(QStringLiteral("Destinatario"), 1)}); }},
        {"a find nothing matches", [&] { model.setFindText(QStringLiteral("nadie")); }},
        {"no find, no filter",
         [&] {
             model.setFindText({});
             model.setFilters({});
         }},
        {"rows come and go behind the list",
         [&] {
             // The focused key 2500 is among the deleted ids; the new id 9000 has no date, folio
             // or note.
             model.setFocusedKey(2500);
             connection_.exec(QStringLiteral("DELETE FROM Envios WHERE id_envio BETWEEN 2000 AND 2600"));
             connection_.exec(QStringLiteral("INSERT INTO Envios (id_envio, Conductor, Placas, Activo) "
                                             "VALUES (9000, 'Zoe', 'PL-9', 1)"));
             model.refresh();
         }},
        {"close", [&] { s->close(); }},
        {"open", [&] { s->open(); }},
        {"another SELECT",
         [&] { s->setBaseSelect(QStringLiteral("select * from Envios where Activo = 0")); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // The model must also follow changes made on the source itself, such as close, open and
        // setBaseSelect.
        EXPECT_EQ(model.rowCount(), s->isOpen() ? s->rowCount() : 0);
    }
}

// Under a find, the source first counts only up to the limit and reports the count as inexact. The
// rest is counted when the model fetches more, when a row past the limit is read, or when a
// refresh must find a focused row beyond it.
TEST_F(ServerListTest, AFindCountsUpToItsLimitAndTheRestWhenAsked)
{
    auto s = makeSource();
    s->setFindCountLimit(50);
    EXPECT_EQ(s->rowCount(), Rows); // no find text: always the exact count
    EXPECT_TRUE(s->isCountExact());

    s->setFindText(QStringLiteral("ruiz")); // every tenth row
    // "ruiz" matches 500 rows, so the count stops at 50.
    EXPECT_EQ(s->rowCount(), 50);
    EXPECT_FALSE(s->isCountExact());
    // Many matches: pages walk the list's order; few: the server filters first, then sorts.
    EXPECT_FALSE(s->pageStatement(0, 100).sql.contains(QStringLiteral("zv_pocas")));
    s->setFindText(QStringLiteral("o'brien"));
    EXPECT_EQ(s->rowCount(), 1);
    EXPECT_TRUE(s->pageStatement(0, 100).sql.contains(QStringLiteral("zv_pocas")));
    // The find's one pass gave its rows' keys: pages fetch them by key, the text is not searched again.
    EXPECT_FALSE(s->pageStatement(0, 100).sql.contains(QStringLiteral("LIKE")));
    // O'Brien is id 17 alone, so the page statement fetches that key directly.
    EXPECT_TRUE(s->pageStatement(0, 100).sql.contains(QStringLiteral("IN (17)")));
    EXPECT_EQ(s->key(0).toLongLong(), 17);
    s->setFindText(QStringLiteral("ruiz"));
    ServerListModel model(s.get());
    EXPECT_EQ(model.rowCount(), 50);
    ASSERT_TRUE(model.canFetchMore({}));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), Rows / 10);
    EXPECT_FALSE(model.canFetchMore({}));
    ASSERT_EQ(inserted.count(), 1);
    // A single rowsInserted covers rows 50 to 499, the 450 rows counted by fetchMore.
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 50);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), Rows / 10 - 1);

    // A refresh counts up to the limit again, and still finds a focused row beyond it.
    model.setFocusedRow(400);
    const QVariant focused = model.focusedKey();
    // The ruiz rows are ids 10, 20, ... in key order, so row 400 is id 4010.
    EXPECT_EQ(focused.toLongLong(), 4010);
    model.refresh();
    EXPECT_EQ(model.focusedRow(), 400);
    EXPECT_EQ(model.rowCount(), Rows / 10);
    EXPECT_EQ(model.keyAt(400), focused);

    // Reading a row past the first count counts the rest.
    s->setFindText(QStringLiteral("PL-0"));
    EXPECT_EQ(s->rowCount(), 50);
    EXPECT_EQ(s->key(4321).toLongLong(), 4322);
    EXPECT_TRUE(s->isCountExact());
    EXPECT_EQ(s->rowCount(), Rows);
    EXPECT_THROW(s->row(Rows), EServerListError);
}

// A base SELECT with its own named parameter, a trailing line comment and a newline must reload
// the model. A parameter named like the source's generated ones is refused. A SELECT on a missing
// view throws from open and leaves the source closed with no rows.
TEST_F(ServerListTest, ReplacedSqlWithItsOwnParametersReloadsAndBadSqlFailsOnOpen)
{
    auto s = makeSource();
    ServerListModel model(s.get());
    s->setBaseSelect(QStringLiteral("select * from vw_envios with (nolock) where (not(folio is null)) \n"
                                    " and (Activo = :activo) -- comentario"),
                     {{QStringLiteral("activo"), 0}});
    // Rows with a folio and Activo 0 are the multiples of 4 that are not multiples of 50 (that is,
    // of 100): 1250 - 50 = 1200.
    const auto expected =
        std::count_if(rows_.begin(), rows_.end(), [](const Envio& e) { return e.folio && e.activo == 0; });
    EXPECT_EQ(model.rowCount(), expected);
    s->setFindText(QStringLiteral("ruiz"));
    EXPECT_GT(model.rowCount(), 0);

    // zv_f0 is the name the source gives its first filter parameter, as the SQL Server test shows,
    // so a base parameter may not take it.
    EXPECT_THROW(s->setBaseSelect(QStringLiteral("select 1"), {{QStringLiteral("zv_f0"), 1}}),
                 EServerListError);

    ServerListSource bad(connection_, QStringLiteral("select * from vw_no_existe"),
                         QStringLiteral("id_envio"), columns());
    EXPECT_THROW(bad.open(), EDatabaseError);
    EXPECT_FALSE(bad.isOpen());
    EXPECT_EQ(bad.rowCount(), 0);
}

// What goes to SQL Server, checked as text: no server needed.
// A screen's copy of a list sorts and finds on its own; a typed start goes to the first row that has it.
TEST_F(ServerListTest, ACopyNarrowsApartAndFindsWhereATypedTextStarts)
{
    auto s = makeSource();
    s->setSort(QStringLiteral("Placas"), Qt::DescendingOrder);
    const int statements = s->statementsRun();
    // clone takes over the open state, the count and the order, so it runs nothing, and its first
    // row is id 5000 (PL-05000) under Placas descending.
    auto copy = s->clone();
    EXPECT_TRUE(copy->isOpen());
    EXPECT_EQ(copy->rowCount(), Rows);
    EXPECT_EQ(copy->statementsRun(), 0) << "the count already made is taken over";
    EXPECT_EQ(copy->key(0).toLongLong(), Rows) << "in the original's order";

    // Finding only in Placas: a conductor's name no longer finds anything, and the original is untouched.
    copy->setFindColumns({QStringLiteral("placas")});
    // With finding limited to Placas, "ana" no longer reaches Conductor; "PL-0001" matches
    // PL-00010 to PL-00019, ten rows.
    copy->setFindText(QStringLiteral("ana"));
    EXPECT_EQ(copy->rowCount(), 0);
    copy->setFindText(QStringLiteral("PL-0001"));
    EXPECT_EQ(copy->rowCount(), 10);
    // A find column that is not in the list is refused.
    EXPECT_THROW(copy->setFindColumns({QStringLiteral("Nada")}), EServerListError);
    // The copy's find text, find columns and statements leave the original as it was.
    EXPECT_EQ(s->findText(), QString());
    EXPECT_EQ(s->rowCount(), Rows);
    EXPECT_EQ(s->statementsRun(), statements);

    struct Case {
        const char* column;
        const char* typed;
        qint64 key; // 0: none
    };
    // Each typed text must match the start of the column's value, ignoring case, and locate the
    // first such row in the original's Placas descending order. A match inside the text, like 50%
    // in "Oferta 50% menos", does not count.
    const Case cases[] = {
        {"Placas", "PL-0001", 19}, // descending: PL-00019 comes before PL-00010..PL-00018
        {"placas", "pl-04999", 4999}, {"Conductor", "peña", 88},
        {"Conductor", "50%", 0}, // inside the text, not at its start
        {"Conductor", "Zz", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.typed);
        const qint64 at = s->locateStartingWith(QString::fromLatin1(c.column), QString::fromUtf8(c.typed));
        if (c.key == 0) {
            EXPECT_EQ(at, -1);
            continue;
        }
        ASSERT_GE(at, 0);
        EXPECT_EQ(s->key(at).toLongLong(), c.key);
    }
    // A folio is found by its first digits, in the list's order, wherever it stands.
    const qint64 folio = s->locateStartingWith(QStringLiteral("Folio"), QStringLiteral("4999"));
    ASSERT_GE(folio, 0);
    // Folio is an integer column, yet the typed digits are matched against the start of its text
    // form.
    EXPECT_TRUE(s->value(folio, s->columnIndex(QStringLiteral("Folio"))).toString().startsWith(u"4999"));
    // An unknown column gives -1 instead of an error.
    EXPECT_EQ(s->locateStartingWith(QStringLiteral("Nada"), QStringLiteral("1")), -1);
}

// Builds statements for an unopened SQL Server connection and compares them as text. The base
// SELECT loses its trailing semicolon and is wrapped as the derived table zv_t, and column names
// are bracketed.
TEST(ServerListSqlServer, GeneratesPagingCountAndFindInTheServersForm)
{
    Connection c;
    ConnectionParams p;
    p.engine = Engine::SQLServer;
    p.server = QStringLiteral("srv");
    c.setParams(p);
    ServerListSource s(
        c,
        QStringLiteral("select * from vw_lista_pedidosembarque with (nolock) where id_pedido = :id_pedido;"),
        QStringLiteral("id_pedido_embarque"),
        {{QStringLiteral("Folio"), ListColumnType::Integer, {}, {}, true, true, false},
         {QStringLiteral("Fecha"), ListColumnType::DateTime, {}, {}, true, true, false},
         {QStringLiteral("Conductor"), ListColumnType::Text, {}, {}, true, true, true},
         {QStringLiteral("Notas"), ListColumnType::Text, {}, {}, true, true, true}});
    // Keeps the same SELECT but gives :id_pedido a value, which every statement below must carry.
    s.setBaseSelect(s.baseSelect(), {{QStringLiteral("id_pedido"), 12}});
    // The newline before the closing parenthesis keeps a line comment at the end of a base SELECT,
    // as in the earlier reload test, from swallowing that parenthesis.
    const QString from = QStringLiteral(" FROM (select * from vw_lista_pedidosembarque with (nolock) where "
                                        "id_pedido = :id_pedido\n) AS zv_t");
    // The key is selected after the listed columns even though it is not one of them.
    const QString cols =
        QStringLiteral("SELECT [Folio], [Fecha], [Conductor], [Notas], [id_pedido_embarque]");

    struct Case {
        const char* name;
        std::function<void()> setup;
        std::function<ListStatement()> statement;
        QString sql;
        QVariantMap params;
    };
    const QVariantMap base = {{QStringLiteral("id_pedido"), 12}};
    // The cases run in order on the same s, so the sort set in the third case stays for the rest,
    // and the find set in the fourth stays for the last two.
    const std::vector<Case> cases = {
        {"cuenta", [] {}, [&] { return s.countStatement(); },
         QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 AS zv_uno") + from +
             QStringLiteral("\n) AS zv_cuenta"),
         base},
        {"primera pagina sin orden", [] {}, [&] { return s.pageStatement(0, 200); },
         cols + from +
             QStringLiteral(" ORDER BY [id_pedido_embarque] OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY"),
         base},
        {"pagina con orden y filtro",
         [&] {
             // Lower-case fecha comes out as [Fecha], and the key is added in the same direction
             // as a tie-break. A range with no upper bound adds only a >= test, bound as zv_f1a.
             s.setSort(QStringLiteral("fecha"), Qt::DescendingOrder);
             s.setFilters({ListFilter::equal(QStringLiteral("Folio"), 7),
                           ListFilter::range(QStringLiteral("Fecha"), QDate(2026, 1, 1), QVariant())});
         },
         [&] { return s.pageStatement(400, 200); },
         cols + from +
             QStringLiteral(" WHERE [Folio] = :zv_f0 AND [Fecha] >= :zv_f1a ORDER BY [Fecha] DESC, "
                            "[id_pedido_embarque] DESC OFFSET 400 ROWS FETCH NEXT 200 ROWS ONLY"),
         {{QStringLiteral("id_pedido"), 12},
          {QStringLiteral("zv_f0"), 7},
          {QStringLiteral("zv_f1a"), QDate(2026, 1, 1)}}},
        {"busqueda",
         [&] {
             s.setFilters({});
             // Spaces split the text into two words, 50% and [a]_b. Each word must match one find
             // column (OR), and all words must match (AND). In the bound values, %, [ and _ get a
             // backslash to suit ESCAPE '\', each word is wrapped in % so it may stand anywhere,
             // and the suffix _2 or _3 is the column's position in the list.
             s.setFindText(QStringLiteral(" 50%  [a]_b "));
         },
         [&] { return s.countStatement(); },
         QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 AS zv_uno") + from +
             QStringLiteral(
                 " WHERE ([Conductor] LIKE :zv_w0_2 ESCAPE '\\' OR [Notas] LIKE :zv_w0_3 ESCAPE '\\')"
                 " AND ([Conductor] LIKE :zv_w1_2 ESCAPE '\\' OR [Notas] LIKE :zv_w1_3 ESCAPE '\\')"
                 "\n) AS zv_cuenta"),
         {{QStringLiteral("id_pedido"), 12},
          {QStringLiteral("zv_w0_2"), QStringLiteral("%50\\%%")},
          {QStringLiteral("zv_w0_3"), QStringLiteral("%50\\%%")},
          {QStringLiteral("zv_w1_2"), QStringLiteral("%\\[a]\\_b%")},
          {QStringLiteral("zv_w1_3"), QStringLiteral("%\\[a]\\_b%")}}},
        {"busqueda con tope",
         [] {},
         [&] { return s.countStatement(10000); },
         QStringLiteral("SELECT COUNT(*) FROM (SELECT TOP (10000) 1 AS zv_uno FROM (SELECT 1 AS zv_uno") +
             from +
             QStringLiteral(
                 " WHERE ([Conductor] LIKE :zv_w0_2 ESCAPE '\\' OR [Notas] LIKE :zv_w0_3 ESCAPE '\\')"
                 " AND ([Conductor] LIKE :zv_w1_2 ESCAPE '\\' OR [Notas] LIKE :zv_w1_3 ESCAPE '\\')"
                 "\n) AS zv_filas) AS zv_cuenta"),
         {}},
        {"todas las filas",
         [] {},
         [&] { return s.allStatement(); },
         cols + from +
             QStringLiteral(
                 " WHERE ([Conductor] LIKE :zv_w0_2 ESCAPE '\\' OR [Notas] LIKE :zv_w0_3 ESCAPE '\\')"
                 " AND ([Conductor] LIKE :zv_w1_2 ESCAPE '\\' OR [Notas] LIKE :zv_w1_3 ESCAPE '\\')"
                 " ORDER BY [Fecha] DESC, [id_pedido_embarque] DESC"),
         {}},
    };
    // Parameters are compared only where a case lists them; the last two cases reuse the find's
    // parameters and leave params empty.
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        cs.setup();
        const ListStatement st = cs.statement();
        EXPECT_EQ(st.sql.toStdString(), cs.sql.toStdString());
        if (!cs.params.isEmpty()) {
            EXPECT_EQ(st.params, cs.params);
        }
    }
    // Generating the statements ran none of them, which is why no server is needed.
    EXPECT_EQ(s.statementsRun(), 0);
}

} // namespace
