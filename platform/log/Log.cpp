/*
 * Writes the module's log through one spdlog rotating-file logger, held in a process-wide State
 * behind a QMutex. The first write or filePath call builds the logger. A failed build is
 * remembered through `tried`, so later calls drop their lines instead of retrying.
 * setFolderForTests clears that state, so the next call builds the logger again in the new folder.
 * Each text is escaped onto one line before it is logged.
 */
#include "platform/log/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <memory>

namespace zv::log {

namespace {

// `tried` stays true after a failed build, so a null logger then means the lines are dropped, not
// that the logger is still to be made.
struct State {
    QMutex mutex;
    QString folderOverride;
    std::shared_ptr<spdlog::logger> logger;
    QString path;
    bool tried = false;
};

State& state()
{
    static State s;
    return s;
}

QString defaultFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(base).filePath(QStringLiteral("zarvek/log"));
}

QString executableName()
{
    // completeBaseName drops only the last suffix, so "tool.bin.exe" gives "tool.bin". The
    // fallback covers an empty application path.
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return name.isEmpty() ? QStringLiteral("zarvek") : name;
}

// Made on first use; a folder that cannot be made costs a warning, never the call.
spdlog::logger* logger(State& s)
{
    if (s.tried)
        return s.logger.get();
    s.tried = true;
    const QString folder = s.folderOverride.isEmpty() ? defaultFolder() : s.folderOverride;
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "zarvek: no se pudo crear la carpeta del registro %s\n",
                     folder.toLocal8Bit().constData());
        return nullptr;
    }
    const QString path = QDir(folder).filePath(executableName() + QStringLiteral(".log"));
    try {
        auto sink =
            std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path.toStdString(), MaxFileSize, MaxFiles);
        s.logger = std::make_shared<spdlog::logger>("zarvek", sink);
        s.logger->set_level(spdlog::level::info);
        s.logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        // Every level is at or above trace, so each message is flushed as soon as it is logged.
        s.logger->flush_on(spdlog::level::trace);
        s.path = path;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zarvek: no se pudo abrir el registro %s: %s\n", path.toLocal8Bit().constData(),
                     e.what());
    }
    return s.logger.get();
}

spdlog::level::level_enum toSpd(Level l)
{
    switch (l) {
    case Level::Trace:
        return spdlog::level::trace;
    case Level::Debug:
        return spdlog::level::debug;
    case Level::Info:
        return spdlog::level::info;
    case Level::Warning:
        return spdlog::level::warn;
    case Level::Error:
        return spdlog::level::err;
    case Level::Critical:
        return spdlog::level::critical;
    }
    // Reached only for a value outside the enum's cases.
    return spdlog::level::info;
}

} // namespace

QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Line and paragraph separators end a line in some viewers as well.
        if (u >= 0x20 && u != 0x7F && !(u >= 0x80 && u < 0xA0) && u != 0x2028 && u != 0x2029) {
            out += c;
            continue;
        }
        switch (u) {
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        }
    }
    return out;
}

void write(Level level, const QString& text)
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    // One call, one line: a name or a text from outside cannot start a line of its own.
    if (auto* l = logger(s))
        l->log(toSpd(level), "{}", escaped(text).toStdString());
}

QString filePath()
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    // Called only for its side effect, so the path is known even before the first line is written.
    logger(s);
    return s.path;
}

void setFolderForTests(const QString& folder)
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    s.folderOverride = folder;
    s.logger.reset();
    s.path.clear();
    s.tried = false;
}

} // namespace zv::log
