#include "sales/screens/fListaPedido.h"

#include "platform/data/Formats.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/Selectores.h"
#include "ui_fListaPedido.h"

#include <QShowEvent>

using zv::ui::GridColumn;
using zv::ui::NavButton;

TfrmListaPedido* frmListaPedido = nullptr;

TfrmListaPedido::TfrmListaPedido(QWidget* AOwner)
    : QDialog(AOwner), ui(std::make_unique<Ui::TfrmListaPedido>())
{
    ui->setupUi(this);
    auto* grid = ui->grdPedidos;
    grid->view()->setObjectName(QStringLiteral("grdPedidosDBTV"));
    FSelector =
        std::make_unique<zv::sales::SelectorGrid>(grid, dmZarvek->fdqListaPedidos, ui->btnSeleccionar);
    const auto col = [](const char* campo) {
        return GridColumn(QStringLiteral("grdPedidosDBTV") + QLatin1String(campo), QLatin1String(campo));
    };
    grid->addColumn(col("Folio"));
    grid->addColumn(col("Es_Comercializacion").withCaption(QStringLiteral("Comercialización")).checkBox());
    GridColumn fecha = col("Fecha");
    fecha.displayText = [](const QModelIndex& i, const QString&) {
        return zv::data::Formats::format(i.data(Qt::EditRole), QStringLiteral("dd-mmm-yyyy"));
    };
    grid->addColumn(fecha);
    grid->addColumn(col("Razon_Social").withCaption(QStringLiteral("Razon social")));
    grid->addColumn(col("Vendedor"));
    for (const char* oculto :
         {"id_pedido", "id_cliente", "UID", "Status", "StatusTexto", "Total", "Saldo", "Observaciones",
          "Contacto", "Nombre", "Fecha_Entrega", "Moneda", "Pagado", "id_usuariovendedor",
          "Porcentaje_Comision", "Comision", "Comision_Pagada", "Fecha_Promesa_Pago", "Cobranza"})
        grid->addColumn(col(oculto).hidden().fixed());
    grid->setNavigatorVisible(true);
    grid->setNavigatorButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last});
    grid->setColumnsFitWidth(true);
    connect(grid, &zv::ui::DataGrid::rowDoubleClicked, this, [this] { grdPedidosDBTVDblClick(); });
    connect(ui->btnSeleccionar, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmListaPedido::~TfrmListaPedido()
{
    if (frmListaPedido == this)
        frmListaPedido = nullptr;
}

void TfrmListaPedido::FormShow()
{
    FSelector->actualizar();
}

void TfrmListaPedido::grdPedidosDBTVDblClick()
{
    if (FSelector->hayEleccion())
        ui->btnSeleccionar->click();
}

void TfrmListaPedido::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TfrmListaPedido::done(int r)
{
    if (r == QDialog::Accepted && !FSelector->aceptar())
        return;
    QDialog::done(r);
}
