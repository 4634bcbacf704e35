/*
 * Builds the product picker's grid over dmZarvek's fdqComercializacion in the same way as the
 * client picker. Here a double click also picks a row, and the focused row is read back as an id
 * alone or as an id with its kind.
 */
#include "sales/screens/fBuscarProducto.h"

#include "sales/data/dZarvek.h"
#include "ui_fBuscarProducto.h"

TfrmBuscarProducto* frmBuscarProducto = nullptr;

TfrmBuscarProducto::TfrmBuscarProducto(QWidget* AOwner)
    : TfrmSelector(AOwner), ui(std::make_unique<Ui::TfrmBuscarProducto>())
{
    ui->setupUi(this);
    auto* grid = ui->grdComercializacion;
    Enlazar(grid, QStringLiteral("grdComercializacionDBTV"), dmZarvek->fdqComercializacion, ui->btnAceptar,
            ui->btnCancelar);
    grid->addColumn(Columna("id_comercializacion").hidden().fixed());
    // ID, not id_comercializacion, is what IDProducto returns, so this hidden column has to stay.
    grid->addColumn(Columna("ID").hidden().fixed());
    grid->addColumn(Columna("CODIGO").withCaption(QStringLiteral("Codigo")));
    grid->addColumn(Columna("Descripcion"));
    grid->addColumn(Columna("Tipo"));
    grid->addColumn(Columna("Numero_Parte").withCaption(QStringLiteral("Numero de parte")));
    grid->addColumn(Columna("Precio").hidden().fixed());
    grid->addColumn(Columna("Modelo"));
    grid->addColumn(Columna("Precio_USD").hidden().fixed());
    grid->addColumn(Columna("Especificaciones").hidden().fixed());
    grid->setColumnsFitWidth(true);
    grid->view()->setMouseTracking(true);
    FijarColumnas();
    // Unlike the client picker, a double click on a row picks it.
    ElegirConDobleClic();
}

TfrmBuscarProducto::~TfrmBuscarProducto()
{
    // The global is cleared only when it is this instance.
    if (frmBuscarProducto == this)
        frmBuscarProducto = nullptr;
}

qint64 TfrmBuscarProducto::IDProducto() const
{
    return IDElegido(QStringLiteral("ID"));
}

TArticuloCatalogo TfrmBuscarProducto::Articulo() const
{
    // Pairs the ID with the row's Tipo read as text, so an empty focus gives ID 0 with whatever
    // Tipo reads.
    return {IDProducto(), ValorElegido(QStringLiteral("Tipo")).toString()};
}
