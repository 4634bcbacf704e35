/*
 * Checks the SQL Server scripts without a server: they are checked for their shape and compared
 * with the SQLite schema. Text helpers strip -- comments, split a script into GO batches, split a
 * batch into semicolon statements, and split a body into comma items. parseTables reads the tables
 * script once. It checks the shape of every CREATE TABLE and CREATE INDEX and fills a ServerSchema
 * with lower-cased tables, columns, primary keys and leading index columns. Each test that needs
 * that schema calls parseTables first and stops if it hit a fatal failure; the last test checks
 * that the SQLite scripts hold no SQL Server syntax.
 */
#include "db/Schema.h"
#include "tests/db/DbTestUtil.h"
#include "tests/support/TestDatabase.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

// There is no SQL Server here: its scripts are checked for shape and against the SQLite schema.
namespace {

// Drops each -- comment up to the end of its line, but a -- inside a single-quoted string is kept.
// A doubled quote inside a string toggles inString twice, so the string state after it is
// unchanged.
QString stripComments(const QString& sql)
{
    QString out;
    bool inString = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\''))
            inString = !inString;
        if (!inString && c == QLatin1Char('-') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char('-')) {
            while (i < sql.size() && sql[i] != QLatin1Char('\n'))
                ++i;
            // The inner loop stops on the newline, and the for loop's ++i then skips it, so it is
            // written here. A newline is written even when the comment ends the text, which keeps
            // a following GO on a line of its own.
            out += QLatin1Char('\n');
            continue;
        }
        out += c;
    }
    return out;
}

// Batches are separated by lines holding only GO.
QStringList batches(const QString& sql)
{
    // Each GO line is cut out whole, and SkipEmptyParts drops the empty text before a leading GO
    // or after a trailing one. Comments are stripped first, so a line such as "GO -- end" still
    // splits and a commented-out GO does not.
    return stripComments(sql).split(
        QRegularExpression(QStringLiteral("^\\s*GO\\s*$"),
                           QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption),
        Qt::SkipEmptyParts);
}

