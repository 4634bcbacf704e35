/*
 * Tests that the config folder comes from ZARVEK_CONFIG_DIR when it is set and not empty, and from
 * the executable's folder otherwise.
 */
#include "platform/os/Paths.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

TEST(PathsTest, ConfigFolderIsTheVariableOrTheExecutablesFolder)
{
    // A null result means the variable was unset and an empty one means it was set empty, so the
    // restore below can tell the two apart.
    const QByteArray saved = qgetenv("ZARVEK_CONFIG_DIR");
    qputenv("ZARVEK_CONFIG_DIR", "/tmp/zarvek-config");
    EXPECT_EQ(zv::configFolder(), "/tmp/zarvek-config");
    qunsetenv("ZARVEK_CONFIG_DIR");
    EXPECT_EQ(zv::configFolder(), QCoreApplication::applicationDirPath());
    // A variable that is set but empty counts as unset.
    qputenv("ZARVEK_CONFIG_DIR", "");
    EXPECT_EQ(zv::configFolder(), QCoreApplication::applicationDirPath());
    if (!saved.isNull())
        qputenv("ZARVEK_CONFIG_DIR", saved);
    else
        qunsetenv("ZARVEK_CONFIG_DIR");
}
