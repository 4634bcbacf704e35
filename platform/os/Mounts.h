#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

namespace zv::os {

struct MountEntry {
    QString source; // "//servidor/recurso", "servidor:/exportado", ...
    QString target; // where it is mounted
    QString type;   // file-system type as the kernel names it
};

// The lines of a mount table in the form of /proc/self/mounts; octal escapes (a blank is "\040") are
// decoded, malformed lines skipped.
QList<MountEntry> parseMountTable(const QByteArray& text);

// Whether a file-system type reaches another machine over the network (SMB, NFS, SSH and the like).
bool isNetworkFileSystem(const QString& type);

// The network file systems mounted now, in mount order.
QList<MountEntry> networkMounts();

} // namespace zv::os
