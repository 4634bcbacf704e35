// The unpaid commissions: edited in place by an administrator, saved when the screen closes.
#include "sales/exports/uZarvek.h"

#include "sales/data/dZarvek.h"
#include "sales/exports/CallFrame.h"
#include "sales/screens/fComisiones.h"

#include "platform/data/SchemaAdapter.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"

namespace {

const QString kErrorComisiones = QStringLiteral("Error el editar las entregas");
// Heads the box of a save the server refused: the user must know the changes are gone.
const QString kComisionesNoGuardadas = QStringLiteral("Los cambios de las comisiones no se guardaron.");

} // namespace

ZV_EXPORT bool Comisiones(ZvVentana ventana, int32_t usuario)
{
    zv::sales::Exportacion<TdmZarvek> e;
    e.textoError = kErrorComisiones;
    e.global = &dmZarvek;
    e.abrir = [](TdmZarvek& dm) { dm.AbrirComisiones(); };
    e.pantalla = [](TdmZarvek& dm, bool& flag) {
        {
            TfrmComisiones pantalla(dm, zv::ui::ownerWindow());
            zv::ui::execModal(pantalla);
        }
        // Only an administrator's list can hold changes; a seller's is never written, whatever it holds.
        if (dm.Usuario().Administrador()) {
            zv::data::Dataset& comisiones = dm.fdqComisiones;
            if (comisiones.isEditing())
                comisiones.post();
            zv::data::SchemaAdapter cambios;
            cambios.add(&comisiones);
            // A refused save is shown with the server's reason; the list screen has closed, so the
            // call still ends as a list export does.
            zv::sales::GuardarDocumento(dm.fdcMain(), cambios,
                                        kErrorComisiones + QStringLiteral("\n\n") + kComisionesNoGuardadas);
        }
        flag = true;
    };
    return zv::sales::EjecutarExportacion(ventana, usuario, e);
}
