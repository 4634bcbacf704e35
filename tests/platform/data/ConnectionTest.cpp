/*
 * Exercises Connection and PreparedStatement on SQLite files in a temporary folder, plus one SQL
 * Server case that never reaches a server. SetUp writes a file that the connection accepts, with a
 * config table and a table t for the data tests. Other tests build their own files, which must be
 * refused with a specific Spanish message that names the file; the connection must stay closed and
 * the file must be left as it was. The remaining tests cover explicit and read transactions, value
 * round-trips through prepared statements, connecting on first use after a failed open, and bound
 * parameters.
 */
#include "platform/data/Connection.h"
#include "platform/data/PreparedStatement.h"
#include "tests/support/PermisosComoUsuario.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace zv::data;

namespace {

// A bare SQLite file with just the configuration table, so the connection's schema check passes.
class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath("c.sqlite");
        {
            auto db = QSqlDatabase::addDatabase("QSQLITE", "setup");
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec("CREATE TABLE config (id_config INTEGER PRIMARY KEY, Categoria TEXT, Clave "
                               "TEXT, Valor TEXT)"));
            ASSERT_TRUE(q.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT)"));
            db.close();
        }
        // The "setup" connection is removed once its block has closed, so later connections in the
        // test are the only ones on the file.
        QSqlDatabase::removeDatabase("setup");
    }
    ConnectionParams sqlite(const QString& p) const
    {
        ConnectionParams c;
        c.engine = Engine::SQLite;
        c.database = p;
        return c;
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(ConnectionTest, BadTargetsAreClearErrorsAndCreateNothing)
{
    struct Case {
        QString file;
        const char* expected;
    };
    const QString fifo = dir.filePath("tuberia.sqlite");
    // Opening a FIFO for reading blocks until a writer appears, which is why the loop runs under
    // the Watchdog.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const Case cases[] = {
        {"", "No se indicó el archivo"},
        {dir.filePath("falta.sqlite"), "No existe el archivo"},
        {"/dev/zero", "El archivo de la base de datos /dev/zero no es un archivo regular"},
        {fifo, "no es un archivo regular"},
        {dir.path(), "es una carpeta"},
    };
    zv::test::Watchdog vigia("opening a device or a pipe as the database");
    for (const auto& c : cases) {
        Connection con;
        try {
            con.open(sqlite(c.file));
            ADD_FAILURE() << "opened " << c.file.toStdString();
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.expected))) << e.message().toStdString();
            EXPECT_STREQ(e.className(), "EDatabaseError");
        }
        // Every case must leave the connection closed, whether or not it threw.
        EXPECT_FALSE(con.isOpen());
        if (c.file.contains("falta")) {
            // The missing-file case also proves that a failed open does not create the file.
            EXPECT_FALSE(QFile::exists(c.file));
        }
    }
}

TEST_F(ConnectionTest, FileWithoutSchemaIsRefused)
{
    const QString other = dir.filePath("vacia.sqlite");
    {
        QFile f(other);
        // This leaves a zero-length file. SQLite opens such a file as an empty database, so only
        // the schema check can refuse it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Connection con;
    try {
        con.open(sqlite(other));
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains("no tiene las tablas del ERP")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(other));
    }
    EXPECT_FALSE(con.isOpen());
}

