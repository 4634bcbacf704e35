#include "sales/screens/Selectores.h"

#include "platform/os/Error.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/ModalShow.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/fBuscarCliente.h"
#include "sales/screens/fBuscarProducto.h"
#include "sales/screens/fSelecionarPedido.h"

namespace {

TdmZarvek& modulo()
{
    // The pickers live inside an export's call, which owns the data module.
    if (!dmZarvek)
        throw zv::Exception(QStringLiteral("No hay un módulo de datos abierto"), "Exception");
    return *dmZarvek;
}

// Shows a picker and hands back what `resultado` reads of it on a positive modal result, else 0.
// The dialog is freed however the call ends.
template <typename Dialogo, typename Resultado> qint64 Elegir(Dialogo*& global, Resultado resultado)
{
    Dialogo dialogo;
    global = &dialogo;
    struct Libera {
        Dialogo*& g;
        ~Libera() { g = nullptr; }
    } libera{global};
    const int r = zv::ui::showModal(dialogo);
    return zv::ui::isPositive(r) ? resultado(dialogo) : 0;
}

} // namespace

qint64 SeleccionarIDPedido()
{
    TdmZarvek& dm = modulo();
    if (!dm.smqListaPedidos.isOpen())
        dm.AbrirPedidos(false);
    return Elegir(frmSelecionarPedido, [](TfrmSelecionarPedido& f) { return f.IDPedido(); });
}

qint64 BuscarIDCliente()
{
    modulo();
    return Elegir(frmBuscarCliente, [](TfrmBuscarCliente& f) { return f.IDCliente(); });
}

TArticuloCatalogo BuscarIDProducto()
{
    modulo();
    TArticuloCatalogo elegido;
    Elegir(frmBuscarProducto, [&](TfrmBuscarProducto& f) {
        elegido = f.Articulo();
        return elegido.ID;
    });
    return elegido;
}
