/*
 * Dialog that shows the order's id and UID and embeds the parcel frame bound to the order row.
 * Accept commits the focused edit, runs the frame's validator and closes only when that check
 * passes; Cancel rejects.
 */
#include "sales/screens/fPedidoEditarPaqueteria.h"

#include "platform/ui/ControlText.h"
#include "platform/ui/DataControls.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/fPedidoPaqueteria.h"
#include "sales/screens/uPedidoAcciones.h"
#include "ui_fPedidoEditarPaqueteria.h"

TfrmPedidoEditarPaqueteria::TfrmPedidoEditarPaqueteria(QWidget* AOwner)
    : QDialog(AOwner), ui(std::make_unique<Ui::TfrmPedidoEditarPaqueteria>())
{
    ui->setupUi(this);
    EnlazarPedido({{ui->dbtIDPedido, "id_pedido"}, {ui->dbtUID, "UID"}});
    ui->fraPedidoPaqueteria->SetCampos();
    connect(ui->btnAceptar, &QPushButton::clicked, this,
            [this] { zv::ui::guarded([this] { btnAceptarClick(); }); });
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmPedidoEditarPaqueteria::~TfrmPedidoEditarPaqueteria() = default;

void TfrmPedidoEditarPaqueteria::setReadOnly(bool Value)
{
    // Stored for ReadOnly() and forwarded to the frame, which locks its own controls.
    FReadOnly = Value;
    ui->fraPedidoPaqueteria->setReadOnly(Value);
}

void TfrmPedidoEditarPaqueteria::btnAceptarClick()
{
    // The cost still being typed is checked and saved as the user sees it.
    zv::ui::handOverFocus(ui->btnAceptar);
    if (ui->fraPedidoPaqueteria->Validacion()->Validar())
        accept();
}
