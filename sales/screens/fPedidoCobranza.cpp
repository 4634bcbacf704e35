/*
 * Shows the open order's id, UID and collection note bound to the order row, and closes with
 * accept or reject. On acceptance, focus is handed to the Accept button before the dialog ends, so
 * the note being edited is committed to its field before the dialog closes.
 */
#include "sales/screens/fPedidoCobranza.h"

#include "platform/ui/ControlText.h"
#include "platform/ui/DataControls.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/uPedidoAcciones.h"
#include "ui_fPedidoCobranza.h"

TfrmPedidoCobranza::TfrmPedidoCobranza(QWidget* AOwner)
    : QDialog(AOwner), ui(std::make_unique<Ui::TfrmPedidoCobranza>())
{
    ui->setupUi(this);
    EnlazarPedido({{ui->dbtIDPedido, "id_pedido"}, {ui->dbtUID, "UID"}, {ui->dbtCobranza, "Cobranza"}});
    connect(ui->btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmPedidoCobranza::~TfrmPedidoCobranza() = default;

void TfrmPedidoCobranza::done(int r)
{
    // Enter accepts at once: the note being typed must reach its field first.
    if (r == QDialog::Accepted)
        zv::ui::guarded([this] { zv::ui::handOverFocus(ui->btnAceptar); });
    QDialog::done(r);
}
