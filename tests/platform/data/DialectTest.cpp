/*
 * Tests Dialect, which adapts SQL text and values to each engine. The parameterised cases check
 * that prepare removes NOLOCK hints and turns TOP n into a trailing LIMIT on SQLite, while leaving
 * SQL Server text alone. The other tests check the paging, identity, counting, escaping, quoting
 * and comparison text each engine builds, and how each engine reads connection data.
 */
#include "platform/data/Dialect.h"

#include <gtest/gtest.h>

#include <QDateTime>

using zv::data::Dialect;
using zv::data::Engine;

namespace {

// One prepare case: its name, which becomes the instance name, then the engine, the input and the
// expected output.
struct PrepareCase {
    const char* name;
    Engine engine;
    const char* in;
    const char* out;
};

// A failing case is named in gtest's output by its name, not by the struct's bytes.
void PrintTo(const PrepareCase& c, std::ostream* os)
{
    *os << c.name;
}

class DialectPrepare : public ::testing::TestWithParam<PrepareCase> {};

TEST_P(DialectPrepare, AdaptsHintsAndTop)
{
    const auto& c = GetParam();
    // prepare is applied to the whole statement and the result compared as a std::string.
    EXPECT_EQ(Dialect::forEngine(c.engine)->prepare(QString::fromUtf8(c.in)).toStdString(), c.out);
}

// The last argument names each instance after its name field, so names must be unique valid
// identifiers. On SQLite, NOLOCK hints go in any spelling, with or without WITH. TOP n or TOP (n)
// becomes a trailing LIMIT, and a final semicolon is dropped. A word starting with Top, quoted
// text and every SQL Server statement stay as written.
INSTANTIATE_TEST_SUITE_P(
    Casos, DialectPrepare,
    ::testing::Values(
        PrepareCase{"HintoConWith", Engine::SQLite, "SELECT * FROM Clientes WITH (NOLOCK) WHERE id = :id",
                    "SELECT * FROM Clientes WHERE id = :id"},
        PrepareCase{"VariasGrafias", Engine::SQLite,
                    "select a from t with(nolock) join u With ( NoLock ) on 1=1",
                    "select a from t join u on 1=1"},
        PrepareCase{"HintSinWith", Engine::SQLite, "SELECT a FROM t (NOLOCK)", "SELECT a FROM t"},
        PrepareCase{"Top", Engine::SQLite, "SELECT TOP 1 id FROM t ORDER BY id DESC",
                    "SELECT id FROM t ORDER BY id DESC LIMIT 1"},
        PrepareCase{"TopEntreParentesis", Engine::SQLite, "SELECT DISTINCT TOP (25) a FROM t;",
                    "SELECT DISTINCT a FROM t LIMIT 25"},
        PrepareCase{"PalabraQueEmpiezaConTop", Engine::SQLite, "SELECT Topacio FROM t",
                    "SELECT Topacio FROM t"},
        PrepareCase{"DentroDeUnLiteral", Engine::SQLite, "SELECT 'WITH (NOLOCK)' AS texto",
                    "SELECT 'WITH (NOLOCK)' AS texto"},
        PrepareCase{"SqlServerSinCambios", Engine::SQLServer, "SELECT TOP 1 * FROM Clientes WITH (NOLOCK)",
                    "SELECT TOP 1 * FROM Clientes WITH (NOLOCK)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Dialect, SqlServerPagingAndIdentity)
{
    const auto d = Dialect::forEngine(Engine::SQLServer);
    // Offset 200 and 100 rows become OFFSET and FETCH after the given order.
    EXPECT_EQ(d->page("SELECT a FROM v", "a DESC, id", 200, 100).toStdString(),
              "SELECT a FROM v ORDER BY a DESC, id OFFSET 200 ROWS FETCH NEXT 100 ROWS ONLY");
    // SQL Server needs an ORDER BY for OFFSET, so an empty order becomes ORDER BY (SELECT NULL).
    EXPECT_EQ(d->page("SELECT a FROM v", "", 0, 50).toStdString(),
              "SELECT a FROM v ORDER BY (SELECT NULL) OFFSET 0 ROWS FETCH NEXT 50 ROWS ONLY");
    // The identity comes back in the insert's own batch, so no follow-up statement is needed.
    // SQLite, below, needs one.
    const auto ins = d->identityInsert("INSERT INTO t (a) VALUES (:a)");
    EXPECT_EQ(ins.statement.toStdString(),
              "SET NOCOUNT ON; INSERT INTO t (a) VALUES (:a); SELECT CAST(SCOPE_IDENTITY() AS bigint)");
    EXPECT_TRUE(ins.followUp.isEmpty());
    // %, _, [ and backslash each get a backslash; a closing ] is left as it is.
    EXPECT_EQ(d->escapeLike("50%_[a]\\").toStdString(), "50\\%\\_\\[a]\\\\");
    // The inner SQL is followed by a newline, so a trailing -- comment in it cannot swallow the
    // closing parenthesis. With a limit, TOP (500) caps the rows counted.
    EXPECT_EQ(d->countRows("SELECT 1 FROM v").toStdString(),
              "SELECT COUNT(*) FROM (SELECT 1 FROM v\n) AS zv_cuenta");
    EXPECT_EQ(d->countRows("SELECT 1 FROM v", 500).toStdString(),
              "SELECT COUNT(*) FROM (SELECT TOP (500) 1 AS zv_uno FROM (SELECT 1 FROM v\n) AS zv_filas) AS "
              "zv_cuenta");
    // A ] in the name is doubled inside the brackets.
    EXPECT_EQ(d->quoteIdentifier("a]b").toStdString(), "[a]]b]");
    // SQL Server receives a date-time value, while SQLite, below, receives text with milliseconds.
    EXPECT_EQ(d->toDb(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))).typeId(), QMetaType::QDateTime);
    // Memos and blobs are compared whole in an UPDATE's WHERE, also on old ntext and image columns.
    EXPECT_EQ(d->stillHolds("[Obs]", Dialect::Comparison::LongText).toStdString(),
              "CAST([Obs] AS nvarchar(max)) = ?");
    EXPECT_EQ(d->stillHolds("[Foto]", Dialect::Comparison::Binary).toStdString(),
              "CAST([Foto] AS varbinary(max)) = ?");
    // A datetime keeps 1/300 s and reads to the millisecond: both sides are taken to the millisecond.
    EXPECT_EQ(d->stillHolds("[Fecha]", Dialect::Comparison::Moment).toStdString(),
              "CAST([Fecha] AS datetime2(3)) = CAST(? AS datetime2(3))");
    // What a fetch normalises is compared as normalised: texts cut to the field, GUIDs in any spelling,
    // decimals to their last decimal.
    EXPECT_EQ(d->stillHolds("[Nombre]", Dialect::Comparison::Text, 50).toStdString(),
              "LEFT([Nombre], 50) = ?");
    EXPECT_EQ(d->stillHolds("[UID]", Dialect::Comparison::Guid).toStdString(),
              "UPPER(REPLACE(REPLACE(CAST([UID] AS nvarchar(38)), '{', ''), '}', '')) = "
              "UPPER(REPLACE(REPLACE(CAST(? AS nvarchar(38)), '{', ''), '}', ''))");
    // The tolerance is half the last decimal. Two decimals give 0.005, and the default gives
    // 0.00005, which matches four-decimal money.
    EXPECT_EQ(d->stillHolds("[Pct]", Dialect::Comparison::Number, 2).toStdString(), "ABS([Pct] - ?) < 0.005");
    EXPECT_EQ(d->stillHolds("[Total]", Dialect::Comparison::Number).toStdString(),
              "ABS([Total] - ?) < 0.00005");
}

TEST(Dialect, SqlitePagingIdentityAndDates)
{
    const auto d = Dialect::forEngine(Engine::SQLite);
    EXPECT_EQ(d->page("SELECT a FROM v", "a", 10, 5).toStdString(),
              "SELECT a FROM v ORDER BY a LIMIT 5 OFFSET 10");
    const auto ins = d->identityInsert("INSERT INTO t (a) VALUES (:a)");
    EXPECT_EQ(ins.followUp.toStdString(), "SELECT last_insert_rowid()");
    // Only % is escaped on SQLite, since [ has no special meaning in its LIKE.
    EXPECT_EQ(d->escapeLike("a[b%").toStdString(), "a[b\\%");
    EXPECT_EQ(d->countRows("SELECT 1 FROM v").toStdString(),
              "SELECT COUNT(*) FROM (SELECT 1 FROM v\nLIMIT -1)");
    EXPECT_EQ(d->countRows("SELECT 1 FROM v", 500).toStdString(),
              "SELECT COUNT(*) FROM (SELECT 1 FROM v\nLIMIT 500)");
    EXPECT_EQ(d->fenced("SELECT a FROM v").toStdString(), "SELECT a FROM v\nLIMIT -1");
    EXPECT_EQ(d->toDb(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6))).toString().toStdString(),
              "2026-01-02 03:04:05.006");
}

