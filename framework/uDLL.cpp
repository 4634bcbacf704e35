#include "framework/uDLL.h"

#include "foundation/Kavro.Mensajes.h"
#include "foundation/Kavro.Tools.h"
#include "peerapi/PernoxApi.h"
#include "platform/os/Library.h"

#include <QDir>

#include <memory>
#include <type_traits>

namespace {

// The types the library's symbols are read as come from the exports' own declarations.
using BuscarExport = decltype(&::BuscarProducto);
using LiberarExport = decltype(&::PernoxLiberar);
static_assert(std::is_same_v<decltype(&::BuscarNota), BuscarExport>);

const QString kErrorCarga = QStringLiteral("Ocurrió un problema al cargar la Dll.");

QString& rutaPernoxOverride()
{
    static QString ruta;
    return ruta;
}

// The default cursor comes back on every way out, also when an exception passes on to the caller.
struct CursorEsperaScope {
    CursorEsperaScope() { CursorEspera(); }
    ~CursorEsperaScope() { CursorNormal(); }
    CursorEsperaScope(const CursorEsperaScope&) = delete;
    CursorEsperaScope& operator=(const CursorEsperaScope&) = delete;
};

// Loads the library, calls one export and releases the text and the library on every path. Returns whether
// a text was chosen; raises on anything that kept the search from running.
bool LlamarExportacion(const char* AExportacion, WId AVentana, int AUsuario, QString& ATexto)
{
    const zv::os::Library lib(RutaPernox());
    const auto buscar = lib.function<BuscarExport>(AExportacion);
    const auto liberar = lib.function<LiberarExport>(PERNOX_LIBERAR_EXPORT);

    const QByteArray entrada = ATexto.toUtf8();
    char* salida = nullptr;
    const int resultado =
        buscar(static_cast<uint64_t>(AVentana), static_cast<int32_t>(AUsuario), entrada.constData(), &salida);
    // Freed by the library's own function before the library goes.
    const std::unique_ptr<char, LiberarExport> texto(salida, liberar);

    switch (resultado) {
    case PERNOX_NINGUNO:
        return false;
    case PERNOX_ELEGIDO:
        // A choice without its text would hand the caller an empty description as if it were one.
        if (!texto)
            throw EPernox(
                QStringLiteral("%1 no devolvió el texto elegido").arg(QString::fromLatin1(AExportacion)));
        ATexto = QString::fromUtf8(texto.get());
        return true;
    default:
        throw EPernox(texto ? QString::fromUtf8(texto.get())
                            : QStringLiteral("%1 falló (código %2)")
                                  .arg(QString::fromLatin1(AExportacion))
                                  .arg(resultado));
    }
}

bool Buscar(const char* AExportacion, WId AVentana, int AUsuario, QString& ATexto)
{
    const CursorEsperaScope cursor;
    try {
        return LlamarExportacion(AExportacion, AVentana, AUsuario, ATexto);
    } catch (const std::exception& e) {
        KavroMsg.MostrarExcepcion(e, kErrorCarga);
        return false;
    }
}

} // namespace

bool BuscarProductoDLL(WId ventana, int usuario, QString& texto)
{
    return Buscar(PERNOX_BUSCAR_PRODUCTO_EXPORT, ventana, usuario, texto);
}

bool BuscarNotaDLL(WId ventana, int usuario, QString& texto)
{
    return Buscar(PERNOX_BUSCAR_NOTA_EXPORT, ventana, usuario, texto);
}

QString RutaPernox()
{
    const QString& r = rutaPernoxOverride();
    if (!r.isEmpty())
        return r;
    return QDir(zv::os::moduleFolder()).filePath(QStringLiteral(PERNOX_LIBRARY_FILE));
}

void SetRutaPernox(const QString& ARuta)
{
    rutaPernoxOverride() = ARuta;
}
