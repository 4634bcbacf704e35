/*
 * Builds the client picker's grid over dmZarvek's fdqClientes. It binds the grid and its accept
 * and cancel buttons through the TfrmSelector base, declares the columns in order, and reads the
 * chosen id back by field name.
 */
#include "sales/screens/fBuscarCliente.h"

#include "sales/data/dZarvek.h"
#include "ui_fBuscarCliente.h"

TfrmBuscarCliente* frmBuscarCliente = nullptr;

TfrmBuscarCliente::TfrmBuscarCliente(QWidget* AOwner)
    : TfrmSelector(AOwner), ui(std::make_unique<Ui::TfrmBuscarCliente>())
{
    ui->setupUi(this);
    auto* grid = ui->grdCliente;
    Enlazar(grid, QStringLiteral("grdClienteDBTV"), dmZarvek->fdqClientes, ui->btnAceptar, ui->btnCancelar);
    // id_cliente stays in the grid, hidden, because IDCliente reads it by name from the focused
    // row.
    grid->addColumn(Columna("id_cliente").hidden().fixed());
    grid->addColumn(Columna("Tipo").hidden());
    grid->addColumn(Columna("Status").hidden());
    grid->addColumn(Columna("Codigo"));
    grid->addColumn(Columna("Razon_Social").withCaption(QStringLiteral("Razon social")));
    grid->addColumn(Columna("Razon_Comercial").withCaption(QStringLiteral("Razon comercial")));
    grid->addColumn(Columna("RFC"));
    // Contact fields are declared but kept hidden and fixed, so they never take up width.
    for (const char* oculto : {"Telefonos", "Contacto", "Celular", "Mail", "Notas"})
        grid->addColumn(Columna(oculto).hidden().fixed());
    grid->addColumn(Columna("Tipo_Texto").withCaption(QStringLiteral("Tipo")));
    grid->addColumn(Columna("Status_Texto").withCaption(QStringLiteral("Status")));
    grid->setColumnsFitWidth(true);
    grid->view()->setMouseTracking(true);
    // Runs after every column is added, so it covers the full set.
    FijarColumnas();
}

TfrmBuscarCliente::~TfrmBuscarCliente()
{
    // The global is cleared only when it points at this instance, so freeing some other instance
    // leaves the global as it is.
    if (frmBuscarCliente == this)
        frmBuscarCliente = nullptr;
}

qint64 TfrmBuscarCliente::IDCliente() const
{
    return IDElegido(QStringLiteral("id_cliente"));
}
