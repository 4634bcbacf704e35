/*
 * Builds the order picker on the list dialog base. The constructor binds the grid to the data
 * module's paged order list, passing Folio, Razon_Social and Vendedor along with the select and
 * cancel buttons. It then adds five visible columns, the rest of the list's fields as hidden ones,
 * and a four-button navigator. IDPedido reads the chosen row's id_pedido.
 */
#include "sales/screens/fListaPedido.h"

#include "platform/data/Formats.h"
#include "sales/data/dZarvek.h"
#include "ui_fListaPedido.h"

using zv::ui::GridColumn;
using zv::ui::NavButton;

// The single shared instance. The destructor clears it only when it still points at the instance
// being destroyed.
TfrmListaPedido* frmListaPedido = nullptr;

TfrmListaPedido::TfrmListaPedido(QWidget* AOwner)
    : TfrmSelector(AOwner), ui(std::make_unique<Ui::TfrmListaPedido>())
{
    ui->setupUi(this);
    auto* grid = ui->grdPedidos;
    EnlazarLista(grid, QStringLiteral("grdPedidosDBTV"), dmZarvek->smqListaPedidos,
                 {QStringLiteral("Folio"), QStringLiteral("Razon_Social"), QStringLiteral("Vendedor")},
                 ui->btnSeleccionar, ui->btnCancelar);
    grid->addColumn(Columna("Folio"));
    grid->addColumn(
        Columna("Es_Comercializacion").withCaption(QStringLiteral("Comercialización")).checkBox());
    GridColumn fecha = Columna("Fecha");
    // The date shows the row's edit-role value in the dd-mmm-yyyy pattern. The grid's own text for
    // it is ignored.
    fecha.displayText = [](const QModelIndex& i, const QString&) {
        return zv::data::Formats::format(i.data(Qt::EditRole), QStringLiteral("dd-mmm-yyyy"));
    };
    grid->addColumn(fecha);
    grid->addColumn(Columna("Razon_Social").withCaption(QStringLiteral("Razon social")));
    grid->addColumn(Columna("Vendedor"));
    // The remaining fields are added hidden and fixed. id_pedido, which IDPedido asks for, is one
    // of them.
    for (const char* oculto :
         {"id_pedido", "id_cliente", "UID", "Status", "StatusTexto", "Total", "Saldo", "Observaciones",
          "Contacto", "Nombre", "Fecha_Entrega", "Moneda", "Pagado", "id_usuariovendedor",
          "Porcentaje_Comision", "Comision", "Comision_Pagada", "Fecha_Promesa_Pago", "Cobranza"})
        grid->addColumn(Columna(oculto).hidden().fixed());
    grid->setNavigatorVisible(true);
    grid->setNavigatorButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last});
    grid->setColumnsFitWidth(true);
    ElegirConDobleClic();
}

TfrmListaPedido::~TfrmListaPedido()
{
    // A second instance going away leaves the pointer to the registered one untouched.
    if (frmListaPedido == this)
        frmListaPedido = nullptr;
}

qint64 TfrmListaPedido::IDPedido() const
{
    return IDElegido(QStringLiteral("id_pedido"));
}
