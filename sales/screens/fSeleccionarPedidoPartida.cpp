#include "sales/screens/fSeleccionarPedidoPartida.h"

#include "platform/data/DatasetModel.h"
#include "sales/data/dZarvek.h"
#include "ui_fSeleccionarPedidoPartida.h"

#include <QEvent>
#include <QTableView>

using zv::ui::GridColumn;

TfrmSeleccionarPedidoPartida::TfrmSeleccionarPedidoPartida(QWidget* AOwner)
    : QDialog(AOwner), ui(std::make_unique<Ui::TfrmSeleccionarPedidoPartida>())
{
    ui->setupUi(this);
    zv::ui::DataGrid* grid = ui->grdPartidas;
    FModelo = std::make_unique<zv::data::DatasetModel>(&dmZarvek->fdqPedidoDetalle);
    grid->view()->setObjectName(QStringLiteral("grdPartidasDBTV"));
    grid->setModel(FModelo.get());
    grid->setEditable(false);
    auto columna = [](const char* campo) {
        return GridColumn(QStringLiteral("grdPartidasDBTV") + QLatin1String(campo), QLatin1String(campo));
    };
    grid->addColumn(columna("Cantidad").withWidth(60));
    grid->addColumn(columna("Descripcion").withWidth(300));
    for (const char* oculto : {"id_pedidodetalle", "id_produccion", "id_pedido", "UID"})
        grid->addColumn(columna(oculto).hidden());
    for (const char* fijo : {"id_producto", "Especificaciones", "Precio_Unitario", "Importe", "IVA", "Notas",
                             "id_pedidoelemento", "Tipo_Comercializacion", "Moneda"})
        grid->addColumn(columna(fijo).hidden().fixed());
    grid->setColumnsFitWidth(true);
    // Anywhere on the grid, over a row or not.
    grid->view()->viewport()->installEventFilter(this);
    // Aceptar chooses the focused line: without one there is nothing to choose.
    auto actualizar = [this] { ui->btnAceptar->setEnabled(ui->grdPartidas->currentRow() >= 0); };
    connect(grid, &zv::ui::DataGrid::currentRowChanged, this, actualizar);
    connect(FModelo.get(), &QAbstractItemModel::modelReset, this, actualizar);
    connect(FModelo.get(), &QAbstractItemModel::rowsInserted, this, actualizar);
    connect(FModelo.get(), &QAbstractItemModel::rowsRemoved, this, actualizar);
    actualizar();
    connect(ui->btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmSeleccionarPedidoPartida::~TfrmSeleccionarPedidoPartida()
{
    // The grid, a child freed after this, lets go of the model before the model goes.
    ui->grdPartidas->setModel(nullptr);
}

void TfrmSeleccionarPedidoPartida::grdPartidasDBTVDblClick()
{
    // Aceptar is enabled only with a focused line.
    ui->btnAceptar->click();
}

bool TfrmSeleccionarPedidoPartida::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick && o == ui->grdPartidas->view()->viewport()) {
        grdPartidasDBTVDblClick();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TfrmSeleccionarPedidoPartida::done(int r)
{
    // The caller reads the line from the dataset's current row: it is the focused one.
    zv::data::Dataset& partidas = dmZarvek->fdqPedidoDetalle;
    const int visible = ui->grdPartidas->currentRow();
    // OK without a focused line would hand the caller whatever row the dataset is on.
    if (r == QDialog::Accepted && (visible < 0 || !partidas.active() || partidas.isEmpty()))
        return;
    if (r == QDialog::Accepted) {
        const int fila = ui->grdPartidas->modelRow(visible);
        if (fila >= 0 && fila < partidas.recordCount() && partidas.currentIndex() != fila)
            partidas.moveTo(fila);
    }
    QDialog::done(r);
}