// A database this user may not use is said to be so, not taken for a missing file or one without the
// ERP's tables: the file or its folder read-only (SQLite makes the companion files of a database in WAL
// mode there), the file unreadable, or its folder closed to this user.
TEST_F(ConnectionTest, ADatabaseThisUserMayNotUseIsSaidSo)
{
    {
        // Opens and closes the good file once. The assert below shows that closing left no -wal
        // file behind, so later cases see no leftover companion file.
        Connection wal;
        wal.open(sqlite(path));
        wal.close();
    }
    ASSERT_FALSE(QFile::exists(path + "-wal"));
    const QFile::Permissions writes =
        QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
    const QFile::Permissions reads = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions entries = QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
    struct Case {
        const char* what;
        QString target;
        QFile::Permissions removed;
        const char* says;
    };
    const Case cases[] = {
        {"file read-only", path, writes,
         "es de sólo lectura para este usuario: el módulo no puede guardar en ella"},
        {"folder read-only", dir.path(), writes, "No se puede escribir en la carpeta de la base de datos"},
        {"file unreadable", path, reads, "Este usuario no tiene permiso para leer la base de datos"},
        {"folder closed", dir.path(), entries,
         "Este usuario no tiene permiso para entrar en la carpeta de la base de datos"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QFile::Permissions before = QFile::permissions(c.target);
        // Each case removes only its own permission bits from the file or the folder. The earlier
        // set is put back after the case, so the next one starts from the original permissions.
        ASSERT_TRUE(QFile::setPermissions(c.target, before & ~c.removed));
        {
            zv::test::PermisosComoUsuario comoUsuario;
            Connection con;
            try {
                con.open(sqlite(path));
                ADD_FAILURE() << "opened";
            } catch (const EDatabaseError& e) {
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << e.message().toStdString();
                // The message must name the database path even when the folder, not the file, is
                // the target.
                EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
            }
            EXPECT_FALSE(con.isOpen());
        }
        QFile::setPermissions(c.target, before);
    }
}

// Another program's file is only read: no WAL switch, no header written into an empty file, and a
// failed set-up leaves the connection closed, so the next access checks again and says the same.
TEST_F(ConnectionTest, FilesThatAreNotTheErpDatabaseAreLeftAsTheyWere)
{
    const QString otra = dir.filePath("otra.sqlite");
    {
        auto db = QSqlDatabase::addDatabase("QSQLITE", "otra");
        db.setDatabaseName(otra);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // DELETE journal mode keeps this foreign file free of -wal and -shm companions, so the
        // check at the end sees only files the connection itself might have made.
        ASSERT_TRUE(q.exec("PRAGMA journal_mode = DELETE"));
        ASSERT_TRUE(q.exec("CREATE TABLE clientes (id INTEGER PRIMARY KEY, nombre TEXT)"));
        ASSERT_TRUE(q.exec("INSERT INTO clientes (nombre) VALUES ('uno')"));
        db.close();
    }
    QSqlDatabase::removeDatabase("otra");
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const struct {
        QString file;
        const char* says;
    } files[] = {{otra, "no tiene las tablas del ERP"},
                 {write("vacia.sqlite", {}), "no tiene las tablas del ERP"},
                 {write("texto.sqlite", "no es una base\n"), "no es una base de datos SQLite"}};
    for (const auto& [file, says] : files) {
        SCOPED_TRACE(file.toStdString());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        Connection con;
        // Only the parameters are set here. Attempt 0 calls open explicitly, and attempt 1 makes
        // scalar connect on use. Both must fail with the same message and leave the connection
        // closed, which shows that a failed set-up is not cached as open.
        con.setParams(sqlite(file));
        QString first;
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                if (attempt == 0)
                    con.open();
                else
                    con.scalar("SELECT COUNT(*) FROM config");
                ADD_FAILURE() << "opened";
            } catch (const EDatabaseError& e) {
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(says))) << e.message().toStdString();
                if (attempt == 0)
                    first = e.message();
                else
                    EXPECT_EQ(e.message(), first);
            }
            EXPECT_FALSE(con.isOpen());
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Identical bytes show that no header was written into the empty file and no journal mode
        // was changed.
        EXPECT_EQ(f.readAll(), before);
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(QFile::exists(file + suffix)) << suffix;
    }
}

TEST_F(ConnectionTest, SqlServerErrorsNameServerNeverPassword)
{
    ConnectionParams p;
    p.engine = Engine::SQLServer;
    // The .invalid top-level name never resolves, so the open fails before any login is attempted.
    p.server = "servidor-que-no-existe.invalid";
    p.database = "ERP";
    p.user = "sa";
    p.password = "s3creta-muy-larga";
    p.odbcDriver = "Controlador Inexistente";
    Connection con;
    try {
        con.open(p);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains("servidor-que-no-existe.invalid")) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains("s3creta")) << e.message().toStdString();
    }
    EXPECT_FALSE(con.isOpen());
    // describe must omit the password, and the ODBC string must always ask for encryption and
    // brace the driver name.
    EXPECT_FALSE(p.describe().contains("s3creta"));
    EXPECT_TRUE(p.odbcConnectionString().contains("Encrypt=yes;"));
    EXPECT_TRUE(p.odbcConnectionString().contains("DRIVER={Controlador Inexistente}"));
}

