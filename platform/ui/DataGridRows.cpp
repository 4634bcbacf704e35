// The grid's rows: the current row kept in step with the model's, the walk from cell to cell, and rows
// inserted, deleted, cancelled and posted from the grid.
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataGridInternal.h"

#include "platform/data/DatasetModel.h"
#include "platform/os/Error.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/MessagePresenter.h"

#include <QTimer>

namespace zv::ui {

// Counts the rows shown after filtering, or 0 before a model is set.
int DataGrid::rowCount() const
{
    return shown_ ? shown_->rowCount() : 0;
}

int DataGrid::currentRow() const
{
    // -1 means there is no current row.
    const QModelIndex i = view_ ? view_->currentIndex() : QModelIndex();
    return i.isValid() ? i.row() : -1;
}

void DataGrid::setCurrentRow(int row)
{
    if (!shown_)
        return;
    // An out-of-range row, -1 included, clears the current index instead of choosing one.
    if (row < 0 || row >= shown_->rowCount()) {
        view_->selectionModel()->clearCurrentIndex();
        return;
    }
    // The current column is kept unless there is none or it is hidden. Then the first visible
    // column in visual order is used; if every column is hidden col stays -1 and column 0 is used.
    int col = view_->currentIndex().isValid() ? view_->currentIndex().column() : -1;
    if (col < 0 || view_->isColumnHidden(col)) {
        QHeaderView* h = view_->horizontalHeader();
        for (int v = 0; v < h->count(); ++v)
            if (!view_->isColumnHidden(h->logicalIndex(v))) {
                col = h->logicalIndex(v);
                break;
            }
    }
    const QModelIndex i = shown_->index(row, std::max(0, col));
    // In row mode the whole row is selected. NoUpdate adds no flag, so in cell mode only the cell
    // is selected.
    view_->selectionModel()->setCurrentIndex(
        i, QItemSelectionModel::ClearAndSelect |
               (view_->selectionBehavior() == QAbstractItemView::SelectRows ? QItemSelectionModel::Rows
                                                                            : QItemSelectionModel::NoUpdate));
    view_->scrollTo(i);
}

void DataGrid::viewCurrentChanged(const QModelIndex& current)
{
    // Runs before the syncing_ check so the count stays right even during changes the grid makes
    // itself.
    updateInfo();
    if (syncing_)
        return;
    // The dataset works in source rows, so the view's row is mapped through the proxy.
    int row = current.isValid() ? static_cast<QAbstractProxyModel*>(shown_)->mapToSource(current).row() : -1;
    if (auto* dm = qobject_cast<zv::data::DatasetModel*>(source_.data())) {
        // Another cell of the same row: the cursor stays, and a row being inserted is not posted.
        if (dm->dataset() && dm->dataset()->currentIndex() == row) {
            emit currentRowChanged(current.row());
            return;
        }
        // Moving off a new row nobody typed into drops it; the rows after it move up by one.
        if (row >= 0 && untouchedNewRow()) {
            // syncing_ is raised so the removal's own current-index changes don't come back in
            // here.
            syncing_ = true;
            cancelRow();
            syncing_ = false;
            // The cancel removed a row, so the target is read again from the view's current index.
            // A click on row 5 below a dropped new row at row 3 becomes row 4.
            const QModelIndex now = view_->currentIndex();
            row = now.isValid() ? static_cast<QAbstractProxyModel*>(shown_)->mapToSource(now).row() : -1;
            if (row < 0) {
                updateInfo();
                emit currentRowChanged(-1);
                return;
            }
        }
        // syncing_ keeps modelFocusedRow from echoing the dataset's move back into the view.
        syncing_ = true;
        const bool moved = row >= 0 && dm->setCurrentRow(row);
        syncing_ = false;
        // A refused move (a post that failed) leaves the grid on the dataset's row.
        if (row >= 0 && (!moved || !dm->dataset() || dm->dataset()->currentIndex() != row)) {
            if (!moved && !dm->lastError().isEmpty())
                reportControlError(zv::Exception(dm->lastError()));
            // The grid is put back on the dataset's row from a zero timer, after this change has
            // finished.
            QTimer::singleShot(0, this, [this] {
                if (zv::data::Dataset* ds = dataset())
                    modelFocusedRow(ds->currentIndex());
            });
            return;
        }
    } else if (hasMethod(source_, "setFocusedRow(int)")) {
        syncing_ = true;
        QMetaObject::invokeMethod(source_, "setFocusedRow", Q_ARG(int, row));
        syncing_ = false;
    }
    // The signal carries the view's row, not the source row.
    emit currentRowChanged(current.isValid() ? current.row() : -1);
}

// Moves the grid to a source row the model chose. A row hidden by the filter maps to an invalid
// index and clears the current row, and the signal fires only when the row actually changed.
void DataGrid::modelFocusedRow(int row)
{
    if (syncing_ || !shown_)
        return;
    syncing_ = true;
    const QModelIndex src = row >= 0 ? source_->index(row, 0) : QModelIndex();
    const QModelIndex shownIndex =
        src.isValid() ? static_cast<QAbstractProxyModel*>(shown_)->mapFromSource(src) : QModelIndex();
    const int before = currentRow();
    setCurrentRow(shownIndex.isValid() ? shownIndex.row() : -1);
    syncing_ = false;
    updateInfo();
    if (currentRow() != before)
        emit currentRowChanged(currentRow());
}

// Walks right in visual order, skipping hidden and read-only columns, then wraps to the next row.
// With three rows and from on the last cell of row 2, row becomes 3; the walk appends a row when
// allowed and opens its first editable cell, or else returns from.
QModelIndex DataGrid::nextCell(const QModelIndex& from, bool allowNewRow)
{
    if (!shown_)
        return {};
    QHeaderView* h = view_->horizontalHeader();
    auto editableAt = [&](int visual) {
        const int m = h->logicalIndex(visual);
        if (view_->isColumnHidden(m))
            return false;
        const GridColumn* c = columnOfModelColumn(
            static_cast<QAbstractProxyModel*>(shown_)->mapToSource(shown_->index(0, m)).column());
        return !(c && c->readOnly);
    };
    // An empty grid has no cell to walk to; its first row comes from an insert.
    if (!from.isValid() && shown_->rowCount() == 0)
        return {};
    // An invalid from starts at the first visual column of row 0.
    int row = from.isValid() ? from.row() : 0;
    int visual = from.isValid() ? h->visualIndex(from.column()) + 1 : 0;
    // Two passes: what is left of the current row, then one further row.
    for (int guard = 0; guard < 2; ++guard) {
        for (; visual < h->count(); ++visual)
            if (shown_->rowCount() > row && editableAt(visual))
                return shown_->index(row, h->logicalIndex(visual));
        ++row;
        visual = 0;
        if (row >= shown_->rowCount()) {
            // Past the end of a new row nobody typed into there is nowhere to go.
            if (!allowNewRow || !allowInsert_ || untouchedNewRow() || !appendRow())
                return from;
            row = shown_->rowCount() - 1;
        }
    }
    return from;
}

// Returns the first visible cell that is neither a read-only column nor lacking ItemIsEditable. If
// none qualifies it falls back to the first visible cell, and an out-of-range row or all-hidden
// columns give an invalid index.
QModelIndex DataGrid::firstEditableCell(int row) const
{
    if (!shown_ || row < 0 || row >= shown_->rowCount())
        return {};
    QHeaderView* h = view_->horizontalHeader();
    QModelIndex firstShown;
    for (int v = 0; v < h->count(); ++v) {
        const int m = h->logicalIndex(v);
        if (view_->isColumnHidden(m))
            continue;
        const QModelIndex i = shown_->index(row, m);
        if (!firstShown.isValid())
            firstShown = i;
        const GridColumn* c = columnAtIndex(i);
        if (!(c && c->readOnly) && (i.flags() & Qt::ItemIsEditable))
            return i;
    }
    return firstShown;
}

bool DataGrid::untouchedNewRow() const
{
    auto* dm = qobject_cast<zv::data::DatasetModel*>(source_.data());
    // True only for a DatasetModel source whose dataset is inserting a row that newRowTouched()
    // reports as untouched.
    return dm && dm->dataset() && dm->dataset()->state() == zv::data::Dataset::State::Insert &&
           !dm->newRowTouched();
}

bool DataGrid::appendRow()
{
    if (!shown_)
        return false;
    // A dataset's append is judged successful only if the shown row count grew.
    if (zv::data::Dataset* ds = dataset()) {
        const int before = shown_->rowCount();
        onDataset([&] { ds->append(); });
        return shown_->rowCount() > before;
    }
    return shown_->insertRow(shown_->rowCount());
}

bool DataGrid::insertRow()
{
    if (!shown_ || !allowInsert_)
        return false;
    // A value the delegate refuses throws from here, before any row is added.
    view_->commitValue();
    // A new row nobody typed into is the one to type into.
    if (!untouchedNewRow() && !appendRow())
        return false;
    // Without a dataset the new row is the last one. With a dataset it is the dataset's current
    // row mapped to the view, which the fallback covers when the filter hides it.
    int row = shown_->rowCount() - 1;
    if (zv::data::Dataset* ds = dataset()) {
        const QModelIndex src = source_->index(ds->currentIndex(), 0);
        const QModelIndex at = static_cast<QAbstractProxyModel*>(shown_)->mapFromSource(src);
        if (at.isValid())
            row = at.row();
    }
    view_->setFocus(Qt::OtherFocusReason);
    view_->openCell(firstEditableCell(row));
    updateInfo();
    return true;
}

bool DataGrid::deleteRow()
{
    if (!shown_ || currentRow() < 0)
        return false;
    zv::data::Dataset* ds = dataset();
    // An untouched new row is cancelled without asking for confirmation.
    if (ds && untouchedNewRow()) {
        // Nothing typed, nothing to ask about.
        cancelRow();
        return true;
    }
    if (confirmDelete_) {
        QString question = deleteQuestion ? deleteQuestion() : QString();
        if (question.isEmpty())
            question = QStringLiteral("¿Eliminar el registro?");
        // DefButton2 makes "No" the default answer; any answer but Yes leaves the row in place.
        const int answer = messagePresenter().show(
            {mb::YesNo | mb::IconQuestion | mb::DefButton2, applicationTitle(), question});
        if (answer != mr::Yes)
            return false;
    }
    bool done = false;
    if (ds) {
        onDataset([&] {
            view_->discardEdit();
            ds->remove();
            done = true;
        });
    } else {
        // Without a dataset, the model's removeRow result is returned.
        done = shown_->removeRow(currentRow());
    }
    updateInfo();
    return done;
}

bool DataGrid::cancelRow()
{
    zv::data::Dataset* ds = dataset();
    // Returns false when nothing is being edited, which lets Escape pass on to the window.
    if (!ds || !ds->isEditing())
        return false;
    onDataset([&] {
        view_->discardEdit();
        ds->cancel();
    });
    updateInfo();
    return true;
}

void DataGrid::discardCellEdit()
{
    view_->discardEdit();
}

void DataGrid::dropUntouchedRow()
{
    if (untouchedNewRow())
        cancelRow();
}

void DataGrid::finishRow()
{
    // Commits the open editor first, which throws if the value is refused. An untouched new row is
    // then cancelled rather than posted.
    view_->commitValue();
    zv::data::Dataset* ds = dataset();
    if (!ds || !ds->isEditing())
        return;
    if (untouchedNewRow()) {
        cancelRow();
        return;
    }
    ds->post();
    updateInfo();
}

void DataGrid::focusChanged(QWidget* old, QWidget* now)
{
    // Only a move to another control of the same window leaves the grid: a box, a popup or a
    // dialog opened from the grid does not.
    if (!old || !now || !isAncestorOf(old) || now == this || isAncestorOf(now) || now->window() != window())
        return;
    dropUntouchedRow();
    emit focusLeft();
}

} // namespace zv::ui
