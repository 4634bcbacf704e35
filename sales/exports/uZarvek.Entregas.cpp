// The deliveries of an order.
#include "sales/exports/uZarvek.h"

#include "sales/data/dZarvek.h"
#include "sales/exports/CallFrame.h"
#include "sales/screens/fPedidoDatos.h"
#include "sales/screens/fPedidosSalidas.h"

#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"

using zv::sales::EjecutarExportacion;
using zv::sales::Exportacion;

ZV_EXPORT bool SalidasPedido(ZvVentana ventana, int32_t usuario, int64_t id)
{
    Exportacion<TdmZarvek> e;
    e.textoError = QStringLiteral("Error el editar las entregas: %s");
    e.registraPasos = true;
    e.global = &dmZarvek;
    const qint64 pedido = id;
    e.abrir = [pedido](TdmZarvek& dm) {
        // 0 lists every delivery; any other id must be an order, or new deliveries would be made for
        // one that does not exist.
        if (pedido != 0 && !dm.ExistePedido(pedido))
            throw EDocumentoNoEncontrado(kPedidoNoEncontrado.arg(pedido));
        dm.AbrirEntregas(pedido);
    };
    e.pantalla = [pedido, texto = e.textoError](TdmZarvek& dm, bool& flag) {
        const zv::sales::PantallaGlobal pantalla(frmPedidosSalidas,
                                                 new TfrmPedidosSalidas(dm, zv::ui::ownerWindow()));
        pantalla->setWindowTitle(QStringLiteral("Salidas del pedido"));
        pantalla->fraPedidoDatos()->SetIDPedido(pedido);
        zv::ui::execModal(*pantalla);
        // The screen saves each action itself; whatever it left in the cache is saved now, and a
        // failure is shown and makes the call false.
        for (zv::data::Dataset* d : {&dm.fdqEntregas, &dm.fdqEntregasDetalle})
            if (d->active() && d->isEditing())
                d->post();
        flag = zv::sales::GuardarDocumento(dm.fdcMain(), dm.fsaEntregas, texto);
    };
    return EjecutarExportacion(ventana, usuario, e);
}
