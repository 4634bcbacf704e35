// The picker exports: the host asks the user for an order and gets its id back. They write nothing
// to the database and leave the host's window as the module's main window.
#include "sales/exports/uZarvek.h"

#include "platform/log/Log.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/ModalShow.h"
#include "sales/data/dZarvek.h"
#include "sales/exports/CallFrame.h"
#include "sales/screens/Selectores.h"
#include "sales/screens/fSelecionarPedido.h"

using zv::sales::EjecutarExportacion;
using zv::sales::Exportacion;

namespace {

Exportacion<TdmZarvek> exportacionSelector()
{
    Exportacion<TdmZarvek> e;
    e.textoError = QStringLiteral("Error el editar las partidas");
    e.global = &dmZarvek;
    return e;
}

bool sinVariable(const char* exportacion)
{
    zv::log::warning(QStringLiteral("%1: llamada sin variable para el id").arg(QLatin1String(exportacion)));
    return false;
}

} // namespace

ZV_EXPORT bool SeleccionarPedido(ZvVentana ventana, int32_t usuario, int64_t* id)
{
    if (!id)
        return sinVariable("SeleccionarPedido");
    auto e = exportacionSelector();
    e.abrir = [](TdmZarvek& dm) { dm.AbrirPedidos(false); };
    e.pantalla = [id](TdmZarvek&, bool& flag) {
        const qint64 elegido = SeleccionarIDPedido();
        *id = elegido;
        flag = elegido > 0;
    };
    return EjecutarExportacion(ventana, usuario, e);
}

ZV_EXPORT bool SeleccionarPedidoAutorizados(ZvVentana ventana, int32_t usuario, int64_t* id)
{
    if (!id)
        return sinVariable("SeleccionarPedidoAutorizados");
    auto e = exportacionSelector();
    e.abrir = [](TdmZarvek& dm) { dm.AbrirPedidos(true); };
    e.pantalla = [id](TdmZarvek&, bool& flag) {
        TfrmSelecionarPedido pantalla;
        frmSelecionarPedido = &pantalla;
        const int r = zv::ui::showModal(pantalla);
        // A cancelled choice leaves the host's variable as the host set it.
        if (zv::ui::isPositive(r)) {
            *id = pantalla.IDPedido();
            flag = true;
        }
    };
    return EjecutarExportacion(ventana, usuario, e);
}
