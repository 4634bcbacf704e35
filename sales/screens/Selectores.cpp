#include "sales/screens/Selectores.h"

#include "platform/data/Dataset.h"
#include "platform/data/DatasetModel.h"
#include "platform/os/Error.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/ModalShow.h"
#include "sales/data/dZarvek.h"
#include "sales/screens/fBuscarCliente.h"
#include "sales/screens/fBuscarProducto.h"
#include "sales/screens/fSelecionarPedido.h"

#include <QAbstractButton>

namespace {

TdmZarvek& modulo()
{
    // The pickers live inside an export's call, which owns the data module.
    if (!dmZarvek)
        throw zv::Exception(QStringLiteral("No hay un módulo de datos abierto"), "Exception");
    return *dmZarvek;
}

// Shows a picker and hands back what `resultado` reads of it on a positive modal result, else 0.
// The dialog is freed however the call ends.
template <typename Dialogo, typename Resultado> qint64 Elegir(Dialogo*& global, Resultado resultado)
{
    Dialogo dialogo;
    global = &dialogo;
    struct Libera {
        Dialogo*& g;
        ~Libera() { g = nullptr; }
    } libera{global};
    const int r = zv::ui::showModal(dialogo);
    return zv::ui::isPositive(r) ? resultado(dialogo) : 0;
}

} // namespace

qint64 SeleccionarIDPedido()
{
    TdmZarvek& dm = modulo();
    if (!dm.fdqListaPedidos.active())
        dm.AbrirPedidos(false);
    return Elegir(frmSelecionarPedido, [](TfrmSelecionarPedido& f) { return f.IDPedido(); });
}

qint64 BuscarIDCliente()
{
    modulo();
    return Elegir(frmBuscarCliente, [](TfrmBuscarCliente& f) { return f.IDCliente(); });
}

qint64 BuscarIDProducto()
{
    modulo();
    return Elegir(frmBuscarProducto, [](TfrmBuscarProducto& f) { return f.IDProducto(); });
}

namespace zv::sales {

SelectorGrid::SelectorGrid(zv::ui::DataGrid* grid, zv::data::Dataset& dataset, QAbstractButton* seleccionar)
    : grid_(grid), dataset_(dataset), seleccionar_(seleccionar),
      modelo_(std::make_unique<zv::data::DatasetModel>(&dataset))
{
    grid_->setModel(modelo_.get());
    grid_->setEditable(false);
    grid_->setFindPanelVisible(true);
    connect(grid_, &zv::ui::DataGrid::currentRowChanged, this, [this] { actualizar(); });
    // The find panel removes and brings back rows without always moving the focus.
    QAbstractItemModel* visibles = grid_->view()->model();
    connect(visibles, &QAbstractItemModel::rowsInserted, this, [this] { actualizar(); });
    connect(visibles, &QAbstractItemModel::rowsRemoved, this, [this] { actualizar(); });
    connect(visibles, &QAbstractItemModel::modelReset, this, [this] { actualizar(); });
    connect(visibles, &QAbstractItemModel::layoutChanged, this, [this] { actualizar(); });
    if (seleccionar_)
        seleccionar_->setEnabled(false);
}

SelectorGrid::~SelectorGrid()
{
    // The grid lets go of the model before the model goes.
    if (grid_)
        grid_->setModel(nullptr);
}

int SelectorGrid::filaElegida() const
{
    const int visible = grid_->currentRow();
    if (visible < 0 || visible >= grid_->rowCount())
        return -1;
    const int fila = grid_->modelRow(visible);
    if (!dataset_.active() || fila < 0 || fila >= dataset_.recordCount())
        return -1;
    return fila;
}

qint64 SelectorGrid::idElegido(const QString& campo) const
{
    const int fila = filaElegida();
    const zv::data::Field* f = dataset_.findField(campo);
    if (fila < 0 || !f)
        return 0;
    return dataset_.valueAt(fila, f->index()).toLongLong();
}

void SelectorGrid::moverCursorAElegida()
{
    const int fila = filaElegida();
    if (fila >= 0 && dataset_.currentIndex() != fila)
        dataset_.moveTo(fila);
}

bool SelectorGrid::aceptar()
{
    // OK without a visible row would hand back a row the user cannot see.
    if (!hayEleccion())
        return false;
    moverCursorAElegida();
    return true;
}

void SelectorGrid::actualizar()
{
    if (seleccionar_)
        seleccionar_->setEnabled(hayEleccion());
}

} // namespace zv::sales
