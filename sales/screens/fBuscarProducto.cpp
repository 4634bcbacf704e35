#include "sales/screens/fBuscarProducto.h"

#include "sales/data/dZarvek.h"
#include "sales/screens/Selectores.h"
#include "ui_fBuscarProducto.h"

#include <QShowEvent>

using zv::ui::GridColumn;

TfrmBuscarProducto* frmBuscarProducto = nullptr;

TfrmBuscarProducto::TfrmBuscarProducto(QWidget* AOwner)
    : QDialog(AOwner), ui(std::make_unique<Ui::TfrmBuscarProducto>())
{
    ui->setupUi(this);
    auto* grid = ui->grdComercializacion;
    grid->view()->setObjectName(QStringLiteral("grdComercializacionDBTV"));
    FSelector =
        std::make_unique<zv::sales::SelectorGrid>(grid, dmZarvek->fdqComercializacion, ui->btnAceptar);
    const auto col = [](const char* campo) {
        return GridColumn(QStringLiteral("grdComercializacionDBTV") + QLatin1String(campo),
                          QLatin1String(campo));
    };
    grid->addColumn(col("id_comercializacion").hidden().fixed());
    grid->addColumn(col("ID").hidden().fixed());
    grid->addColumn(col("CODIGO").withCaption(QStringLiteral("Codigo")));
    grid->addColumn(col("Descripcion"));
    grid->addColumn(col("Tipo"));
    grid->addColumn(col("Numero_Parte").withCaption(QStringLiteral("Numero de parte")));
    grid->addColumn(col("Precio").hidden().fixed());
    grid->addColumn(col("Modelo"));
    grid->addColumn(col("Precio_USD").hidden().fixed());
    grid->addColumn(col("Especificaciones").hidden().fixed());
    grid->setColumnsFitWidth(true);
    grid->view()->setMouseTracking(true);
    connect(grid, &zv::ui::DataGrid::currentRowChanged, this,
            [this] { grdComercializacionDBTVFocusedRecordChanged(); });
    connect(grid, &zv::ui::DataGrid::rowDoubleClicked, this, [this] { grdComercializacionDBTVDblClick(); });
    connect(ui->btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmBuscarProducto::~TfrmBuscarProducto()
{
    if (frmBuscarProducto == this)
        frmBuscarProducto = nullptr;
}

qint64 TfrmBuscarProducto::IDProducto() const
{
    return FSelector->idElegido(QStringLiteral("ID"));
}

void TfrmBuscarProducto::FormShow()
{
    FSelector->actualizar();
}

void TfrmBuscarProducto::grdComercializacionDBTVFocusedRecordChanged()
{
    FSelector->actualizar();
}

void TfrmBuscarProducto::grdComercializacionDBTVDblClick()
{
    if (ui->btnAceptar->isEnabled())
        accept();
}

void TfrmBuscarProducto::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TfrmBuscarProducto::done(int r)
{
    if (r == QDialog::Accepted && !FSelector->aceptar())
        return;
    QDialog::done(r);
}