TEST_F(ConnectionTest, TransactionsAreExplicitAndRolledBackOnClose)
{
    Connection con;
    con.open(sqlite(path));
    con.startTransaction();
    // A second start while a transaction is open throws; transactions do not nest.
    EXPECT_THROW(con.startTransaction(), EDatabaseError);
    con.insert("INSERT INTO t (a) VALUES (:a)", {{"a", "uno"}});
    // Closing with the transaction still open rolls it back, so the reopened table is empty.
    con.close();
    con.open();
    EXPECT_EQ(con.scalar("SELECT COUNT(*) FROM t").toInt(), 0);

    {
        Transaction tx(con);
        // insert returns the new id. After the rollback the table is empty again, so SQLite hands
        // out 1 and then 2.
        EXPECT_EQ(con.insert("INSERT INTO t (a) VALUES (:a)", {{"a", "dos"}}), 1);
        EXPECT_EQ(con.insert("INSERT INTO t (a) VALUES (:a)", {{"a", "tres"}}), 2);
        tx.commit();
    }
    {
        Transaction tx(con);
        // The Transaction ends here without commit, so the delete is rolled back and two rows
        // remain.
        con.exec("DELETE FROM t");
    }
    EXPECT_EQ(con.scalar("SELECT COUNT(*) FROM t").toInt(), 2);
    EXPECT_FALSE(con.inTransaction());
}

// Several reads under one read transaction see one state of the file, while another connection writes;
// inside a transaction already open it does nothing, and a server gains nothing by it.
TEST_F(ConnectionTest, ReadsOfOneReadTransactionSeeOneStateOfTheFile)
{
    Connection a, b;
    a.open(sqlite(path));
    b.open(sqlite(path));
    a.exec("INSERT INTO t (a) VALUES ('uno')");
    const auto filas = [&] { return a.scalar("SELECT COUNT(*) FROM t").toInt(); };
    {
        ReadTransaction lectura(a);
        EXPECT_TRUE(a.inTransaction());
        EXPECT_EQ(filas(), 1);
        // b's insert commits at once, but a keeps seeing 1 row until its read transaction ends,
        // and sees 2 after that.
        b.exec("INSERT INTO t (a) VALUES ('dos')");
        EXPECT_EQ(filas(), 1);
        {
            // Inside an open transaction a ReadTransaction does nothing, so ending it does not end
            // the outer one.
            ReadTransaction dentro(a);
        }
        EXPECT_TRUE(a.inTransaction());
    }
    EXPECT_FALSE(a.inTransaction());
    EXPECT_EQ(filas(), 2);

    a.startTransaction();
    a.exec("INSERT INTO t (a) VALUES ('tres')");
    {
        // Inside a write transaction it likewise does nothing, and the rollback still removes
        // 'tres'.
        ReadTransaction lectura(a);
    }
    EXPECT_TRUE(a.inTransaction());
    a.rollback();
    EXPECT_EQ(filas(), 2);
    // Per-statement locking is reported for SQLite and not for SQL Server.
    EXPECT_TRUE(Dialect::forEngine(Engine::SQLite)->lockPerStatement());
    EXPECT_FALSE(Dialect::forEngine(Engine::SQLServer)->lockPerStatement());
}

