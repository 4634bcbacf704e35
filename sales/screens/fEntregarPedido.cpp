/*
 * Binds the exit date, exit number and order id of the order open in the data module. Both the
 * date and the number must pass the form's validation before Aceptar closes the screen.
 */
#include "sales/screens/fEntregarPedido.h"

#include "platform/ui/DataControls.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/uPedidoAcciones.h"
#include "ui_fEntregarPedido.h"

// kNumeroSalida is exported, so other code can name the field in the same words the validator
// uses.
const QString kNumeroSalida = QStringLiteral("Número de salida");

TfrmEntregarPedido::TfrmEntregarPedido(QWidget* AOwner)
    : TERPFormEdit(AOwner), ui(std::make_unique<Ui::TfrmEntregarPedido>())
{
    ui->setupUi(this);
    FormatoFecha(ui->ddeFecha, QStringLiteral("dd MMM-yyyy"));
    // The validator reports a missing value by these display names, in the order they are added.
    Validacion()->Agregar(QStringLiteral("Fecha de salida"), ui->ddeFecha);
    Validacion()->Agregar(kNumeroSalida, ui->dbtNumeroSalida);

    EnlazarPedido({{ui->ddeFecha, "Fecha_Salida"},
                   {ui->dbtNumeroSalida, "Numero_Salida"},
                   {ui->dbtIDPedido, "id_pedido"}});
    connect(ui->btnAceptar, &QPushButton::clicked, this,
            [this] { zv::ui::guarded([this] { btnAceptarClick(); }); });
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmEntregarPedido::~TfrmEntregarPedido() = default;

void TfrmEntregarPedido::btnAceptarClick()
{
    Aceptar(ui->btnAceptar);
}
