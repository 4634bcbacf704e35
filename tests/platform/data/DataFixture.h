/*
 * Each test gets a fresh SQLite file in its own temporary directory, with the document schema
 * built into it before the fixture's connection opens on it, and count reads any table's row count
 * through that connection.
 */
#pragma once
// The document schema and datasets of tests/support/DocSchema.h in a temporary SQLite file, opened.
#include "tests/support/DocSchema.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zv::test {

class DocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("doc.sqlite");
        createDocSchema(path);
        conn.open(params());
    }
    data::ConnectionParams params() const
    {
        data::ConnectionParams p;
        p.engine = data::Engine::SQLite;
        p.database = path;
        return p;
    }
    qint64 count(const QString& table)
    {
        return conn.scalar(QStringLiteral("select count(*) from ") + table).toLongLong();
    }
    QTemporaryDir dir;
    QString path;
    data::Connection conn;
};

} // namespace zv::test
