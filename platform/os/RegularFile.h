#pragma once
// The one way the module reads a file that others can put in its place: a configuration, a template, a
// picture or a document in a shared folder. Only a regular file of a size suited to its kind is read; a
// pipe, a device or a socket is refused at once, never waited on, with a message that names the path.
#include "platform/os/Files.h"

#include <QFile>
#include <QString>

namespace zv::os {

enum class FileProblem { None, Missing, Folder, NotRegular, TooLarge, Unreadable };

// A file that is not read, with the reason in Spanish.
class FileRefused : public OsError {
public:
    FileRefused(QString message, FileProblem problem) : OsError(std::move(message)), problem_(problem) {}
    FileProblem problem() const noexcept { return problem_; }

private:
    FileProblem problem_;
};

// What is read and how much of it: `noun` names the kind of file with its article, as the messages say
// it ("la plantilla de reporte"); a larger file is refused.
struct FileKind {
    QString noun;
    qint64 maxBytes;
};

// What `path` is, from its attributes alone (links followed): for a file that has an opener of its own
// and must not be opened here. Missing, Folder, NotRegular, Unreadable (behind a folder this user may
// not enter) or None.
FileProblem pathProblem(const QString& path);

// A regular file opened for reading. Opening never waits: the path is looked at before it is opened, and
// the opened file itself is checked again, so nothing put in its place meanwhile is read.
class RegularFile {
public:
    // Raises FileRefused when the path names no file, a folder, anything but a regular file, or one
    // larger than the kind allows, or when it cannot be opened.
    RegularFile(const QString& path, const FileKind& kind);
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    const QString& path() const { return path_; }
    qint64 size() const { return size_; }
    // The opened file, for a reader that takes a device; closed with this object.
    QFile& device() { return file_; }
    // The whole file; raises FileRefused when it grew past the kind's limit or could not be read.
    QByteArray readAll();
    // The refusal of this file for `problem`, with the system's text when there is one.
    FileRefused refusal(FileProblem problem, const QString& systemText = {}) const;

private:
    QString path_;
    FileKind kind_;
    qint64 size_ = 0;
    QFile file_;
};

// RegularFile(path, kind).readAll().
QByteArray readRegularFile(const QString& path, const FileKind& kind);

} // namespace zv::os
