#include "platform/os/RegularFile.h"

#include <QLocale>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv::os {

namespace {

constexpr qint64 kMiB = 1024 * 1024;

QString systemText(int errorNumber)
{
    char buffer[256] = {};
    return QString::fromLocal8Bit(strerror_r(errorNumber, buffer, sizeof buffer));
}

QString capitalized(QString s)
{
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

// In the unit the limit is best said in, rounded up, so a file just past it never reads as within.
QString sizeText(qint64 bytes, qint64 limit)
{
    const QLocale mx(QLocale::Spanish, QLocale::Mexico);
    const qint64 unit = limit >= 10 * kMiB ? kMiB : 1024;
    return mx.toString((bytes + unit - 1) / unit) +
           (unit == kMiB ? QStringLiteral(" MB") : QStringLiteral(" KB"));
}

FileProblem problemOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return FileProblem::Folder;
    return S_ISREG(mode) ? FileProblem::None : FileProblem::NotRegular;
}

} // namespace

namespace {

// With the system's error when the path cannot be looked at.
FileProblem pathProblem(const QString& path, int& errorNumber)
{
    struct stat st {};
    errorNumber = 0;
    if (path.isEmpty())
        return FileProblem::Missing;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        errorNumber = errno;
        // A folder on the way that this user may not enter hides the file; it is not missing.
        return errorNumber == EACCES ? FileProblem::Unreadable : FileProblem::Missing;
    }
    return problemOf(st.st_mode);
}

} // namespace

FileProblem pathProblem(const QString& path)
{
    int ignored = 0;
    return pathProblem(path, ignored);
}

RegularFile::RegularFile(const QString& path, const FileKind& kind) : path_(path), kind_(kind)
{
    // Looked at first, so a device is not even opened (opening some has effects of its own).
    int lookError = 0;
    if (const FileProblem p = pathProblem(path, lookError); p != FileProblem::None)
        throw refusal(p, lookError ? systemText(lookError) : QString());
    // Without blocking: what was a file a moment ago may be a pipe now, and opening a pipe waits for a
    // writer that may never come.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        throw refusal(e == ENOENT ? FileProblem::Missing : FileProblem::Unreadable, systemText(e));
    }
    // The opened file, not the path, decides.
    struct stat st {};
    FileProblem p = FileProblem::None;
    int e = 0;
    if (::fstat(fd, &st) != 0) {
        e = errno;
        p = FileProblem::Unreadable;
    } else {
        p = problemOf(st.st_mode);
        if (p == FileProblem::None && st.st_size > kind_.maxBytes)
            p = FileProblem::TooLarge;
        if (p == FileProblem::None && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
            e = errno;
            p = FileProblem::Unreadable;
        }
    }
    if (p != FileProblem::None) {
        ::close(fd);
        size_ = st.st_size;
        throw refusal(p, e ? systemText(e) : QString());
    }
    size_ = st.st_size;
    if (!file_.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const QString why = file_.errorString();
        ::close(fd);
        throw refusal(FileProblem::Unreadable, why);
    }
}

QByteArray RegularFile::readAll()
{
    // No further than the limit, even when the file grows while it is read.
    const QByteArray bytes = file_.read(kind_.maxBytes + 1);
    if (bytes.size() > kind_.maxBytes) {
        size_ = std::max(size_, qint64(bytes.size()));
        throw refusal(FileProblem::TooLarge);
    }
    if (file_.error() != QFileDevice::NoError)
        throw refusal(FileProblem::Unreadable, file_.errorString());
    return bytes;
}

FileRefused RegularFile::refusal(FileProblem problem, const QString& systemText) const
{
    const QString quoted = u'"' + path_ + u'"';
    QString text;
    switch (problem) {
    case FileProblem::None:
    case FileProblem::Missing:
        text = QStringLiteral("No se encontró %1 %2").arg(kind_.noun, quoted);
        break;
    case FileProblem::Folder:
        text = QStringLiteral("%1 %2 es una carpeta, no un archivo").arg(capitalized(kind_.noun), quoted);
        break;
    case FileProblem::NotRegular:
        text = QStringLiteral("%1 %2 no es un archivo regular").arg(capitalized(kind_.noun), quoted);
        break;
    case FileProblem::TooLarge:
        text = QStringLiteral("%1 %2 mide %3 y pasa de %4, el tamaño que se lee")
                   .arg(capitalized(kind_.noun), quoted, sizeText(size_, kind_.maxBytes),
                        sizeText(kind_.maxBytes, kind_.maxBytes));
        break;
    case FileProblem::Unreadable:
        text = QStringLiteral("No se pudo leer %1 %2").arg(kind_.noun, quoted);
        break;
    }
    if (!systemText.isEmpty() && problem == FileProblem::Unreadable)
        text += QStringLiteral(": ") + systemText;
    return FileRefused(text, problem);
}

QByteArray readRegularFile(const QString& path, const FileKind& kind)
{
    RegularFile f(path, kind);
    return f.readAll();
}

} // namespace zv::os
