#pragma once
#include "platform/os/Error.h"

#include <QString>

namespace zv::os {

// A shared library that could not be loaded, or lacks a symbol: carries the library's path and the system's
// text. Shown under the class name of the operating-system error it stands for.
class LibraryError : public zv::Exception {
public:
    explicit LibraryError(QString message) : zv::Exception(std::move(message), "EOSError") {}
};

// A shared library opened by absolute path, unloaded when the object goes.
// Never searched by bare name, so nothing on the search path can stand in for it.
class Library {
public:
    explicit Library(const QString& absolutePath);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    const QString& path() const { return path_; }

    // The address of an exported symbol; throws LibraryError when it is missing.
    void* symbol(const char* name) const;

    template <typename F> F function(const char* name) const { return reinterpret_cast<F>(symbol(name)); }

private:
    QString path_;
    void* handle_ = nullptr;
};

// Path of the shared object (or executable) holding `address`. Throws LibraryError when the system cannot
// say.
QString moduleFileOf(const void* address);

// Folder of the shared object (or executable) holding `address`. Throws LibraryError when the system cannot
// say.
QString moduleFolderOf(const void* address);

// Folder of the binary that holds our own code: the module library, or the program it is linked into.
QString moduleFolder();

} // namespace zv::os