// Values go to the engine and come back as they were: the layer binds them by position itself.
TEST_F(ConnectionTest, PreparedStatementsKeepEveryValueAndReportRefusals)
{
    Connection c;
    c.open(sqlite(path));
    c.exec("CREATE TABLE v (x)");
    PreparedStatement ins(c, "INSERT INTO v (x) VALUES (?)");
    PreparedStatement sel(c, "SELECT x FROM v WHERE rowid = :id OR -rowid = :ID");
    struct Caso {
        QVariant dado, leido;
    };
    const QByteArray bytes("a\0b", 3);
    // 9007199254740993 is 2^53+1, which a double cannot hold, so it comes back intact only if it
    // is bound as an integer. A bool comes back as 1, an empty QString as NULL, and bytes with an
    // embedded NUL come back whole.
    const Caso casos[] = {
        {qlonglong(9007199254740993LL), qlonglong(9007199254740993LL)},
        {-7, qlonglong(-7)},
        {2.5, 2.5},
        {true, qlonglong(1)},
        {QStringLiteral("Peña Ñúñez – “comillas”"), QStringLiteral("Peña Ñúñez – “comillas”")},
        {QString(), QVariant()},
        {QVariant(), QVariant()},
        {bytes, bytes},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.dado.toString().toStdString());
        ins.bind(0, k.dado);
        ASSERT_TRUE(ins.exec()) << ins.errorText().toStdString();
        EXPECT_EQ(ins.rowsAffected(), 1);
        // The new rowid is used to read the same row back through the named-parameter select.
        const QVariant id = ins.lastInsertId();
        sel.bind(QStringLiteral("id"), id);
        ASSERT_TRUE(sel.exec());
        ASSERT_TRUE(sel.next());
        EXPECT_EQ(sel.value(0), k.leido);
        EXPECT_FALSE(sel.next());
    }

    // A refused run says why and leaves the statement usable.
    c.exec("CREATE TABLE u (x TEXT NOT NULL)");
    PreparedStatement u(c, "INSERT INTO u (x) VALUES (?)");
    u.bind(0, QVariant());
    EXPECT_FALSE(u.exec());
    // A NOT NULL refusal makes exec return false with the reason in errorText. Rebinding a valid
    // value then succeeds on the same statement.
    EXPECT_TRUE(u.errorText().contains("NOT NULL")) << u.errorText().toStdString();
    u.bind(0, QStringLiteral("a"));
    EXPECT_TRUE(u.exec()) << u.errorText().toStdString();
    // A statement that cannot be prepared throws when it is constructed.
    EXPECT_THROW(PreparedStatement(c, "SELECT nada FROM ninguna"), EDatabaseError);

    // Closed and opened again, a statement of before no longer runs; a new one does.
    c.close();
    // After close, a statement made on the earlier session no longer belongs to the connection and
    // no longer runs.
    EXPECT_FALSE(u.belongsTo(c));
    EXPECT_FALSE(u.exec());
    c.open(sqlite(path));
    PreparedStatement cuenta(c, "SELECT COUNT(*) FROM u");
    EXPECT_TRUE(cuenta.belongsTo(c));
    ASSERT_TRUE(cuenta.exec() && cuenta.next());
    EXPECT_EQ(cuenta.value(0).toLongLong(), 1);
}

TEST_F(ConnectionTest, ConnectsOnFirstUseAfterFailedOpen)
{
    const QString later = dir.filePath("despues.sqlite");
    Connection con;
    con.setParams(sqlite(later));
    // The first open fails because the file is missing. After the copy, scalar connects on first
    // use.
    EXPECT_THROW(con.open(), EDatabaseError);
    ASSERT_TRUE(QFile::copy(path, later));
    EXPECT_EQ(con.scalar("SELECT COUNT(*) FROM config").toInt(), 0);
    EXPECT_TRUE(con.isOpen());
}

TEST_F(ConnectionTest, ParametersAreBoundNeverSpliced)
{
    Connection con;
    con.open(sqlite(path));
    // Spliced into the SQL, this text would close the literal and drop t. Bound as a parameter, it
    // is stored and read back unchanged.
    const QString nasty = "x'); DROP TABLE t; --";
    con.insert("INSERT INTO t (a) VALUES (:a)", {{"a", nasty}});
    EXPECT_EQ(con.scalar("SELECT a FROM t WHERE a = :a", {{"a", nasty}}).toString(), nasty);
    // An update that matches no row reports 0 affected rows.
    EXPECT_EQ(con.exec("UPDATE t SET a = 'y' WHERE id = 99").numRowsAffected(), 0);
    EXPECT_THROW(con.exec("SELECT nada FROM t"), EDatabaseError);
}

} // namespace
