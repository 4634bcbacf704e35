#include "sales/screens/fBuscarCliente.h"

#include "sales/data/dZarvek.h"
#include "sales/screens/Selectores.h"
#include "ui_fBuscarCliente.h"

using zv::ui::GridColumn;

TfrmBuscarCliente* frmBuscarCliente = nullptr;

TfrmBuscarCliente::TfrmBuscarCliente(QWidget* AOwner)
    : QDialog(AOwner), ui(std::make_unique<Ui::TfrmBuscarCliente>())
{
    ui->setupUi(this);
    auto* grid = ui->grdCliente;
    grid->view()->setObjectName(QStringLiteral("grdClienteDBTV"));
    FSelector = std::make_unique<zv::sales::SelectorGrid>(grid, dmZarvek->fdqClientes, ui->btnAceptar);
    const auto col = [](const char* campo) {
        return GridColumn(QStringLiteral("grdClienteDBTV") + QLatin1String(campo), QLatin1String(campo));
    };
    grid->addColumn(col("id_cliente").hidden().fixed());
    grid->addColumn(col("Tipo").hidden());
    grid->addColumn(col("Status").hidden());
    grid->addColumn(col("Codigo"));
    grid->addColumn(col("Razon_Social").withCaption(QStringLiteral("Razon social")));
    grid->addColumn(col("Razon_Comercial").withCaption(QStringLiteral("Razon comercial")));
    grid->addColumn(col("RFC"));
    for (const char* oculto : {"Telefonos", "Contacto", "Celular", "Mail", "Notas"})
        grid->addColumn(col(oculto).hidden().fixed());
    grid->addColumn(col("Tipo_Texto").withCaption(QStringLiteral("Tipo")));
    grid->addColumn(col("Status_Texto").withCaption(QStringLiteral("Status")));
    grid->setColumnsFitWidth(true);
    grid->view()->setMouseTracking(true);
    connect(grid, &zv::ui::DataGrid::currentRowChanged, this,
            [this] { grdClienteDBTVFocusedRecordChanged(); });
    connect(ui->btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    FSelector->actualizar();
}

TfrmBuscarCliente::~TfrmBuscarCliente()
{
    if (frmBuscarCliente == this)
        frmBuscarCliente = nullptr;
}

qint64 TfrmBuscarCliente::IDCliente() const
{
    return FSelector->idElegido(QStringLiteral("id_cliente"));
}

void TfrmBuscarCliente::grdClienteDBTVFocusedRecordChanged()
{
    FSelector->actualizar();
}

void TfrmBuscarCliente::done(int r)
{
    if (r == QDialog::Accepted && !FSelector->aceptar())
        return;
    QDialog::done(r);
}
