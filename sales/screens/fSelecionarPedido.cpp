#include "sales/screens/fSelecionarPedido.h"

#include "sales/data/dZarvek.h"
#include "sales/screens/Selectores.h"
#include "ui_fSelecionarPedido.h"

#include <QShowEvent>

using zv::ui::GridColumn;

TfrmSelecionarPedido* frmSelecionarPedido = nullptr;

TfrmSelecionarPedido::TfrmSelecionarPedido(QWidget* AOwner)
    : QDialog(AOwner), ui(std::make_unique<Ui::TfrmSelecionarPedido>())
{
    ui->setupUi(this);
    auto* grid = ui->grdPedidos;
    grid->view()->setObjectName(QStringLiteral("grdPedidosDBTV"));
    FSelector =
        std::make_unique<zv::sales::SelectorGrid>(grid, dmZarvek->fdqListaPedidos, ui->btnSeleccionar);
    const auto col = [](const char* campo) {
        return GridColumn(QStringLiteral("grdPedidosDBTV") + QLatin1String(campo), QLatin1String(campo));
    };
    grid->addColumn(col("StatusTexto").withCaption(QStringLiteral("Status")));
    grid->addColumn(col("Fecha"));
    grid->addColumn(col("FolioSufijo").withCaption(QStringLiteral("Folio")));
    grid->addColumn(col("Razon_Social").withCaption(QStringLiteral("Razón social")));
    grid->addColumn(col("Contacto"));
    grid->addColumn(col("Total"));
    grid->addColumn(col("Saldo"));
    grid->addColumn(col("Observaciones"));
    for (const char* oculto : {"id_pedido", "id_cliente", "UID", "Status", "Folio"})
        grid->addColumn(col(oculto).hidden().fixed());
    grid->sizeColumnsFromFirstRows();
    connect(grid, &zv::ui::DataGrid::rowDoubleClicked, this, [this] { grdPedidosDBTVDblClick(); });
    connect(ui->btnSeleccionar, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmSelecionarPedido::~TfrmSelecionarPedido()
{
    if (frmSelecionarPedido == this)
        frmSelecionarPedido = nullptr;
}

qint64 TfrmSelecionarPedido::IDPedido() const
{
    return FSelector->idElegido(QStringLiteral("id_pedido"));
}

void TfrmSelecionarPedido::FormShow()
{
    FSelector->actualizar();
}

void TfrmSelecionarPedido::grdPedidosDBTVDblClick()
{
    if (ui->btnSeleccionar->isEnabled())
        ui->btnSeleccionar->click();
}

void TfrmSelecionarPedido::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TfrmSelecionarPedido::done(int r)
{
    if (r == QDialog::Accepted && !FSelector->aceptar())
        return;
    QDialog::done(r);
}
