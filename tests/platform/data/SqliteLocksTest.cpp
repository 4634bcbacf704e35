// Two processes write one database at once while one of them keeps opening and closing the database's
// files behind SQLite, as a file dialog or a thumbnail does. With the guard every commit stays and no
// counter value is drawn twice; the other process uses SQLite's classic locks, as any other program does.
#include "platform/data/SqliteLocks.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr int kVueltas = 150;

int ejecutar(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Run in a child process: draws the next counter value and inserts it, one transaction at a time.
TEST(SqliteLocksChild, DrawsAndInserts)
{
    const QByteArray path = qgetenv("ZV_LOCKS_CHILD_DB");
    if (path.isEmpty())
        GTEST_SKIP() << "only run as a child of SqliteLocksTest";
    const bool guardado = qgetenv("ZV_LOCKS_CHILD_GUARD") == "1";
    if (guardado) {
        ASSERT_TRUE(zv::data::protectSqliteLocks());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.constData(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 30000);
    int fallas = 0;
    for (int i = 0; i < kVueltas; ++i) {
        if (ejecutar(db, "BEGIN IMMEDIATE") != SQLITE_OK) {
            ++fallas;
            continue;
        }
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "select coalesce(max(n), 0) + 1 from t", -1, &st, nullptr);
        sqlite3_step(st);
        const int n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        // What a file dialog does to each file of the folder it shows, while the transaction waits on
        // the user.
        if (guardado) {
            for (const char* sufijo : {"", "-wal", "-shm"}) {
                const int fd = ::open((path + sufijo).constData(), O_RDONLY | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
            }
            ::usleep(1000);
        }
        const QByteArray sql = "insert into t (n) values (" + QByteArray::number(n) + ")";
        if (ejecutar(db, sql.constData()) != SQLITE_OK || ejecutar(db, "COMMIT") != SQLITE_OK) {
            ++fallas;
            ejecutar(db, "ROLLBACK");
        }
    }
    sqlite3_close(db);
    EXPECT_EQ(fallas, 0);
    std::printf("listo\n");
    std::fflush(stdout);
}

TEST(SqliteLocksTest, ClosingTheDatabaseFilesBehindSqliteLosesNoCommit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("contador.sqlite");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        ASSERT_EQ(ejecutar(db, "PRAGMA journal_mode = WAL; create table t (id integer primary key, n int)"),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    constexpr int kHijos = 3;
    QProcess hijos[kHijos];
    for (int i = 0; i < kHijos; ++i) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZV_LOCKS_CHILD_DB", path);
        env.insert("ZV_LOCKS_CHILD_GUARD", i < 2 ? "1" : "0");
        hijos[i].setProcessEnvironment(env);
        hijos[i].start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SqliteLocksChild.*"});
    }
    for (QProcess& h : hijos) {
        ASSERT_TRUE(h.waitForFinished(120000));
        const QByteArray salida = h.readAllStandardOutput() + h.readAllStandardError();
        EXPECT_TRUE(salida.contains("listo")) << salida.toStdString();
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "select count(*), count(distinct n), max(n) from t", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), kHijos * kVueltas) << "commits lost";
    EXPECT_EQ(sqlite3_column_int(st, 1), kHijos * kVueltas) << "one value drawn twice";
    EXPECT_EQ(sqlite3_column_int(st, 2), kHijos * kVueltas);
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "pragma integrity_check", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

} // namespace
