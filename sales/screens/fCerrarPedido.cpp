/*
 * A confirmation dialog that shows only the order's id_pedido. Accept just accepts the dialog and
 * Cancel rejects it; nothing here writes to the order.
 */
#include "sales/screens/fCerrarPedido.h"

#include "platform/ui/DataControls.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/uPedidoAcciones.h"
#include "ui_fCerrarPedido.h"

TfrmCerrarPedido::TfrmCerrarPedido(QWidget* AOwner)
    : QDialog(AOwner), ui(std::make_unique<Ui::TfrmCerrarPedido>())
{
    ui->setupUi(this);
    EnlazarPedido({{ui->dbtIDPedido, "id_pedido"}});
    connect(ui->btnAceptar, &QPushButton::clicked, this, [this] { btnAceptarClick(); });
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmCerrarPedido::~TfrmCerrarPedido() = default;

void TfrmCerrarPedido::btnAceptarClick()
{
    accept();
}
