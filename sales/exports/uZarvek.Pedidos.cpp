// The order exports.
#include "sales/exports/uZarvek.h"
#include "sales/data/dZarvek.h"
#include "sales/exports/CallFrame.h"
#include "sales/screens/fEditarPedido.h"

#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"

using zv::sales::EjecutarExportacion;
using zv::sales::Exportacion;

namespace {

void postearSiEdita(zv::data::Dataset& d)
{
    if (d.isEditing())
        d.post();
}

} // namespace

ZV_EXPORT bool EditarPedido(ZvVentana ventana, int32_t usuario, int64_t* id)
{
    if (!id)
        return false;
    Exportacion<TdmZarvek> e;
    e.textoError = QStringLiteral("Error el editar la requisicion");
    e.restauraVentana = true;
    e.global = &dmZarvek;
    // The host's id is 64-bit; the order is opened by its low 32 bits, as the ERP passes it.
    const qint64 pedido = qint64(int32_t(*id));
    e.abrir = [pedido](TdmZarvek& dm) { dm.AbrirPedidos(pedido); };
    e.pantalla = [id, texto = e.textoError](TdmZarvek& dm, bool& flag) {
        struct Pantalla {
            TfrmEditarPedido* frm;
            ~Pantalla()
            {
                frmEditarPedido = nullptr;
                delete frm;
            }
        } pantalla{new TfrmEditarPedido(zv::ui::ownerWindow())};
        frmEditarPedido = pantalla.frm;
        pantalla.frm->setNuevo(true);
        // A save the server refuses shows why and opens the screen again on the same cached order,
        // so nothing typed is lost; cancelling then drops it.
        for (;;) {
            if (zv::ui::execModal(*pantalla.frm) != QDialog::Accepted) {
                if (dm.fdcMain().inTransaction())
                    dm.fdcMain().rollback();
                return;
            }
            // The header last: posting a line or an element recomputes the totals into it.
            for (zv::data::Dataset* d :
                 {&dm.fdqSubpartidas, &dm.fdqDetalle, &dm.fdqElementos, &dm.fdqPedidos})
                postearSiEdita(*d);
            if (zv::sales::GuardarDocumento(dm.fdcMain(), dm.fsaPedidos, texto)) {
                *id = dm.fdqPedidos[QStringLiteral("id_pedido")].asLargeInt();
                flag = true;
                return;
            }
            dm.fdqPedidos.edit();
        }
    };
    return EjecutarExportacion(ventana, usuario, e);
}