// Statements of a batch: split at semicolons outside strings and parentheses.
QStringList statements(const QString& batch)
{
    QStringList out;
    QString cur;
    int depth = 0;
    bool inString = false;
    for (const QChar c : batch) {
        if (c == QLatin1Char('\''))
            inString = !inString;
        if (!inString && c == QLatin1Char('('))
            ++depth;
        if (!inString && c == QLatin1Char(')'))
            --depth;
        // Depth keeps a semicolon inside parentheses from ending the statement. Each statement is
        // trimmed, and an empty one, such as the text after a final semicolon, is dropped.
        if (!inString && depth == 0 && c == QLatin1Char(';')) {
            if (!cur.trimmed().isEmpty())
                out << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}

// True when, outside strings, no ) closes more than was opened and every quote is closed. For
// example, "(a)'('" gives true because the quoted ( is skipped, while "a)(" gives false at the
// first ).
bool balanced(const QString& s)
{
    int depth = 0;
    bool inString = false;
    for (const QChar c : s) {
        if (c == QLatin1Char('\''))
            inString = !inString;
        if (inString)
            continue;
        if (c == QLatin1Char('('))
            ++depth;
        if (c == QLatin1Char(')') && --depth < 0)
            return false;
    }
    return depth == 0 && !inString;
}

// Top-level comma-separated items of a parenthesised body.
QStringList items(const QString& body)
{
    // Splits only at commas at depth 0, so decimal(10,2) stays one item. Each item has its
    // whitespace simplified, which lets parseTables split it on single spaces. A trailing empty
    // item is dropped, but an empty item between two commas is kept.
    QStringList out;
    QString cur;
    int depth = 0;
    for (const QChar c : body) {
        if (c == QLatin1Char('('))
            ++depth;
        if (c == QLatin1Char(')'))
            --depth;
        if (depth == 0 && c == QLatin1Char(',')) {
            out << cur.simplified();
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.trimmed().isEmpty())
        out << cur.simplified();
    return out;
}

QString script(const char* engine, const char* part)
{
    // The engine is "sqlserver" or "sqlite" and the part is "tables", "views" or "seed", as this
    // file uses them.
    return zv::db::script(QString::fromLatin1(engine), QString::fromLatin1(part));
}

// Names are lower-cased: both engines ignore case in names.
struct ServerSchema {
    // Table name mapped to the set of its column names.
    std::map<QString, QSet<QString>> tables;
    std::map<QString, QSet<QString>> indexedColumns; // leading columns of each table's indexes
    // Table name mapped to the column of its PRIMARY KEY item; if a table has several such items,
    // the last one wins.
    std::map<QString, QString> keys;
};

// Parses the SQL Server table script, checking every statement's shape on the way.
void parseTables(ServerSchema& schema)
{
    // Anchored over the whole statement with . matching newlines, so capture 2 is everything from
    // the first ( after the name to the last ).
    static const QRegularExpression createTable(QStringLiteral("^CREATE TABLE dbo\\.(\\w+) \\((.*)\\)$"),
                                                QRegularExpression::DotMatchesEverythingOption);
    // Capture 2 is the index name, 3 the table, 4 the column list and 5 an optional WHERE filter.
    static const QRegularExpression createIndex(
        QStringLiteral("^CREATE (UNIQUE )?INDEX (\\w+)\\s+ON dbo\\.(\\w+) \\(([\\w, ]+)\\)( WHERE .*)?$"),
        QRegularExpression::DotMatchesEverythingOption);
    // The type must match word 1 of an item as a whole. Capture 2 is the nvarchar length or "max",
    // capture 3 is the decimal precision and capture 4 is its scale.
    static const QRegularExpression type(
        QStringLiteral("^(bigint|int|smallint|bit|money|datetime|uniqueidentifier|nvarchar\\((max|\\d+)\\)|"
                       "decimal\\((\\d+),(\\d+)\\))$"));
    static const QRegularExpression reference(QStringLiteral("REFERENCES dbo\\.(\\w+) \\((\\w+)\\)"));
    // Index names must be unique across the whole script, not just within a table; they are
    // compared as written, without lower-casing.
    QSet<QString> indexNames;
    for (const QString& batch : batches(script("sqlserver", "tables"))) {
        for (const QString& st : statements(batch)) {
            SCOPED_TRACE(st.left(80).toStdString());
            EXPECT_TRUE(balanced(st));
            if (auto m = createTable.match(st); m.hasMatch()) {
                const QString table = m.captured(1).toLower();
                EXPECT_FALSE(schema.tables.count(table)) << "table twice";
                QSet<QString> cols;
                bool hasKey = false;
                for (const QString& item : items(m.captured(2))) {
                    const QStringList words = item.split(QLatin1Char(' '));
                    // Word 0 is the column name and word 1 its type. An ASSERT here ends
                    // parseTables at once, which is why the callers check HasFatalFailure
                    // afterwards.
                    ASSERT_GE(words.size(), 2) << item.toStdString();
                    const auto t = type.match(words[1]);
                    EXPECT_TRUE(t.hasMatch()) << "type " << words[1].toStdString();
                    // For nvarchar(max), capture 2 is "max", which toInt turns into 0; other types
                    // leave capture 2 empty, which is also 0. So only a numeric length such as
                    // 8000 fails here.
                    if (t.captured(2).toInt() > 4000)
                        ADD_FAILURE() << "nvarchar over 4000: " << item.toStdString();
                    // Capture 3 is the decimal precision, for example 18 in decimal(18,2), and it
                    // must not pass 38.
                    if (t.hasMatch() && !t.captured(3).isEmpty()) {
                        EXPECT_LE(t.captured(3).toInt(), 38);
                    }
                    if (item.contains(QLatin1String("PRIMARY KEY"))) {
                        hasKey = true;
                        schema.keys[table] = words[0].toLower();
                    }
                    if (item.contains(QLatin1String("IDENTITY"))) {
                        EXPECT_TRUE(item.contains(QLatin1String("NOT NULL")) &&
                                    item.contains(QLatin1String("PRIMARY KEY")))
                            << item.toStdString();
                    }
                    // The referenced table must already be in schema.tables, so tables must be
                    // created in dependency order. A table is stored only after all its items, so
                    // it cannot reference itself.
                    if (auto r = reference.match(item); r.hasMatch()) {
                        const auto target = schema.tables.find(r.captured(1).toLower());
                        ASSERT_NE(target, schema.tables.end()) << "reference before its table";
                        EXPECT_TRUE(target->second.contains(r.captured(2).toLower()));
                    }
                    cols.insert(words[0].toLower());
                }
                EXPECT_TRUE(hasKey) << table.toStdString() << " has no primary key";
                // Storing the table only now makes a duplicate CREATE TABLE replace the earlier
                // entry, after the failure already reported above.
                schema.tables[table] = cols;
            } else if (auto ix = createIndex.match(st); ix.hasMatch()) {
                EXPECT_FALSE(indexNames.contains(ix.captured(2))) << "index name twice";
                indexNames.insert(ix.captured(2));
                const auto target = schema.tables.find(ix.captured(3).toLower());
                ASSERT_NE(target, schema.tables.end()) << "index before its table";
                // Every listed column must exist, but only the first one is recorded as indexed.
                // For example, (id_a, id_b) records id_a only.
                const QStringList cols = ix.captured(4).split(QLatin1Char(','), Qt::SkipEmptyParts);
                for (const QString& c : cols)
                    EXPECT_TRUE(target->second.contains(c.trimmed().toLower())) << c.toStdString();
                schema.indexedColumns[target->first].insert(cols.value(0).trimmed().toLower());
            } else {
                // Any other statement kind, such as ALTER TABLE or an INSERT, fails the test.
                ADD_FAILURE() << "unexpected statement";
            }
        }
    }
}

TEST(SqlServerScripts, TablesHaveTheirShapeAndMatchTheSqliteSchema)
{
    ServerSchema server;
    parseTables(server);
    // parseTables may have stopped on an ASSERT; this stops the test instead of going on with a
    // half-filled schema.
    ASSERT_FALSE(HasFatalFailure());
    // Tables whose key must be their first column, declared as bigint IDENTITY(1,1) NOT NULL.
    const std::map<QString, const char*> identities = {
        {QStringLiteral("pedidos"), "id_pedido"},
        {QStringLiteral("pedidos_elementos"), "id_pedidoelemento"},
        {QStringLiteral("pedidos_detalle"), "id_pedidodetalle"},
        {QStringLiteral("pedidos_subpartidas"), "id_pedidosubpartida"},
        {QStringLiteral("pedidos_embarques"), "id_pedido_embarque"},
        {QStringLiteral("pedidos_embarquesdetalle"), "id_pedido_embarquedetalle"},
        {QStringLiteral("salidas_internas"), "id_salidainterna"},
        {QStringLiteral("salidas_internasdetalle"), "id_salidainternadetalle"},
        {QStringLiteral("calendario_servicios"), "id_calendarioservicio"},
        {QStringLiteral("calendario_servicios_personal"), "id_calendariopersonal"},
        {QStringLiteral("paqueterias"), "id_paqueteria"},
        {QStringLiteral("config"), "id_config"},
        {QStringLiteral("usuarios_permisos"), "id_usuariopermiso"},
    };
    const QString tables = stripComments(script("sqlserver", "tables"));
    for (const auto& [table, key] : identities) {
        SCOPED_TRACE(table.toStdString());
        // Matched case-insensitively against the comment-free script. Only whitespace may stand
        // between the opening parenthesis and the key column.
        const QRegularExpression def(
            QStringLiteral("CREATE TABLE dbo\\.%1 \\(\\s*%2\\s+bigint IDENTITY\\(1,1\\) NOT NULL")
                .arg(table, QString::fromLatin1(key)),
            QRegularExpression::CaseInsensitiveOption);
        EXPECT_TRUE(def.match(tables).hasMatch());
    }

    zv::test::TestDatabase tdb;
    zv::test::DbReader lite(tdb.path());
    // Lower-cased so the names compare with ServerSchema keys; SQLite's internal sqlite_ tables
    // are left out.
    const QStringList liteTables = lite.column(
        "SELECT lower(name) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    // Equal counts, together with every SQLite table being found below, make the two sets of table
    // names the same.
    EXPECT_EQ(liteTables.size(), static_cast<qsizetype>(server.tables.size()));
    for (const QString& t : liteTables) {
        SCOPED_TRACE(t.toStdString());
        const auto it = server.tables.find(t);
        ASSERT_NE(it, server.tables.end()) << "missing on SQL Server";
        for (const std::string& c : lite.columns(t.toStdString()))
            EXPECT_TRUE(it->second.contains(QString::fromStdString(c))) << "column " << c;
        // The same count-plus-membership check makes each table's column sets equal.
        EXPECT_EQ(static_cast<std::size_t>(it->second.size()), lite.columns(t.toStdString()).size());
        for (const QString& c : it->second) {
            // Every id_ column except the table's primary key must lead some index. A column that
            // is only second in a composite index does not count.
            if (c.startsWith(QLatin1String("id_")) && c != server.keys[t]) {
                EXPECT_TRUE(server.indexedColumns[t].contains(c)) << c.toStdString() << " has no index";
            }
        }
    }
}

TEST(SqlServerScripts, EveryViewIsItsOwnBatchWithASelect)
{
    static const QRegularExpression createView(QStringLiteral("^CREATE VIEW dbo\\.(\\w+) AS\\s+SELECT\\s"),
                                               QRegularExpression::CaseInsensitiveOption);
    ServerSchema server;
    parseTables(server);
    ASSERT_FALSE(HasFatalFailure());
    QSet<QString> views;
    for (const QString& batch : batches(script("sqlserver", "views"))) {
        const QStringList st = statements(batch);
        // Each GO batch must hold exactly one statement, the CREATE VIEW itself.
        ASSERT_EQ(st.size(), 1) << batch.left(80).toStdString();
        SCOPED_TRACE(st[0].left(60).toStdString());
        const auto m = createView.match(st[0]);
        ASSERT_TRUE(m.hasMatch());
        EXPECT_TRUE(balanced(st[0]));
        // Views are collected in script order, so a FROM or JOIN name must be a table or a view
        // already met.
        views.insert(m.captured(1).toLower());
        // Constructs SQLite accepts and SQL Server does not.
        for (const char* bad : {"||", " LIMIT ", "ORDER BY", "COLLATE NOCASE", " TEXT)", "TRIM("}) {
            // Upper-casing makes the check ignore case. LTRIM( and RTRIM( are renamed first so
            // that only a bare TRIM( is caught.
            QString upper = st[0].toUpper();
            upper.replace(QLatin1String("LTRIM("), QLatin1String("L_T("))
                .replace(QLatin1String("RTRIM("), QLatin1String("R_T("));
            EXPECT_FALSE(upper.contains(QString::fromLatin1(bad))) << bad;
        }
        // Every table it reads exists.
        static const QRegularExpression from(QStringLiteral("(?:FROM|JOIN) dbo\\.(\\w+)"));
        for (auto it = from.globalMatch(st[0]); it.hasNext();) {
            const QString name = it.next().captured(1).toLower();
            EXPECT_TRUE(server.tables.count(name) || views.contains(name)) << name.toStdString();
        }
    }
    zv::test::TestDatabase tdb;
    zv::test::DbReader lite(tdb.path());
    const QStringList liteViews = lite.column("SELECT lower(name) FROM sqlite_master WHERE type = 'view'");
    EXPECT_EQ(liteViews.size(), views.size());
    for (const QString& v : liteViews)
        EXPECT_TRUE(views.contains(v)) << v.toStdString() << " missing on SQL Server";
}

TEST(SqlServerScripts, SeedWritesTheSameSettingsAsTheSqliteSeed)
{
    ServerSchema server;
    parseTables(server);
    ASSERT_FALSE(HasFatalFailure());
    const QString seed = stripComments(script("sqlserver", "seed"));
    EXPECT_EQ(batches(seed).size(), 1) << "the @Datos variable lives for one batch";
    EXPECT_FALSE(seed.contains(QLatin1String("||")));
    // Column lists may span lines, hence the \n in the character class.
    static const QRegularExpression insert(QStringLiteral("INSERT INTO dbo\\.(\\w+) \\(([\\w, \\n]+)\\)"));
    for (const QString& st : statements(batches(seed).value(0))) {
        SCOPED_TRACE(st.left(60).toStdString());
        EXPECT_TRUE(balanced(st));
        // The DECLARE of @Datos has no table to check.
        if (st.startsWith(QLatin1String("DECLARE")))
            continue;
        const auto m = insert.match(st);
        ASSERT_TRUE(m.hasMatch());
        const auto table = server.tables.find(m.captured(1).toLower());
        ASSERT_NE(table, server.tables.end());
        for (const QString& c : m.captured(2).split(QLatin1Char(','), Qt::SkipEmptyParts))
            EXPECT_TRUE(table->second.contains(c.trimmed().toLower())) << c.toStdString();
    }

    // Each config row starts with two N'...' literals. They are joined with a slash, the same form
    // that the SQLite query below builds from Categoria and Clave.
    static const QRegularExpression serverRow(QStringLiteral("\\(N'([^']*)', N'([^']*)', "));
    QSet<QString> serverKeys;
    const QString configInsert = seed.mid(seed.indexOf(QLatin1String("INSERT INTO dbo.config")));
    // Only the text from the config INSERT to its first semicolon is scanned, so rows of later
    // statements are not counted.
    for (auto it = serverRow.globalMatch(configInsert.left(configInsert.indexOf(QLatin1Char(';'))));
         it.hasNext();) {
        const auto m = it.next();
        serverKeys.insert(m.captured(1) + QLatin1Char('/') + m.captured(2));
    }
    zv::test::TestDatabase tdb;
    zv::test::DbReader lite(tdb.path());
    const QStringList liteKeys = lite.column("SELECT Categoria || '/' || Clave FROM config");
    EXPECT_EQ(liteKeys.size(), serverKeys.size());
    for (const QString& k : liteKeys)
        EXPECT_TRUE(serverKeys.contains(k)) << k.toStdString();
    EXPECT_TRUE(seed.contains(QLatin1String("N'admin', NULL,"))) << "the administrator has no password";
}

// The other direction: the SQLite scripts, comment-free and upper-cased, must hold none of these
// SQL Server forms.
TEST(SqlServerScripts, SqliteScriptsHoldNoServerOnlySyntax)
{
    for (const char* part : {"tables", "views", "seed"}) {
        SCOPED_TRACE(part);
        const QString sql = stripComments(script("sqlite", part)).toUpper();
        for (const char* bad : {"DBO.", "NOLOCK", "IDENTITY", "NVARCHAR", "GETDATE", "ISNULL("})
            EXPECT_FALSE(sql.contains(QString::fromLatin1(bad))) << bad;
        // The word boundary keeps a word ending in N before a quote, such as IN'..., from counting
        // as a literal.
        EXPECT_FALSE(sql.contains(QRegularExpression(QStringLiteral("\\bN'")))) << "N'...' literal";
    }
}

} // namespace
