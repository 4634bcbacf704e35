/*
 * Binds a picker's grid either to a local Dataset through a DatasetModel or to a cloned
 * server-mode list through a ServerListModel, and keeps the select button's enabled state in step
 * with whether a row is chosen. A derived form calls Enlazar or EnlazarLista once in its
 * constructor and then adds columns through Columna, which needs the view name that call stores.
 * The choice is mapped from the grid's focused visible row to the model row, and done moves a
 * Dataset's cursor there before accepting.
 */
#include "sales/screens/fSelector.h"

#include "platform/data/Dataset.h"
#include "platform/data/DatasetModel.h"
#include "platform/data/ServerListModel.h"
#include "platform/ui/DataControls.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableView>

TfrmSelector::TfrmSelector(QWidget* AOwner) : QDialog(AOwner) {}

TfrmSelector::~TfrmSelector()
{
    // The grid, a child freed after this, lets go of the model before the model goes.
    if (FGrid)
        FGrid->setModel(nullptr);
}

// On this path FModeloLista stays null, and on the list path FDataset does; FilaElegida and
// ValorElegido tell the two apart by which one is set.
void TfrmSelector::Enlazar(zv::ui::DataGrid* grid, const QString& vista, zv::data::Dataset& dataset,
                           QAbstractButton* seleccionar, QAbstractButton* cancelar)
{
    FDataset = &dataset;
    FModelo = std::make_unique<zv::data::DatasetModel>(&dataset);
    EnlazarGrid(grid, vista, FModelo.get(), seleccionar, cancelar);
}

void TfrmSelector::EnlazarLista(zv::ui::DataGrid* grid, const QString& vista,
                                const zv::data::ServerListSource& lista, const QStringList& buscables,
                                QAbstractButton* seleccionar, QAbstractButton* cancelar)
{
    // The find columns and the opening apply to this copy only.
    FLista = lista.clone();
    FLista->setFindColumns(buscables);
    FLista->open();
    FModeloLista = std::make_unique<zv::data::ServerListModel>(FLista.get());
    // Errors from fetching pages are shown through the common control-error report.
    connect(FModeloLista.get(), &zv::data::ServerListModel::errorOccurred, this,
            [](const QString& texto) { zv::ui::reportControlError(zv::Exception(texto)); });
    EnlazarGrid(grid, vista, FModeloLista.get(), seleccionar, cancelar);
}

void TfrmSelector::EnlazarGrid(zv::ui::DataGrid* grid, const QString& vista, QAbstractItemModel* modelo,
                               QAbstractButton* seleccionar, QAbstractButton* cancelar)
{
    FGrid = grid;
    FSeleccionar = seleccionar;
    FVista = vista;
    grid->view()->setObjectName(vista);
    grid->setModel(modelo);
    grid->setEditable(false);
    grid->setFindPanelVisible(true);
    grid->findPanel()->setClearButtonEnabled(false);
    connect(grid, &zv::ui::DataGrid::currentRowChanged, this, [this] { Actualizar(); });
    // The find panel removes and brings back rows without always moving the focus.
    QAbstractItemModel* visibles = grid->view()->model();
    connect(visibles, &QAbstractItemModel::rowsInserted, this, [this] { Actualizar(); });
    connect(visibles, &QAbstractItemModel::rowsRemoved, this, [this] { Actualizar(); });
    connect(visibles, &QAbstractItemModel::modelReset, this, [this] { Actualizar(); });
    connect(visibles, &QAbstractItemModel::layoutChanged, this, [this] { Actualizar(); });
    connect(seleccionar, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QAbstractButton::clicked, this, &QDialog::reject);
    // Sets the button right away, for a grid that starts with no rows.
    Actualizar();
}

zv::ui::GridColumn TfrmSelector::Columna(const char* campo) const
{
    // The view name plus the field: "grdPedidosDBTV" and "Fecha" give "grdPedidosDBTVFecha".
    // Before a bind call the prefix is empty.
    return zv::ui::GridColumn(FVista + QLatin1String(campo), QLatin1String(campo));
}

void TfrmSelector::ElegirConDobleClic()
{
    connect(FGrid, &zv::ui::DataGrid::rowDoubleClicked, this, [this] {
        // A double click while no row is chosen does nothing, so it never accepts an empty choice.
        if (HayEleccion())
            accept();
    });
}

void TfrmSelector::FijarColumnas()
{
    FGrid->view()->horizontalHeader()->setSectionsMovable(false);
}

int TfrmSelector::FilaElegida() const
{
    if (!FGrid || (!FDataset && !FModeloLista))
        return -1;
    const int visible = FGrid->currentRow();
    // The current row is checked against the visible count, because the find panel can remove rows
    // without moving the focus.
    if (visible < 0 || visible >= FGrid->rowCount())
        return -1;
    // If the find panel leaves only model rows 3 and 7, visible row 1 gives 7.
    const int fila = FGrid->modelRow(visible);
    if (FModeloLista)
        return fila >= 0 && fila < FModeloLista->rowCount() ? fila : -1;
    // A closed dataset counts as no choice, even while the grid still shows rows.
    if (!FDataset->active() || fila < 0 || fila >= FDataset->recordCount())
        return -1;
    return fila;
}

qint64 TfrmSelector::IDElegido(const QString& campo) const
{
    return ValorElegido(campo).toLongLong();
}

QVariant TfrmSelector::ValorElegido(const QString& campo) const
{
    const int fila = FilaElegida();
    if (FModeloLista)
        return fila < 0 ? QVariant() : FModeloLista->valueAt(fila, campo);
    const zv::data::Field* f = FDataset ? FDataset->findField(campo) : nullptr;
    // A field name the dataset lacks gives a null value, just as no choice does.
    if (fila < 0 || !f)
        return {};
    return FDataset->valueAt(fila, f->index());
}

void TfrmSelector::Actualizar()
{
    if (FSeleccionar)
        FSeleccionar->setEnabled(HayEleccion());
}

void TfrmSelector::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous shows come from the window system. Only a show the program asks for refreshes
    // the button and takes focus.
    if (e->spontaneous())
        return;
    Actualizar();
    // Arrows and typing work on the list from the start; Enter then takes the row they moved to.
    if (FGrid)
        FGrid->view()->setFocus(Qt::OtherFocusReason);
}

void TfrmSelector::done(int r)
{
    if (r == QDialog::Accepted) {
        const int fila = FilaElegida();
        // Returning without calling QDialog::done keeps the dialog open, which is how OK with no
        // row is refused.
        if (fila < 0)
            return;
        // Only the dataset path has a cursor; list pickers are read through ValorElegido.
        if (FDataset && FDataset->currentIndex() != fila)
            FDataset->moveTo(fila);
    }
    QDialog::done(r);
}
