#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(Log, LinesReachTheFileAtOnce)
{
    QTemporaryDir dir;
    zv::log::setFolderForTests(dir.filePath("log"));
    zv::log::info("Abriendo Entregas: 7");
    const QString path = zv::log::filePath();
    ASSERT_TRUE(path.endsWith("test_platform.log")) << path.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("[info] Abriendo Entregas: 7"));
    zv::log::setFolderForTests({});
}

TEST(Log, FolderThatCannotBeMadeIsNoCrash)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("archivo"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    zv::log::setFolderForTests(dir.filePath("archivo/log"));
    zv::log::info("se pierde");
    EXPECT_TRUE(zv::log::filePath().isEmpty());
    zv::log::setFolderForTests({});
}

} // namespace
