// The service-calendar exports: create or edit an event, approve it, deny it.
#include "sales/exports/uZarvek.h"

#include "sales/data/dZarvek.h"
#include "sales/exports/CallFrame.h"
#include "sales/screens/fEditarCalendario.h"

#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"

#include <QPushButton>

using zv::sales::EjecutarExportacion;
using zv::sales::Exportacion;

namespace {

const QString kErrorAgenda = QStringLiteral("Error el editar la agenda");
const QString kErrorAutorizar = QStringLiteral("Error al autorizar el evento");
const QString kErrorDenegar = QStringLiteral("Error al denegar el evento");

Exportacion<TdmZarvek> exportacion(const QString& textoError)
{
    Exportacion<TdmZarvek> e;
    e.textoError = textoError;
    e.global = &dmZarvek;
    return e;
}

void postearSiEdita(zv::data::Dataset& d)
{
    if (d.isEditing())
        d.post();
}

// Approving (1) and denying (2) show the event read-only under the accept button's new caption; the
// state is written only once the user accepts.
bool CambiarEstadoEvento(ZvVentana ventana, int32_t usuario, int64_t id, int AEstado, const QString& ABoton,
                         const QString& AError)
{
    auto e = exportacion(AError);
    e.abrir = [id](TdmZarvek& dm) {
        // 0 would start a new event: only one that exists can be approved or denied.
        if (id == 0)
            throw EDocumentoNoEncontrado(kEventoNoEncontrado.arg(id));
        dm.AbrirCalendario(id);
    };
    e.pantalla = [AEstado, ABoton, AError](TdmZarvek& dm, bool& flag) {
        TfrmEditarCalendario pantalla(zv::ui::ownerWindow());
        pantalla.Habilitar(false);
        pantalla.btnAceptar()->setText(ABoton);
        // A refused save shows why and the event again, to try once more or leave.
        flag = zv::sales::MostrarHastaGuardar(pantalla, dm.fdcMain(), AError, [&dm, AEstado, AError] {
            postearSiEdita(dm.fdqCalendarioPersonal);
            if (!dm.fdqCalendario.isEditing())
                dm.fdqCalendario.edit();
            dm.fdqCalendario[QStringLiteral("State")].setAsInteger(AEstado);
            dm.fdqCalendario.post();
            return zv::sales::GuardarDocumento(dm.fdcMain(), dm.fsaCalendario, AError);
        });
        if (!flag)
            dm.fsaCalendario.cancelUpdates();
    };
    return EjecutarExportacion(ventana, usuario, e);
}

} // namespace

ZV_EXPORT bool EditarCalendarioServicios(ZvVentana ventana, int32_t usuario, int64_t* id)
{
    if (!id)
        return false;
    auto e = exportacion(kErrorAgenda);
    const qint64 evento = *id;
    e.abrir = [evento](TdmZarvek& dm) {
        dm.AbrirCalendario(evento);
        // A new event shows its defaults from the start, so staff typed before anything else belong to it.
        if (dm.fdqCalendario.isEmpty())
            dm.fdqCalendario.append();
    };
    e.pantalla = [id](TdmZarvek& dm, bool& flag) {
        TfrmEditarCalendario pantalla(zv::ui::ownerWindow());
        // A save the server refuses shows why and opens the editor again on the same cached event, so
        // nothing typed is lost; cancelling then drops it.
        flag = zv::sales::MostrarHastaGuardar(pantalla, dm.fdcMain(), kErrorAgenda, [&dm, id] {
            // From here on the host learns the saved id, or 0 when the save does not go through.
            *id = 0;
            postearSiEdita(dm.fdqCalendarioPersonal);
            postearSiEdita(dm.fdqCalendario);
            if (!zv::sales::GuardarDocumento(dm.fdcMain(), dm.fsaCalendario, kErrorAgenda))
                return false;
            *id = dm.fdqCalendario[QStringLiteral("id_calendarioservicio")].asLargeInt();
            return true;
        });
        if (!flag)
            dm.fsaCalendario.cancelUpdates();
    };
    return EjecutarExportacion(ventana, usuario, e);
}

ZV_EXPORT bool AprobarCalendarioServicios(ZvVentana ventana, int32_t usuario, int64_t id)
{
    return CambiarEstadoEvento(ventana, usuario, id, 1, QStringLiteral("Autorizar"), kErrorAutorizar);
}

ZV_EXPORT bool DenegarCalendarioServicios(ZvVentana ventana, int32_t usuario, int64_t id)
{
    // A denial's failure says so (the approval's text would tell the user the wrong action failed).
    return CambiarEstadoEvento(ventana, usuario, id, 2, QStringLiteral("Denegar"), kErrorDenegar);
}
