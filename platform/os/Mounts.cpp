/*
 * Parses mount-table text into entries and keeps those whose type is a known network file system.
 * networkMounts reads /proc/self/mounts and returns an empty list when the table cannot be opened.
 */
#include "platform/os/Mounts.h"

#include <QFile>
#include <QSet>

namespace zv::os {

namespace {

QString unescape(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // A backslash is decoded only when three characters follow it, so "\040" becomes byte 32,
        // a blank; a shorter tail, non-octal digits or a value above 255 such as "\777" stay as
        // written.
        if (c == '\\' && i + 3 < field.size()) {
            const QByteArray oct = field.mid(i + 1, 3);
            bool ok = false;
            const int v = oct.toInt(&ok, 8);
            if (ok && oct.size() == 3 && v < 256) {
                out.append(static_cast<char>(v));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    // Decoded with the file-name codec, since the fields are paths as the kernel stores them.
    return QFile::decodeName(out);
}

} // namespace

QList<MountEntry> parseMountTable(const QByteArray& text)
{
    QList<MountEntry> result;
    for (const QByteArray& line : text.split('\n')) {
        // simplified collapses runs of whitespace so that splitting on single blanks works; a line
        // must give at least source, target and type.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3 || fields[0].isEmpty())
            continue;
        // The type is not unescaped and is read as Latin-1.
        result.append({unescape(fields[0]), unescape(fields[1]), QString::fromLatin1(fields[2])});
    }
    return result;
}

bool isNetworkFileSystem(const QString& type)
{
    static const QSet<QString> network{
        QStringLiteral("cifs"),      QStringLiteral("smb3"),          QStringLiteral("smbfs"),
        QStringLiteral("nfs"),       QStringLiteral("nfs4"),          QStringLiteral("ncpfs"),
        QStringLiteral("afs"),       QStringLiteral("ceph"),          QStringLiteral("9p"),
        QStringLiteral("davfs"),     QStringLiteral("fuse.sshfs"),    QStringLiteral("fuse.glusterfs"),
        QStringLiteral("glusterfs"), QStringLiteral("fuse.smbnetfs"),
    };
    return network.contains(type);
}

QList<MountEntry> networkMounts()
{
    QFile table(QStringLiteral("/proc/self/mounts"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    QList<MountEntry> result;
    for (const MountEntry& m : parseMountTable(table.readAll())) {
        if (isNetworkFileSystem(m.type))
            result.append(m);
    }
    return result;
}

} // namespace zv::os
