/*
 * Keeps one export running at a time through a flag that the guard sets and clears. It shows
 * export failures under the export's text, naming the current step when that text has a
 * placeholder. The show-until-saved loop reopens the screen after each failed save, with no
 * transaction left open before it reopens or returns.
 */
#include "sales/exports/CallFrame.h"

#include "platform/data/MessageFormat.h"
#include "platform/ui/BusyCursor.h"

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
    // A refused guard leaves the flag alone, so the export already running still holds it.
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
    // A failure while showing the box is swallowed, so the caller's cleanup and the remaining
    // errors still run.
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

bool MostrarHastaGuardar(QDialog& pantalla, zv::data::Connection& conexion, const QString& textoError,
                         const std::function<bool()>& guardar, const std::function<void()>& alVolver)
{
    for (;;) {
        // Leaving the screen undoes whatever a save began and ends the loop with false.
        if (zv::ui::execModal(pantalla) != QDialog::Accepted) {
            if (conexion.inTransaction())
                conexion.rollback();
            return false;
        }
        try {
            if (guardar())
                return true;
        } catch (const std::exception& e) {
            if (conexion.inTransaction())
                conexion.rollback();
            MostrarErrorExportacion(e, textoError);
        }
        // Also reached when guardar gave false after showing its own refusal.
        if (conexion.inTransaction())
            conexion.rollback();
        if (alVolver)
            alVolver();
    }
}

} // namespace zv::sales
