#pragma once
// The pickers of the order, client and product lists that dmZarvek has open, and the grid binding
// they share. Each picker returns the id of the chosen row, 0 when the user chose nothing.
#include "platform/ui/DataGrid.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QAbstractButton;

namespace zv::data {
class Dataset;
class DatasetModel;
} // namespace zv::data

// Any order of fdqListaPedidos; opens the list of all orders when it is closed, and uses an open
// list as it is.
qint64 SeleccionarIDPedido();
// An active client of fdqClientes.
qint64 BuscarIDCliente();
// A product or raw material of fdqComercializacion.
qint64 BuscarIDProducto();

namespace zv::sales {

// A picker's grid over a dataset. The choice is the focused row among those the find panel leaves
// visible, never wherever the dataset cursor happens to be; the select button is enabled exactly
// while there is such a row. Its owner keeps it until before the grid goes.
class SelectorGrid : public QObject {
    Q_OBJECT
public:
    SelectorGrid(zv::ui::DataGrid* grid, zv::data::Dataset& dataset, QAbstractButton* seleccionar);
    ~SelectorGrid() override;

    // The dataset row behind the focused visible row, -1 when there is none.
    int filaElegida() const;
    bool hayEleccion() const { return filaElegida() >= 0; }
    // A 64-bit key of the chosen row, 0 when there is none.
    qint64 idElegido(const QString& campo) const;
    // Leaves the dataset cursor on the chosen row, for callers that read the list's current row.
    void moverCursorAElegida();
    // For the dialog's OK: false without a choice, else the cursor goes to the chosen row.
    bool aceptar();
    // Enables the select button when there is a choice.
    void actualizar();

private:
    QPointer<zv::ui::DataGrid> grid_;
    zv::data::Dataset& dataset_;
    QPointer<QAbstractButton> seleccionar_;
    std::unique_ptr<zv::data::DatasetModel> modelo_;
};

} // namespace zv::sales
