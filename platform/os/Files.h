#pragma once
#include "platform/os/Error.h"

#include <QDateTime>
#include <QString>

namespace zv::os {

// A failed call to the operating system, with the system's own text for the error.
class OsError : public zv::Exception {
public:
    explicit OsError(QString message) : zv::Exception(std::move(message), "EOSError") {}
};

// "<context>: <the system's text for errno>".
OsError osError(const QString& context, int errorNumber);

// Creates a new empty file "<prefix>XXXXXX<suffix>" in `folder`, with a name no other file has, readable
// and writable by the user only, and returns its full path. Raises OsError when it cannot.
QString createUniqueFile(const QString& folder, const QString& prefix, const QString& suffix);

// When the file was created, where the file system keeps that; else when it was last written. UTC.
// Raises OsError for a file whose attributes cannot be read.
QDateTime creationOrModificationTime(const QString& path);

} // namespace zv::os
