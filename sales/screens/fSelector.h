#pragma once
// What the four pickers share: a read-only grid over one of dmZarvek's lists with the find panel
// always shown, a select button enabled exactly while the find panel leaves a focused row, and OK
// refused without one. The choice is that row, never wherever the dataset cursor happens to be.
#include "platform/ui/DataGrid.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QAbstractButton;

namespace zv::data {
class Dataset;
class DatasetModel;
class ServerListModel;
class ServerListSource;
} // namespace zv::data

class TfrmSelector : public QDialog {
    Q_OBJECT
public:
    ~TfrmSelector() override;

    // With a choice, the dataset cursor goes to it first, for callers that read the list's current
    // row; without one OK is refused.
    void done(int r) override;

protected:
    explicit TfrmSelector(QWidget* AOwner);

    // Binds the form's grid to `dataset`. Its view is named `vista`, the prefix of the columns'
    // component names; `seleccionar` accepts and `cancelar` rejects.
    void Enlazar(zv::ui::DataGrid* grid, const QString& vista, zv::data::Dataset& dataset,
                 QAbstractButton* seleccionar, QAbstractButton* cancelar);
    // The same over a copy of the open server-mode list `lista`, read page by page; the find panel
    // searches the columns `buscables` on the server, and sorting or finding here leaves `lista` as it is.
    void EnlazarLista(zv::ui::DataGrid* grid, const QString& vista, const zv::data::ServerListSource& lista,
                      const QStringList& buscables, QAbstractButton* seleccionar, QAbstractButton* cancelar);
    zv::ui::GridColumn Columna(const char* campo) const;
    // A double click on a row chooses it, as the select button would.
    void ElegirConDobleClic();
    // The user may not drag the columns into another order.
    void FijarColumnas();

    // The dataset or list row behind the focused visible row, -1 when there is none.
    int FilaElegida() const;
    bool HayEleccion() const { return FilaElegida() >= 0; }
    // A 64-bit key of the chosen row, 0 when there is none.
    qint64 IDElegido(const QString& campo) const;
    // A value of the chosen row, null when there is none.
    QVariant ValorElegido(const QString& campo) const;

    void showEvent(QShowEvent* e) override;

private:
    void Actualizar();
    void EnlazarGrid(zv::ui::DataGrid* grid, const QString& vista, QAbstractItemModel* modelo,
                     QAbstractButton* seleccionar, QAbstractButton* cancelar);

    QPointer<zv::ui::DataGrid> FGrid;
    zv::data::Dataset* FDataset = nullptr;
    QPointer<QAbstractButton> FSeleccionar;
    std::unique_ptr<zv::data::DatasetModel> FModelo;
    std::unique_ptr<zv::data::ServerListSource> FLista;
    std::unique_ptr<zv::data::ServerListModel> FModeloLista;
    QString FVista;
};
