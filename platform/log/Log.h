#pragma once
#include <QString>

namespace zv::log {

// The module's levelled logger: information-level lines appended to "<host executable>.log" in the
// `log` folder of the user's application-data folder, rotated at 20 MiB with five older files.
// Each line is written by the calling thread before the call returns.
enum class Level { Trace, Debug, Info, Warning, Error, Critical };

void write(Level level, const QString& text);
inline void info(const QString& text)
{
    write(Level::Info, text);
}
inline void warning(const QString& text)
{
    write(Level::Warning, text);
}
inline void error(const QString& text)
{
    write(Level::Error, text);
}

// `text` on one line: control characters and line separators written as \n, \r, \t or \uXXXX.
QString escaped(const QString& text);

// Where the log goes; empty when the folder could not be made (lines are then dropped).
QString filePath();

// For tests: send the log to another folder (created when missing). Empty restores the default.
void setFolderForTests(const QString& folder);

constexpr qint64 MaxFileSize = 20971520;
constexpr int MaxFiles = 5;

} // namespace zv::log
