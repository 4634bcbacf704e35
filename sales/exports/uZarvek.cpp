// The export table, and the exports that need no screen of their own kind. Each export runs the call
// frame with its own steps.
#include "sales/exports/uZarvek.h"

#include "sales/data/dZarvek.h"
#include "sales/exports/CallFrame.h"
#include "sales/screens/fPedidosProduccion.h"

#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"

using zv::sales::EjecutarExportacion;
using zv::sales::Exportacion;

namespace {

Exportacion<TdmZarvek> exportacion(const char* textoError)
{
    Exportacion<TdmZarvek> e;
    e.textoError = QString::fromUtf8(textoError);
    e.global = &dmZarvek;
    return e;
}

} // namespace

ZV_EXPORT bool VerPedidoProduccion(ZvVentana ventana, int32_t usuario, int32_t id)
{
    auto e = exportacion("Error el editar las entregas");
    e.abrir = [id](TdmZarvek& dm) {
        // An order that is not there has no production to show.
        if (id == 0 || !dm.ExistePedido(id))
            throw EDocumentoNoEncontrado(kPedidoNoEncontrado.arg(id));
        dm.AbrirPedidoProduccion(id);
    };
    e.pantalla = [](TdmZarvek& dm, bool& flag) {
        TfrmPedidosProduccion pantalla(dm, zv::ui::ownerWindow());
        zv::ui::execModal(pantalla);
        flag = true;
    };
    return EjecutarExportacion(ventana, usuario, e);
}

// Kept for the host's sake: the ERP calls it, and it does nothing by design.
ZV_EXPORT bool CrearOrdenesProduccion(ZvVentana, int32_t)
{
    return false;
}

extern "C" {

// One line per export and ordinal; EntregarPedido answers to two ordinals.
const ZvExport ZarvekExportTable[] = {
    {15, "SeleccionarPedido", reinterpret_cast<void*>(&SeleccionarPedido), ZV_ID64_REF},
    {14, "SeleccionarPedidoAutorizados", reinterpret_cast<void*>(&SeleccionarPedidoAutorizados), ZV_ID64_REF},
    {11, "VerPedidoProduccion", reinterpret_cast<void*>(&VerPedidoProduccion), ZV_ID32},
    {12, "Comisiones", reinterpret_cast<void*>(&Comisiones), ZV_SIN_ID},
    {22, "CrearOrdenesProduccion", reinterpret_cast<void*>(&CrearOrdenesProduccion), ZV_SIN_ID},
    {23, "EditarPedido", reinterpret_cast<void*>(&EditarPedido), ZV_ID64_REF},
    {21, "AutorizarPedido", reinterpret_cast<void*>(&AutorizarPedido), ZV_ID32},
    {13, "EntregarPedido", reinterpret_cast<void*>(&EntregarPedido), ZV_ID32},
    {17, "EntregarPedido", reinterpret_cast<void*>(&EntregarPedido), ZV_ID32},
    {9, "CerrarPedido", reinterpret_cast<void*>(&CerrarPedido), ZV_ID32},
    {16, "CancelarPedido", reinterpret_cast<void*>(&CancelarPedido), ZV_ID32},
    {20, "CobranzaPedido", reinterpret_cast<void*>(&CobranzaPedido), ZV_ID32},
    {19, "PromesaPago", reinterpret_cast<void*>(&PromesaPago), ZV_ID32},
    {18, "PaqueteriaPedido", reinterpret_cast<void*>(&PaqueteriaPedido), ZV_ID32},
    {8, "EditarCalendarioServicios", reinterpret_cast<void*>(&EditarCalendarioServicios), ZV_ID64_REF},
    {7, "AprobarCalendarioServicios", reinterpret_cast<void*>(&AprobarCalendarioServicios), ZV_ID64},
    {6, "DenegarCalendarioServicios", reinterpret_cast<void*>(&DenegarCalendarioServicios), ZV_ID64},
    {10, "SalidasPedido", reinterpret_cast<void*>(&SalidasPedido), ZV_ID64},
    {3, "EditarPedidoIncidencias", reinterpret_cast<void*>(&EditarPedidoIncidencias), ZV_ID32},
    {5, "SalidasInternas", reinterpret_cast<void*>(&SalidasInternas), ZV_SIN_ID},
    {4, "EntradasInternas", reinterpret_cast<void*>(&EntradasInternas), ZV_SIN_ID},
};

const int ZarvekExportCount = static_cast<int>(sizeof(ZarvekExportTable) / sizeof(ZarvekExportTable[0]));
}
