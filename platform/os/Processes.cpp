/*
 * Lists the current user's processes by walking the numeric entries of /proc and reading each
 * one's exe link, and sends SIGTERM on request.
 */
#include "platform/os/Processes.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace zv::os {

namespace {

QString programFile(const QString& procDir)
{
    QString target = QFile::symLinkTarget(procDir + QStringLiteral("/exe"));
    // A program replaced on disk while running still names its old path.
    static const QString deleted = QStringLiteral(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

} // namespace

QList<ProcessEntry> ownProcesses()
{
    QList<ProcessEntry> result;
    // Compared with the real user id; an entry owned by someone else, or gone before stat, is
    // skipped.
    const uid_t me = getuid();
    const QDir proc(QStringLiteral("/proc"));
    const QStringList names = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : names) {
        bool numeric = false;
        const qint64 pid = name.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QString dir = proc.filePath(name);
        struct stat st {};
        if (stat(QFile::encodeName(dir).constData(), &st) != 0 || st.st_uid != me)
            continue;
        const QString exe = programFile(dir);
        // An empty target means the link could not be read, as with kernel threads.
        if (!exe.isEmpty())
            result.append({pid, exe});
    }
    return result;
}

bool requestTermination(qint64 pid)
{
    // Zero and negative ids are refused, since kill would then signal a whole process group.
    return pid > 0 && kill(static_cast<pid_t>(pid), SIGTERM) == 0;
}

} // namespace zv::os
