/*
 * Binds the payment-conditions controls to fields of the order row and registers the conditions
 * combo and first promised date with the frame's validator. The constructor names each control's
 * field; SetCampos attaches them to the order data source and returns early while the data module
 * is absent, so it must run again once the module exists. Payments 2 to 5 and their dates are
 * enabled from the stored total of payments. That total is re-read at construction, after binding,
 * and whenever the total combo is activated or changes index.
 */
#include "sales/screens/fPedidoCondicionesPago.h"

#include "platform/ui/DataControls.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/uPedidoAcciones.h"
#include "ui_fPedidoCondicionesPago.h"

namespace {
// Display format applied to each of the five promised-payment date edits in the constructor.
const QString kFormatoPromesa = QStringLiteral("dd MMM-yyyy");
}

TfraPedidoCondicionesPago::TfraPedidoCondicionesPago(QWidget* AOwner)
    : QWidget(AOwner), ui(std::make_unique<Ui::TfraPedidoCondicionesPago>()),
      FValidacion(std::make_unique<TValidacion>())
{
    ui->setupUi(this);
    FValidacion->Agregar(QStringLiteral("Seleccione las condiciones de pago"), ui->dcbCondiciones);
    FValidacion->Agregar(QStringLiteral("Indique la fecha de promesa de pago"), ui->ddeFechaPromesaPago);
    FValidacion->OnValidarExtra = [this](bool& c) { ValidarExtra(c); };

    ui->dcbCondiciones->setDataField(QStringLiteral("Condiciones_Pago"));
    ui->dtwAnticipo->setDataField(QStringLiteral("Anticipo"));
    ui->dcbTotalpagos->setDataField(QStringLiteral("Total_Pagos"));
    zv::ui::DBCheckBox* pagos[] = {ui->dchPago1, ui->dchPago2, ui->dchPago3, ui->dchPago4, ui->dchPago5};
    zv::ui::DBDateEdit* fechas[] = {ui->ddeFechaPromesaPago, ui->ddeFechaPromesaPago2,
                                    ui->ddeFechaPromesaPago3, ui->ddeFechaPromesaPago4,
                                    ui->ddeFechaPromesaPago5};
    // Field names follow the index, but the first date field has no suffix: k = 0 gives Pago_1 and
    // Fecha_Promesa_Pago, while k = 2 gives Pago_3 and Fecha_Promesa_Pago_3.
    for (int k = 0; k < 5; ++k) {
        pagos[k]->setDataField(QStringLiteral("Pago_%1").arg(k + 1));
        fechas[k]->setDataField(k == 0 ? QStringLiteral("Fecha_Promesa_Pago")
                                       : QStringLiteral("Fecha_Promesa_Pago_%1").arg(k + 1));
        FormatoFecha(fechas[k], kFormatoPromesa);
    }
    // The rule reads the stored number: it runs once a choice has reached the field, and when the
    // order row shows another number.
    connect(ui->dcbTotalpagos, &QComboBox::activated, this,
            [this] { dcbTotalpagosPropertiesEditValueChanged(); });
    connect(ui->dcbTotalpagos, &QComboBox::currentIndexChanged, this,
            [this] { dcbTotalpagosPropertiesEditValueChanged(); });
    SetCampos();
    // This can run before any data source is bound; with no field or row the count is 0, so
    // payments 2 to 5 start disabled.
    dcbTotalpagosPropertiesEditValueChanged();
}

TfraPedidoCondicionesPago::~TfraPedidoCondicionesPago() = default;

void TfraPedidoCondicionesPago::SetCampos()
{
    if (!dmZarvek)
        return;
    zv::data::DataSource* pedidos = &dmZarvek->dtsPedidos;
    for (zv::ui::FieldBinding* c : std::initializer_list<zv::ui::FieldBinding*>{
             ui->dcbCondiciones, ui->dtwAnticipo, ui->dcbTotalpagos, ui->dchPago1, ui->dchPago2, ui->dchPago3,
             ui->dchPago4, ui->dchPago5, ui->ddeFechaPromesaPago, ui->ddeFechaPromesaPago2,
             ui->ddeFechaPromesaPago3, ui->ddeFechaPromesaPago4, ui->ddeFechaPromesaPago5})
        c->setDataSource(pedidos);
    dcbTotalpagosPropertiesEditValueChanged();
}

void TfraPedidoCondicionesPago::dcbTotalpagosPropertiesEditValueChanged()
{
    const zv::data::Field* total = ui->dcbTotalpagos->link().field();
    // A missing field, no current row or a null value all count as 0 payments; a stored 3 enables
    // payments 2 and 3 and disables 4 and 5.
    const int n = total && ui->dcbTotalpagos->link().hasRow() && !total->isNull() ? total->asInteger() : 0;
    // Payment 1 and its date are left out of both arrays, so this rule never changes their enabled
    // state.
    QWidget* pagos[] = {ui->dchPago2, ui->dchPago3, ui->dchPago4, ui->dchPago5};
    QWidget* fechas[] = {ui->ddeFechaPromesaPago2, ui->ddeFechaPromesaPago3, ui->ddeFechaPromesaPago4,
                         ui->ddeFechaPromesaPago5};
    // Nothing is cleared: dates of payments switched off stay stored.
    for (int k = 2; k <= 5; ++k) {
        pagos[k - 2]->setEnabled(n >= k);
        fechas[k - 2]->setEnabled(n >= k);
    }
}

void TfraPedidoCondicionesPago::ValidarExtra(bool&) {}
