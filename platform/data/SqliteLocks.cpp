#include "platform/data/SqliteLocks.h"

#include <sqlite3.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>

namespace zv::data {

namespace {

// Registered once per process as a VFS of that name, so a second copy of this code (a peer library
// links its own) sees that the guard is in place and leaves it alone.
const char* const kMarca = "zv-bloqueos-descripcion";

using Clave = std::pair<dev_t, ino_t>;

// One file SQLite locks (a database or its shared-memory index).
struct Archivo {
    // Our own descriptor of the description that holds the locks; SQLite never sees it.
    int propio = -1;
    // The file system refused description locks: SQLite's classic ones are used as they are.
    bool clasico = false;
    bool probado = false;
    // SQLite's descriptors of the file that took part in locking; the last one's close ends the locks.
    std::set<int> deSqlite;
};

struct Estado {
    std::mutex m;
    std::map<Clave, Archivo> archivos;
    std::unordered_map<int, Clave> porDescriptor;
    int (*fcntlOriginal)(int, int, ...) = nullptr;
    int (*closeOriginal)(int) = nullptr;
};

// Never destroyed: SQLite may still unlock while the process ends.
Estado& estado()
{
    static Estado* e = new Estado;
    return *e;
}

// The file of a descriptor SQLite locks, registered the first time it is seen. Null when it cannot be
// known; the call then goes through unchanged.
Archivo* archivoDe(Estado& e, int fd)
{
    if (const auto it = e.porDescriptor.find(fd); it != e.porDescriptor.end())
        return &e.archivos[it->second];
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return nullptr;
    const Clave clave{st.st_dev, st.st_ino};
    Archivo& a = e.archivos[clave];
    if (a.propio < 0 && !a.clasico) {
        a.propio = e.fcntlOriginal(fd, F_DUPFD_CLOEXEC, 3);
        a.clasico = a.propio < 0;
    }
    a.deSqlite.insert(fd);
    e.porDescriptor.emplace(fd, clave);
    return &a;
}

int comoDescripcion(int cmd)
{
    switch (cmd) {
    case F_SETLK:
        return F_OFD_SETLK;
    case F_SETLKW:
        return F_OFD_SETLKW;
    default:
        return F_OFD_GETLK;
    }
}

int fcntlGuardado(int fd, int cmd, ...)
{
    va_list ap;
    va_start(ap, cmd);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    Estado& e = estado();
    if (cmd != F_SETLK && cmd != F_SETLKW && cmd != F_GETLK)
        return e.fcntlOriginal(fd, cmd, arg);

    int propio = -1;
    bool probar = false;
    {
        const std::lock_guard<std::mutex> g(e.m);
        const Archivo* a = archivoDe(e, fd);
        if (a && !a->clasico) {
            propio = a->propio;
            probar = !a->probado;
        }
    }
    if (propio < 0)
        return e.fcntlOriginal(fd, cmd, arg);

    auto* pedido = static_cast<struct flock*>(arg);
    struct flock lock = *pedido;
    lock.l_pid = 0;
    const int r = e.fcntlOriginal(propio, comoDescripcion(cmd), &lock);
    if (probar) {
        const int error = errno;
        const std::lock_guard<std::mutex> g(e.m);
        if (Archivo* a = archivoDe(e, fd)) {
            a->probado = true;
            // Only the first call can learn that the file system has no description locks: nothing
            // is held on the file yet, so falling back loses nothing.
            if (r != 0 && error == EINVAL)
                a->clasico = true;
        }
        errno = error;
        if (r != 0 && error == EINVAL)
            return e.fcntlOriginal(fd, cmd, arg);
    }
    if (r == 0 && cmd == F_GETLK)
        *pedido = lock;
    return r;
}

int closeGuardado(int fd)
{
    Estado& e = estado();
    int propio = -1;
    {
        const std::lock_guard<std::mutex> g(e.m);
        if (const auto it = e.porDescriptor.find(fd); it != e.porDescriptor.end()) {
            const auto archivo = e.archivos.find(it->second);
            archivo->second.deSqlite.erase(fd);
            if (archivo->second.deSqlite.empty()) {
                propio = archivo->second.propio;
                e.archivos.erase(archivo);
            }
            e.porDescriptor.erase(it);
        }
    }
    const int r = e.closeOriginal(fd);
    const int error = errno;
    // The file's last SQLite descriptor is gone: its locks go as a classic close would drop them.
    if (propio >= 0)
        e.closeOriginal(propio);
    errno = error;
    return r;
}

bool instalar()
{
    if (sqlite3_initialize() != SQLITE_OK)
        return false;
    sqlite3_mutex* m = sqlite3_mutex_alloc(SQLITE_MUTEX_STATIC_APP3);
    sqlite3_mutex_enter(m);
    bool hecho = sqlite3_vfs_find(kMarca) != nullptr;
    sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
    if (!hecho && vfs && vfs->iVersion >= 3 && vfs->xGetSystemCall && vfs->xSetSystemCall) {
        Estado& e = estado();
        e.fcntlOriginal = reinterpret_cast<int (*)(int, int, ...)>(vfs->xGetSystemCall(vfs, "fcntl"));
        e.closeOriginal = reinterpret_cast<int (*)(int)>(vfs->xGetSystemCall(vfs, "close"));
        if (e.fcntlOriginal && e.closeOriginal &&
            vfs->xSetSystemCall(vfs, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(&fcntlGuardado)) ==
                SQLITE_OK) {
            if (vfs->xSetSystemCall(vfs, "close", reinterpret_cast<sqlite3_syscall_ptr>(&closeGuardado)) ==
                SQLITE_OK) {
                // SQLite now calls into this code for good: the library that holds it stays loaded.
                static sqlite3_vfs marca = *vfs;
                Dl_info info{};
                if (dladdr(&marca, &info) && info.dli_fname)
                    dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                marca.zName = kMarca;
                marca.pNext = nullptr;
                sqlite3_vfs_register(&marca, 0);
                hecho = true;
            } else {
                vfs->xSetSystemCall(vfs, "fcntl", nullptr);
            }
        }
    }
    sqlite3_mutex_leave(m);
    return hecho;
}

} // namespace

bool protectSqliteLocks()
{
    static const bool hecho = instalar();
    return hecho;
}

} // namespace zv::data
