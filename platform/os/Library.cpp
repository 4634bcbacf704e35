/*
 * Wraps dlopen, dlsym and dladdr and turns each failure into a LibraryError that carries dlerror's
 * message. moduleFolder finds the binary that holds this code by asking where a static local
 * lives.
 */
#include "platform/os/Library.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace zv::os {

namespace {

QString lastDlError()
{
    const char* e = dlerror();
    // dlerror may return null or an empty text, and then a fixed Spanish message is used.
    return e && *e ? QString::fromLocal8Bit(e) : QStringLiteral("error desconocido del sistema");
}

} // namespace

Library::Library(const QString& absolutePath) : path_(absolutePath)
{
    if (!QFileInfo(absolutePath).isAbsolute())
        throw LibraryError(
            QStringLiteral("No se puede cargar la biblioteca %1: la ruta no es absoluta").arg(path_));
    // Clears any earlier error so that lastDlError reports this call's failure.
    dlerror();
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than at
    // the first call; RTLD_LOCAL keeps the library's symbols from serving libraries loaded later.
    handle_ = dlopen(QFile::encodeName(absolutePath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw LibraryError(
            QStringLiteral("No se puede cargar la biblioteca %1: %2").arg(path_, lastDlError()));
}

Library::~Library()
{
    if (handle_)
        dlclose(handle_);
}

void* Library::symbol(const char* name) const
{
    // Cleared again for the same reason: dlsym leaves an older error in place when it succeeds.
    dlerror();
    void* p = dlsym(handle_, name);
    if (!p)
        throw LibraryError(QStringLiteral("La biblioteca %1 no exporta %2: %3")
                               .arg(path_, QString::fromLatin1(name), lastDlError()));
    return p;
}

QString moduleFileOf(const void* address)
{
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname || !*info.dli_fname)
        throw LibraryError(
            QStringLiteral("No se puede determinar la carpeta del módulo: %1").arg(lastDlError()));
    QFileInfo file(QFile::decodeName(info.dli_fname));
    // The main program may report a bare or relative name; resolve it against the real executable.
    if (!file.isAbsolute())
        file = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    return file.canonicalFilePath();
}

QString moduleFolderOf(const void* address)
{
    return QDir::cleanPath(QFileInfo(moduleFileOf(address)).canonicalPath());
}

QString moduleFolder()
{
    // A static in this binary's data, so its address lies inside the module that holds this code.
    static const int anchor = 0;
    return moduleFolderOf(&anchor);
}

} // namespace zv::os
