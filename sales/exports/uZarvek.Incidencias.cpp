// The warranty, failure and repair record of an order.
#include "sales/exports/uZarvek.h"

#include "sales/data/dZarvek.Movimientos.h"
#include "sales/data/dZarvek.h"
#include "sales/exports/CallFrame.h"
#include "sales/screens/fEditarPedidoIncidencias.h"

#include "platform/log/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"

using zv::sales::EjecutarExportacion;
using zv::sales::Exportacion;

ZV_EXPORT bool EditarPedidoIncidencias(ZvVentana ventana, int32_t usuario, int32_t id)
{
    Exportacion<TdmZarvek> e;
    e.textoError = QStringLiteral("Error el editar las entregas: %s");
    e.global = &dmZarvek;
    e.abrir = [id](TdmZarvek& dm) {
        // Opening id 0 would start a new order, and accepting would save it blank.
        if (id == 0)
            throw EDocumentoNoEncontrado(kPedidoNoEncontrado.arg(id));
        dm.AbrirPedidos(qint64(id));
    };
    e.pantalla = [texto = e.textoError](TdmZarvek& dm, bool& flag) {
        TfrmEditarPedidoIncidencias pantalla(zv::ui::ownerWindow());
        zv::data::Dataset& pedido = dm.fdqPedidos;
        // A save the server refuses shows why and opens the screen again on what was typed; only
        // leaving it drops the texts (the files copied meanwhile stay in the folder).
        for (;;) {
            if (zv::ui::execModal(pantalla) != QDialog::Accepted)
                return;
            // Checked where the order is written, not only by the disabled button.
            if (!TfrmEditarPedidoIncidencias::PuedeEditar()) {
                pedido.cancelUpdates();
                zv::log::warning(
                    QStringLiteral("Incidencias del pedido %1 no guardadas: sin permiso Incidencias_Editar")
                        .arg(pedido[QStringLiteral("id_pedido")].asLargeInt()));
                return;
            }
            if (pedido.isEditing())
                pedido.post();
            zv::sales::CambiosDataset cambios{pedido};
            if (zv::sales::GuardarDocumento(dm.fdcMain(), cambios, texto)) {
                flag = true;
                return;
            }
            pedido.edit();
        }
    };
    return EjecutarExportacion(ventana, usuario, e);
}
