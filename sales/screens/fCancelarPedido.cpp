/*
 * Dialog that collects a cancellation reason from dtsTiposCancelacion and a free-text detail. When
 * validation passes, the dialog writes them into the order's Observaciones in
 * dmZarvek->fdqPedidos, putting the order into edit first if needed.
 */
#include "sales/screens/fCancelarPedido.h"

#include "platform/ui/DataControls.h"
#include "platform/ui/ModuleUi.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/uPedidoAcciones.h"
#include "ui_fCancelarPedido.h"

// Shared with other code through the header, so the heading written here and the reason's name
// stay the same everywhere.
const QString kDetalleCancelacion = QStringLiteral("DETALLE DE LA CANCELACIÓN");
const QString kMotivoCancelacion = QStringLiteral("Motivo de cancelación");

TfrmCancelarPedido::TfrmCancelarPedido(QWidget* AOwner)
    : TERPFormEdit(AOwner), ui(std::make_unique<Ui::TfrmCancelarPedido>())
{
    ui->setupUi(this);
    // Both fields must pass validation before OnSuccess runs, and only then is the block appended.
    Validacion()->Agregar(kMotivoCancelacion, ui->dlcTipoCancelacion);
    Validacion()->Agregar(QStringLiteral("Detalle del motivo"), ui->memCancelacion);
    Validacion()->OnSuccess = [this](QObject*) { AgregarDetalleCancelacion(); };

    TdmZarvek& dm = *dmZarvek;
    // The reason list and the two labels show fields of the current order row.
    EnlazarPedido({{ui->dlcTipoCancelacion, "id_tipocancelacion"},
                   {ui->dbtIDPedido, "id_pedido"},
                   {ui->dbtUID, "UID"}});
    // Lists each cancellation type by Descripcion and stores its id_tipocancelacion.
    ui->dlcTipoCancelacion->setListSource(&dm.dtsTiposCancelacion, QStringLiteral("id_tipocancelacion"),
                                          QStringLiteral("Descripcion"));
    connect(ui->btnAceptar, &QPushButton::clicked, this,
            [this] { zv::ui::guarded([this] { btnAceptarClick(); }); });
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // No default button: Enter in the reason's list presses nothing; a focused button still takes it.
    zv::ui::pressOnEnter(ui->btnAceptar);
    zv::ui::pressOnEnter(ui->btnCancelar);
}

TfrmCancelarPedido::~TfrmCancelarPedido() = default;

void TfrmCancelarPedido::btnAceptarClick()
{
    // Acceptance goes through the base form's Aceptar rather than accepting the dialog directly.
    Aceptar(ui->btnAceptar);
}

void TfrmCancelarPedido::AgregarDetalleCancelacion()
{
    const QString crlf = QStringLiteral("\r\n");
    zv::data::Dataset& pedido = dmZarvek->fdqPedidos;
    // Edit is started only when the order is not already being edited, so a row that is already in
    // edit keeps its changes.
    if (!pedido.isEditing())
        pedido.edit();
    zv::data::Field& observaciones = pedido[QStringLiteral("Observaciones")];
    // Captured once: later runs rebuild from this copy instead of appending to text that already
    // holds a block.
    if (!FObservaciones)
        FObservaciones = observaciones.asString();
    // The memo's own line breaks are kept as the user typed them, in the ERP's CR LF form.
    QString detalle = ui->memCancelacion->toPlainText();
    detalle.replace(QStringLiteral("\n"), crlf);
    // Layout: old observations, CR LF, 59 asterisks, heading, reason text, detail, then the
    // closing marker, with CR LF between each part. For example, a detail typed as two lines, "a"
    // and "b", is stored as "a\r\nb".
    observaciones.setAsString(*FObservaciones + crlf + QString(59, u'*') + crlf + kDetalleCancelacion + crlf +
                              ui->dlcTipoCancelacion->currentText() + crlf + detalle + crlf +
                              QStringLiteral("*** FIN ***"));
}
