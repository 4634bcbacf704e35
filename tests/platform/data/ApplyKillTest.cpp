/*
 * Checks that a transactional apply killed with SIGKILL leaves the SQLite file holding either the
 * whole new document or none of it. The parent starts this same test binary as a child, with
 * ZV_APPLY_CHILD_DB pointing at a fresh file and a gtest filter that selects only ApplyKillChild.
 * The child builds one document with kLines lines, each with one sub-record, and prints "applying"
 * before the apply and "committed" after it. The parent waits for the first marker, sleeps for
 * each delay, kills the child, and then checks the file's integrity and row counts.
 */
#include "DataFixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>
#include <cstdio>

using namespace zv::data;
using zv::Currency;
using zv::test::DocDatasets;

namespace {

constexpr int kLines = 20000;

ConnectionParams sqliteAt(const QString& path)
{
    ConnectionParams p;
    p.engine = Engine::SQLite;
    p.database = path;
    return p;
}

// Run by the kill test in a child process: applies one big new document in a transaction.
TEST(ApplyKillChild, AppliesABigDocument)
{
    const QString path = qEnvironmentVariable("ZV_APPLY_CHILD_DB");
    // Without the variable this test is skipped, so it does nothing in an ordinary run.
    if (path.isEmpty())
        GTEST_SKIP() << "only run as the child of ApplyKillTest";
    Connection c;
    c.open(sqliteAt(path));
    DocDatasets d(c);
    d.openDoc(0);
    d.doc.append();
    d.doc["Folio"].setValue(9);
    d.doc.post();
    d.linea.disableControls();
    d.sub.disableControls();
    for (int i = 0; i < kLines; ++i) {
        d.linea.append();
        d.linea["Importe"].setValue(Currency::fromInt(1));
        d.linea["Descripcion"].setValue(QStringLiteral("linea %1").arg(i));
        d.linea.post();
        d.sub.append();
        d.sub["Descripcion"].setValue(QStringLiteral("sub %1").arg(i));
        d.sub.post();
    }
    // Stdout going to a pipe is block-buffered, so without the flush the parent could keep waiting
    // for a marker still held in the child's buffer.
    std::printf("applying\n");
    std::fflush(stdout);
    Transaction t(c);
    ASSERT_EQ(d.adapter.applyUpdates(0), 0);
    t.commit();
    std::printf("committed\n");
    std::fflush(stdout);
}

TEST(ApplyKillTest, AKilledApplyLeavesTheDocumentWhollyThereOrWhollyAbsent)
{
    int killedBeforeCommit = 0;
    for (int delayMs : {0, 2, 10, 40, 150}) {
        SCOPED_TRACE(delayMs);
        QTemporaryDir dir;
        const QString path = dir.filePath("kill.sqlite");
        zv::test::createDocSchema(path);

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZV_APPLY_CHILD_DB", path);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ApplyKillChild.*"});
        ASSERT_TRUE(child.waitForStarted());
        QByteArray out;
        // Reading stops either at the marker or when the child is no longer running; the assert
        // below then reports the child's output.
        while (!out.contains("applying") && child.state() == QProcess::Running) {
            child.waitForReadyRead(1000);
            out += child.readAllStandardOutput();
        }
        ASSERT_TRUE(out.contains("applying")) << out.toStdString();
        QThread::msleep(delayMs);
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished();
        out += child.readAllStandardOutput();
        // Only a run whose output lacks "committed" counts as killed before the commit; a child
        // that did commit must still pass the same checks.
        if (!out.contains("committed"))
            ++killedBeforeCommit;

        Connection c;
        c.open(sqliteAt(path));
        EXPECT_EQ(c.scalar("PRAGMA integrity_check").toString(), "ok");
        const qint64 docs = c.scalar("select count(*) from Doc").toLongLong();
        const qint64 lines = c.scalar("select count(*) from Linea").toLongLong();
        const qint64 subs = c.scalar("select count(*) from Sub").toLongLong();
        if (docs == 0) {
            EXPECT_EQ(lines, 0);
            EXPECT_EQ(subs, 0);
        } else {
            EXPECT_EQ(docs, 1);
            EXPECT_EQ(lines, kLines);
            EXPECT_EQ(subs, kLines);
            // Each sub must sit under the line with the same index. For example, "linea 12" gives
            // "12" from position 7, which must match the sub's "sub 12".
            EXPECT_EQ(c.scalar("select count(*) from Sub s join Linea l on l.id_linea = s.id_linea "
                               "where 'sub ' || substr(l.Descripcion, 7) = s.Descripcion")
                          .toLongLong(),
                      kLines);
        }
    }
    // At least the first child died in the middle of its apply.
    EXPECT_GE(killedBeforeCommit, 1);
}

} // namespace
