/*
 * Shows a dataset's rows as a flat table whose columns are a list of field indexes. The row count
 * is cached in rows_ and changes only through the dataset's signals. attach turns the dataset's
 * reset, state, row and cursor signals into model notifications. Inserts and removals are told one
 * row at a time, with changing_ mapping model rows to dataset rows between Qt's begin and end
 * calls. Display text is read by pointing the dataset's probe_ at a row, never by moving the
 * cursor, and edits go through the DataSource when one was given. bindSelection ties a selection's
 * current row to the cursor, with syncing_ and telling_ keeping each side from echoing the other.
 */
#include "platform/data/DatasetModel.h"

#include <QItemSelectionModel>
#include <QScopedValueRollback>

namespace zv::data {

DatasetModel::DatasetModel(Dataset* dataset, QObject* parent) : QAbstractTableModel(parent), ds_(dataset)
{
    attach();
}

DatasetModel::DatasetModel(DataSource* source, QObject* parent)
    : QAbstractTableModel(parent), ds_(source->dataset()), source_(source)
{
    attach();
}

void DatasetModel::attach()
{
    // With no dataset nothing is connected and the model stays with no columns and no rows.
    if (!ds_)
        return;
    connect(ds_, &Dataset::dataReset, this, &DatasetModel::reset);
    connect(ds_, &Dataset::stateChanged, this, [this] {
        // Only a dataset that stopped being active resets the model; going into edit or insert
        // leaves it as it is.
        if (ds_ && !ds_->active())
            reset();
    });
    connect(ds_, &Dataset::rowChanged, this, [this](int row) {
        // telling_ holds only while the signal is emitted, so a view reacting to it cannot move
        // the cursor. Rows beyond the cached count are ignored.
        const QScopedValueRollback telling(telling_, true);
        if (row >= 0 && row < rows_)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    // The dataset tells of a row once it has gone in or out: until the model's end of the change, its
    // rows are shown as they stood before, as views and proxies read them in between.
    connect(ds_, &Dataset::rowInserted, this, [this](int row) {
        // A new row starts untouched; setData marks it once a value is written while the dataset
        // is in Insert.
        touched_ = false;
        // The one-row path needs the row within 0..rows_ and the dataset exactly one row longer.
        // Example: rows_ 5 with recordCount 6 and row 5 appends, while recordCount 7 means the
        // cache is out of step and a full reset rebuilds it.
        if (row > rows_ || ds_->recordCount() != rows_ + 1) {
            reset();
            return;
        }
        const QScopedValueRollback telling(telling_, true);
        // The dataset already holds the new row, but the view still reads the old rows. With an
        // insert at 2, model row 3 reads dataset row 4.
        changing_ = {row, +1};
        beginInsertRows({}, row, row);
        // Qt expects the count to change between begin and end. changing_ is cleared before
        // endInsertRows because from then on model and dataset rows coincide.
        rows_ = ds_->recordCount();
        changing_ = {};
        endInsertRows();
    });
    connect(ds_, &Dataset::rowRemoved, this, [this](int row) {
        // The same check for a removal: the row must be one the model shows, and the dataset must
        // be one row shorter.
        if (row >= rows_ || ds_->recordCount() != rows_ - 1) {
            reset();
            return;
        }
        const QScopedValueRollback telling(telling_, true);
        // The removed row maps to -1 and every later row to the one before it in the dataset.
        changing_ = {row, -1};
        beginRemoveRows({}, row, row);
        rows_ = ds_->recordCount();
        changing_ = {};
        endRemoveRows();
    });
    connect(ds_, &Dataset::currentChanged, this, [this](int row) {
        // Cursor moves are ignored while the model itself is moving the cursor, with no bound
        // selection, or for a row the model does not show.
        if (!selection_ || syncing_ || row < 0 || row >= rows_)
            return;
        const QModelIndex cur = selection_->currentIndex();
        if (cur.isValid() && cur.row() == row)
            return;
        syncing_ = true;
        // The user's column is kept; the whole row is selected.
        selection_->setCurrentIndex(index(row, cur.isValid() ? cur.column() : 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        syncing_ = false;
    });
    // An empty list means every field that is not hidden, in dataset order.
    setColumns({});
}

void DatasetModel::reset()
{
    const QScopedValueRollback telling(telling_, true);
    beginResetModel();
    columns_.clear();
    if (ds_) {
        if (names_.isEmpty()) {
            for (int i = 0; i < ds_->fieldCount(); ++i)
                if (!ds_->fieldAt(i).hidden())
                    columns_.push_back(i);
        } else {
            // Names are looked up one by one: a name the dataset lacks gives no column, and a name
            // listed twice gives two columns.
            for (const QString& n : names_)
                if (Field* f = ds_->findField(n))
                    columns_.push_back(f->index());
        }
    }
    // An inactive dataset keeps its columns but shows no rows.
    rows_ = ds_ && ds_->active() ? ds_->recordCount() : 0;
    endResetModel();
    // A reset loses the view's current index, so it is put back on the dataset cursor in column 0.
    if (selection_ && ds_ && rows_ > 0) {
        syncing_ = true;
        selection_->setCurrentIndex(index(ds_->currentIndex(), 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        syncing_ = false;
    }
}

void DatasetModel::setColumns(const QStringList& fieldNames)
{
    names_ = fieldNames;
    reset();
}

Field* DatasetModel::fieldOfColumn(int column) const
{
    if (!ds_ || column < 0 || column >= int(columns_.size()))
        return nullptr;
    return &ds_->fieldAt(columns_[size_t(column)]);
}

int DatasetModel::columnOfField(const QString& name, int occurrence) const
{
    // occurrence is counted down on each case-insensitive match. Example: columns on Importe,
    // Cantidad, Importe with occurrence 1 give column 2.
    for (size_t i = 0; i < columns_.size(); ++i)
        if (ds_->fieldAt(columns_[i]).name().compare(name, Qt::CaseInsensitive) == 0 && occurrence-- == 0)
            return int(i);
    return -1;
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

int DatasetModel::datasetRow(int row) const
{
    // Outside a change, or before the changed row, model and dataset rows are the same.
    if (changing_.count == 0 || row < changing_.row)
        return row;
    if (changing_.count < 0 && row == changing_.row)
        return -1; // the row on its way out is gone from the dataset already
    return row + changing_.count;
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!ds_ || !index.isValid() || index.row() >= rows_)
        return {};
    const int at = datasetRow(index.row());
    if (at < 0 || at >= ds_->recordCount())
        return {};
    Field* f = fieldOfColumn(index.column());
    if (!f)
        return {};
    const detail::Row* row = ds_->rows()[size_t(at)];
    switch (role) {
    case Qt::DisplayRole: {
        // Read the row in place: the cursor does not move for painting.
        const detail::Row* saved = ds_->probe_;
        // Fields read probe_ instead of the cursor's row. The previous probe_ is put back
        // afterwards, and a throwing displayText is caught first, so the restore always runs and
        // the cell shows empty text.
        ds_->probe_ = row;
        QString text;
        try {
            text = f->displayText();
        } catch (...) {
            text.clear();
        }
        ds_->probe_ = saved;
        return text;
    }
    case Qt::EditRole:
        // The stored value, without the display formatting.
        return row->values[size_t(f->index())];
    case Qt::TextAlignmentRole:
        if (isNumberType(f->type()))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags fl = QAbstractTableModel::flags(index);
    Field* f = fieldOfColumn(index.column());
    // A cell is not editable with no field, a read-only dataset or a read-only field. Otherwise
    // the source, when there is one, decides per field name.
    if (!f || !ds_ || ds_->isReadOnly() || f->readOnly())
        return fl;
    const bool can = source_ ? source_->canModify(f->name()) : true;
    return can ? fl | Qt::ItemIsEditable : fl;
}

namespace {

bool sameStored(const QVariant& a, const QVariant& b)
{
    // Null equals only null. Currencies compare by amount; anything else needs the same type, so
    // int 1 and double 1.0 differ.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (a.userType() == qMetaTypeId<Currency>() && b.userType() == qMetaTypeId<Currency>())
        return a.value<Currency>() == b.value<Currency>();
    return a.userType() == b.userType() && a == b;
}

} // namespace

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The flags check also guarantees a field and a dataset below.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    Field* f = fieldOfColumn(index.column());
    try {
        // The value the cell already holds is no change: no edit is started and no rule runs.
        if (index.row() < ds_->recordCount() &&
            sameStored(f->coerce(value), ds_->valueAt(index.row(), f->index())))
            return true;
        // The edit applies to the cursor's row. moveTo may throw, for instance when posting the
        // row being left is refused.
        if (ds_->currentIndex() != index.row())
            ds_->moveTo(index.row());
        if (source_)
            source_->setFieldValue(f->name(), value);
        else {
            ds_->edit();
            f->setValue(value);
        }
        // Only a write made while the dataset is in Insert marks the new row as touched.
        if (ds_->state() == Dataset::State::Insert)
            touched_ = true;
        return true;
    } catch (const zv::Exception& e) {
        // Only zv::Exception is turned into lastError and errorOccurred; the view gets false and
        // keeps the old value.
        fail(e.message());
        return false;
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (Field* f = fieldOfColumn(section))
            return f->displayLabel();
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void DatasetModel::fail(const QString& message)
{
    lastError_ = message;
    emit errorOccurred(message);
}

bool DatasetModel::setCurrentRow(int row)
{
    if (!ds_ || !ds_->active())
        return false;
    // A view that moves its current row while it takes in a change of the dataset (the current row went
    // away, or a find no longer shows it) does not move the cursor: the change would re-enter the dataset
    // in the middle of its own (posting the row being edited, say), and the view is put on the dataset's
    // row afterwards instead.
    if (telling_) {
        // Cleared so the caller can tell this false from a refusal.
        lastError_.clear();
        return false;
    }
    try {
        ds_->moveTo(row);
        return true;
    } catch (const zv::Exception& e) {
        fail(e.message());
        return false;
    }
}

void DatasetModel::bindSelection(QItemSelectionModel* selection)
{
    selection_ = selection;
    connect(selection, &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                // Moves caused by the model's own syncing, or made while views are being told of a
                // change, are not sent to the dataset.
                if (syncing_ || telling_ || !current.isValid() || !ds_)
                    return;
                syncing_ = true;
                const bool ok = setCurrentRow(current.row());
                syncing_ = false;
                // moveTo can return normally yet leave the cursor elsewhere, so the row is
                // compared afterwards.
                if (!ok || ds_->currentIndex() != current.row()) {
                    // The dataset stayed where it was (a post was refused): the view follows it.
                    syncing_ = true;
                    selection_->setCurrentIndex(index(ds_->currentIndex(), current.column()),
                                                QItemSelectionModel::ClearAndSelect |
                                                    QItemSelectionModel::Rows);
                    syncing_ = false;
                }
            });
    // The reset puts the new selection on the dataset cursor at once.
    reset();
}

} // namespace zv::data
