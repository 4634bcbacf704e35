/*
 * Tests that mount-table text in the /proc/mounts layout is parsed into entries and that only the
 * network file-system types are picked out of it.
 */
#include "platform/os/Mounts.h"

#include <gtest/gtest.h>

namespace {

TEST(Mounts, NetworkFileSystemsFromTheMountTable)
{
    // Seven lines: the malformed line and the empty one are dropped, which leaves 5 entries, and
    // \040 is the table's escape for a space.
    const QByteArray tabla = "/dev/sda1 / ext4 rw,relatime 0 0\n"
                             "//srv-erp/Datos\\040Compartidos /mnt/datos cifs rw,vers=3.0 0 0\n"
                             "srv-nfs:/export/reportes /mnt/reportes nfs4 rw 0 0\n"
                             "tmpfs /tmp tmpfs rw 0 0\n"
                             "ventas@srv:/home /mnt/ssh fuse.sshfs rw 0 0\n"
                             "renglon-roto\n"
                             "\n";
    const QList<zv::os::MountEntry> todos = zv::os::parseMountTable(tabla);
    ASSERT_EQ(todos.size(), 5);
    EXPECT_EQ(todos[1].source, QStringLiteral("//srv-erp/Datos Compartidos"));
    EXPECT_EQ(todos[1].target, QStringLiteral("/mnt/datos"));

    QStringList red;
    for (const auto& m : todos) {
        // Only cifs, nfs4 and fuse.sshfs count here, while ext4 and tmpfs do not, and the table's
        // order is kept.
        if (zv::os::isNetworkFileSystem(m.type))
            red << m.source;
    }
    EXPECT_EQ(red,
              (QStringList{QStringLiteral("//srv-erp/Datos Compartidos"),
                           QStringLiteral("srv-nfs:/export/reportes"), QStringLiteral("ventas@srv:/home")}));
}

} // namespace
