/*
 * A dialog that confirms an order before it is authorised: the delivery date, bound to the order
 * together with id_pedido and UID, plus address, parcel and payment-terms frames. The client's
 * addresses are requeried before the frames set their fields. Aceptar checks the dialog's own
 * required date, then the payment-terms frame, then the parcel frame, and accepts only when all
 * three pass. Cancelar rejects.
 */
#include "sales/screens/fPedidoAutorizar.h"

#include "platform/ui/ControlText.h"
#include "platform/ui/DataControls.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/fPedidoCondicionesPago.h"
#include "sales/screens/fPedidoDomicilio.h"
#include "sales/screens/fPedidoPaqueteria.h"
#include "sales/screens/uPedidoAcciones.h"
#include "ui_fPedidoAutorizar.h"

TfrmPedidoAutorizar::TfrmPedidoAutorizar(QWidget* AOwner)
    : TERPFormEdit(AOwner), ui(std::make_unique<Ui::TfrmPedidoAutorizar>())
{
    ui->setupUi(this);
    FormatoFecha(ui->ddeFecha, QStringLiteral("dd MMM yyyy"));
    // The delivery date is required, and it is reported under this caption.
    Validacion()->Agregar(QStringLiteral("Fecha de entrega"), ui->ddeFecha);

    TdmZarvek& dm = *dmZarvek;
    EnlazarPedido({{ui->ddeFecha, "Fecha_Entrega"}, {ui->dbtIDPedido, "id_pedido"}, {ui->dbtUID, "UID"}});

    // The addresses of the order's client, for the address frame.
    dm.fdqDirecciones.close();
    // Closed first so the reopen runs with this order's client as the parameter. It is done before
    // the frames' SetCampos calls.
    dm.fdqDirecciones.setParam(QStringLiteral("id_cliente"), ClienteDelPedido());
    dm.fdqDirecciones.open();
    ui->fraPedidoDomicilio->SetCampos();
    ui->fraPedidoPaqueteria->SetCampos();
    ui->fraPedidoCondicionesPago->SetCampos();

    connect(ui->btnAceptar, &QPushButton::clicked, this,
            [this] { zv::ui::guarded([this] { btnAceptarClick(); }); });
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmPedidoAutorizar::~TfrmPedidoAutorizar() = default;

void TfrmPedidoAutorizar::btnAceptarClick()
{
    // Each validator shows its own first missing control, so one message at most per click.
    zv::ui::handOverFocus(ui->btnAceptar);
    if (!Validacion()->Validar())
        return;
    // Reached only once the date passes. The address frame is not checked on this path.
    if (!ui->fraPedidoCondicionesPago->Validacion()->Validar())
        return;
    if (!ui->fraPedidoPaqueteria->Validacion()->Validar())
        return;
    // Reached only when every check returned true. Any failure leaves the dialog open on the
    // control it flagged.
    accept();
}
