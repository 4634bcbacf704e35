/*
 * Binds the delivery controls to fields of the order row, registers the delivery mode as required,
 * and ties the carrier look-up to the carrier dataset by id and name. SetCampos attaches
 * everything to the order data source and reconnects the mode combo to the enable rule; it returns
 * early while the data module is absent. The rule enables the cost for any chosen mode after the
 * first, and the carrier controls only for the third, without clearing stored values. Read-only
 * mode is applied control by control through a helper.
 */
#include "sales/screens/fPedidoPaqueteria.h"

#include "platform/ui/DataControls.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/uPedidoAcciones.h"
#include "ui_fPedidoPaqueteria.h"

TfraPedidoPaqueteria::TfraPedidoPaqueteria(QWidget* AOwner)
    : QWidget(AOwner), ui(std::make_unique<Ui::TfraPedidoPaqueteria>()),
      FValidacion(std::make_unique<TValidacion>()), FSoloLectura(new TSoloLectura(this))
{
    ui->setupUi(this);
    FValidacion->Agregar(QStringLiteral("Modo de entrega"), ui->dcbModoEntrega);
    FValidacion->OnValidarExtra = [this](bool& c) { ValidarExtra(c); };

    ui->dcbModoEntrega->setDataField(QStringLiteral("Modo_Entrega"));
    ui->dlcPaqueteria->setDataField(QStringLiteral("id_paqueteria"));
    ui->dchSolicitarFacturaPaqueteria->setDataField(QStringLiteral("SOLICITAR_FACTURA_PAQUETERIA"));
    ui->dcbPaqueteriaModo->setDataField(QStringLiteral("Paqueteria_Modo"));
    ui->dcbPaqueteriaPago->setDataField(QStringLiteral("Paqueteria_Pago"));
    ui->dceCostoPaqueteria->setDataField(QStringLiteral("Costo_Paqueteria"));
    // A freight cost is never below zero.
    ui->dceCostoPaqueteria->setAllowNegative(false);
    SetCampos();
    // Runs again after SetCampos so the enabled state matches the loaded mode, even when SetCampos
    // returned early.
    dcbModoEntregaPropertiesEditValueChanged();
}

TfraPedidoPaqueteria::~TfraPedidoPaqueteria() = default;

void TfraPedidoPaqueteria::SetCampos()
{
    if (!dmZarvek)
        return;
    TdmZarvek& dm = *dmZarvek;
    for (zv::ui::FieldBinding* c : std::initializer_list<zv::ui::FieldBinding*>{
             ui->dlcPaqueteria, ui->dchSolicitarFacturaPaqueteria, ui->dcbPaqueteriaModo,
             ui->dcbPaqueteriaPago, ui->dceCostoPaqueteria, ui->dcbModoEntrega})
        c->setDataSource(&dm.dtsPedidos);
    ui->dlcPaqueteria->setListSource(&dm.dtsPaqueteria, QStringLiteral("id_paqueteria"),
                                     QStringLiteral("Nombre"));
    // Loading the row sets the shown item as a choice by the user does: both run the rule.
    disconnect(FCambioModo);
    // The old connection is dropped first, so repeated SetCampos calls do not run the rule several
    // times per change.
    FCambioModo = connect(ui->dcbModoEntrega, &QComboBox::currentIndexChanged, this,
                          [this] { dcbModoEntregaPropertiesEditValueChanged(); });
    dcbModoEntregaPropertiesEditValueChanged();
}

void TfraPedidoPaqueteria::setReadOnly(bool Value)
{
    FReadOnly = Value;
    for (QWidget* c : std::initializer_list<QWidget*>{
             ui->dcbModoEntrega, ui->dlcPaqueteria, ui->dchSolicitarFacturaPaqueteria, ui->dcbPaqueteriaPago,
             ui->dcbPaqueteriaModo, ui->dceCostoPaqueteria})
        FSoloLectura->Aplicar(c, Value);
}

void TfraPedidoPaqueteria::dcbModoEntregaPropertiesEditValueChanged()
{
    // The rule goes by item index. Index 0 disables the cost and carrier controls, 1 enables only
    // the cost, and 2 enables both. Any higher index enables only the cost, and -1 (no choice)
    // disables everything.
    const int i = ui->dcbModoEntrega->currentIndex();
    // Nothing is cleared: a carrier or cost typed under another mode stays stored.
    for (QWidget* c : std::initializer_list<QWidget*>{ui->lblCostoPaqueteria, ui->dceCostoPaqueteria})
        c->setEnabled(i > 0);
    for (QWidget* c : std::initializer_list<QWidget*>{
             ui->lblPaqueteria, ui->lblPaqueteriaModo, ui->lblPaqueteriaPago, ui->dlcPaqueteria,
             ui->dcbPaqueteriaModo, ui->dcbPaqueteriaPago, ui->dchSolicitarFacturaPaqueteria})
        c->setEnabled(i == 2);
}

void TfraPedidoPaqueteria::ValidarExtra(bool&) {}
