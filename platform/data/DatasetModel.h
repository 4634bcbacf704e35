#pragma once
// A table model over a dataset for grids: display texts (OnGetText, display formats), edits through
// the dataset, and the grid's current row kept in step with the dataset cursor both ways.
//
//   DatasetModel model(&fdqDetalle);
//   model.setColumns({"Cantidad", "Descripcion", "Importe"});   // default: the visible fields
//   grid->setModel(&model);
//   model.bindSelection(grid->selectionModel());
//
// Cells are read straight from the dataset's rows without moving its cursor, so a model over
// thousands of rows costs what the view paints. Row inserts and removals arrive as such, never as
// a reset, so the view keeps its place.
#include "platform/data/DataSource.h"

#include <QAbstractTableModel>
#include <QPointer>

class QItemSelectionModel;

namespace zv::data {

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(Dataset* dataset, QObject* parent = nullptr);
    // Edits go through the source: its AutoEdit decides whether a cell can start an edit.
    explicit DatasetModel(DataSource* source, QObject* parent = nullptr);

    Dataset* dataset() const { return ds_; }
    // A field may be named twice: each occurrence is a column of its own (two grid columns on one field).
    void setColumns(const QStringList& fieldNames);
    Field* fieldOfColumn(int column) const;
    // The column of the field's `occurrence`-th appearance (from 0), -1 when there is none.
    int columnOfField(const QString& name, int occurrence = 0) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Keeps the selection's current row and the dataset cursor together.
    void bindSelection(QItemSelectionModel* selection);
    // Moves the dataset cursor; false (with lastError()) when the dataset refused, e.g. a post failed, and
    // false without one while the model is telling its views of a change of the dataset.
    bool setCurrentRow(int row);
    const QString& lastError() const { return lastError_; }
    // The row being inserted has had a value written through this model since it was started; an
    // untouched new row may be dropped without a word.
    bool newRowTouched() const { return touched_; }

signals:
    void errorOccurred(const QString& message);

private:
    void attach();
    void reset();
    void fail(const QString& message);
    // The dataset's row shown as the model's `row`; -1 for a row the dataset has dropped already.
    int datasetRow(int row) const;

    QPointer<Dataset> ds_;
    QPointer<DataSource> source_;
    QStringList names_;
    std::vector<int> columns_;
    int rows_ = 0;
    QPointer<QItemSelectionModel> selection_;
    bool syncing_ = false;
    bool touched_ = false;
    QString lastError_;
    // A row insert (+1) or removal (-1) at `row` that the dataset has made and the model is telling of.
    struct Change {
        int row = 0;
        int count = 0;
    } changing_;
    bool telling_ = false; // the views are being told of a change the dataset made
};

} // namespace zv::data
