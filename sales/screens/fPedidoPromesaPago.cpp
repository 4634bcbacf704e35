/*
 * A dialog for an order's payment conditions. It binds the order's id and UID labels, then sets up
 * the payment conditions frame. Aceptar closes the dialog only when that frame's validation
 * passes. Cancelar rejects it without any check.
 */
#include "sales/screens/fPedidoPromesaPago.h"

#include "platform/ui/ControlText.h"
#include "platform/ui/DataControls.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/fPedidoCondicionesPago.h"
#include "sales/screens/uPedidoAcciones.h"
#include "ui_fPedidoPromesaPago.h"

TfrmPedidoPromesaPago::TfrmPedidoPromesaPago(QWidget* AOwner)
    : QDialog(AOwner), ui(std::make_unique<Ui::TfrmPedidoPromesaPago>())
{
    ui->setupUi(this);
    EnlazarPedido({{ui->dbtIDPedido, "id_pedido"}, {ui->dbtUID, "UID"}});
    ui->fraPedidoCondicionesPago->SetCampos();
    // The Aceptar handler runs inside zv::ui::guarded, not straight from the signal.
    connect(ui->btnAceptar, &QPushButton::clicked, this,
            [this] { zv::ui::guarded([this] { btnAceptarClick(); }); });
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmPedidoPromesaPago::~TfrmPedidoPromesaPago() = default;

void TfrmPedidoPromesaPago::btnAceptarClick()
{
    // A date still being typed is validated and saved as the user sees it.
    zv::ui::handOverFocus(ui->btnAceptar);
    // A failed validation leaves the dialog open, so the frame can be corrected and accepted
    // again.
    if (ui->fraPedidoCondicionesPago->Validacion()->Validar())
        accept();
}
