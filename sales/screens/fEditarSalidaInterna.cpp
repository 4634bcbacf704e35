/*
 * Builds the editor of one internal movement. It passes the screen, its header and line controls,
 * the internal-outputs data source, the lines query and three line field names to a
 * TEdicionMovimiento. That shared editor does the accepting and line validation. This file only
 * adds the return date and the two id fields.
 */
#include "sales/screens/fEditarSalidaInterna.h"

#include "platform/ui/DataControls.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/uEditarMovimiento.h"
#include "sales/screens/uPedidoAcciones.h"
#include "ui_fEditarSalidaInterna.h"

TfrmEditarSalidaInterna::TfrmEditarSalidaInterna(QWidget* AOwner)
    : TERPFormEdit(AOwner), ui(std::make_unique<Ui::TfrmEditarSalidaInterna>())
{
    ui->setupUi(this);
    TdmZarvek& dm = *dmZarvek;
    // The editor object is built before the extra bindings. The accept button is passed to it, and
    // this file connects the click to btnAceptarClick.
    FEdicion = std::make_unique<TEdicionMovimiento>(
        *this,
        TControlesMovimiento{ui->dbtFolio, ui->dbtfecha, ui->dmmDestinatario, ui->dteNotas, ui->dbtTransporte,
                             ui->dbtPlacas, ui->dbtConductor, ui->dbmObservaciones, ui->grdDetalle,
                             ui->btnAceptar},
        dm.dtsSalidasInternas, dm.fdqSalidasInternasDetalle,
        QStringList{QStringLiteral("id_salidainternadetalle"), QStringLiteral("id_salidainterna"),
                    QStringLiteral("UID")});
    FormatoFecha(ui->ddeFechaRetorno, QStringLiteral("dd-MMM-yyyy"));
    // These fields are bound directly to the internal-outputs data source. They are not part of
    // the shared movement controls.
    zv::ui::bindFields(&dm.dtsSalidasInternas, {{ui->ddeFechaRetorno, "Fecha_Retorno"},
                                                {ui->dbtUID, "UID"},
                                                {ui->dbtIDSalidaInterna, "id_salidainterna"}});
    connect(ui->btnAceptar, &QPushButton::clicked, this,
            [this] { zv::ui::guarded([this] { btnAceptarClick(); }); });
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmEditarSalidaInterna::~TfrmEditarSalidaInterna() = default;

void TfrmEditarSalidaInterna::btnAceptarClick()
{
    FEdicion->Aceptar();
}

void TfrmEditarSalidaInterna::ValidarDetalle(bool& ACorrecto)
{
    // This only forwards the check. TEdicionMovimiento decides whether to clear ACorrecto.
    FEdicion->ValidarDetalle(ACorrecto);
}
