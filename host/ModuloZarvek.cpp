/*
 * Loads libZarvek.so from a given folder and copies its exported table of entries into exports_.
 * Each entry carries a name, an ordinal, an argument kind and a function pointer. porNombre and
 * porOrdinal search that copy. llamar first asks idRechazado whether the id fits, then casts the
 * function pointer to the signature its argument kind names.
 */
#include "host/ModuloZarvek.h"

#include <QDir>

#include <dlfcn.h>

#include <limits>
#include <stdexcept>

ModuloZarvek::ModuloZarvek(const QString& folder)
{
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("libZarvek.so"));
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than at a
    // later call. RTLD_LOCAL keeps the module's symbols from serving libraries loaded afterwards.
    handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw std::runtime_error(std::string("No se pudo cargar ") + path.toStdString() + ": " + dlerror());
    auto* table = static_cast<const ZvExport*>(dlsym(handle_, "ZarvekExportTable"));
    auto* count = static_cast<const int*>(dlsym(handle_, "ZarvekExportCount"));
    if (!table || !count)
        throw std::runtime_error("libZarvek.so no tiene la tabla de funciones exportadas");
    for (int i = 0; i < *count; ++i)
        exports_.append(table[i]);
}

std::optional<ZvExport> ModuloZarvek::porNombre(const QString& name) const
{
    // The name is looked up as the ERP does, as an undecorated symbol of the module.
    void* f = dlsym(handle_, name.toUtf8().constData());
    // A name must both resolve in the module and match a table entry by pointer and name; a symbol
    // outside the table gives nullopt.
    if (!f)
        return std::nullopt;
    for (const ZvExport& e : exports_)
        if (e.funcion == f && name == QLatin1String(e.nombre))
            return e;
    return std::nullopt;
}

std::optional<ZvExport> ModuloZarvek::porOrdinal(int ordinal) const
{
    // With duplicate ordinals the first entry in table order is returned.
    for (const ZvExport& e : exports_)
        if (e.ordinal == ordinal)
            return e;
    return std::nullopt;
}

ModuloZarvek::Resultado ModuloZarvek::llamar(const ZvExport& e, quint64 ventana, qint32 usuario,
                                             qint64 id) const
{
    Resultado r;
    r.rechazo = idRechazado(e, id);
    // A refused id returns before any call, leaving flag false.
    if (!r.rechazo.isEmpty())
        return r;
    switch (e.argumento) {
    case ZV_SIN_ID:
        r.flag = reinterpret_cast<ZvExportSinId>(e.funcion)(ventana, usuario);
        break;
    case ZV_ID32:
        // Ids outside 32 bits were already refused, so the narrowing keeps the value; 5000000000
        // is refused rather than passed as 705032704.
        r.flag = reinterpret_cast<ZvExportId32>(e.funcion)(ventana, usuario, static_cast<qint32>(id));
        break;
    case ZV_ID64:
        r.flag = reinterpret_cast<ZvExportId64>(e.funcion)(ventana, usuario, id);
        break;
    case ZV_ID64_REF: {
        int64_t value = id;
        r.flag = reinterpret_cast<ZvExportId64Ref>(e.funcion)(ventana, usuario, &value);
        // Copied back even when the export leaves the id unchanged.
        r.idDevuelto = value;
        break;
    }
    }
    // An argument kind outside the four cases calls nothing and returns flag false with an empty
    // rechazo.
    return r;
}

QString ModuloZarvek::idRechazado(const ZvExport& e, qint64 id)
{
    if (e.argumento == ZV_ID32 &&
        (id < std::numeric_limits<qint32>::min() || id > std::numeric_limits<qint32>::max()))
        return QStringLiteral("el id %1 no cabe en el argumento de 32 bits de %2; no se llamó la función")
            .arg(id)
            .arg(QLatin1String(e.nombre));
    return {};
}

QString ModuloZarvek::argumentoTexto(ZvArgumento a)
{
    switch (a) {
    case ZV_SIN_ID:
        return QStringLiteral("sin id");
    case ZV_ID32:
        return QStringLiteral("id (32 bits)");
    case ZV_ID64:
        return QStringLiteral("id (64 bits)");
    case ZV_ID64_REF:
        return QStringLiteral("id de entrada y salida");
    }
    // An unknown kind gives an empty text.
    return {};
}
