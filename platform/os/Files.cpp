/*
 * Wraps a few POSIX file calls and turns each failure into an OsError that carries the system's
 * text for errno.
 */
#include "platform/os/Files.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv::os {

OsError osError(const QString& context, int errorNumber)
{
    char buffer[256] = {};
    // The GNU strerror_r may return a static text instead of filling the buffer.
    const char* text = strerror_r(errorNumber, buffer, sizeof buffer);
    return OsError(QStringLiteral("%1: %2").arg(context, QString::fromLocal8Bit(text)));
}

QString createUniqueFile(const QString& folder, const QString& prefix, const QString& suffix)
{
    QByteArray name = QFile::encodeName(QDir(folder).filePath(prefix + QStringLiteral("XXXXXX") + suffix));
    // mkstemps needs the byte count of the suffix that follows the six X's so it knows which
    // characters to replace. The descriptor is closed at once because only the name is returned.
    const int fd = mkstemps(name.data(), static_cast<int>(QFile::encodeName(suffix).size()));
    if (fd < 0)
        throw osError(QStringLiteral("No se pudo crear un archivo temporal en %1").arg(folder), errno);
    close(fd);
    return QFile::decodeName(name);
}

QDateTime creationOrModificationTime(const QString& path)
{
    struct statx st {};
    if (statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_BTIME | STATX_MTIME, &st) != 0)
        throw osError(QStringLiteral("No se pueden leer los datos del archivo %1").arg(path), errno);
    // statx reports in stx_mask which fields it filled. A file system without a birth time leaves
    // STATX_BTIME out, and the modification time is used instead.
    const statx_timestamp& t = (st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_mtime;
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(t.tv_sec) * 1000 + t.tv_nsec / 1000000,
                                          Qt::UTC);
}

} // namespace zv::os
