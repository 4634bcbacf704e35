/*
 * Builds the order picker over its own copy of dmZarvek's order list, read page by page: captioned
 * visible columns, hidden key columns, widths taken from the first rows, and a double click that
 * chooses. IDPedido reads id_pedido from the row behind the focused visible row, through the
 * selector base.
 */
#include "sales/screens/fSelecionarPedido.h"

#include "sales/data/dZarvek.h"
#include "ui_fSelecionarPedido.h"

// The destructor clears this only while it still points at the picker being destroyed, so another
// picker stored here later is left alone.
TfrmSelecionarPedido* frmSelecionarPedido = nullptr;

TfrmSelecionarPedido::TfrmSelecionarPedido(QWidget* AOwner)
    : TfrmSelector(AOwner), ui(std::make_unique<Ui::TfrmSelecionarPedido>())
{
    ui->setupUi(this);
    auto* grid = ui->grdPedidos;
    // The find panel searches the texts the grid shows; dates and amounts are found by sorting them.
    EnlazarLista(grid, QStringLiteral("grdPedidosDBTV"), dmZarvek->smqListaPedidos,
                 {QStringLiteral("StatusTexto"), QStringLiteral("FolioSufijo"),
                  QStringLiteral("Razon_Social"), QStringLiteral("Contacto"),
                  QStringLiteral("Observaciones")},
                 ui->btnSeleccionar, ui->btnCancelar);
    grid->addColumn(Columna("StatusTexto").withCaption(QStringLiteral("Status")));
    grid->addColumn(Columna("Fecha"));
    grid->addColumn(Columna("FolioSufijo").withCaption(QStringLiteral("Folio")));
    grid->addColumn(Columna("Razon_Social").withCaption(QStringLiteral("Razón social")));
    grid->addColumn(Columna("Contacto"));
    grid->addColumn(Columna("Total"));
    grid->addColumn(Columna("Saldo"));
    grid->addColumn(Columna("Observaciones"));
    // Raw keys, Status and Folio are added hidden; StatusTexto and FolioSufijo show them to the
    // user.
    for (const char* oculto : {"id_pedido", "id_cliente", "UID", "Status", "Folio"})
        grid->addColumn(Columna(oculto).hidden().fixed());
    grid->sizeColumnsFromFirstRows();
    ElegirConDobleClic();
}

TfrmSelecionarPedido::~TfrmSelecionarPedido()
{
    if (frmSelecionarPedido == this)
        frmSelecionarPedido = nullptr;
}

qint64 TfrmSelecionarPedido::IDPedido() const
{
    // A null value from no choice converts to 0 in toLongLong.
    return IDElegido(QStringLiteral("id_pedido"));
}
