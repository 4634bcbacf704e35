#include "sales/exports/CallFrame.h"

#include "platform/os/Format.h"

namespace zv::sales {

namespace {
bool gEnCurso = false;
}

GuardaExportacion::GuardaExportacion() : refused_(gEnCurso)
{
    gEnCurso = true;
}

GuardaExportacion::~GuardaExportacion()
{
    if (!refused_)
        gEnCurso = false;
}

QString EncabezadoError(const QString& textoError)
{
    // Texts with a placeholder name the step of the delivery road that failed.
    if (textoError.contains(QStringLiteral("%s")))
        return zv::format(textoError, QVariantList{PasoActual});
    return textoError;
}

void MostrarErrorExportacion(const std::exception& e, const QString& textoError)
{
    const QString texto = EncabezadoError(textoError);
    try {
        KavroMsg.MostrarExcepcion(e, texto);
    } catch (...) {
    }
}

void MostrarErrorDesconocido(const QString& textoError)
{
    const zv::Exception e(QStringLiteral("Error desconocido"), "Exception");
    MostrarErrorExportacion(e, textoError);
}

} // namespace zv::sales