// What the connection data mean for each engine: where the database is, whether a login reaches it,
// and what a connection message names.
TEST(Dialect, ConnectionDataPerEngine)
{
    const auto lite = Dialect::forEngine(Engine::SQLite);
    const auto server = Dialect::forEngine(Engine::SQLServer);
    // A relative file name is resolved against the given directory and an absolute one is kept. A
    // blank one gives an empty database.
    EXPECT_EQ(lite->databaseFrom("erp.sqlite", "/etc/zarvek"), "/etc/zarvek/erp.sqlite");
    EXPECT_EQ(lite->databaseFrom("/datos/erp.sqlite", "/etc/zarvek"), "/datos/erp.sqlite");
    EXPECT_EQ(lite->databaseFrom("  ", "/etc/zarvek"), "");
    // A server database is a name and passes through unchanged.
    EXPECT_EQ(server->databaseFrom("ERP", "/etc/zarvek"), "ERP");
    EXPECT_FALSE(lite->onServer());
    EXPECT_TRUE(server->onServer());
    // Connection messages name the file for SQLite and the server for SQL Server.
    EXPECT_EQ(lite->target("srv", "/datos/erp.sqlite"), "/datos/erp.sqlite");
    EXPECT_EQ(server->target("srv", "ERP"), "srv");
}

} // namespace
