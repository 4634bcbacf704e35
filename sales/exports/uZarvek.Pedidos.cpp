// The order exports.
#include "sales/exports/uZarvek.h"
#include "sales/data/dZarvek.h"
#include "sales/exports/CallFrame.h"
#include "sales/screens/fCancelarPedido.h"
#include "sales/screens/fCerrarPedido.h"
#include "sales/screens/fEditarPedido.h"
#include "sales/screens/fEntregarPedido.h"
#include "sales/screens/fPedidoAutorizar.h"
#include "sales/screens/fPedidoCobranza.h"
#include "sales/screens/fPedidoEditarPaqueteria.h"
#include "sales/screens/fPedidoPromesaPago.h"

#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"

#include <QDateTime>

#include <functional>
#include <memory>

using zv::sales::EjecutarExportacion;
using zv::sales::Exportacion;

namespace {

void postearSiEdita(zv::data::Dataset& d)
{
    if (d.isEditing())
        d.post();
}

void editarSiNo(zv::data::Dataset& d)
{
    if (!d.isEditing())
        d.edit();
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
    // The host passes a 64-bit id: opened whole, so an id past 32 bits never opens another order.
    const qint64 pedido = *id;
    e.abrir = [pedido](TdmZarvek& dm) { dm.AbrirPedidos(pedido); };
    e.pantalla = [id, texto = e.textoError](TdmZarvek& dm, bool& flag) {
        const zv::sales::PantallaGlobal pantalla(frmEditarPedido,
                                                 new TfrmEditarPedido(zv::ui::ownerWindow()));
        pantalla->setNuevo(true);
        // A save the server refuses shows why and opens the screen again on the same cached order,
        // so nothing typed is lost; cancelling then drops it.
        flag = zv::sales::MostrarHastaGuardar(
            *pantalla, dm.fdcMain(), texto,
            [&dm, id, texto] {
                // The header last: posting a line or an element recomputes the totals into it.
                for (zv::data::Dataset* d :
                     {&dm.fdqSubpartidas, &dm.fdqDetalle, &dm.fdqElementos, &dm.fdqPedidos})
                    postearSiEdita(*d);
                if (!zv::sales::GuardarDocumento(dm.fdcMain(), dm.fsaPedidos, texto))
                    return false;
                *id = dm.fdqPedidos[QStringLiteral("id_pedido")].asLargeInt();
                return true;
            },
            [&dm] { editarSiNo(dm.fdqPedidos); });
    };
    return EjecutarExportacion(ventana, usuario, e);
}

namespace {

enum class Edicion { Siempre, SiNoEdita };

// What one status or detail export adds to the frame: its dialog, the list it opens besides the
// order, and its writes on the order once the dialog is accepted.
struct AccionPedido {
    const char* textoError;
    std::function<void(TdmZarvek&)> abrirExtra;
    std::function<std::unique_ptr<QDialog>()> dialogo;
    // Status exports write fields and always post; detail exports post only what the dialog edited.
    bool esEstado = true;
    Edicion edicion = Edicion::SiNoEdita;
    std::function<void(zv::data::Dataset&, const QDateTime& ahora)> escribir;
    std::function<void(TdmZarvek&)> antesDeConfirmar;
};

bool EjecutarAccionPedido(ZvVentana ventana, int32_t usuario, int32_t id, AccionPedido a)
{
    Exportacion<TdmZarvek> e;
    e.textoError = QString::fromUtf8(a.textoError);
    e.restauraVentana = true;
    e.global = &dmZarvek;
    e.abrir = [id, extra = a.abrirExtra](TdmZarvek& dm) {
        // 0 would open a new blank order: only EditarPedido makes orders.
        if (id == 0)
            throw EDocumentoNoEncontrado(kPedidoNoEncontrado.arg(id));
        dm.AbrirPedidos(qint64(id));
        if (extra)
            extra(dm);
    };
    e.pantalla = [a, texto = e.textoError](TdmZarvek& dm, bool& flag) {
        const std::unique_ptr<QDialog> dialogo = a.dialogo();
        zv::data::Dataset& pedido = dm.fdqPedidos;
        // A save the server refuses shows why and opens the dialog again on what was typed.
        flag = zv::sales::MostrarHastaGuardar(
            *dialogo, dm.fdcMain(), texto,
            [&] {
                if (a.escribir) {
                    if (a.edicion == Edicion::Siempre || !pedido.isEditing())
                        pedido.edit();
                    a.escribir(pedido, QDateTime::currentDateTime());
                }
                if (a.esEstado || pedido.isEditing())
                    pedido.post();
                zv::sales::CambiosDataset cambios{pedido};
                std::function<void()> antes;
                if (a.antesDeConfirmar)
                    antes = [&dm, f = a.antesDeConfirmar] { f(dm); };
                return zv::sales::GuardarDocumento(dm.fdcMain(), cambios, texto, antes);
            },
            [&pedido] { editarSiNo(pedido); });
        if (!flag)
            pedido.cancelUpdates();
    };
    return EjecutarExportacion(ventana, usuario, e);
}

template <typename D> std::function<std::unique_ptr<QDialog>()> crear()
{
    return [] { return std::make_unique<D>(zv::ui::ownerWindow()); };
}

} // namespace

ZV_EXPORT bool AutorizarPedido(ZvVentana ventana, int32_t usuario, int32_t id)
{
    AccionPedido a;
    a.textoError = "Error al autorizar el pedido";
    a.abrirExtra = [](TdmZarvek& dm) { dm.fdqPaqueteria.openIfClosed(); };
    a.dialogo = crear<TfrmPedidoAutorizar>();
    a.edicion = Edicion::Siempre;
    a.escribir = [](zv::data::Dataset& p, const QDateTime& ahora) {
        p[QStringLiteral("Status")].setAsInteger(1);
        // The open balance starts as the whole total.
        p[QStringLiteral("Saldo")].setAsCurrency(p[QStringLiteral("Total")].asCurrency());
        p[QStringLiteral("Fecha_Autorizacion")].setAsDateTime(ahora);
    };
    // The client's last sale is stored only together with the authorisation.
    a.antesDeConfirmar = [](TdmZarvek& dm) {
        dm.ClienteUltimaVenta(dm.fdqPedidos[QStringLiteral("id_cliente")].asLargeInt());
    };
    return EjecutarAccionPedido(ventana, usuario, id, a);
}

ZV_EXPORT bool EntregarPedido(ZvVentana ventana, int32_t usuario, int32_t id)
{
    AccionPedido a;
    a.textoError = "Error al entregar el pedido";
    a.dialogo = crear<TfrmEntregarPedido>();
    a.escribir = [](zv::data::Dataset& p, const QDateTime&) { p[QStringLiteral("Status")].setAsInteger(2); };
    return EjecutarAccionPedido(ventana, usuario, id, a);
}

ZV_EXPORT bool CerrarPedido(ZvVentana ventana, int32_t usuario, int32_t id)
{
    AccionPedido a;
    a.textoError = "Error al cerrar el pedido";
    a.dialogo = crear<TfrmCerrarPedido>();
    a.escribir = [](zv::data::Dataset& p, const QDateTime& ahora) {
        p[QStringLiteral("Status")].setAsInteger(3);
        p[QStringLiteral("Fecha_Cerrar")].setAsDateTime(ahora);
    };
    return EjecutarAccionPedido(ventana, usuario, id, a);
}

ZV_EXPORT bool CancelarPedido(ZvVentana ventana, int32_t usuario, int32_t id)
{
    AccionPedido a;
    a.textoError = "Error al cancelar el pedido";
    a.abrirExtra = [](TdmZarvek& dm) { dm.fdqTiposCancelacion.openIfClosed(); };
    a.dialogo = crear<TfrmCancelarPedido>();
    a.escribir = [](zv::data::Dataset& p, const QDateTime&) { p[QStringLiteral("Status")].setAsInteger(9); };
    return EjecutarAccionPedido(ventana, usuario, id, a);
}

ZV_EXPORT bool CobranzaPedido(ZvVentana ventana, int32_t usuario, int32_t id)
{
    AccionPedido a;
    a.textoError = "Error al modificar cobranza";
    a.dialogo = crear<TfrmPedidoCobranza>();
    a.esEstado = false;
    return EjecutarAccionPedido(ventana, usuario, id, a);
}

ZV_EXPORT bool PromesaPago(ZvVentana ventana, int32_t usuario, int32_t id)
{
    AccionPedido a;
    a.textoError = "Error al modificar la fecha promesa de pago";
    a.dialogo = crear<TfrmPedidoPromesaPago>();
    a.esEstado = false;
    return EjecutarAccionPedido(ventana, usuario, id, a);
}

ZV_EXPORT bool PaqueteriaPedido(ZvVentana ventana, int32_t usuario, int32_t id)
{
    AccionPedido a;
    a.textoError = "Error al modificar la paquetería del pedido";
    a.abrirExtra = [](TdmZarvek& dm) { dm.fdqPaqueteria.openIfClosed(); };
    a.dialogo = crear<TfrmPedidoEditarPaqueteria>();
    a.esEstado = false;
    return EjecutarAccionPedido(ventana, usuario, id, a);
}
