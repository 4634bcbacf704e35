// Internal outputs and inputs of goods: one screen for both kinds, which saves each movement itself.
#include "sales/exports/uZarvek.h"

#include "sales/data/dZarvek.h"
#include "sales/exports/CallFrame.h"
#include "sales/screens/fSalidasInternas.h"

#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"

using zv::sales::EjecutarExportacion;
using zv::sales::Exportacion;

namespace {

bool Internas(ZvVentana ventana, int32_t usuario, bool entrada)
{
    Exportacion<TdmZarvek> e;
    e.textoError = QStringLiteral("Error el editar las entregas: %s");
    e.global = &dmZarvek;
    e.abrir = [entrada](TdmZarvek& dm) {
        if (entrada)
            dm.AbrirEntradasInternas();
        else
            dm.AbrirSalidasInternas();
    };
    e.pantalla = [entrada](TdmZarvek& dm, bool& flag) {
        const zv::sales::PantallaGlobal pantalla(frmSalidasInternas,
                                                 new TfrmSalidasInternas(dm, entrada, zv::ui::ownerWindow()));
        zv::ui::execModal(*pantalla);
        // Every action of the screen ended its own transaction; one still open holds nothing the
        // user confirmed, so it is undone, never committed.
        if (dm.fdcMain().inTransaction())
            dm.fdcMain().rollback();
        flag = true;
    };
    return EjecutarExportacion(ventana, usuario, e);
}

} // namespace

ZV_EXPORT bool SalidasInternas(ZvVentana ventana, int32_t usuario)
{
    return Internas(ventana, usuario, false);
}

ZV_EXPORT bool EntradasInternas(ZvVentana ventana, int32_t usuario)
{
    return Internas(ventana, usuario, true);
}
